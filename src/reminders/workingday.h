#pragma once

#include "horolan.h"

#include <QDate>
#include <QDateTime>
#include <QVector>

// One day's working periods as its bookings give them, on the real time axis: a period that passes
// midnight ends on the next date, and a clock change counts as the time that really passed. The one
// computation of booked and running time: today's label, the tray, the reminders and the week work on this.
struct WorkingDay
{
    struct Period
    {
        QDateTime start;
        QDateTime end; // null while clocked in
    };

    QDate date;
    int bookings = 0;
    QVector<Period> periods;
    // False unless the bookings alternate start and end, beginning with a start: nothing is computed then.
    bool consistent = true;

    // The bookings of `date` in the order the server delivered them.
    static WorkingDay fromBookings(const QDate &date, const QVector<Horolan::Booking> &bookings);

    bool clockedIn() const;
    // Null unless clocked in.
    QDateTime clockedInSince() const;
    // Closed periods plus the open one up to `now`, in seconds.
    qint64 bookedSecs(const QDateTime &now) const;
    // Time clocked in since the break was last taken in full, up to `now`. A break may come in parts: each
    // part of at least `shortestPartSecs` adds to it, and once they reach `breakSecs` the count starts afresh.
    // A shorter part neither adds to the break nor counts as work. One part of the whole length always counts.
    qint64 workSinceBreakSecs(const QDateTime &now, qint64 breakSecs, qint64 shortestPartSecs) const;
};

// "HH:mm" for a duration in seconds; hours past 24 are not folded.
QString formatDuration(qint64 secs);
