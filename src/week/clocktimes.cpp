/*
 * Converts time assignments, whose times count assigned time from the start of the day's work,
 * into UTC instants. Bookings are grouped by date and paired into work periods, then an
 * assignment's range is cut along those periods and its ends are converted. Lengths are measured
 * in clock readings, and only the conversion to an instant takes the zone's offset changes into
 * account. Bookings of one date must arrive in the order they were made, because nothing here
 * sorts them.
 */
#include "clocktimes.h"

#include <QHash>

#include <algorithm>

namespace {

// A clock reading as seconds, as if the clock ran on UTC: differences are clock time.
qint64 clockSecs(const QDate &date, const QTime &time)
{
    // From 01:00 to 04:00 is 10800 seconds here, even on a night when the clock skips an hour.
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
}

QDateTime utcAt(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

QDateTime instantOfClock(qint64 clock, const QTimeZone &zone, const QDateTime &notBefore)
{
    // At most one change lies within a day of any reading.
    const int before = zone.offsetFromUtc(utcAt(clock - 86400));
    const int after = zone.offsetFromUtc(utcAt(clock + 86400));
    const qint64 early = clock - before;
    const qint64 late = clock - after;
    const bool earlyShows = zone.offsetFromUtc(utcAt(early)) == before;
    const bool lateShows = zone.offsetFromUtc(utcAt(late)) == after;
    // Both candidates hold when the clock is set back and shows a reading twice. If the offset
    // drops from 7200 to 3600 at 01:00 UTC, 02:30 is 00:30 or 01:30 UTC; the first is taken unless
    // it lies before notBefore.
    if (earlyShows && lateShows && early != late) {
        const qint64 first = std::min(early, late);
        const qint64 second = std::max(early, late);
        return utcAt(notBefore.isValid() && first < notBefore.toSecsSinceEpoch() ? second : first);
    }
    if (earlyShows)
        return utcAt(early);
    if (lateShows)
        return utcAt(late);
    // The clock skipped this reading. If the offset rises from 3600 to 7200 at 01:00 UTC, 02:30
    // becomes 01:30 UTC, which the clock shows as 03:30.
    return utcAt(clock - before);
}

struct Period
{
    // The two clock values measure length and position; start is the real instant, used as a lower
    // bound when a reading occurs twice.
    qint64 startClock = 0;
    qint64 endClock = 0; // for an open period, its start: it reaches as far as its work does
    bool open = false;
    QDateTime start; // UTC
};

struct Day
{
    bool consistent = true;
    QVector<Period> periods;
};

Day dayOf(const QDate &date, const QVector<Horolan::Booking> &bookings, const QTimeZone &zone)
{
    Day day;
    // Start 22:00 and end 01:30 move the end to the next date, a period of 12600 seconds. Equal
    // times stay on the same date.
    QDate onDate = date;
    QTime previous;
    QDateTime previousAt;
    for (const Horolan::Booking &booking : bookings) {
        if (!booking.time.isValid())
            return Day{false, {}};
        // Each booking lies at or after the one before it; an earlier clock time has passed midnight.
        if (previous.isValid() && booking.time < previous)
            onDate = onDate.addDays(1);
        previous = booking.time;
        const qint64 clock = clockSecs(onDate, booking.time);
        previousAt = instantOfClock(clock, zone, previousAt);
        const bool open = !day.periods.isEmpty() && day.periods.constLast().open;
        // Starts and ends must alternate, beginning with a start. Any other order or type rejects
        // the whole day, but a last start without an end is kept as an open period.
        if (booking.type == QLatin1String("K") && !open) {
            day.periods.append({clock, clock, true, previousAt});
        } else if (booking.type == QLatin1String("G") && open) {
            day.periods.last().endClock = clock;
            day.periods.last().open = false;
        } else {
            return Day{false, {}};
        }
    }
    return day;
}

// The instant of clock position `position` (seconds of assigned time into the day).
QDateTime instantOfPosition(const Day &day, qint64 position, const QTimeZone &zone, const QDateTime &notBefore)
{
    qint64 before = 0;
    for (int i = 0; i < day.periods.size(); ++i) {
        const Period &period = day.periods.at(i);
        const qint64 length = period.endClock - period.startClock;
        // A position on a boundary belongs to the next period: with 08:00 to 12:00 and 13:00 to
        // 17:00, position 14400 is 13:00, not 12:00. Past the last end it runs on, so 32400 is
        // 18:00.
        if (i + 1 == day.periods.size() || position < before + length) {
            const QDateTime floor = notBefore.isValid() && notBefore > period.start ? notBefore : period.start;
            return instantOfClock(period.startClock + position - before, zone, floor);
        }
        before += length;
    }
    return QDateTime();
}

PlacedTimeAssignment place(const Day &day, const Horolan::TimeAssignment &timeAssignment, const QTimeZone &zone)
{
    PlacedTimeAssignment placed;
    if (!day.consistent || day.periods.isEmpty() || !timeAssignment.time.isValid() ||
        !timeAssignment.timespan.isValid())
        return placed;
    placed.known = true;
    const qint64 from = QTime(0, 0).secsTo(timeAssignment.time);
    const qint64 length = QTime(0, 0).secsTo(timeAssignment.timespan);
    placed.start = instantOfPosition(day, from, zone, QDateTime());
    // A zero span has a start but no parts and no end.
    if (length <= 0)
        return placed;
    const qint64 to = from + length;
    // One part per period the clock range meets; the last period takes whatever is left.
    qint64 before = 0;
    QDateTime reached;
    for (int i = 0; i < day.periods.size(); ++i) {
        const Period &period = day.periods.at(i);
        const bool last = i + 1 == day.periods.size();
        const qint64 periodEnd = last ? std::max(to, before) : before + period.endClock - period.startClock;
        const qint64 partFrom = std::max(from, before);
        const qint64 partTo = std::min(to, periodEnd);
        // With the periods 08:00 to 12:00 and 13:00 to 17:00, a start of 03:00 and a span of 02:00
        // give the parts 11:00 to 12:00 and 13:00 to 14:00.
        if (partFrom < partTo) {
            ClockSpan span;
            // The end of the previous part is a lower bound too, so a reading that occurs twice
            // cannot send the next part back in time.
            const QDateTime floor = reached.isValid() && reached > period.start ? reached : period.start;
            span.start = instantOfClock(period.startClock + partFrom - before, zone, floor);
            span.end = instantOfClock(period.startClock + partTo - before, zone, span.start);
            reached = span.end;
            placed.spans.append(span);
        }
        before = periodEnd;
        if (before >= to)
            break;
    }
    // A part the clock change skipped entirely is no time at all, unless it is all there is.
    QVector<ClockSpan> real;
    // When 02:00 to 03:00 is skipped, both ends of such a part fall on the same instant.
    for (const ClockSpan &span : placed.spans) {
        if (span.end > span.start)
            real.append(span);
    }
    if (!real.isEmpty())
        placed.spans = real;
    if (!placed.spans.isEmpty()) {
        // Replaces the start found above, which may lie in a part that was just dropped.
        placed.start = placed.spans.constFirst().start;
        placed.end = placed.spans.constLast().end;
    }
    return placed;
}

} // namespace

QDateTime clockInstant(const QDate &date, const QTime &time, const QTimeZone &zone, const QDateTime &notBefore)
{
    return instantOfClock(clockSecs(date, time), zone, notBefore);
}

QVector<PlacedTimeAssignment> placeTimeAssignments(const QVector<Horolan::Booking> &bookings,
                                                   const QVector<Horolan::TimeAssignment> &timeAssignments,
                                                   const QTimeZone &zone)
{
    QHash<QDate, QVector<Horolan::Booking>> byDate;
    for (const Horolan::Booking &booking : bookings)
        byDate[booking.date].append(booking);
    // Caches the periods by date, so they are worked out once however many assignments share the
    // day.
    QHash<QDate, Day> days;

    QVector<PlacedTimeAssignment> placed;
    placed.reserve(timeAssignments.size());
    for (const Horolan::TimeAssignment &timeAssignment : timeAssignments) {
        auto day = days.find(timeAssignment.date);
        if (day == days.end())
            day = days.insert(timeAssignment.date, dayOf(timeAssignment.date, byDate.value(timeAssignment.date), zone));
        // Appended even when it could not be placed, so results match timeAssignments index by
        // index.
        placed.append(place(*day, timeAssignment, zone));
    }
    return placed;
}
