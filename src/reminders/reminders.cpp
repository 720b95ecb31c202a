/*
 * Judges a working day against the configured limits and words the result. dueReminders lists what
 * holds at a given moment, ReminderLog lets each entry through once per working day, and
 * reminderText then builds the words for one reminder. Apart from that log nothing is remembered
 * between calls, so the same day, time and settings give the same answer. Durations come as QTime
 * and are compared as seconds. reminderSettingsFault finds limits that could not work, and
 * reminderSettingsFaultText puts the fault into words.
 */
#include "reminders.h"

#include <QCoreApplication>

namespace {

// Reads a QTime as a length, counted from midnight: 00:30 gives 1800. An invalid QTime gives 0, so
// the settings check treats it like 00:00.
qint64 secs(const QTime &duration)
{
    return QTime(0, 0).secsTo(duration);
}

// The texts are marked for the catalogue where they stand and translated here.
QString translated(const char *text)
{
    // The context has to be the one given to QT_TRANSLATE_NOOP at each text, or the lookup finds
    // nothing and the English text comes back.
    return QCoreApplication::translate("Reminders", text);
}

// The first time the clock shows `at` after `since`.
QDateTime nextAt(const QDateTime &since, const QTime &at)
{
    QDateTime when(since.date(), at);
    // Equal counts as passed: with `at` 20:00, a start at 08:00 gives 20:00 the same day, while a
    // start at 20:00 or 20:30 gives 20:00 on the next.
    if (when <= since)
        when = when.addDays(1);
    return when;
}

// Shared by dueReminders and reminderText, so the figure in the message is the one that was
// judged.
qint64 workSinceBreak(const WorkingDay &day, const QDateTime &now, const ReminderSettings &settings)
{
    return day.workSinceBreakSecs(now, secs(settings.breakLength), secs(settings.breakShortestPart));
}

} // namespace

// Returns the first fault in the order of the checks; a further one shows only after that is
// mended.
ReminderSettingsFault reminderSettingsFault(const ReminderSettings &settings)
{
    // Each of these would remind at once, or never as meant.
    if (settings.breakEnabled) {
        if (secs(settings.breakAfter) <= 0)
            return ReminderSettingsFault::BreakAfter;
        if (secs(settings.breakLength) <= 0)
            return ReminderSettingsFault::BreakLength;
        if (secs(settings.breakShortestPart) <= 0 || settings.breakShortestPart > settings.breakLength)
            return ReminderSettingsFault::BreakShortestPart;
    }
    // The warning is measured from the limit, so the limit counts for it too.
    if ((settings.dailyLimitEnabled || settings.dailyLimitWarningEnabled) && secs(settings.dailyLimit) <= 0)
        return ReminderSettingsFault::DailyLimit;
    // The limit is known to be above zero here. A warning as long as the limit would put its
    // threshold at 0 booked seconds, due from the moment of clocking in.
    if (settings.dailyLimitWarningEnabled &&
        (secs(settings.dailyLimitWarning) <= 0 || settings.dailyLimitWarning >= settings.dailyLimit))
        return ReminderSettingsFault::DailyLimitWarning;
    return ReminderSettingsFault::None;
}

QString reminderSettingsFaultText(ReminderSettingsFault fault)
{
    switch (fault) {
    case ReminderSettingsFault::None:
        break;
    case ReminderSettingsFault::BreakAfter:
        return translated(
            QT_TRANSLATE_NOOP("Reminders", "The working time before a break reminder must be longer than 00:00."));
    case ReminderSettingsFault::BreakLength:
        return translated(QT_TRANSLATE_NOOP("Reminders", "The length of the break must be longer than 00:00."));
    case ReminderSettingsFault::BreakShortestPart:
        return translated(QT_TRANSLATE_NOOP(
            "Reminders", "The shortest part of the break must be longer than 00:00 and not longer than the break."));
    case ReminderSettingsFault::DailyLimit:
        return translated(QT_TRANSLATE_NOOP("Reminders", "The daily limit must be longer than 00:00."));
    case ReminderSettingsFault::DailyLimitWarning:
        return translated(QT_TRANSLATE_NOOP(
            "Reminders", "The warning before the daily limit must be longer than 00:00 and shorter than the limit."));
    }
    return QString();
}

