#pragma once

#include "workingday.h"

#include <QDateTime>
#include <QPair>
#include <QSet>
#include <QString>
#include <QTime>
#include <QVector>

// The limits of the reminders; durations and times of day as QTime. The defaults follow the Austrian and
// German working-time rules.
struct ReminderSettings
{
    bool breakEnabled = true;
    QTime breakAfter{6, 0};         // clocked in this long ...
    QTime breakLength{0, 30};       // ... without a break this long in all,
    QTime breakShortestPart{0, 15}; // counting only the parts at least this long
    bool dailyLimitEnabled = true;
    QTime dailyLimit{10, 0}; // booked today
    bool dailyLimitWarningEnabled = true;
    QTime dailyLimitWarning{0, 30}; // this long before the daily limit
    bool clockOutEnabled = true;
    QTime clockOutAt{20, 0}; // still clocked in at this time of day
    bool clockInEnabled = true;
    QTime clockInAt{9, 30}; // a weekday without any booking at this time of day
};

// Which limit makes no sense: a duration of 00:00, a warning not shorter than its limit, a break part
// longer than the break. Only the limits of reminders that are switched on count.
enum class ReminderSettingsFault
{
    None,
    BreakAfter,
    BreakLength,
    BreakShortestPart,
    DailyLimit,
    DailyLimitWarning
};

ReminderSettingsFault reminderSettingsFault(const ReminderSettings &settings);
// Plain text saying what is wrong, translated in the context "Reminders"; empty for None.
QString reminderSettingsFaultText(ReminderSettingsFault fault);

enum class Reminder
{
    Break,
    DailyLimitWarning,
    DailyLimit,
    ClockOut,
    ClockIn
};

// The reminders whose condition holds at `now` for `day`; `runningSince` is when the program started.
// Whether one was already shown is the ReminderLog's business.
QVector<Reminder> dueReminders(const WorkingDay &day, const QDateTime &now, const QDateTime &runningSince,
                               const ReminderSettings &settings);

struct ReminderText
{
    QString summary;
    QString body;
};

// Plain texts, translated in the context "Reminders".
ReminderText reminderText(Reminder reminder, const WorkingDay &day, const QDateTime &now,
                          const ReminderSettings &settings);

// Each reminder is shown at most once per working day.
class ReminderLog
{
public:
    // True the first time it is asked for this reminder and day.
    bool take(Reminder reminder, const QDate &day);

private:
    // A few entries a day: a program left running for a year keeps under two thousand.
    QSet<QPair<int, QDate>> m_taken;
};
