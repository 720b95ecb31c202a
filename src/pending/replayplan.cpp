/*
 * Works out which requests a kept press still needs, given the day's bookings and time
 * assignments. planReplay() picks planStart() or planEnd(); these look for parts of the press that
 * arrived already and otherwise leave it to freshPress(), and judged() tries the result on a copy
 * of the day. A plan's steps are meant in their order; a plan with neither steps nor refusal means
 * nothing is left to do. For a request without an answer, lostWrite() notes what was sent and
 * judgeLost() looks for it in a reloaded day. applyKept() uses the same planning to lay presses
 * over a day locally.
 */
#include "replayplan.h"

#include "daycheck.h"
#include "timehelpers.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// An entry runs while its timespan is 00:00, and only the last one is looked at, so the list must
// be in the day's order.
bool running(const QVector<Horolan::TimeAssignment> &timeAssignments)
{
    return !timeAssignments.isEmpty() && timeAssignments.constLast().timespan == QTime(0, 0);
}

// Compares what was worked on, not when: the callers check the time themselves, since the same
// work may occur several times a day.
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

// Takes the entry by value and changes only its timespan. The id stays, which is how applyReplay()
// and judgeLost() find the entry again. From 10:00 until 11:30 the timespan is 01:30.
ReplayStep finish(Horolan::TimeAssignment runningEntry, const QTime &since, const QTime &until)
{
    ReplayStep step;
    step.kind = ReplayStep::Kind::FinishTimeAssignment;
    runningEntry.timespan = timeBetween(since, until);
    step.timeAssignment = runningEntry;
    return step;
}

// `assigned` is not a clock time but the working time assigned earlier that day: 04:00 for an
// entry that follows four assigned hours. The zero timespan makes the new entry the running one.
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

// The reason must not be empty, because an empty refusal reads as a plan that may go ahead.
ReplayPlan refused(const QString &reason)
{
    ReplayPlan plan;
    plan.refusal = reason;
    return plan;
}

QString tooEarly(const QTime &time)
{
    return QCoreApplication::translate("MainWindow", "The time %1 lies before the day's last entry.")
        .arg(time.toString(QStringLiteral("HH:mm")));
}

QString noValidStart()
{
    return QCoreApplication::translate("MainWindow", "The running time assignment has no valid start.");
}

// The clock time at which each time assignment of a consistent day began, from the working periods its
// assigned times fall into; invalid where that cannot be told.
QVector<QTime> clockStarts(const QVector<Horolan::Booking> &bookings,
                           const QVector<Horolan::TimeAssignment> &timeAssignments)
{
    // Bookings are taken in pairs, "K" opening a period and "G" closing it. With K 08:00, G 12:00,
    // K 13:00 and entries assigned at 00:00, 02:00 and 04:00, the first period covers 0 to 4 hours
    // and gives 08:00 and 10:00; the third entry falls into the second period and gives 13:00.
    QVector<QTime> starts(timeAssignments.size());
    int periodAssigned = 0; // seconds assigned before the period
    for (int i = 0; i < bookings.size(); i += 2) {
        const Horolan::Booking &start = bookings.at(i);
        // The pairing is broken here, so the remaining entries keep their invalid start.
        if (start.type != QLatin1String("K") || !start.time.isValid())
            break;
        const bool open = i + 1 >= bookings.size();
        // An open period has no end yet; a full day as its length lets every later entry fall into
        // it.
        const int length = open ? 24 * 3600 : start.time.secsTo(bookings.at(i + 1).time);
        for (int t = 0; t < timeAssignments.size(); ++t) {
            const int assigned = QTime(0, 0).secsTo(timeAssignments.at(t).time);
            // The upper bound is excluded: an entry assigned exactly at a period's end began with
            // the next period, not at the moment of clocking out.
            if (assigned >= periodAssigned && assigned - periodAssigned < length)
                starts[t] = start.time.addSecs(assigned - periodAssigned);
        }
        if (open || length < 0)
            break;
        periodAssigned += length;
    }
    return starts;
}

// The press's own time assignment is on the server already, wherever the day has gone since.
bool startArrived(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                  const QVector<Horolan::TimeAssignment> &timeAssignments)
{
    const QTime time = timeNormalise(press.time);
    const QVector<QTime> starts = clockStarts(bookings, timeAssignments);
    // Looks at all entries, not just the last, because others may have been added after the
    // press's own. An entry without a known start has an invalid time and does not equal a valid
    // one.
    for (int t = 0; t < timeAssignments.size(); ++t)
        if (starts.at(t) == time && sameEntry(timeAssignments.at(t), press))
            return true;
    return false;
}