QVector<Reminder> dueReminders(const WorkingDay &day, const QDateTime &now, const QDateTime &runningSince,
                               const ReminderSettings &settings)
{
    QVector<Reminder> due;
    // An inconsistent day has no periods to compute from, so nothing can be judged.
    if (!day.consistent)
        return due;

    // These reminders need an open period: without one, booked time stands still and there is
    // nothing to clock out of.
    if (day.clockedIn()) {
        if (settings.breakEnabled && workSinceBreak(day, now, settings) >= secs(settings.breakAfter))
            due << Reminder::Break;
        // With a limit of 10:00 (36000 s) and a warning of 00:30 (1800 s), the warning holds from
        // 34200 s and ends at 36000 s, where the limit takes over. The upper bound ends it there
        // even when the limit reminder itself is switched off.
        const qint64 booked = day.bookedSecs(now);
        const qint64 limit = secs(settings.dailyLimit);
        if (settings.dailyLimitEnabled && booked >= limit)
            due << Reminder::DailyLimit;
        // Late is late: once the limit is reached the warning has nothing left to warn of.
        else if (settings.dailyLimitWarningEnabled && booked >= limit - secs(settings.dailyLimitWarning) &&
                 booked < limit)
            due << Reminder::DailyLimitWarning;
        // Counted from the start of the open period, not from today's date, so a period that began
        // at 20:30 is due from 20:00 the next day and stays due past midnight.
        if (settings.clockOutEnabled && now >= nextAt(day.clockedInSince(), settings.clockOutAt))
            due << Reminder::ClockOut;
    }

    // Only a day whose entries are today's, and only when the program was already running at that time:
    // someone who opens it later is about to clock in.
    const QDateTime clockInBy(now.date(), settings.clockInAt);
    // Qt numbers Monday as 1, so up to 5 means Monday to Friday. With 09:30 set, a program started
    // at 08:00 reminds from 09:30 on, one started at 10:00 not at all that day. The condition
    // holds until a booking comes; ReminderLog prevents repeats.
    if (settings.clockInEnabled && day.bookings == 0 && day.date == now.date() && day.date.dayOfWeek() <= 5 &&
        runningSince <= clockInBy && clockInBy <= now)
        due << Reminder::ClockIn;
    return due;
}

// Expects the `day`, `now` and `settings` the reminder was found due with; other values would put
// figures in the text that do not match its claim.
ReminderText reminderText(Reminder reminder, const WorkingDay &day, const QDateTime &now,
                          const ReminderSettings &settings)
{
    const QString booked = formatDuration(day.bookedSecs(now));
    switch (reminder) {
    case Reminder::Break:
        return {translated(QT_TRANSLATE_NOOP("Reminders", "Time for a break")),
                translated(QT_TRANSLATE_NOOP("Reminders",
                                             "You have been working for %1h without a break of at least %2 minutes."))
                    .arg(formatDuration(workSinceBreak(day, now, settings)))
                    .arg(secs(settings.breakLength) / 60)};
    case Reminder::DailyLimitWarning:
        // The time reached assumes that the open period runs on without a break: 09:30 booked at
        // 17:10 with a limit of 10:00 gives 17:40.
        return {
            translated(QT_TRANSLATE_NOOP("Reminders", "Daily limit soon")),
            translated(
                QT_TRANSLATE_NOOP("Reminders", "You have booked %1h today; the daily limit of %2h is reached at %3."))
                .arg(booked, formatDuration(secs(settings.dailyLimit)),
                     now.addSecs(secs(settings.dailyLimit) - day.bookedSecs(now)).toString(QStringLiteral("HH:mm")))};
    case Reminder::DailyLimit:
        return {translated(QT_TRANSLATE_NOOP("Reminders", "Daily limit reached")),
                translated(QT_TRANSLATE_NOOP("Reminders", "You have booked %1h today, the daily limit is %2h."))
                    .arg(booked, formatDuration(secs(settings.dailyLimit)))};
    case Reminder::ClockOut:
        // The date is added once the period began on another day, since a bare time would read as
        // today's.
        return {translated(QT_TRANSLATE_NOOP("Reminders", "Still clocked in")),
                translated(
                    QT_TRANSLATE_NOOP("Reminders", "You have been clocked in since %1. Did you forget to clock out?"))
                    .arg(day.clockedInSince().toString(day.clockedInSince().date() == now.date()
                                                           ? QStringLiteral("HH:mm")
                                                           : QStringLiteral("dd.MM. HH:mm")))};
    case Reminder::ClockIn:
        return {
            translated(QT_TRANSLATE_NOOP("Reminders", "Not clocked in")),
            translated(QT_TRANSLATE_NOOP("Reminders", "There is no booking today yet. Did you forget to clock in?"))};
    }
    return {};
}

// Asking also marks: a true answer uses up the pair, so call it only when the reminder is then
// shown or is known to have been shown.
bool ReminderLog::take(Reminder reminder, const QDate &day)
{
    const QPair<int, QDate> key(int(reminder), day);
    if (m_taken.contains(key))
        return false;
    m_taken.insert(key);
    return true;
}
