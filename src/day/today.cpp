#include "today.h"

#include "clock.h"
#include "daysettings.h"
#include "reminderrunner.h"
#include "workingday.h"

TodayState::TodayState(DaySettings &settings, QObject *parent) : QObject(parent)
{
    // Read afresh each minute, from the file too: a limit changed there by hand or by another program counts.
    m_reminders = new ReminderRunner(
        [&settings]() {
            settings.reread();
            return settings.reminderSettings();
        },
        this);
    // What was shown today stays shown across a restart.
    m_reminders->restoreShown(settings.remindersShownOn(), settings.remindersShown());
    connect(m_reminders, &ReminderRunner::shownChanged, this,
            [this, &settings]() { settings.setRemindersShown(m_reminders->shownDate(), m_reminders->shownNames()); });
    connect(m_reminders, &ReminderRunner::dayChanged, this, [this]() { m_illegalOn = QDate(); });
}

void TodayState::dayChecked(const QDate &date, const QVector<Horolan::Booking> &bookings, const DayCheck &result,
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
}

TodayState::Summary TodayState::summary(const QDateTime &now) const
{
    Summary summary;
    const WorkingDay &day = m_reminders->day();
    if (!m_reminders->dayKnown() || day.date != now.date())
        return summary;
    summary.known = true;
    summary.state = illegalOn(now.date()) ? DayCheck::State::Illegal
                    : day.clockedIn()     ? DayCheck::State::Running
                                          : DayCheck::State::Ready;
    summary.project = m_runningProject;
    summary.since = m_runningSince.time();
    summary.bookedSecs = day.consistent ? day.bookedSecs(now) : -1;
    summary.errorMessage = m_todayError;
    return summary;
}
