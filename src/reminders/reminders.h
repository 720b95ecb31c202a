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
    QTime breakAfter{6, 0};   // clocked in this long ...
    QTime breakLength{0, 30}; // ... without a break at least this long
    bool dailyLimitEnabled = true;
    QTime dailyLimit{10, 0}; // booked today
    bool dailyLimitWarningEnabled = true;
    QTime dailyLimitWarning{0, 30}; // this long before the daily limit
    bool clockOutEnabled = true;
    QTime clockOutAt{20, 0}; // still clocked in at this time of day
    bool clockInEnabled = true;
    QTime clockInAt{9, 30}; // a weekday without any booking at this time of day
};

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
