#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "aboutmedialog.h"
#include "bookingsmodel.h"
#include "bookingstrip.h"
#include "clock.h"
#include "contrast.h"
#include "daycheck.h"
#include "horolansettings.h"
#include "mainwindow_warnings.h"
#include "settingsdialog.h"
#include "stripnames.h"
#include "timeassignmentsmodel.h"
#include "timeassignmentstrip.h"
#include "todayglance.h"
#include "updatedialog.h"

#include <QDebug>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

MainWindow::MainWindow(HorolanSettings &settings, Horolan &horolan, const Horolan::UserInfo &userInfo, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainWindow), m_settings(settings), m_horolan(horolan), m_userInfo(userInfo)
{
    bookingsModel = new BookingsModel(m_horolan, this);
    timeAssignmentsModel = new TimeAssignmentsModel(m_horolan, this);
    ui->setupUi(this);
    setWindowTitle(tr("Horolan - %0 (%1)").arg(m_userInfo.text, m_userInfo.email));

    ui->actionQuit->setShortcut(QKeySequence::Quit);
    connect(ui->actionToday, &QAction::triggered, this, [this]() { ui->dateEditDate->setDate(Clock::now().date()); });

    ui->actionRefresh->setShortcut(QKeySequence::Refresh);
    connect(ui->actionRefresh, &QAction::triggered, this, [this]() { refresh(true); });
    connect(ui->actionAuswertung, &QAction::triggered, this, &MainWindow::openAuswertung);
    // The dialog gets the record as it was at construction.
    const Horolan::UserInfo userInfoCopy = m_userInfo;
    connect(ui->actionAboutMe, &QAction::triggered, this, [this, userInfoCopy]() {
        AboutMeDialog dialog(userInfoCopy, this);
        dialog.exec();
    });
    connect(ui->actionSettings, &QAction::triggered, this, [this]() {
        SettingsDialog dialog(m_settings, this);
        dialog.exec();
    });
    // Name, version and maker only: nothing here needs translating.
    connect(ui->actionAbouthorolan, &QAction::triggered, this, [this]() {
        QMessageBox::about(this, QCoreApplication::applicationName(),
                           QStringLiteral("<h3>Horolan %1</h3><p>%2</p><p>evoApps</p>")
                               .arg(QCoreApplication::applicationVersion().toHtmlEscaped(),
                                    QCoreApplication::organizationName().toHtmlEscaped()));
    });
    connect(ui->actionAboutQt, &QAction::triggered, this, [this]() { QMessageBox::aboutQt(this, QString()); });

    // Today as the clock that the glance and the tray follow sees it.
    ui->dateEditDate->setDate(Clock::now().date());
    connect(ui->dateEditDate, &QDateEdit::dateChanged, this, [this]() { refresh(false); });

    connect(ui->pushButtonPrev, &QPushButton::pressed, this,
            [this]() { ui->dateEditDate->setDate(ui->dateEditDate->date().addDays(-1)); });
    connect(ui->pushButtonNext, &QPushButton::pressed, this,
            [this]() { ui->dateEditDate->setDate(ui->dateEditDate->date().addDays(1)); });

    const QTime now = Clock::now().time();
    ui->timeEditTime->setTime(QTime(now.hour(), now.minute()));

    connect(&m_horolan, &Horolan::getProjectsFinished, this, &MainWindow::getProjekctsFinished);
    m_horolan.doGetProjects(m_userInfo.userId, Clock::now().date());

    ui->comboBoxProject->setMaxVisibleItems(10);
    ui->comboBoxSubproject->lineEdit()->setPlaceholderText(tr("Subproject"));
    ui->comboBoxWorkpackage->lineEdit()->setPlaceholderText(tr("Workpackage"));
    ui->comboBoxText->lineEdit()->setPlaceholderText(tr("Text"));
    setUpAccessibility();

    updateComboboxes();

    connect(ui->pushButtonStart, &QPushButton::pressed, this, &MainWindow::pushButtonStartPressed);
    connect(ui->pushButtonEnd, &QPushButton::pressed, this, &MainWindow::pushButtonEndPressed);

    ui->treeViewBookings->setModel(bookingsModel);
    ui->treeViewTimeAssignments->setModel(timeAssignmentsModel);
    connect(ui->treeViewBookings, &QWidget::customContextMenuRequested, this, &MainWindow::contextMenuBooking);
    connect(ui->treeViewTimeAssignments, &QWidget::customContextMenuRequested, this,
            &MainWindow::contextMenuTimeAssignment);
    setUpListKeys();

    for (QLabel **label : {&assignedTimeLabel, &balanceLabel, &holidaysLabel}) {
        *label = new QLabel(ui->statusbar);
        (*label)->setTextFormat(Qt::PlainText);
        ui->statusbar->addPermanentWidget(*label);
        (*label)->setFrameShape(QFrame::Panel);
        (*label)->setFrameShadow(QFrame::Sunken);
    }
    m_glance = new TodayGlance(m_settings, this,
                               {ui->statusbar, ui->dateEditDate, ui->timeEditTime, ui->comboBoxProject,
                                ui->pushButtonStart, ui->pushButtonEnd});
    // The tray's entries are presses from outside the window: they take the minute they are chosen at.
    // Queued: a menu entry chosen over D-Bus must not run the nested request loops inside that call.
    connect(
        m_glance->tray(), &TrayIndicator::startRequested, this,
        [this](const QString &project) {
            Press start;
            start.kind = Press::Kind::Start;
            start.project = project;
            press(start);
        },
        Qt::QueuedConnection);
    connect(
        m_glance->tray(), &TrayIndicator::endRequested, this,
        [this]() {
            Press end;
            end.kind = Press::Kind::End;
            press(end);
        },
        Qt::QueuedConnection);

    refresh(true);

    const QDate lastUpdateCheck = m_settings.lastUpdateCheck();
    if (!lastUpdateCheck.isValid() || lastUpdateCheck < QDate::currentDate())
        new UpdateDialog(m_settings, m_horolan.manager(), this);
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::lockForLoading()
{
    ui->actionToday->setEnabled(false);
    ui->actionRefresh->setEnabled(false);
    ui->dateEditDate->setReadOnly(true);
    ui->pushButtonPrev->setEnabled(false);
    ui->pushButtonNext->setEnabled(false);
    setEntryLineEnabled(false);
    ui->pushButtonEnd->setEnabled(false);
}

void MainWindow::unlockNavigation()
{
    ui->actionToday->setEnabled(true);
    ui->actionRefresh->setEnabled(true);
    ui->dateEditDate->setReadOnly(false);
    ui->pushButtonPrev->setEnabled(true);
    ui->pushButtonNext->setEnabled(true);
}

// The time field, the four boxes and Start; End follows the running state and is handled apart.
void MainWindow::setEntryLineEnabled(bool enabled)
{
    ui->timeEditTime->setEnabled(enabled);
    ui->comboBoxProject->setEnabled(enabled);
    ui->comboBoxSubproject->setEnabled(enabled);
    ui->comboBoxWorkpackage->setEnabled(enabled);
    ui->comboBoxText->setEnabled(enabled);
    ui->pushButtonStart->setEnabled(enabled);
}

void MainWindow::refresh(bool forceAuswertung)
{
    dayState = DayState::Loading;
    lockForLoading();
    m_glance->dayLoading();
    ui->treeViewBookings->setEnabled(false);
    ui->treeViewTimeAssignments->setEnabled(false);

    showAssignedTimeUnknown();

    const QDate date = ui->dateEditDate->date();
    const bool bookingsStarted = bookingsModel->refresh(m_userInfo.userId, date, date);
    if (bookingsStarted)
        connect(bookingsModel, &BookingsModel::refreshFinished, this, &MainWindow::refreshBookingsFinished,
                Qt::UniqueConnection);
    const bool timeAssignmentsStarted = timeAssignmentsModel->refresh(m_userInfo.userId, date, date);
    if (timeAssignmentsStarted)
        connect(timeAssignmentsModel, &TimeAssignmentsModel::refreshFinished, this,
                &MainWindow::refreshTimeAssignmentsFinished, Qt::UniqueConnection);

    if (bookingsStarted && timeAssignmentsStarted) {
        otherListPending = true;
    } else {
        // The flags are settled before the box runs its own loop, in which the one answer may arrive.
        if (bookingsStarted || timeAssignmentsStarted)
            otherListPending = false;
        else
            unlockNavigation();
        showWarning(this, tr("Unknown error occured!"), tr("Unknown error occured!"));
        if (!bookingsStarted && !timeAssignmentsStarted) {
            dayState = DayState::Unknown;
            daySettled();
        }
    }

    clearStrips();

    requestAuswertung(forceAuswertung);
}

void MainWindow::getProjekctsFinished(bool success, const QString &message, const QVector<Horolan::Project> &projects)
{
    disconnect(&m_horolan, &Horolan::getProjectsFinished, this, &MainWindow::getProjekctsFinished);
    if (success) {
        projectLabels.clear();
        for (const Horolan::Project &project : projects)
            projectLabels.insert(project.value, project.label);
        updateComboboxes();
        // The day is usually checked before the project list arrives: give the strips it already shows
        // their project names. Only a settled day is redrawn; a load in progress draws its own.
        const bool settled = ui->actionRefresh->isEnabled() && ui->treeViewBookings->isEnabled() &&
                             ui->treeViewTimeAssignments->isEnabled() && !pressInProgress;
        if (settled && !timeAssignmentsModel->timeAssignments().isEmpty()) {
            clearStrips();
            appendTimeline(DayCheck::run(bookingsModel->bookings(), timeAssignmentsModel->timeAssignments()));
        }
    } else {
        showFailure(this, tr("Could not load projects!"), message);
    }
    noteCommandsReady(false, true);
}

void MainWindow::refreshBookingsFinished(bool success, const QString &message)
{
    disconnect(bookingsModel, &BookingsModel::refreshFinished, this, &MainWindow::refreshBookingsFinished);
    if (success)
        ui->treeViewBookings->setEnabled(true);
    if (otherListPending)
        otherListPending = false;
    else
        validateEntries();
    if (!success)
        showFailure(nullptr, tr("Could not load bookings!"), message);
}

void MainWindow::refreshTimeAssignmentsFinished(bool success, const QString &message)
{
    disconnect(timeAssignmentsModel, &TimeAssignmentsModel::refreshFinished, this,
               &MainWindow::refreshTimeAssignmentsFinished);
    if (success)
        ui->treeViewTimeAssignments->setEnabled(true);
    if (otherListPending)
        otherListPending = false;
    else
        validateEntries();
    if (!success)
        showFailure(nullptr, tr("Could not load time assignments!"), message);
}

void MainWindow::showAssignedTimeUnknown()
{
    assignedTimeLabel->setText(tr("%0: %1").arg(tr("Assigned time"), tr("???")));
}

void MainWindow::appendTimeline(const DayCheck &result)
{
    const QVector<Horolan::Booking> &bookings = bookingsModel->bookings();
    const QVector<Horolan::TimeAssignment> &timeAssignments = timeAssignmentsModel->timeAssignments();
    QWidget *area = ui->scrollAreaWidgetContents;
    // Filling a visible area relays it out once per strip; filled while hidden, a long day costs
    // time in proportion to its entries.
    const bool areaVisible = area->isVisible();
    if (areaVisible)
        area->hide();
    for (const DayCheck::Item &item : result.items) {
        switch (item.kind) {
        case DayCheck::Item::Kind::BookingStrip: {
            const Horolan::Booking &booking = bookings.at(item.index);
            ui->verticalLayout2->addWidget(new BookingStrip(booking.id, booking.time, booking.type, m_settings, area));
            break;
        }
        case DayCheck::Item::Kind::TimeAssignmentStrip: {
            const Horolan::TimeAssignment &timeAssignment = timeAssignments.at(item.index);
            const QString project = buildProjectString(timeAssignment.project);
            auto *strip =
                new TimeAssignmentStrip(timeAssignment.id, timeAssignment.timespan, project, timeAssignment.subproject,
                                        timeAssignment.workpackage, timeAssignment.text, m_settings, area);
            // Only a running day has a clock time for its open time assignment.
            if (result.state == DayCheck::State::Running && timeAssignment.timespan == QTime(0, 0))
                strip->setAccessibleName(
                    timeAssignmentStripName(project, timeAssignment.timespan, result.lastTimeAssignmentStart));
            ui->verticalLayout2->addWidget(strip);
            break;
        }
        case DayCheck::Item::Kind::Label: {
            auto *label = new QLabel(item.text, area);
            label->setTextFormat(Qt::PlainText);
            // The label is one line high: assistive technology gets the whole message, on one line.
            label->setAccessibleName(QString(item.text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            label->setMinimumHeight(20);
            label->setMaximumHeight(20);
            // Errors stand out from the break labels around them; both read on the window's own background.
            const QColor color = timelineLabelColor(area->palette(), item.error);
            label->setStyleSheet(item.error
                                     ? QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(color.name())
                                     : QStringLiteral("QLabel { color: %1; }").arg(color.name()));
            ui->verticalLayout2->addWidget(label);
            break;
        }
        }
    }
    if (result.items.isEmpty()) {
        auto *hint = new QLabel(TodayGlance::emptyDayHint(ui->dateEditDate->date(), Clock::now().date()), area);
        hint->setTextFormat(Qt::PlainText);
        hint->setWordWrap(true);
        hint->setObjectName(QStringLiteral("labelEmptyDay"));
        hint->setStyleSheet(QStringLiteral("QLabel { padding: 12px; }"));
        ui->verticalLayout2->addWidget(hint);
    }
    ui->verticalLayout2->addStretch(1);
    if (areaVisible)
        area->show();
}

void MainWindow::validateEntries()
{
    checkDay();
    daySettled();
}

void MainWindow::checkDay()
{
    ui->timeEditTime->setMinimumTime(QTime(0, 0));
    unlockNavigation();
    ui->pushButtonStart->setText(tr("Start"));
    // A day that is not checked clean never keeps the assigned time of an earlier check (a one-list
    // reload leaves the status bar alone).
    if (!ui->treeViewBookings->isEnabled() || !ui->treeViewTimeAssignments->isEnabled()) {
        showAssignedTimeUnknown();
        dayState = DayState::Unknown;
        m_glance->dayUnknown();
        return;
    }

    const QVector<Horolan::Booking> &bookings = bookingsModel->bookings();
    const QVector<Horolan::TimeAssignment> &timeAssignments = timeAssignmentsModel->timeAssignments();
    const DayCheck result = DayCheck::run(bookings, timeAssignments);

    assignedTime = result.assignedTime;
    // Taken even when null: an earlier day's clock time must never measure this day's running entry.
    lastTimeAssignmentStart = result.lastTimeAssignmentStart;

    appendTimeline(result);

    ui->timeEditTime->setMinimumTime(result.minimumTime);
    const bool running = result.state == DayCheck::State::Running;
    dayState = !result.errorMessage.isEmpty() ? DayState::Illegal : running ? DayState::Running : DayState::Ready;
    dayErrorMessage = result.errorMessage;
    if (running)
        ui->pushButtonStart->setText(tr("Switch"));

    if (result.errorMessage.isEmpty())
        assignedTimeLabel->setText(result.assignedTimeText());
    else
        showAssignedTimeUnknown();

    m_glance->dayChecked(ui->dateEditDate->date(), bookings, result,
                         running ? timeAssignments.constLast().project : QString());
    // Commands from outside may read and press now, also while the warning below is open.
    noteCommandsReady(true, false);

    if (result.errorMessage.isEmpty()) {
        // A press still being handled unlocks the entry line itself, with its closing refresh.
        if (!pressInProgress) {
            setEntryLineEnabled(true);
            ui->pushButtonEnd->setEnabled(running);
        }
    } else {
        showWarning(this, tr("Illegal state!"),
                    tr("Your bookings and time assignments for this day are in an illegal state!") + "\n\n" +
                        result.errorMessage);
    }
}

void MainWindow::updateComboboxes()
{
    ui->comboBoxProject->clear();
    const QStringList recentProjects = m_settings.projects();
    for (const QString &value : recentProjects) {
        const auto found = projectLabels.constFind(value);
        if (found == projectLabels.constEnd()) {
            qWarning() << "cannot find project" << value;
            continue;
        }
        ui->comboBoxProject->addItem(found.value() + " (" + value + ")", value);
    }
    if (!recentProjects.isEmpty())
        ui->comboBoxProject->insertSeparator(ui->comboBoxProject->count());
    for (auto it = projectLabels.constBegin(); it != projectLabels.constEnd(); ++it) {
        if (!recentProjects.contains(it.key(), Qt::CaseSensitive))
            ui->comboBoxProject->addItem(it.value() + " (" + it.key() + ")", it.key());
    }

    const auto fill = [](QComboBox *box, const QStringList &values) {
        box->clear();
        box->addItems(values);
        if (!values.isEmpty())
            box->setCurrentText(QString());
    };
    fill(ui->comboBoxSubproject, m_settings.subprojects());
    fill(ui->comboBoxWorkpackage, m_settings.workpackages());
    fill(ui->comboBoxText, m_settings.texte());
}

QString MainWindow::buildProjectString(const QString &project)
{
    const auto found = projectLabels.constFind(project);
    if (found == projectLabels.constEnd()) {
        qWarning() << "could not find project" << project;
        return project;
    }
    return found.value() + " (" + project + ")";
}

void MainWindow::clearStrips()
{
    while (QLayoutItem *item = ui->verticalLayout2->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}
