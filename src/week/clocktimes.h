#pragma once

#include "horolan.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVector>

// Where each time assignment lies on the real time axis. A time assignment carries the assigned time
// before it and its length as the clock shows them (the day check sums them so), not instants: the
// day's booked periods, in order, take them one after the other by clock time. A clock position inside a
// period is the period's start clock time moved on by that much, on the date it then reaches, and that
// clock time is made an instant in the zone. So a period over a clock change or midnight takes exactly
// the clock time its bookings span, and the next period's work starts where the next period starts.
struct ClockSpan
{
    QDateTime start; // UTC
    QDateTime end;   // UTC, not before start
};

struct PlacedTimeAssignment
{
    // False where the day's bookings do not pair up (or a time is invalid): no clock times are known.
    bool known = false;
    // The parts in order: a time assignment that reaches past a period goes on in the next one.
    QVector<ClockSpan> spans;
    QDateTime start; // UTC; null unless known
    QDateTime end;   // UTC; null unless known and finished (a running one has no length yet)
};

// In the order of `timeAssignments`; `zone` is the one the clock times were read in.
QVector<PlacedTimeAssignment> placeTimeAssignments(const QVector<Horolan::Booking> &bookings,
                                                   const QVector<Horolan::TimeAssignment> &timeAssignments,
                                                   const QTimeZone &zone);

// The instant at which the clock of `zone` shows `date` and `time`, not before `notBefore` where the
// clock shows it twice (the earlier otherwise); a clock time the change skipped lies where a clock not yet
// put forward would show it.
QDateTime clockInstant(const QDate &date, const QTime &time, const QTimeZone &zone,
                       const QDateTime &notBefore = QDateTime());
