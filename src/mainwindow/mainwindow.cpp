// The window as a view of the day engine: its construction, the loads it follows, the check it shows
// and the entry line's combo boxes.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "aboutmedialog.h"
#include "awaycontroller.h"
#include "awayprompt.h"
#include "bookingsmodel.h"
#include "bookingstrip.h"
#include "clock.h"
#include "contrast.h"
#include "daycheck.h"
#include "dayengine.h"
#include "focusreturn.h"
#include "horolansettings.h"
#include "listtextdelegate.h"
#include "mainwindow_warnings.h"
#include "notyetsentmark.h"
#include "settingsdialog.h"
#include "stripnames.h"
#include "timeassignmentsmodel.h"
#include "timeassignmentstrip.h"
#include "timelinekeys.h"
#include "todayglance.h"
#include "updatedialog.h"
#include "weekfigures.h"

#include <QApplication>
#include <QDebug>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

MainWindow::MainWindow(HorolanSettings &settings, Horolan &horolan, const Horolan::UserInfo &userInfo, QWidget *parent,
                       const LastRun *offlineFrom)
    : QMainWindow(parent), ui(new Ui::MainWindow), m_settings(settings), m_horolan(horolan), m_userInfo(userInfo),
      m_engine(new DayEngine(settings, horolan, userInfo, offlineFrom, this)), projectLabels(m_engine->projectLabels()),
      bookingsModel(m_engine->bookingsModel()), timeAssignmentsModel(m_engine->timeAssignmentsModel())
{
    ui->setupUi(this);
    setWindowTitle(tr("Horolan - %0 (%1)").arg(m_userInfo.text, m_userInfo.email));

    ui->actionQuit->setShortcut(QKeySequence::Quit);
    connect(ui->actionToday, &QAction::triggered, this, [this]() { ui->dateEditDate->setDate(Clock::now().date()); });

    ui->actionRefresh->setShortcut(QKeySequence::Refresh);
    connect(ui->actionRefresh, &QAction::triggered, m_engine, &DayEngine::refreshByUser);
    connect(ui->actionAuswertung, &QAction::triggered, this, &MainWindow::openAuswertung);
    // The dialog gets the record as it was at construction.
    const Horolan::UserInfo userInfoCopy = m_userInfo;
    connect(ui->actionAboutMe, &QAction::triggered, this, [this, userInfoCopy]() {
        AboutMeDialog dialog(userInfoCopy, this);
        dialog.exec();
    });
    connect(ui->actionSettings, &QAction::triggered, this, [this]() {
        SettingsDialog dialog(m_settings, this);
        if (dialog.exec() == QDialog::Accepted)
            rangeSettingsChanged();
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
    ui->dateEditDate->setDate(m_engine->date());
    connect(ui->dateEditDate, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (!m_followingEngine)
            m_engine->showDate(date);
    });

    // A week at a time while the week is shown.
    connect(ui->pushButtonPrev, &QPushButton::pressed, this,
            [this]() { ui->dateEditDate->setDate(stepShown(ui->dateEditDate->date(), shownSpan(), -1)); });
    connect(ui->pushButtonNext, &QPushButton::pressed, this,
            [this]() { ui->dateEditDate->setDate(stepShown(ui->dateEditDate->date(), shownSpan(), 1)); });

    const QTime now = Clock::now().time();
    ui->timeEditTime->setTime(QTime(now.hour(), now.minute()));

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
    for (QTreeView *list : {ui->treeViewBookings, ui->treeViewTimeAssignments})
        list->setItemDelegate(new ListTextDelegate(list));
    connect(ui->treeViewBookings, &QWidget::customContextMenuRequested, this, &MainWindow::contextMenuBooking);
    connect(ui->treeViewTimeAssignments, &QWidget::customContextMenuRequested, this,
            &MainWindow::contextMenuTimeAssignment);
    setUpListKeys();
    setUpWeekView();

    for (QLabel **label : {&assignedTimeLabel, &balanceLabel, &holidaysLabel}) {
        *label = new QLabel(ui->statusbar);
        (*label)->setTextFormat(Qt::PlainText);
        ui->statusbar->addPermanentWidget(*label);
        (*label)->setFrameShape(QFrame::Panel);
        (*label)->setFrameShadow(QFrame::Sunken);
    }
    m_focusReturn = new FocusReturn(this);
    m_glance = new TodayGlance(m_settings, m_engine->today(), this,
                               {ui->statusbar, ui->dateEditDate, ui->timeEditTime, ui->comboBoxProject,
                                ui->pushButtonStart, ui->pushButtonEnd});
    setUpStatusBarAccess();
    updatePendingStatus();
    // The tray's entries are presses from outside the window: they take the minute they are chosen at.
    // Queued: a menu entry chosen over D-Bus must not run the nested request loops inside that call.
    // Unlike the window's buttons, the tray is not locked while another press (a command's, say) runs, so
    // its user is told that the choice was not taken.
    const auto trayDone = [this](const PressOutcome &outcome) {
        if (outcome.alreadyRunning)
            showWarning(this, outcome.sentence, tr("Another press is still being handled. Try again."));
    };
    connect(
        m_glance->tray(), &TrayIndicator::startRequested, this,
        [this, trayDone](const QString &project) {
            Press start;
            start.kind = Press::Kind::Start;
            start.project = project;
            press(start, trayDone);
        },
        Qt::QueuedConnection);
    connect(
        m_glance->tray(), &TrayIndicator::endRequested, this,
        [this, trayDone]() {
            Press end;
            end.kind = Press::Kind::End;
            press(end, trayDone);
        },
        Qt::QueuedConnection);

    // The answers to a question about time away are presses like the buttons'.
    m_away = new AwayController(
        m_settings,
        [this](const Press &away, std::function<void(const PressOutcome &)> done) { press(away, std::move(done)); },
        [this]() { return m_engine->shownDate(); }, this);
    new AwayPrompt(*m_away, m_glance->tray()->icon(), this);

    connectEngine();
    m_engine->start();

    const QDate lastUpdateCheck = m_settings.lastUpdateCheck();
    if (!offlineFrom && (!lastUpdateCheck.isValid() || lastUpdateCheck < Clock::now().date()))
        new UpdateDialog(m_settings, m_horolan.manager(), this);
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::connectEngine()
{
    m_engine->setEntryLine([this]() {
        return EntryLine{ui->timeEditTime->time(), ui->comboBoxProject->currentData().toString(),
                         ui->comboBoxSubproject->currentText(), ui->comboBoxWorkpackage->currentText(),
                         ui->comboBoxText->currentText()};
    });
    // A dialog works on the day it began with: the midnight move and the replay wait for it.
    m_engine->setEditedElsewhere([]() { return QApplication::activeModalWidget() != nullptr; });
    connect(m_engine, &DayEngine::loadStarted, this, &MainWindow::loadStarted);
    connect(m_engine, &DayEngine::listLoaded, this, [this](bool bookings, bool success) {
        if (bookings)
            refreshBookingsFinished(success);
        else
            refreshTimeAssignmentsFinished(success);
    });
    connect(m_engine, &DayEngine::dayChecked, this, &MainWindow::validateEntries);
    connect(m_engine, &DayEngine::dayChecked, this, &MainWindow::updatePendingStatus);
    connect(m_engine, &DayEngine::dayChecked, this, &MainWindow::announceParking);
    connect(m_engine, &DayEngine::sendingKept, this, &MainWindow::lockForLoading);
    connect(m_engine, &DayEngine::projectsChanged, this, &MainWindow::getProjekctsFinished);
    connect(m_engine, &DayEngine::recentChanged, this, &MainWindow::updateComboboxes);
    connect(m_engine, &DayEngine::pressBegan, this, &MainWindow::pressBegan);
    connect(m_engine, &DayEngine::keptChanged, this, &MainWindow::updatePendingStatus);
    connect(m_engine, &DayEngine::warning, this, [this](const QString &title, const QString &text, bool detached) {
        showWarning(detached ? nullptr : this, title, text);
    });
}

bool MainWindow::startInTray()
{
    return m_glance->tray()->hideWindowInTray();
}

void MainWindow::showFromOutside()
{
    m_glance->tray()->showWindow();
}

void MainWindow::showInTray()
{
    if (!startInTray())
        showMinimized();
}

void MainWindow::lockForLoading()
{
    // Has to come before the first control is disabled: disabling the focused one pushes the focus
    // on, and the wrong control would be noted.
    m_focusReturn->remember();
    ui->actionToday->setEnabled(false);
    ui->actionRefresh->setEnabled(false);
    // The finished slots read the date from this field to know which day an answer belongs to, so
    // the user must not change it during a load.
    ui->dateEditDate->setReadOnly(true);
    ui->pushButtonPrev->setEnabled(false);
    ui->pushButtonNext->setEnabled(false);
    setEntryLineEnabled(false);
    ui->pushButtonEnd->setEnabled(false);
}

void MainWindow::unlockNavigation()
{
    // The entry line and End are left as they are. checkDay() opens them itself, and only for a
    // day without errors.
    ui->actionToday->setEnabled(true);
    ui->actionRefresh->setEnabled(true);
    ui->dateEditDate->setReadOnly(false);
    ui->pushButtonPrev->setEnabled(true);
    ui->pushButtonNext->setEnabled(true);
}

// The time field, the four boxes and Start; End follows the running state and is handled apart.
void MainWindow::setEntryLineEnabled(bool enabled)
{
    // Noted here as well, for a lock of the entry line alone. Inside lockForLoading() a control
    // that was already noted stays the one remembered.
    if (!enabled)
        m_focusReturn->remember();
    ui->timeEditTime->setEnabled(enabled);
    ui->comboBoxProject->setEnabled(enabled);
    ui->comboBoxSubproject->setEnabled(enabled);
    ui->comboBoxWorkpackage->setEnabled(enabled);
    ui->comboBoxText->setEnabled(enabled);
    ui->pushButtonStart->setEnabled(enabled);
}

void MainWindow::refresh(bool forceAuswertung)
{
    m_engine->reload(forceAuswertung);
}

void MainWindow::loadStarted(bool force, bool bookings, bool timeAssignments)
{
    if (ui->dateEditDate->date() != m_engine->date()) {
        m_followingEngine = true;
        ui->dateEditDate->setDate(m_engine->date());
        m_followingEngine = false;
    }
    lockForLoading();
    if (bookings)
        ui->treeViewBookings->setEnabled(false);
    if (timeAssignments)
        ui->treeViewTimeAssignments->setEnabled(false);
    clearStrips();
    // A reload after a change to one list leaves the status bar and the report alone.
    if (bookings && timeAssignments) {
        m_glance->dayLoading();
        showAssignedTimeUnknown();
        requestAuswertung(force);
    }
}

void MainWindow::getProjekctsFinished()
{
    updateComboboxes();
    // The day is usually checked before the project list arrives: give the strips it already shows
    // their project names. Only a settled day is redrawn; a load in progress draws its own.
    const bool settled = ui->actionRefresh->isEnabled() && ui->treeViewBookings->isEnabled() &&
                         ui->treeViewTimeAssignments->isEnabled() && !m_engine->pressInProgress();
    if (settled && !timeAssignmentsModel->timeAssignments().isEmpty()) {
        m_focusReturn->remember();
        clearStrips();
        appendTimeline(m_engine->check());
        m_focusReturn->restore(QString());
    }
}

void MainWindow::refreshBookingsFinished(bool success)
{
    if (success)
        ui->treeViewBookings->setEnabled(true);
}

void MainWindow::refreshTimeAssignmentsFinished(bool success)
{
    if (success)
        ui->treeViewTimeAssignments->setEnabled(true);
}

void MainWindow::showAssignedTimeUnknown()
{
    assignedTimeLabel->setText(tr("%0: %1").arg(tr("Assigned time"), tr("???")));
}

void MainWindow::appendTimeline(const DayCheck &result)
{
    const QVector<Horolan::Booking> &bookings = m_engine->shownBookings();
    const QVector<Horolan::TimeAssignment> &timeAssignments = m_engine->shownTimeAssignments();
    // Entries of kept presses carry numbers below zero; a running entry a kept press finishes has the
    // server's number and another timespan.
    const auto notYetSent = [this](const Horolan::TimeAssignment &shown) {
        if (shown.id < 0)
            return true;
        for (const Horolan::TimeAssignment &server : timeAssignmentsModel->timeAssignments())
            if (server.id == shown.id)
                return server.timespan != shown.timespan;
        return false;
    };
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
            auto *strip = new BookingStrip(booking.id, booking.time, booking.type, m_settings, area);
            if (booking.id < 0) {
                NotYetSentMark::mark(strip, false);
                // Named by the press it comes from: it has no number yet.
                strip->setAccessibleName(keptBookingStripName(booking.type, booking.time));
            }
            FocusReturn::setEntry(strip, QStringLiteral("booking %1").arg(booking.id));
            ui->verticalLayout2->addWidget(strip);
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
            if (notYetSent(timeAssignment))
                NotYetSentMark::mark(strip, timeAssignment.id > 0);
            FocusReturn::setEntry(strip, QStringLiteral("time assignment %1").arg(timeAssignment.id));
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
            FocusReturn::setEntry(label, QLatin1String("label ") + item.text);
            ui->verticalLayout2->addWidget(label);
            break;
        }
        }
    }
    const bool parked = appendParkedStrips();
    if (result.items.isEmpty() && !parked) {
        auto *hint = new QLabel(m_glance->emptyDayHint(ui->dateEditDate->date()), area);
        hint->setTextFormat(Qt::PlainText);
        hint->setWordWrap(true);
        hint->setObjectName(QStringLiteral("labelEmptyDay"));
        hint->setStyleSheet(QStringLiteral("QLabel { padding: 12px; }"));
        FocusReturn::setEntry(hint, QStringLiteral("empty day"));
        ui->verticalLayout2->addWidget(hint);
    }
    ui->verticalLayout2->addStretch(1);
    m_timelineKeys->itemsChanged();
    if (areaVisible)
        area->show();
}

