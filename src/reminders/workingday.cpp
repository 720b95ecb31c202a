#include "workingday.h"

#include <QTimeZone>

namespace {

// Seconds from `from` to `to`, never negative: a period whose start lies ahead of the clock has not begun.
qint64 secsBetween(const QDateTime &from, const QDateTime &to)
{
    return qMax<qint64>(0, from.secsTo(to));
}

qint64 periodSecs(const WorkingDay::Period &period, const QDateTime &now)
{
    return secsBetween(period.start, period.end.isValid() ? period.end : now);
}

} // namespace

WorkingDay WorkingDay::fromBookings(const QDate &date, const QVector<Horolan::Booking> &bookings)
{
    WorkingDay day;
    day.date = date;
    day.bookings = bookings.size();
    QDate onDate = date;
    QTime previous;
    // The system zone through Qt's own rules: the C library's local time checks the zone file on every call.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (const Horolan::Booking &booking : bookings) {
        // Each booking lies at or after the one before it; an earlier clock time has passed midnight.
        const QTime time = booking.time;
        if (!time.isValid()) {
            day.consistent = false;
            day.periods.clear();
            return day;
        }
        if (previous.isValid() && time < previous)
            onDate = onDate.addDays(1);
        previous = time;
        // The clock time as it stood on that date: a clock change in between makes the real time between
        // two bookings an hour shorter or longer than their clock times say.
        QDateTime at(onDate, time, zone);
        // A clock time the change skipped lies where a clock not yet put forward would show it.
        if (!at.isValid())
            at = QDateTime(onDate, time.addSecs(-3600), zone).addSecs(3600);
        const bool open = !day.periods.isEmpty() && !day.periods.constLast().end.isValid();
        if (booking.type == QLatin1String("K") && !open) {
            day.periods.append({at, QDateTime()});
        } else if (booking.type == QLatin1String("G") && open) {
            day.periods.last().end = at;
        } else {
            day.consistent = false;
            day.periods.clear();
            return day;
        }
    }
    return day;
}

bool WorkingDay::clockedIn() const
{
    return consistent && !periods.isEmpty() && !periods.constLast().end.isValid();
}

QDateTime WorkingDay::clockedInSince() const
{
    return clockedIn() ? periods.constLast().start : QDateTime();
}

qint64 WorkingDay::bookedSecs(const QDateTime &now) const
{
    qint64 secs = 0;
    for (const Period &period : periods)
        secs += periodSecs(period, now);
    return secs;
}

qint64 WorkingDay::workSinceBreakSecs(const QDateTime &now, qint64 breakSecs, qint64 shortestPartSecs) const
{
    const qint64 shortest = qMin(shortestPartSecs, breakSecs);
    qint64 secs = 0;
    qint64 taken = 0; // break parts since the count last started
    for (int i = 0; i < periods.size(); ++i) {
        if (i > 0) {
            const qint64 gap = secsBetween(periods.at(i - 1).end, periods.at(i).start);
            if (gap >= shortest)
                taken += gap;
            if (taken >= breakSecs) {
                secs = 0;
                taken = 0;
            }
        }
        secs += periodSecs(periods.at(i), now);
    }
    return secs;
}

QString formatDuration(qint64 secs)
{
    const qint64 minutes = qMax<qint64>(0, secs) / 60;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
