/*
 * Works out which requests a kept press still needs, measured against the day's bookings and time
 * assignments. planStart() and planEnd() first look for signs that the press arrived in full or in
 * part and then plan only the rest; otherwise they check the day and plan all steps. A plan with
 * neither steps nor refusal means that nothing is left to send. applyReplay() carries out a plan
 * on local lists, and applyKept() does this press by press, so each is planned on the outcome of
 * those before it. Both lists must be in the day's order, because the code judges by their last
 * entries.
 */
#include "replayplan.h"

#include "daycheck.h"
#include "timehelpers.h"

#include <QCoreApplication>

namespace {

// A span of exactly 00:00 marks an unfinished entry, and only the last entry is looked at. An
// invalid span does not count as running.
bool running(const QVector<Horolan::TimeAssignment> &timeAssignments)
{
    return !timeAssignments.isEmpty() && timeAssignments.constLast().timespan == QTime(0, 0);
}

// Compares what the press would have sent, not the time, which the caller checks itself.
bool sameEntry(const Horolan::TimeAssignment &timeAssignment, const KeptPress &press)
{
    return timeAssignment.project == press.project && timeAssignment.subproject == press.subproject &&
           timeAssignment.workpackage == press.workpackage && timeAssignment.text == press.text;
}

ReplayStep booking(const KeptPress &press, const QString &type)
{
    ReplayStep step;
    step.kind = ReplayStep::Kind::CreateBooking;
    step.booking.date = press.date;
    step.booking.time = timeNormalise(press.time);
    step.booking.timespan = QTime(0, 0);
    step.booking.type = type;
    return step;
}

// The entry is taken by value with its id and texts, and only the span changes. applyReplay()
// needs that id to find the entry again.
ReplayStep finish(Horolan::TimeAssignment runningEntry, const QTime &since, const QTime &until)
{
    ReplayStep step;
    step.kind = ReplayStep::Kind::FinishTimeAssignment;
    runningEntry.timespan = timeBetween(since, until);
    step.timeAssignment = runningEntry;
    return step;
}

// The entry's time is `assigned`, the day's assigned time so far, and not the clock time of the
// press. The zero span makes it the running entry.
ReplayStep create(const KeptPress &press, const QTime &assigned)
{
    ReplayStep step;
    step.kind = ReplayStep::Kind::CreateTimeAssignment;
    step.timeAssignment.date = press.date;
    step.timeAssignment.time = assigned;
    step.timeAssignment.timespan = QTime(0, 0);
    step.timeAssignment.project = press.project;
    step.timeAssignment.subproject = press.subproject;
    step.timeAssignment.workpackage = press.workpackage;
    step.timeAssignment.text = press.text;
    return step;
}

ReplayPlan refused(const QString &reason)
{
    ReplayPlan plan;
    plan.refusal = reason;
    return plan;
}

// The context is "MainWindow", so the translation is looked up under that name.
QString tooEarly(const QTime &time)
{
    return QCoreApplication::translate("MainWindow", "The time %1 lies before the day's last entry.")
        .arg(time.toString(QStringLiteral("HH:mm")));
}

QString noValidStart()
{
    return QCoreApplication::translate("MainWindow", "The running time assignment has no valid start.");
}

ReplayPlan planStart(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                     const QVector<Horolan::TimeAssignment> &timeAssignments, bool anyway)
{
    // booking() normalises in the same way, so a booking that arrived from this press compares
    // equal to `time`.
    const QTime time = timeNormalise(press.time);
    // The checks for an arrived press come before the day check and apply with `anyway` too: a
    // press that arrived by half may itself be what the day check objects to.
    const DayCheck day = DayCheck::run(bookings, timeAssignments);
    const bool isRunning = running(timeAssignments);

    // Everything arrived: the running entry is this press's, begun at its time.
    if (day.state == DayCheck::State::Running && isRunning && day.lastTimeAssignmentStart == time &&
        sameEntry(timeAssignments.constLast(), press))
        return {};

    // The start booking arrived, its time assignment did not.
    if (!bookings.isEmpty() && bookings.constLast().type == QLatin1String("K") && bookings.constLast().time == time) {
        // Judges the day as it was before the last booking. If it was ready then, that booking was
        // this press clocking in, and only the time assignment is missing.
        const DayCheck before = DayCheck::run(bookings.mid(0, bookings.size() - 1), timeAssignments);
        if (before.errorMessage.isEmpty() && before.state == DayCheck::State::Ready) {
            ReplayPlan plan;
            plan.steps.append(create(press, before.assignedTime));
            return plan;
        }
    }

    // A Switch whose finishing of the running entry arrived, its new time assignment did not.
    if (!timeAssignments.isEmpty() && !isRunning) {
        // Undoes the finishing in a copy and tests whether this press explains it. An entry begun
        // at 09:00 with a span of 01:30 ends at 10:30, so it fits a press at 10:30. If 02:00 was
        // assigned before it, the new entry is created at 03:30.
        QVector<Horolan::TimeAssignment> unfinished = timeAssignments;
        unfinished.last().timespan = QTime(0, 0);
        const DayCheck before = DayCheck::run(bookings, unfinished);
        const QTime span = timeAssignments.constLast().timespan;
        if (before.errorMessage.isEmpty() && before.state == DayCheck::State::Running &&
            timeAdd(before.lastTimeAssignmentStart, span) == time) {
            ReplayPlan plan;
            plan.steps.append(create(press, timeAdd(before.assignedTime, span)));
            return plan;
        }
    }

    // With `anyway` these objections are passed over, but a running entry without a valid start is
    // still refused below.
    if (!anyway) {
        if (!day.errorMessage.isEmpty())
            return refused(day.errorMessage);
        // A press at exactly the minimum time is allowed.
        if (time < day.minimumTime)
            return refused(tooEarly(time));
    }
    ReplayPlan plan;
    // A Switch while clocked in finds "K" as the last booking and needs no new one. The steps go
    // booking, finishing, new entry; the checks above recognise a booking or a finishing that
    // arrived without the new entry.
    if (bookings.isEmpty() || bookings.constLast().type == QLatin1String("G"))
        plan.steps.append(booking(press, QStringLiteral("K")));
    // With `anyway` the day may have no valid assigned time; counting then starts from 00:00.
    QTime assigned = day.assignedTime.isValid() ? day.assignedTime : QTime(0, 0);
    if (isRunning) {
        if (!day.lastTimeAssignmentStart.isValid())
            return refused(noValidStart());
        const ReplayStep finishing = finish(timeAssignments.constLast(), day.lastTimeAssignmentStart, time);
        // The new entry begins where the finished one ends: 02:00 assigned and a span of 01:30
        // give 03:30.
        assigned = timeAdd(assigned, finishing.timeAssignment.timespan);
        plan.steps.append(finishing);
    }
    plan.steps.append(create(press, assigned));
    return plan;
}

ReplayPlan planEnd(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                   const QVector<Horolan::TimeAssignment> &timeAssignments, bool anyway)
{
    const QTime time = timeNormalise(press.time);
    const DayCheck day = DayCheck::run(bookings, timeAssignments);
    const bool isRunning = running(timeAssignments);

    if (!bookings.isEmpty() && bookings.constLast().type == QLatin1String("G") && bookings.constLast().time == time) {
        // Everything arrived, or the day was ended at this minute otherwise: nothing left to do.
        if (day.errorMessage.isEmpty() && day.state == DayCheck::State::Ready)
            return {};
        // The end booking arrived, the finishing of the running entry did not.
        const DayCheck before = DayCheck::run(bookings.mid(0, bookings.size() - 1), timeAssignments);
        // Without its end booking the day must be running cleanly; then only the span is missing,
        // and no second "G" is planned.
        if (isRunning && before.errorMessage.isEmpty() && before.state == DayCheck::State::Running &&
            before.lastTimeAssignmentStart.isValid()) {
            ReplayPlan plan;
            plan.steps.append(finish(timeAssignments.constLast(), before.lastTimeAssignmentStart, time));
            return plan;
        }
    }

    if (!anyway) {
        if (!day.errorMessage.isEmpty())
            return refused(day.errorMessage);
        // An end needs a day that is clocked in, a condition planStart() does not have.
        if (day.state != DayCheck::State::Running)
            return refused(QCoreApplication::translate("MainWindow", "Not clocked in."));
        if (time < day.minimumTime)
            return refused(tooEarly(time));
    }
    if (isRunning && !day.lastTimeAssignmentStart.isValid())
        return refused(noValidStart());
    ReplayPlan plan;
    // The booking goes first. The check above relies on this order when it finds an end booking
    // beside an entry that still runs.
    plan.steps.append(booking(press, QStringLiteral("G")));
    if (isRunning)
        plan.steps.append(finish(timeAssignments.constLast(), day.lastTimeAssignmentStart, time));
    return plan;
}

} // namespace

