#include "reminderrunner.h"

#include "clock.h"

namespace {

const Reminder AllReminders[] = {Reminder::Break, Reminder::DailyLimitWarning, Reminder::DailyLimit, Reminder::ClockOut,
                                 Reminder::ClockIn};

} // namespace

ReminderRunner::ReminderRunner(std::function<ReminderSettings()> settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_startedAt(Clock::now()), m_today(m_startedAt.date())
{
    m_ticker = new MinuteTicker(this);
    connect(m_ticker, &MinuteTicker::minuteChanged, this, &ReminderRunner::check);
}

void ReminderRunner::setToday(const WorkingDay &day)
{
    const QDate today = Clock::now().date();
    if (today != m_today)
        turnDay(today);
    const bool carried = m_known && m_day.date < today && m_day.clockedIn();
    if (day.date == today) {
        // Today's empty check leaves a period running from yesterday counting: the server has it open.
        if (!(carried && day.bookings == 0))
            m_day = day;
    } else if (carried && day.date == m_day.date) {
        // The running period was changed on its own day.
        m_day = day.clockedIn() ? day : WorkingDay::fromBookings(today, {});
    } else {
        // Another day, or a check begun before midnight that answers after it.
        return;
    }
    m_known = true;
    check();
}

void ReminderRunner::restoreShown(const QDate &date, const QStringList &names)
{
    if (!date.isValid() || date != Clock::now().date())
        return;
    for (Reminder reminder : AllReminders) {
        if (names.contains(name(reminder)) && m_log.take(reminder, date)) {
            m_shownDate = date;
            m_shownNames << name(reminder);
        }
    }
}

QString ReminderRunner::name(Reminder reminder)
{
    switch (reminder) {
    case Reminder::Break:
        return QStringLiteral("break");
    case Reminder::DailyLimitWarning:
        return QStringLiteral("dailyLimitWarning");
    case Reminder::DailyLimit:
        return QStringLiteral("dailyLimit");
    case Reminder::ClockOut:
        return QStringLiteral("clockOut");
    case Reminder::ClockIn:
        return QStringLiteral("clockIn");
    }
    return QString();
}

void ReminderRunner::check()
{
    const QDateTime now = Clock::now();
    if (now.date() != m_today)
        turnDay(now.date());
    if (!m_known) {
        emit checked();
        return;
    }
    const ReminderSettings settings = m_settings();
    for (Reminder reminder : dueReminders(m_day, now, m_startedAt, settings)) {
        // A period running from yesterday reminds under yesterday's date: each reminder once per working day.
        if (!m_log.take(reminder, m_day.date))
            continue;
        if (m_day.date == now.date()) {
            if (m_shownDate != m_day.date) {
                m_shownDate = m_day.date;
                m_shownNames.clear();
            }
            m_shownNames << name(reminder);
            emit shownChanged();
        }
        const ReminderText text = reminderText(reminder, m_day, now, settings);
        emit remind(text.summary, text.body);
    }
    emit checked();
}

// Until today's check arrives, today is a day without bookings (nothing can have been booked on it
// before it began), unless a period is still running from the day before: the reminders go on judging
// that one, as the server has it.
void ReminderRunner::turnDay(const QDate &today)
{
    const QDate previous = m_today;
    m_today = today;
    if (!m_known || !m_day.clockedIn()) {
        m_day = WorkingDay::fromBookings(today, {});
        m_known = true;
    }
    emit dayChanged(previous, today);
}