void MainWindow::tellAway()
{
    const DayEngine::ConfirmedDay &confirmed = m_engine->confirmedToday();
    AwayDay today;
    today.date = confirmed.date;
    switch (confirmed.state) {
    case PressDay::State::Loading:
    case PressDay::State::Unknown:
        today.state = AwayDay::State::Unknown;
        break;
    case PressDay::State::Ready:
        today.state = AwayDay::State::Ready;
        break;
    case PressDay::State::Illegal:
        today.state = AwayDay::State::Illegal;
        break;
    case PressDay::State::Running:
        today.state = AwayDay::State::Running;
        today.minimumTime = confirmed.minimumTime;
        today.project = confirmed.running.project;
        today.subproject = confirmed.running.subproject;
        today.workpackage = confirmed.running.workpackage;
        today.text = confirmed.running.text;
        break;
    }
    m_away->dayChecked(today);
}

void MainWindow::validateEntries()
{
    if (parkedToEdit && !m_engine->isLoading() && m_engine->date() == parkedToEdit->date) {
        const KeptPress kept = *parkedToEdit;
        QTimer::singleShot(0, this, [this, kept]() { editParked(kept); });
        parkedToEdit.reset();
    }
    // Every load of the day (a date, Refresh, a press, a change) reloads the week around it.
    reloadWeekIfShown();
    ui->timeEditTime->setMinimumTime(QTime(0, 0));
    unlockNavigation();
    ui->pushButtonStart->setText(tr("Start"));
    const QDate date = m_engine->date();
    const bool pressing = m_engine->pressInProgress();
    // A day that is not checked clean never keeps the assigned time of an earlier check (a one-list
    // reload leaves the status bar alone).
    if (m_engine->state() == PressDay::State::Unknown) {
        showAssignedTimeUnknown();
        m_glance->dayUnknown();
        if (date == Clock::now().date())
            tellAway();
        if (!pressing)
            settle(QString());
        return;
    }

    const DayCheck &result = m_engine->check();
    clearStrips();
    appendTimeline(result);

    ui->timeEditTime->setMinimumTime(result.minimumTime);
    const bool running = result.state == DayCheck::State::Running;
    if (running)
        ui->pushButtonStart->setText(tr("Switch"));

    if (result.errorMessage.isEmpty())
        assignedTimeLabel->setText(result.assignedTimeText());
    else
        showAssignedTimeUnknown();

    m_glance->dayChecked();
    if (date == Clock::now().date())
        tellAway();

    if (result.errorMessage.isEmpty()) {
        // A press still being handled unlocks the entry line itself, with its closing reload.
        if (!pressing) {
            setEntryLineEnabled(true);
            ui->pushButtonEnd->setEnabled(running);
            // A kept press must not sound like one the server has.
            settle(m_engine->settlesKeptPress()
                       ? tr("%1 kept: not yet sent, the server could not be reached").arg(m_pressName.remove('&'))
                       : assignedTimeLabel->text());
        }
    } else {
        if (!pressing)
            settle(QString());
        // Not for a dialog's check before it writes: the dialog reports first, and the reload after says it.
        if (!m_engine->freshLoading())
            showWarning(this, tr("Illegal state!"),
                        tr("Your bookings and time assignments for this day are in an illegal state!") + "\n\n" +
                            result.errorMessage);
    }
}

