#include "monthfigures.h"

MonthFigures MonthFigures::compute(const QDate &date, const QVector<Horolan::Booking> &bookings,
                                   const QVector<Horolan::TimeAssignment> &timeAssignments, const WeekTargets &targets,
                                   const QMap<QString, QString> &labels, const QDateTime &now)
{
    MonthFigures month;
    month.first = QDate(date.year(), date.month(), 1);
    const QDate last = month.first.addMonths(1).addDays(-1);
    const QDate today = now.date();
    // The week's own rules decide each day; only the month's days are summed.
    for (QDate monday = weekMonday(month.first); monday <= last; monday = monday.addDays(7)) {
        const WeekFigures figures = WeekFigures::compute(monday, bookings, timeAssignments, targets, labels, now);
        Week week;
        week.isoWeek = figures.isoWeek;
        week.days = figures.days;
        for (const WeekFigures::Day &day : figures.days) {
            if (day.date.month() != month.first.month())
                continue;
            if (!day.bookedKnown) {
                ++month.daysLeftOut;
                continue;
            }
            week.bookedSecs += day.bookedSecs;
            week.targetSecs += day.targetSecs;
            if (day.date <= today)
                month.balanceSecs += day.differenceSecs;
        }
        week.differenceSecs = week.bookedSecs - week.targetSecs;
        month.bookedSecs += week.bookedSecs;
        month.targetSecs += week.targetSecs;
        month.weeks.append(week);
    }
    month.differenceSecs = month.bookedSecs - month.targetSecs;
    month.projects = projectTotals(timeAssignments, labels, month.first, last, &month.assignedSecs);
    return month;
}