ReplayPlan planReplay(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                      const QVector<Horolan::TimeAssignment> &timeAssignments, bool anyway)
{
    return press.kind == KeptPress::Kind::Start ? planStart(press, bookings, timeAssignments, anyway)
                                                : planEnd(press, bookings, timeAssignments, anyway);
}

void applyReplay(const ReplayPlan &plan, QVector<Horolan::Booking> *bookings,
                 QVector<Horolan::TimeAssignment> *timeAssignments, int *nextId)
{
    for (const ReplayStep &step : plan.steps) {
        switch (step.kind) {
        case ReplayStep::Kind::CreateBooking: {
            Horolan::Booking booking = step.booking;
            // Local ids count down, from -1 when applyKept() calls, so the added entries stay
            // distinct from one another.
            booking.id = (*nextId)--;
            bookings->append(booking);
            break;
        }
        case ReplayStep::Kind::FinishTimeAssignment:
            // Matching by id also reaches an entry that an earlier press added locally, so a kept
            // End can finish a kept Start.
            for (Horolan::TimeAssignment &timeAssignment : *timeAssignments)
                if (timeAssignment.id == step.timeAssignment.id)
                    timeAssignment.timespan = step.timeAssignment.timespan;
            break;
        case ReplayStep::Kind::CreateTimeAssignment: {
            Horolan::TimeAssignment timeAssignment = step.timeAssignment;
            timeAssignment.id = (*nextId)--;
            timeAssignments->append(timeAssignment);
            break;
        }
        }
    }
}

// `presses` must be in press order. On an empty day, a Start at 08:00 adds booking -1 and running
// entry -2; an End at 12:00 then adds booking -3 and gives entry -2 a span of 04:00.
void applyKept(const QVector<KeptPress> &presses, const QDate &date, QVector<Horolan::Booking> *bookings,
               QVector<Horolan::TimeAssignment> *timeAssignments, QVector<QPair<QString, QString>> *refusedPresses)
{
    int nextId = -1;
    for (const KeptPress &press : presses) {
        // A parked press waits for the user, so it must not change the day shown.
        if (press.parked || press.date != date)
            continue;
        const ReplayPlan plan = planReplay(press, *bookings, *timeAssignments);
        // A refused press leaves the lists as they were, and the later ones are still tried.
        // `refusedPresses` may be null when the caller does not need the reasons.
        if (!plan.refusal.isEmpty()) {
            if (refusedPresses)
                refusedPresses->append({press.id, plan.refusal});
            continue;
        }
        applyReplay(plan, bookings, timeAssignments, &nextId);
    }
}
