#pragma once

#include "reminders.h"
#include "workingday.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <functional>

class MinuteTicker;

// The reminders at run time: on every minute it judges the real today, shows each due reminder once a
// day and notices when the calendar day changes. It knows nothing of windows: the owner hands it each
// check of today, the settings and where the shown reminders are kept, and shows what it emits.
class ReminderRunner : public QObject
{
    Q_OBJECT

public:
    // `settings` is read on every minute, so a changed setting counts from the next one.
    explicit ReminderRunner(std::function<ReminderSettings()> settings, QObject *parent = nullptr);

    // A check of the window's day: today's replaces what the runner judges; the day before counts only
    // while its period runs on past midnight; any other day is ignored.
    void setToday(const WorkingDay &day);

    // The reminders already shown on `date` by an earlier start of the program; names as shownNames gives.
    void restoreShown(const QDate &date, const QStringList &names);
    // Today's shown reminders, for keeping.
    QDate shownDate() const { return m_shownDate; }
    QStringList shownNames() const { return m_shownNames; }

    // The day the runner judges: today's entries, or a period still running from the day before (it
    // goes on counting until today's check has it closed or today's first booking comes).
    const WorkingDay &day() const { return m_day; }
    bool dayKnown() const { return m_known; }

    // Judges the current minute now; the ticker does this on its own every minute.
    void check();

    static QString name(Reminder reminder);

signals:
    void remind(const QString &summary, const QString &body);
    // A reminder was shown: what shownDate and shownNames say has changed.
    void shownChanged();
    // A minute was judged (or a check handed over): what day() says may have changed.
    void checked();
    // The calendar day changed from `previous` to `today`.
    void dayChanged(const QDate &previous, const QDate &today);

private:
    void turnDay(const QDate &today);

    std::function<ReminderSettings()> m_settings;
    MinuteTicker *m_ticker = nullptr;
    const QDateTime m_startedAt;
    QDate m_today;
    bool m_known = false;
    WorkingDay m_day;
    ReminderLog m_log;
    QDate m_shownDate;
    QStringList m_shownNames;
};
