/*
 * Sorts a month's entries into one bucket per calendar day, has WeekFigures::dayOf judge each
 * bucket, and sums the days into weeks and the weeks into the month. The time per project takes a
 * separate path, from the full list straight to projectTotals. No state outlives a call.
 */
#include "monthfigures.h"

MonthFigures MonthFigures::compute(const QDate &date, const QVector<Horolan::Booking> &bookings,
                                   const QVector<Horolan::TimeAssignment> &timeAssignments, const WeekTargets &targets,
                                   const QMap<QString, QString> &labels, const QDateTime &now)
{
    MonthFigures month;
    month.first = QDate(date.year(), date.month(), 1);
    const QDate last = month.first.addMonths(1).addDays(-1);
    const QDate today = now.date();
    const QDate start = weekMonday(month.first);
    // For a 31-day month beginning on a Sunday, `start` lies six days earlier and `last` 36 days
    // after it: 36 / 7 + 1 gives 6 rows.
    const int rows = int((start.daysTo(last) / 7) + 1);

    // One pass to sort the entries into the calendar's days, in the order the server delivered them.
    QVector<QVector<Horolan::Booking>> dayBookings(rows * 7);
    QVector<QVector<Horolan::TimeAssignment>> dayTimeAssignments(rows * 7);
    for (const Horolan::Booking &booking : bookings) {
        const qint64 index = start.daysTo(booking.date);
        if (index >= 0 && index < rows * 7)
            dayBookings[int(index)].append(booking);
    }
    for (const Horolan::TimeAssignment &timeAssignment : timeAssignments) {
        const qint64 index = start.daysTo(timeAssignment.date);
        if (index >= 0 && index < rows * 7)
            dayTimeAssignments[int(index)].append(timeAssignment);
    }

    // The week's rules decide each day; only the month's days are summed.
    month.weeks.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        Week week;
        const QDate monday = start.addDays(7 * row);
        week.isoWeek = monday.weekNumber();
        week.days.reserve(7);
        for (int i = 0; i < 7; ++i) {
            const int index = 7 * row + i;
            const WeekFigures::Day day =
                WeekFigures::dayOf(monday.addDays(i), dayBookings.at(index), dayTimeAssignments.at(index),
                                   targets[static_cast<size_t>(i)], now);
            week.days.append(day);
            // Checked after the append, so each row keeps seven days.
            if (day.date.month() != month.first.month())
                continue;
            // The target is left out too, or an unknown day would count as short by all of it.
            if (!day.bookedKnown) {
                ++month.daysLeftOut;
                continue;
            }
            week.bookedSecs += day.bookedSecs;
            week.targetSecs += day.targetSecs;
            // Days ahead still count in the week's difference, not in the balance.
            if (day.date <= today)
                month.balanceSecs += day.differenceSecs;
        }
        week.differenceSecs = week.bookedSecs - week.targetSecs;
        month.bookedSecs += week.bookedSecs;
        month.targetSecs += week.targetSecs;
        month.weeks.append(week);
    }
    month.differenceSecs = month.bookedSecs - month.targetSecs;
    // Bounded by the month, not the rows; days left out above still count here.
    month.projects = projectTotals(timeAssignments, labels, month.first, last, &month.assignedSecs);
    return month;
}
