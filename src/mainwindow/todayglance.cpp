#include "todayglance.h"

#include "clock.h"
#include "clockfollower.h"
#include "horolansettings.h"
#include "notifier.h"
#include "reminderrunner.h"
#include "traymirror.h"
#include "workingday.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QStatusBar>

TodayGlance::TodayGlance(HorolanSettings &settings, QWidget *window, const Widgets &widgets)
    : QObject(window), m_settings(settings), m_widgets(widgets)
{
    m_label = new QLabel(widgets.statusBar);
    m_label->setObjectName(QStringLiteral("todayTimeLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFrameShape(QFrame::Panel);
    m_label->setFrameShadow(QFrame::Sunken);
    m_label->hide();
    widgets.statusBar->addPermanentWidget(m_label);

    m_tray = new TrayIndicator(settings, window);
    m_notifier = new Notifier(this);
    m_notifier->setFallback(m_tray->icon());
    m_mirror = new TrayMirror(m_tray, widgets.date, widgets.project, widgets.start, widgets.end, this);
    // The running project's name may have arrived with the list.
    connect(m_mirror, &TrayMirror::projectsChanged, this, &TodayGlance::update);
    m_follower = new ClockFollower(widgets.time, widgets.date, this);

    // Read afresh each minute, from the file too: a limit changed there by hand or by another program counts.
    m_reminders = new ReminderRunner(
        [this]() {
            m_settings.sync();
            return m_settings.reminderSettings();
        },
        this);
    // What was shown today stays shown across a restart.
    m_reminders->restoreShown(settings.remindersShownOn(), settings.remindersShown());
    connect(m_reminders, &ReminderRunner::shownChanged, this,
            [this]() { m_settings.setRemindersShown(m_reminders->shownDate(), m_reminders->shownNames()); });
    connect(m_reminders, &ReminderRunner::remind, m_notifier, &Notifier::notify);
    connect(m_reminders, &ReminderRunner::checked, this, &TodayGlance::update);
    connect(m_reminders, &ReminderRunner::dayChanged, this, [this]() { m_illegalOn = QDate(); });

    connect(widgets.date, &QDateEdit::dateChanged, this, &TodayGlance::update);
}

void TodayGlance::dayLoading()
{
    m_follower->pause();
}

void TodayGlance::dayChecked(const QDate &date, const QVector<Horolan::Booking> &bookings, const DayCheck &result,
                             const QString &runningProject)
{
    const QDate today = Clock::now().date();
    if (date == today)
        m_illegalOn = result.state == DayCheck::State::Illegal ? date : QDate();
    m_reminders->setToday(WorkingDay::fromBookings(date, bookings));
    // The reminders took this check as today's (or as the period running on from the day before).
    if (m_reminders->day().date == date) {
        m_runningProject = runningProject;
        m_runningSince =
            result.state == DayCheck::State::Running ? QDateTime(date, result.lastTimeAssignmentStart) : QDateTime();
        m_todayError = result.errorMessage;
    }
    // A reload ends any edit of the time field: on today it follows the clock again.
    m_follower->resume();
    update();
}

void TodayGlance::dayUnknown()
{
    // Today stays as the last check found it: a failed reload says nothing new about it.
    m_follower->pause();
    update();
}

TodayGlance::Summary TodayGlance::summary(const QDateTime &now) const
{
    Summary summary;
    const WorkingDay &day = m_reminders->day();
    if (!m_reminders->dayKnown() || day.date != now.date())
        return summary;
    summary.known = true;
    summary.state = m_illegalOn == now.date() ? DayCheck::State::Illegal
                    : day.clockedIn()         ? DayCheck::State::Running
                                              : DayCheck::State::Ready;
    summary.project = projectText(m_runningProject);
    summary.since = m_runningSince.time();
    summary.bookedSecs = day.consistent ? day.bookedSecs(now) : -1;
    summary.errorMessage = m_todayError;
    return summary;
}

QString TodayGlance::emptyDayHint(const QDate &date) const
{
    const QDate today = Clock::now().date();
    const WorkingDay &running = m_reminders->day();
    if (date == today && m_reminders->dayKnown() && running.date < today && running.clockedIn()) {
        const QDateTime since = m_runningSince.isValid() ? m_runningSince : running.clockedInSince();
        return tr("Still clocked in since %1. End that day's period on its own day before you clock in today.")
            .arg(since.toString(QStringLiteral("dd.MM. HH:mm")));
    }
    if (date == today)
        return tr("Nothing booked today yet. Choose a project and press Start to clock in.");
    return tr("Nothing booked on this day.");
}

// The time booked on today's date; a period running on from the day before is booked on that day.
QString TodayGlance::todayText(const QDateTime &now) const
{
    const WorkingDay &day = m_reminders->day();
    QString time = tr("???");
    if (m_reminders->dayKnown() && day.consistent)
        time = tr("%0h").arg(formatDuration(day.date == now.date() ? day.bookedSecs(now) : 0));
    return tr("%0: %1").arg(tr("Today"), time);
}

void TodayGlance::update()
{
    const QDateTime now = Clock::now();
    const QString today = todayText(now);
    m_label->setText(today);
    m_label->setVisible(m_widgets.date->date() == now.date());

    // Running or not is what the booked time says; the day check only adds whether the day is illegal.
    TrayIndicator::State state = TrayIndicator::State::Ready;
    if (m_illegalOn == now.date())
        state = TrayIndicator::State::Illegal;
    else if (m_reminders->dayKnown() && m_reminders->day().clockedIn())
        state = TrayIndicator::State::Running;
    const bool running = state == TrayIndicator::State::Running;
    m_tray->setState(state, running ? projectText(m_runningProject) : QString(), running ? m_runningProject : QString(),
                     running ? m_runningSince : QDateTime(), today);
    const WorkingDay &day = m_reminders->day();
    const bool known = m_reminders->dayKnown() && day.date == now.date();
    m_mirror->setToday(known, state == TrayIndicator::State::Illegal, known && day.clockedIn());
}

// As the project box and the strips name it; the bare value until the project list has arrived.
QString TodayGlance::projectText(const QString &value) const
{
    const int index = m_widgets.project->findData(value);
    return index >= 0 ? m_widgets.project->itemText(index) : value;
}
