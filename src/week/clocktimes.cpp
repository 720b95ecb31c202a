/*
 * Converts the offsets of time assignments into clock times by laying them along the working
 * periods of their date, skipping the breaks.
 */
#include "clocktimes.h"

#include "workingday.h"

#include <QHash>

QVector<QDateTime> timeAssignmentStarts(const QVector<Horolan::Booking> &bookings,
                                        const QVector<Horolan::TimeAssignment> &timeAssignments)
{
    QHash<QDate, QVector<Horolan::Booking>> byDate;
    for (const Horolan::Booking &booking : bookings)
        byDate[booking.date].append(booking);
    // Each date's working day is built once and reused for its other assignments.
    QHash<QDate, WorkingDay> days;

    QVector<QDateTime> starts;
    starts.reserve(timeAssignments.size());
    for (const Horolan::TimeAssignment &timeAssignment : timeAssignments) {
        auto day = days.find(timeAssignment.date);
        if (day == days.end())
            day = days.insert(timeAssignment.date,
                              WorkingDay::fromBookings(timeAssignment.date, byDate.value(timeAssignment.date)));
        QDateTime start;
        if (day->consistent && timeAssignment.time.isValid()) {
            const qint64 offset = QTime(0, 0).secsTo(timeAssignment.time);
            qint64 before = 0;
            const QVector<WorkingDay::Period> &periods = day->periods;
            for (int i = 0; i < periods.size(); ++i) {
                const WorkingDay::Period &period = periods.at(i);
                const bool last = i + 1 == periods.size();
                const qint64 length = period.end.isValid() ? period.start.secsTo(period.end) : 0;
                // The strict comparison moves an offset on a boundary to the next period: with
                // 08:00 to 12:00 and a start at 13:00, 04:00 gives 13:00. The last period takes
                // whatever remains.
                if (last || offset < before + length) {
                    start = period.start.addSecs(offset - before);
                    break;
                }
                before += length;
            }
        }
        // Appended even when invalid, so indexes match those of timeAssignments.
        starts.append(start);
    }
    return starts;
}