// The index of the first "G" booking at exactly this time, or -1. planEnd() uses the index to see
// whether anything was booked afterwards.
int endBookingAt(const QTime &time, const QVector<Horolan::Booking> &bookings)
{
    for (int b = 0; b < bookings.size(); ++b)
        if (bookings.at(b).type == QLatin1String("G") && bookings.at(b).time == time)
            return b;
    return -1;
}

// The day check judges the day as it would be once the plan is sent: nothing is written that leaves it
// inconsistent.
ReplayPlan judged(const ReplayPlan &plan, QVector<Horolan::Booking> bookings,
                  QVector<Horolan::TimeAssignment> timeAssignments)
{
    // Nothing would be sent in either case, so an empty plan is not turned into a refusal by a day
    // that is inconsistent for other reasons.
    if (!plan.refusal.isEmpty() || plan.steps.isEmpty())
        return plan;
    int nextId = -1;
    // The lists came by value, so the plan is tried on copies and the caller's day stays
    // untouched.
    applyReplay(plan, &bookings, &timeAssignments, &nextId);
    const DayCheck after = DayCheck::run(bookings, timeAssignments);
    return after.errorMessage.isEmpty() ? plan : refused(after.errorMessage);
}

// The requests a fresh press at the kept press's time sends on this day. A running time assignment is
// finished only with the time since its own start: never across an entry the press did not make.
ReplayPlan freshPress(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                      const QVector<Horolan::TimeAssignment> &timeAssignments, const DayCheck &day)
{
    const QTime time = timeNormalise(press.time);
    const bool isRunning = running(timeAssignments);
    // Without a valid start the finished timespan could not be worked out.
    if (isRunning && !day.lastTimeAssignmentStart.isValid())
        return refused(noValidStart());
    if (isRunning && time < day.lastTimeAssignmentStart)
        return refused(tooEarly(time));
    ReplayPlan plan;
    if (press.kind == KeptPress::Kind::End) {
        // The booking goes before the finishing. planEnd() depends on this order: it recognises a
        // half-sent press by an end booking with the entry still running.
        plan.steps.append(booking(press, QStringLiteral("G")));
        if (isRunning)
            plan.steps.append(finish(timeAssignments.constLast(), day.lastTimeAssignmentStart, time));
        return plan;
    }
    // A start booking is needed only when no period is open; during one, the press merely switches
    // from one entry to the next.
    if (bookings.isEmpty() || bookings.constLast().type == QLatin1String("G"))
        plan.steps.append(booking(press, QStringLiteral("K")));
    QTime assigned = day.assignedTime.isValid() ? day.assignedTime : QTime(0, 0);
    if (isRunning) {
        const ReplayStep finishing = finish(timeAssignments.constLast(), day.lastTimeAssignmentStart, time);
        // The new entry begins where the finished one ends. With 02:00 assigned before an entry
        // running since 10:00, a press at 11:30 finishes it with 01:30 and starts the new one at
        // 03:30.
        assigned = timeAdd(assigned, finishing.timeAssignment.timespan);
        plan.steps.append(finishing);
    }
    plan.steps.append(create(press, assigned));
    return plan;
}