void MainWindow::settle(const QString &outcome)
{
    // Once per new day, for the date finally loaded: a newer one asked for meanwhile loads next, and a
    // dialog's load of another day before it writes is no change of the day shown.
    const QDate date = m_engine->date();
    QString heard;
    if (m_engine->shownDate() == date && date != m_dateHeard) {
        // The first day of the window is not news.
        if (m_dateHeard.isValid())
            heard = QLocale().toString(date, QLocale::LongFormat);
        m_dateHeard = date;
    }
    const QString said =
        heard.isEmpty() || outcome.isEmpty() ? heard + outcome : heard + QStringLiteral(". ") + outcome;
    // Heard also when the focus was outside the window as the day changed.
    if (!m_focusReturn->restore(said))
        m_focusReturn->announce(heard);
}

void MainWindow::updateComboboxes()
{
    ui->comboBoxProject->clear();
    const QStringList recentProjects = m_settings.projects();
    for (const QString &value : recentProjects) {
        // A recent project that has no label, as before the project list has arrived, is left out
        // of the box but stays in the settings.
        const auto found = projectLabels.constFind(value);
        if (found == projectLabels.constEnd()) {
            qWarning() << "cannot find project" << value;
            continue;
        }
        // The text is for reading, the item data holds the bare value: label Website with value P1
        // shows as Website (P1) and carries P1.
        ui->comboBoxProject->addItem(found.value() + " (" + value + ")", value);
    }
    if (!recentProjects.isEmpty())
        ui->comboBoxProject->insertSeparator(ui->comboBoxProject->count());
    for (auto it = projectLabels.constBegin(); it != projectLabels.constEnd(); ++it) {
        // Recent projects already stand above the separator and would otherwise appear twice.
        if (!recentProjects.contains(it.key(), Qt::CaseSensitive))
            ui->comboBoxProject->addItem(it.value() + " (" + it.key() + ")", it.key());
    }

    const auto fill = [](QComboBox *box, const QStringList &values) {
        box->clear();
        box->addItems(values);
        // Adding items to an empty box selects the first one. Clearing the text keeps an old value
        // from being booked unless the user picks it.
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
        // An unknown project still shows by its bare value, so its strip is not left without a
        // name.
        qWarning() << "could not find project" << project;
        return project;
    }
    return found.value() + " (" + project + ")";
}

void MainWindow::clearStrips()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted. For the stretch
    // widget() is null, and deleting null does nothing.
    while (QLayoutItem *item = ui->verticalLayout2->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}
