#include "weekview.h"
#include "ui_weekview.h"

#include "clock.h"
#include "daybar.h"
#include "daybardelegate.h"
#include "horolansettings.h"
#include "rangeloader.h"
#include "workingday.h"

#include <QEvent>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidgetItem>

namespace {

enum DayColumn
{
    DayDate,
    DayBooked,
    DayTarget,
    DayDifference,
    DayCheck,
    DayAgainstTarget
};

enum ProjectColumn
{
    ProjectName,
    ProjectSubproject,
    ProjectWorkpackage,
    ProjectTime,
    ProjectShare
};

} // namespace

WeekView::WeekView(RangeLoader &loader, HorolanSettings &settings, QWidget *parent)
    : QWidget(parent), ui(new Ui::WeekView), m_settings(settings), m_loader(loader), m_ticker(new MinuteTicker(this))
{
    ui->setupUi(this);
    ui->treeWidgetDays->setAccessibleName(tr("Days of the week"));
    ui->treeWidgetProjects->setAccessibleName(tr("Time per project"));
    ui->treeWidgetDays->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->treeWidgetProjects->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The names take the room left; the figures stay beside them.
    ui->treeWidgetProjects->header()->setStretchLastSection(false);
    ui->treeWidgetProjects->header()->setSectionResizeMode(ProjectName, QHeaderView::Stretch);
    ui->treeWidgetDays->header()->setStretchLastSection(false);
    ui->treeWidgetDays->header()->setSectionResizeMode(DayDate, QHeaderView::Stretch);
    ui->treeWidgetDays->setItemDelegateForColumn(DayAgainstTarget, new DayBarDelegate(ui->treeWidgetDays));
    for (int column : {DayBooked, DayTarget, DayDifference})
        ui->treeWidgetDays->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    for (int column : {ProjectTime, ProjectShare})
        ui->treeWidgetProjects->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    // Enter and a double-click both activate a row.
    connect(ui->treeWidgetDays, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const QDate date = item->data(DayDate, Qt::UserRole).toDate();
        if (date.isValid())
            emit dayActivated(date);
    });
    // A running period on today grows with the clock.
    connect(m_ticker, &MinuteTicker::minuteChanged, this, [this]() {
        if (m_shown.isValid() && m_shown == weekMonday(Clock::now().date()))
            showFigures();
    });
}

// Tall enough for the whole week, whatever the font: the days are what the tab is for.
void WeekView::fitDays()
{
    QTreeWidget *list = ui->treeWidgetDays;
    int row = list->topLevelItemCount() > 0 ? list->sizeHintForRow(0) : 0;
    if (row <= 0)
        row = list->fontMetrics().height() + 2;
    const int header = list->header()->isHidden() ? 0 : list->header()->sizeHint().height();
    const int scrollBar = list->horizontalScrollBar()->sizeHint().height();
    list->setMinimumHeight(header + 7 * row + 2 * list->frameWidth() + scrollBar);
}

void WeekView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitDays();
}

WeekView::~WeekView()
{
    delete ui;
}

void WeekView::setUserId(int userId)
{
    m_userId = userId;
}

void WeekView::setProjectLabels(const QMap<QString, QString> *labels)
{
    m_labels = labels;
}

void WeekView::load(const QDate &date)
{
    const QDate monday = weekMonday(date);
    m_wanted = monday;
    const int sequence = ++m_asked;
    ui->labelWeekStatus->setText(tr("Loading…"));
    // The loader answers only the newest load of this view.
    m_loader.load(m_userId, monday, monday.addDays(6), this,
                  [this, sequence](const RangeLoader::Result &result) { applyResult(sequence, result); });
}

void WeekView::refigure()
{
    if (m_shown.isValid())
        showFigures();
}

bool WeekView::isCurrent() const
{
    return m_answered == m_asked && m_shown.isValid() && m_shown == m_wanted;
}

weekexport::Entries WeekView::entries() const
{
    weekexport::Entries entries;
    entries.bookings = m_bookings;
    entries.timeAssignments = m_timeAssignments;
    if (m_labels)
        entries.labels = *m_labels;
    return entries;
}

void WeekView::applyResult(int sequence, const RangeLoader::Result &result)
{
    m_answered = sequence;
    if (!result.success) {
        // Nothing of an earlier load stays: the tables and the totals go together.
        m_shown = QDate();
        m_bookings.clear();
        m_timeAssignments.clear();
        m_figures = WeekFigures();
        ui->treeWidgetDays->clear();
        showLoadFailure(ui->treeWidgetProjects,
                        {ui->labelBookedTotal, ui->labelTargetTotal, ui->labelDifferenceTotal, ui->labelBalance},
                        tr("???"), ui->labelWeekStatus, tr("Could not load the week!"), result.message);
        emit weekLoaded();
        return;
    }
    m_shown = result.start;
    m_bookings = result.bookings;
    m_timeAssignments = result.timeAssignments;
    showFigures();
    emit weekLoaded();
}

