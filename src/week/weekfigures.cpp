#include "weekfigures.h"

#include "daycheck.h"
#include "workingday.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace {

// The moment up to which an open period of `date` counts: now on today, the end of the day on a past
// day (a forgotten clock-out must not grow for ever), nothing on a day still ahead.
QDateTime countUntil(const QDate &date, const QDateTime &now)
{
    const QDate today = now.date();
    if (date == today)
        return now;
    if (date < today)
        return QDateTime(date.addDays(1), QTime(0, 0));
    return QDateTime(date, QTime(0, 0));
}

} // namespace

QDate weekMonday(const QDate &date)
{
    return date.addDays(1 - date.dayOfWeek());
}

QDate stepShown(const QDate &date, ShownSpan span, int steps)
{
    switch (span) {
    case ShownSpan::Week:
        return date.addDays(7 * qint64(steps));
    case ShownSpan::Month:
        return date.addMonths(steps);
    case ShownSpan::Day:
        break;
    }
    return date.addDays(steps);
}

QString formatSignedDuration(qint64 secs)
{
    // The sign follows the minutes shown: less than a whole minute short reads as even, never as "-00:00".
    const bool behind = secs / 60 < 0;
    return (behind ? QStringLiteral("-") : QStringLiteral("+")) + formatDuration(secs < 0 ? -secs : secs);
}

WeekFigures WeekFigures::compute(const QDate &date, const QVector<Horolan::Booking> &bookings,
                                 const QVector<Horolan::TimeAssignment> &timeAssignments, const WeekTargets &targets,
                                 const QMap<QString, QString> &labels, const QDateTime &now)
{
    WeekFigures week;
    week.monday = weekMonday(date);
    week.isoWeek = week.monday.weekNumber(&week.isoYear);

    // One pass to sort the entries into their days, in the order the server delivered them.
    QVector<Horolan::Booking> dayBookings[7];
    QVector<Horolan::TimeAssignment> dayTimeAssignments[7];
    for (const Horolan::Booking &booking : bookings) {
        const qint64 index = week.monday.daysTo(booking.date);
        if (index >= 0 && index < 7)
            dayBookings[index].append(booking);
    }
    for (const Horolan::TimeAssignment &timeAssignment : timeAssignments) {
        const qint64 index = week.monday.daysTo(timeAssignment.date);
        if (index >= 0 && index < 7)
            dayTimeAssignments[index].append(timeAssignment);
    }

    const QDate today = now.date();
    week.days.reserve(7);
    for (int i = 0; i < 7; ++i) {
        const Day day =
            dayOf(week.monday.addDays(i), dayBookings[i], dayTimeAssignments[i], targets[static_cast<size_t>(i)], now);
        if (day.bookedKnown) {
            week.bookedSecs += day.bookedSecs;
            week.targetSecs += day.targetSecs;
            if (day.date <= today)
                week.balanceSecs += day.differenceSecs;
        } else {
            ++week.daysLeftOut;
        }
        week.days.append(day);
    }
    week.differenceSecs = week.bookedSecs - week.targetSecs;

    week.projects = projectTotals(timeAssignments, labels, week.monday, week.monday.addDays(6), &week.assignedSecs);
    return week;
}

WeekFigures::Day WeekFigures::dayOf(const QDate &date, const QVector<Horolan::Booking> &bookings,
                                    const QVector<Horolan::TimeAssignment> &timeAssignments, qint64 targetSecs,
                                    const QDateTime &now)
{
    Day day;
    day.date = date;
    const WorkingDay workingDay = WorkingDay::fromBookings(date, bookings);
    const DayCheck check = DayCheck::run(bookings, timeAssignments);
    day.legal = check.errorMessage.isEmpty();
    day.message = check.errorMessage;
    const QDate today = now.date();
    day.running = workingDay.clockedIn() && date == today;
    day.notClockedOut = workingDay.clockedIn() && date != today;
    // An illegal day, or an open period on a day other than today, says nothing sure about the time
    // worked: it is shown as unknown and counts neither to the totals nor against the user.
    day.bookedKnown = workingDay.consistent && day.legal && !day.notClockedOut;
    day.bookedSecs = day.bookedKnown ? workingDay.bookedSecs(countUntil(date, now)) : 0;
    day.targetSecs = targetSecs;
    day.differenceSecs = day.bookedKnown ? day.bookedSecs - day.targetSecs : 0;
    return day;
}

QVector<WeekFigures::Project> projectTotals(const QVector<Horolan::TimeAssignment> &timeAssignments,
                                            const QMap<QString, QString> &labels, const QDate &from, const QDate &to,
                                            qint64 *assignedSecs)
{
    using Project = WeekFigures::Project;
    using Key = std::tuple<QString, QString, QString>;
    QVector<Project> projects;
    qint64 assigned = 0;
    QHash<QString, int> index;
    // A running time assignment has no length yet: it counts once it is finished.
    for (const Horolan::TimeAssignment &timeAssignment : timeAssignments) {
        const qint64 secs = QTime(0, 0).secsTo(timeAssignment.timespan);
        if (secs <= 0 || timeAssignment.date < from || timeAssignment.date > to)
            continue;
        // The unit separator cannot occur in the three texts the user types into one line.
        const QString key =
            timeAssignment.project + QChar(0x1f) + timeAssignment.subproject + QChar(0x1f) + timeAssignment.workpackage;
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            found = index.insert(key, projects.size());
            Project project;
            project.project = timeAssignment.project;
            project.label = labels.value(timeAssignment.project);
            project.subproject = timeAssignment.subproject;
            project.workpackage = timeAssignment.workpackage;
            projects.append(project);
        }
        projects[found.value()].secs += secs;
        assigned += secs;
    }
    std::stable_sort(projects.begin(), projects.end(), [](const Project &a, const Project &b) {
        if (a.secs != b.secs)
            return a.secs > b.secs;
        return Key(a.project, a.subproject, a.workpackage) < Key(b.project, b.subproject, b.workpackage);
    });
    for (Project &project : projects)
        project.share = assigned > 0 ? double(project.secs) / double(assigned) : 0;
    if (assignedSecs)
        *assignedSecs = assigned;
    return projects;
}