// The tests go from most to least arrived: the whole press, its start booking, its finishing of
// the running entry, nothing. Each of the middle two plans only the missing time assignment, so
// what arrived is not sent a second time.
ReplayPlan planStart(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                     const QVector<Horolan::TimeAssignment> &timeAssignments, bool anyway)
{
    const QTime time = timeNormalise(press.time);
    const DayCheck day = DayCheck::run(bookings, timeAssignments);
    const bool isRunning = running(timeAssignments);

    // Everything arrived: this press's time assignment is on the server, running or finished since.
    if (startArrived(press, bookings, timeAssignments))
        return {};
    // Skips the half-arrived cases and the minimum time, but not the consistency of the day, nor
    // the test in freshPress() against the start of the running entry.
    if (anyway) {
        if (!day.errorMessage.isEmpty())
            return refused(day.errorMessage);
        return freshPress(press, bookings, timeAssignments, day);
    }

    // The start booking arrived, its time assignment did not.
    if (!bookings.isEmpty() && bookings.constLast().type == QLatin1String("K") && bookings.constLast().time == time) {
        // Judges the day without its last booking: if it was consistent and ready then, that
        // booking is the only trace of this press. After K 08:00 and G 12:00 with 04:00 assigned,
        // a K at 13:00 and a press at 13:00 leave just the entry at 04:00 to create.
        const DayCheck before = DayCheck::run(bookings.mid(0, bookings.size() - 1), timeAssignments);
        if (before.errorMessage.isEmpty() && before.state == DayCheck::State::Ready) {
            ReplayPlan plan;
            plan.steps.append(create(press, before.assignedTime));
            return plan;
        }
    }

    // A Switch whose finishing of the running entry arrived, its new time assignment did not.
    if (!timeAssignments.isEmpty() && !isRunning) {
        // Sets the last entry back to running to see the day as it was before. If it began at
        // 10:00 and has 01:30, it ended at 11:30; a press at 11:30 then made that end, and its new
        // entry starts 01:30 after the old one's assigned time.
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

    // Tested only after the half-arrived cases, so that a day left incomplete by this very press
    // can still be completed.
    if (!day.errorMessage.isEmpty())
        return refused(day.errorMessage);
    if (time < day.minimumTime)
        return refused(tooEarly(time));
    return freshPress(press, bookings, timeAssignments, day);
}

ReplayPlan planEnd(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                   const QVector<Horolan::TimeAssignment> &timeAssignments, bool anyway)
{
    const QTime time = timeNormalise(press.time);
    const DayCheck day = DayCheck::run(bookings, timeAssignments);
    const bool isRunning = running(timeAssignments);

    // An end booking at the press's own minute is taken as the press's own, so a second one is not
    // planned.
    const int ended = endBookingAt(time, bookings);
    if (ended >= 0) {
        // Everything arrived, or the day was ended at this minute otherwise: nothing left to do.
        if (ended + 1 < bookings.size() || (day.errorMessage.isEmpty() && day.state == DayCheck::State::Ready))
            return {};
        // The end booking arrived, the finishing of the running entry did not.
        const DayCheck before = DayCheck::run(bookings.mid(0, bookings.size() - 1), timeAssignments);
        // The end booking is the last one here, and the day without it must still have been
        // running. With G at 12:00 and an entry running since 10:00, only its finishing with 02:00
        // is left. If this does not hold, the ordinary tests below decide.
        if (isRunning && before.errorMessage.isEmpty() && before.state == DayCheck::State::Running &&
            before.lastTimeAssignmentStart.isValid() && before.lastTimeAssignmentStart <= time) {
            ReplayPlan plan;
            plan.steps.append(finish(timeAssignments.constLast(), before.lastTimeAssignmentStart, time));
            return plan;
        }
    }

    if (!day.errorMessage.isEmpty())
        return refused(day.errorMessage);
    if (day.state != DayCheck::State::Running)
        return refused(QCoreApplication::translate("MainWindow", "Not clocked in."));
    // `anyway` lifts only this limit; a time before the running entry's start is still refused in
    // freshPress().
    if (!anyway && time < day.minimumTime)
        return refused(tooEarly(time));
    return freshPress(press, bookings, timeAssignments, day);
}

} // namespace

// Both kinds pass through judged(), so a plan that completes a half-arrived press is tested like a
// fresh one.
ReplayPlan planReplay(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                      const QVector<Horolan::TimeAssignment> &timeAssignments, bool anyway)
{
    const ReplayPlan plan = press.kind == KeptPress::Kind::Start ? planStart(press, bookings, timeAssignments, anyway)
                                                                 : planEnd(press, bookings, timeAssignments, anyway);
    return judged(plan, bookings, timeAssignments);
}