void WeekView::showFigures()
{
    static const QMap<QString, QString> noLabels;
    m_figures = WeekFigures::compute(m_shown, m_bookings, m_timeAssignments, m_settings.weekTargets(),
                                     m_labels ? *m_labels : noLabels, Clock::now());
    const QLocale locale;
    ui->labelWeekTitle->setText(tr("Week %1, %2: %3 to %4")
                                    .arg(QString::number(m_figures.isoWeek), QString::number(m_figures.isoYear),
                                         locale.toString(m_figures.monday, QLocale::ShortFormat),
                                         locale.toString(m_figures.monday.addDays(6), QLocale::ShortFormat)));

    const QDate selected = ui->treeWidgetDays->currentItem()
                               ? ui->treeWidgetDays->currentItem()->data(DayDate, Qt::UserRole).toDate()
                               : QDate();
    ui->treeWidgetDays->clear();
    const QDate today = Clock::now().date();
    QTreeWidgetItem *current = nullptr;
    const qint64 scale = DayBar::scaleOf(m_figures.days);
    for (const WeekFigures::Day &day : m_figures.days) {
        auto *item = new QTreeWidgetItem(ui->treeWidgetDays);
        item->setData(DayDate, Qt::UserRole, day.date);
        item->setText(DayDate, locale.dayName(day.date.dayOfWeek()) + QStringLiteral(", ") +
                                   locale.toString(day.date, QLocale::ShortFormat));
        item->setText(DayBooked, day.bookedKnown ? formatDuration(day.bookedSecs) : tr("???"));
        item->setText(DayTarget, formatDuration(day.targetSecs));
        item->setText(DayDifference, day.bookedKnown ? formatSignedDuration(day.differenceSecs) : tr("???"));
        // The bar is drawn; its text is what a screen reader reads, the same figures as the columns.
        item->setData(DayAgainstTarget, Qt::UserRole, QVariant::fromValue(DayBar::of(day, scale)));
        item->setText(DayAgainstTarget,
                      tr("%1 of %2, %3").arg(item->text(DayBooked), item->text(DayTarget), item->text(DayDifference)));
        item->setToolTip(DayAgainstTarget, item->text(DayAgainstTarget));
        for (int column : {DayBooked, DayTarget, DayDifference})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        if (day.legal) {
            item->setText(DayCheck, day.running ? tr("Running") : day.notClockedOut ? tr("Not clocked out") : tr("OK"));
        } else {
            item->setText(DayCheck, tr("Illegal"));
            item->setIcon(DayCheck, style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setToolTip(DayCheck, day.message);
            item->setData(DayCheck, Qt::AccessibleDescriptionRole, day.message);
            item->setToolTip(DayDate, day.message);
        }
        if (day.date == today) {
            QFont font = item->font(DayDate);
            font.setBold(true);
            for (int column = DayDate; column <= DayAgainstTarget; ++column)
                item->setFont(column, font);
        }
        if (day.date == selected || (!selected.isValid() && day.date == today))
            current = item;
    }
    if (current)
        ui->treeWidgetDays->setCurrentItem(current);
    fitDays();

    // The totals say when they are not the whole week.
    ui->labelWeekStatus->setText(
        m_figures.daysLeftOut > 0
            ? tr("Days left out of the totals and the balance, as their booked time is unknown (???): %1")
                  .arg(m_figures.daysLeftOut)
            : QString());
    ui->labelBookedTotal->setText(formatDuration(m_figures.bookedSecs));
    ui->labelTargetTotal->setText(formatDuration(m_figures.targetSecs));
    ui->labelDifferenceTotal->setText(formatSignedDuration(m_figures.differenceSecs));
    ui->labelBalance->setText(formatSignedDuration(m_figures.balanceSecs));

    fillProjectTree(ui->treeWidgetProjects, m_figures.projects);
}

void fillProjectTree(QTreeWidget *tree, const QVector<WeekFigures::Project> &projects)
{
    const QLocale locale;
    tree->clear();
    for (const WeekFigures::Project &project : projects) {
        auto *item = new QTreeWidgetItem(tree);
        item->setText(ProjectName, project.label.isEmpty()
                                       ? project.project
                                       : project.label + QStringLiteral(" (") + project.project + QLatin1Char(')'));
        item->setText(ProjectSubproject, project.subproject);
        item->setText(ProjectWorkpackage, project.workpackage);
        item->setText(ProjectTime, formatDuration(project.secs));
        item->setText(ProjectShare, locale.toString(project.share * 100, 'f', 0) + QStringLiteral(" %"));
        for (int column : {ProjectTime, ProjectShare})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void showLoadFailure(QTreeWidget *projects, const QList<QLabel *> &totals, const QString &unknown, QLabel *status,
                     const QString &failure, const QString &reason)
{
    projects->clear();
    for (QLabel *label : totals)
        label->setText(unknown);
    status->setText(failure + QLatin1Char('\n') + reason);
}