// Finding the write settles the matter whatever the time of asking; not finding it counts only
// from decidableFrom() on. With a write sent at 10:00:00 and 30000 ms of working time, a reload
// asked for at 10:00:29 leaves it undecided, and one at 10:00:30 shows it missing.
LostOutcome judgeLost(const KeptPress &press, const QVector<Horolan::Booking> &bookings,
                      const QVector<Horolan::TimeAssignment> &timeAssignments, const QDateTime &askedAt,
                      int workingTimeMs)
{
    const LostWrite &lost = press.lost;
    bool seen = false;
    switch (lost.kind) {
    case LostWrite::Kind::None:
        return LostOutcome::Missing;
    case LostWrite::Kind::CreateBooking:
        seen = std::any_of(bookings.cbegin(), bookings.cend(), [&](const Horolan::Booking &b) {
            return b.date == press.date && b.type == lost.type && b.time == lost.time;
        });
        break;
    case LostWrite::Kind::FinishTimeAssignment:
        seen = std::any_of(timeAssignments.cbegin(), timeAssignments.cend(), [&](const Horolan::TimeAssignment &t) {
            // The timespan must match too: the entry exists either way, and only the new timespan
            // shows that it was finished by this write.
            return t.id == lost.entry && t.timespan == lost.timespan;
        });
        break;
    case LostWrite::Kind::CreateTimeAssignment:
        seen = std::any_of(timeAssignments.cbegin(), timeAssignments.cend(), [&](const Horolan::TimeAssignment &t) {
            // Here lost.time is the assigned time, not the clock time of the press.
            return t.date == press.date && t.time == lost.time && sameEntry(t, press);
        });
        break;
    }
    if (seen)
        return LostOutcome::Applied;
    // A reload asked for before the server could have finished proves nothing.
    return askedAt.isValid() && askedAt >= decidableFrom(lost, workingTimeMs) ? LostOutcome::Missing
                                                                              : LostOutcome::Undecided;
}

QDateTime decidableFrom(const LostWrite &lost, int workingTimeMs)
{
    return lost.sentAt.addMSecs(workingTimeMs);
}

// Notes just enough for judgeLost() to recognise the step. For a created time assignment project
// and text are not noted, as they are compared with the press, which must therefore stay unchanged
// until the write is judged.
LostWrite lostWrite(const ReplayStep &step, const QDateTime &sentAt)
{
    LostWrite lost;
    lost.sentAt = sentAt;
    switch (step.kind) {
    case ReplayStep::Kind::CreateBooking:
        lost.kind = LostWrite::Kind::CreateBooking;
        lost.time = step.booking.time;
        lost.type = step.booking.type;
        break;
    case ReplayStep::Kind::FinishTimeAssignment:
        lost.kind = LostWrite::Kind::FinishTimeAssignment;
        lost.entry = step.timeAssignment.id;
        lost.timespan = step.timeAssignment.timespan;
        break;
    case ReplayStep::Kind::CreateTimeAssignment:
        lost.kind = LostWrite::Kind::CreateTimeAssignment;
        lost.time = step.timeAssignment.time;
        break;
    }
    return lost;
}

// Appends at the end without sorting, so the steps must follow what the lists already hold.
void applyReplay(const ReplayPlan &plan, QVector<Horolan::Booking> *bookings,
                 QVector<Horolan::TimeAssignment> *timeAssignments, int *nextId)
{
    for (const ReplayStep &step : plan.steps) {
        switch (step.kind) {
        case ReplayStep::Kind::CreateBooking: {
            Horolan::Booking booking = step.booking;
            // Local entries get negative ids counting down from the caller's start, such as -1 and
            // -2. The caller keeps the counter, so several plans do not reuse one.
            booking.id = (*nextId)--;
            bookings->append(booking);
            break;
        }
        case ReplayStep::Kind::FinishTimeAssignment:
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

// Each press is planned on the day as the earlier ones left it. On an empty day a start at 09:00
// adds booking -1 and entry -2; a start at 10:30 then finishes entry -2 with 01:30 and adds entry
// -3, assigned at 01:30.
void applyKept(const QVector<KeptPress> &presses, const QDate &date, QVector<Horolan::Booking> *bookings,
               QVector<Horolan::TimeAssignment> *timeAssignments, QVector<QPair<QString, QString>> *refusedPresses)
{
    int nextId = -1;
    for (const KeptPress &press : presses) {
        // Only the parked press itself is left out; those behind it are still laid over the day,
        // although sendable() holds them back.
        if (press.parked || press.date != date)
            continue;
        const ReplayPlan plan = planReplay(press, *bookings, *timeAssignments);
        if (!plan.refusal.isEmpty()) {
            // The list of refusals is optional and may be null.
            if (refusedPresses)
                refusedPresses->append({press.id, plan.refusal});
            // A refused press leaves the day as it was, and the following ones are still tried.
            continue;
        }
        applyReplay(plan, bookings, timeAssignments, &nextId);
    }
}
