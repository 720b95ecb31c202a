// The one way a press runs: judged on the day's last check, then its requests one after the other, each
// waited for, then the day reloaded and the outcome handed to whoever pressed.

#include "dayengine.h"

#include "bookingsmodel.h"
#include "clock.h"
#include "dayeditgate.h"
#include "daysettings.h"
#include "replayplan.h"
#include "requestandwait.h"
#include "timeassignmentsmodel.h"
#include "timehelpers.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// Looks the text up at run time in the "MainWindow" context. Since the argument is a variable
// here, callers wrap their literals in QT_TRANSLATE_NOOP so that the translation tools still find
// them.
QString trPress(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// A running time assignment is finished with the time since it began; without a valid beginning that
// time would be made up, so the press sends nothing.
bool runningStartKnown(const QTime &runningSince)
{
    if (runningSince.isValid())
        return true;
    qWarning() << "the running time assignment has no valid start; nothing sent";
    return false;
}

// This and the two helpers below describe a write that got no answer. keepPress turns the step
// into the lost write of the kept press if the request may have arrived, and the replay later
// judges by it whether the server applied the write.
ReplayStep bookingStep(const QDate &date, const QTime &time, const QString &type)
{
    ReplayStep step;
    step.kind = ReplayStep::Kind::CreateBooking;
    step.booking.date = date;
    step.booking.time = time;
    step.booking.type = type;
    return step;
}

// The assignment is taken by value: the step carries the whole record, id included, with the new
// timespan, while the caller's list stays as it was.
ReplayStep finishStep(Horolan::TimeAssignment running, const QTime &timespan)
{
    ReplayStep step;
    step.kind = ReplayStep::Kind::FinishTimeAssignment;
    running.timespan = timespan;
    step.timeAssignment = running;
    return step;
}

// Project, subproject, workpackage and text are not set here; keepPress stores them in the kept
// press itself, from m_pressEntry.
ReplayStep createStep(const QDate &date, const QTime &assigned)
{
    ReplayStep step;
    step.kind = ReplayStep::Kind::CreateTimeAssignment;
    step.timeAssignment.date = date;
    step.timeAssignment.time = assigned;
    return step;
}

} // namespace

// Passes a press through the checks in a fixed order: no other press under way, no open edit on
// its date, its day loaded and idle, then the rules of pressRefusal. The press that passes them
// all goes to beginPress; one that has to wait is stored or handed to the edit gate.
void DayEngine::press(const Press &press, std::function<void(const PressOutcome &)> done, Warn warn)
{
    // Three stages of an earlier press block a new one: its requests running, its reload still to
    // come, or its wait for a day to load. There is one slot for each of the last two, so letting
    // a second press in would overwrite the first and lose its callbacks.
    if (m_pressInProgress || m_reloadingPress || m_waitingPress) {
        const QString sentence = QCoreApplication::translate("MainWindow", "Another press is still being handled.");
        if (done)
            done({false, sentence, sentence, false, true});
        return;
    }
    const QDate date = press.date.isValid() ? press.date : Clock::now().date();
    if (m_editGate->isEdited(date)) {
        // The dialog would write its values over what the press books.
        if (press.waitForDialogs) {
            // The press enters again from the top, so everything is checked afresh against the
            // state at that time. Both callbacks are copied into the lambda because this call
            // returns at once.
            m_editGate->whenFree(date, [this, press, done, warn]() { this->press(press, done, warn); });
            return;
        }
        const QString refusal = DayEditGate::refusal();
        if (warn)
            warn(refusal, refusal);
        if (done)
            done({false, refusal, refusal});
        return;
    }
    // A press for today takes the shown day there; one for another day returns to the shown day after.
    if (date == Clock::now().date() && date != m_date)
        m_shownDate = date;
    // m_day and the two models describe m_date alone, so a press for another date cannot be judged
    // on them yet.
    if (busy() || date != m_date) {
        // Judged once the day it is meant for has been loaded.
        m_waitingPress = PendingPress{press, std::move(done), std::move(warn)};
        // The resolved date is stored with the press. One made without a date just before midnight
        // keeps its day even if the load ends after midnight.
        m_waitingPress->press.date = date;
        // While requests are running the press is just stored. Otherwise the engine switches to
        // the press's day itself, and m_date has to change before the load starts.
        if (!busy() && date != m_date) {
            m_date = date;
            startLoad(false, true, true);
        }
        return;
    }
    PendingPress pending{press, std::move(done), std::move(warn)};
    pending.press.date = date;
    const EntryLine entry = m_entryLine ? m_entryLine() : EntryLine();
    QTime time;
    // False as well when the press names no project at all.
    const bool knownProject = pending.press.project && m_projectLabels.contains(*pending.press.project);
    // An empty result means the press is allowed; the time to book then comes back through the
    // last argument.
    const QString refusal = pressRefusal(pending.press, m_day, knownProject, Clock::now(), entry.time, &time);
    if (!refusal.isEmpty()) {
        // The first line of the refusal becomes the short sentence, the whole text the message:
        // "A\n\nB" gives "A" and "A\n\nB". Without a line break both are the same.
        const int sentenceEnd = refusal.indexOf(QLatin1Char('\n'));
        const PressOutcome outcome{false, sentenceEnd < 0 ? refusal : refusal.left(sentenceEnd), refusal};
        if (pending.warn)
            pending.warn(outcome.sentence, outcome.message);
        if (pending.done)
            pending.done(outcome);
        return;
    }
    // From here on the press carries its own date and time, and beginPress reads both from it
    // rather than from the clock.
    pending.press.time = time;
    beginPress(pending);
}

void DayEngine::beginPress(const PendingPress &pending)
{
    // Set before pressBegan is emitted, so a slot that presses again is turned away.
    m_pressInProgress = true;
    // The outcome starts as a success and is replaced on failure or when the press is kept; a run
    // whose requests all succeed leaves it alone.
    m_pressOutcome = {true, QString(), QString()};
    // Must be set before the first request: pressFailed finds the caller's warn callback here.
    m_reloadingPress = pending;
    emit pressBegan(pending.press);

    // The values are read when the press begins: the nested loops below keep the program responsive, and
    // a day change or a reload meanwhile must not mix two days into one sequence.
    const Press &press = pending.press;
    // A value set on the press wins over the entry line, field by field. A press that names just a
    // project takes subproject, workpackage and text from the line.
    const EntryLine line = m_entryLine ? m_entryLine() : EntryLine();
    const PressEntry entry{press.date,
                           press.time,
                           press.project ? *press.project : line.project,
                           press.subproject ? *press.subproject : line.subproject,
                           press.workpackage ? *press.workpackage : line.workpackage,
                           press.text ? *press.text : line.text};
    // keepPress is not handed the press; it reads kind and entry from these two members, so they
    // must be set before anything can call it.
    m_pressKind = press.kind;
    m_pressEntry = entry;
    if (keptBehindOthers()) {
        // Sent after the presses that wait already, never before them.
        RequestOutcome notSent;
        // No request has left for this press, hence the empty step. The result of keepPress can be
        // ignored: it returns false just when keeping is switched off, which keptBehindOthers has
        // ruled out, and it reports a failed store through pressFailed itself.
        notSent.message = trPress(QT_TRANSLATE_NOOP("MainWindow", "The presses before it have not been sent yet."));
        keepPress(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not keep the press!")), notSent, ReplayStep());
        finishPress();
        return;
    }
    if (press.kind == Press::Kind::Start)
        runStart(entry);
    else
        runEnd(entry);
}

// Records the failure and warns at once, before the day is reloaded. It does not end the press:
// the caller still has to call finishPress.
void DayEngine::pressFailed(const QString &sentence, const QString &message)
{
    m_pressOutcome = {false, sentence, sentence + QStringLiteral("\n\n") + message};
    if (m_reloadingPress && m_reloadingPress->warn)
        m_reloadingPress->warn(m_pressOutcome.sentence, m_pressOutcome.message);
}

// Each path through runStart and runEnd ends here. m_reloadingPress stays set, so further presses
// are still turned away after m_pressInProgress is cleared.
void DayEngine::finishPress()
{
    m_pressInProgress = false;
    if (m_pressOutcome.kept) {
        // Nothing to reload from a server that did not answer: the day as loaded, with the kept press.
        checkDay();
        daySettled();
        return;
    }
    startLoad(true, true, true);
}

// What a press's answered steps changed is known even while the server cannot be reached afterwards: a
// later step that gets no answer leaves the earlier ones shown as the server's, never as not yet sent.
void DayEngine::noteSentBooking(const QDate &date, const QTime &time, const QString &type, int id)
{
    // Without an id from the server there is no record to show, so nothing is added.
    if (id <= 0)
        return;
    Horolan::Booking booking;
    booking.id = id;
    booking.date = date;
    booking.time = time;
    booking.timespan = QTime(0, 0);
    booking.type = type;
    // The requests wait in nested event loops, so the shown day may have changed since the press
    // began; a booking of another date must not enter this model.
    if (date == m_date) {
        QVector<Horolan::Booking> bookings = m_bookingsModel->bookings();
        bookings.append(booking);
        m_bookingsModel->setBookings(bookings);
    }
    // Just a day already in the map is extended. Indexing a missing date would create an entry
    // holding this one booking, as if it were the whole day.
    if (m_knownBookings.contains(date))
        m_knownBookings[date].append(booking);
}

// Writes the timespan into both copies of the day, the model's and the remembered one. Entries are
// matched by id, so a list without the running assignment stays unchanged.
void DayEngine::noteFinished(const Horolan::TimeAssignment &running, const QTime &timespan)
{
    const auto finish = [&](QVector<Horolan::TimeAssignment> &timeAssignments) {
        for (Horolan::TimeAssignment &entry : timeAssignments)
            if (entry.id == running.id)
                entry.timespan = timespan;
    };
    if (running.date == m_date) {
        QVector<Horolan::TimeAssignment> timeAssignments = m_timeAssignmentsModel->timeAssignments();
        finish(timeAssignments);
        m_timeAssignmentsModel->setTimeAssignments(timeAssignments);
    }
    // find() does not insert, so a day that is not remembered does not gain an empty list.
    auto known = m_knownTimeAssignments.find(running.date);
    if (known != m_knownTimeAssignments.end())
        finish(*known);
}

// Reached once a Start's time assignment is created, or from keepPress when a Start is kept, so a
// failed Start leaves the recent lists alone.
void DayEngine::rememberEntry(const PressEntry &entry)
{
    m_settings.prependProject(entry.project);
    m_settings.prependSubproject(entry.subproject);
    m_settings.prependWorkpackage(entry.workpackage);
    m_settings.prependText(entry.text);
    emit recentChanged();
}

// Sends up to three writes in order: a "K" booking if needed, the end of the running time
// assignment, then the new one. The first that fails ends the sequence, since the later ones build
// on it.
void DayEngine::runStart(const PressEntry &entry)
{
    const int userId = m_userInfo.userId;
    // Local copies, because the members may change while a request is waited for. The reference to
    // the running assignment below points into this copy and not into the model.
    const QVector<Horolan::Booking> bookings = m_bookingsModel->bookings();
    const QVector<Horolan::TimeAssignment> timeAssignments = m_timeAssignmentsModel->timeAssignments();
    const QTime runningSince = m_lastTimeAssignmentStart;
    QTime assigned = m_assignedTime;

    // A timespan of 0:00 marks a time assignment as running; just the last of the list is looked
    // at.
    const bool finishesRunning = !timeAssignments.isEmpty() && timeAssignments.constLast().timespan == QTime(0, 0);
    // Checked before the first request, so that no booking is created for a press that could not
    // be completed.
    if (finishesRunning && !runningStartKnown(runningSince)) {
        m_pressOutcome = {false, trPress(QT_TRANSLATE_NOOP("MainWindow", "Nothing was sent.")),
                          trPress(QT_TRANSLATE_NOOP("MainWindow", "The running time assignment has no valid start."))};
        finishPress();
        return;
    }

    // A "K" is needed when the day has no booking or its last one is the "G" that End sends. After
    // K, G a new K goes out; after a lone K none does.
    if (bookings.isEmpty() || bookings.constLast().type == QLatin1String("G")) {
        int created = 0;
        // Ties the connection to this block: when the object is destroyed the lambda is
        // disconnected and cannot write to a dead variable. It is connected before the request so
        // that the id is in place when the wait ends.
        QObject numbered;
        connect(&m_horolan, &Horolan::createBookingFinished, &numbered,
                [&created](bool, const QString &, int id) { created = id; });
        const RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::createBookingFinished, [&]() {
            return m_horolan.doCreateBooking(userId, entry.date, timeNormalise(entry.time), QTime(0, 0),
                                             QStringLiteral("K"), QString());
        });
        if (outcome.success)
            noteSentBooking(entry.date, timeNormalise(entry.time), QStringLiteral("K"), created);
        if (!outcome.success) {
            // A failure the server answered is reported straight away. An unanswered one is
            // offered to keepPress first, which returns false if keeping is switched off, and then
            // it is reported too. The later steps follow the same pattern.
            if (!outcome.unanswered ||
                !keepPress(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not create booking!")), outcome,
                           bookingStep(entry.date, timeNormalise(entry.time), QStringLiteral("K"))))
                pressFailed(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not create booking!")), outcome.message);
            finishPress();
            return;
        }
    }

    if (finishesRunning) {
        const Horolan::TimeAssignment &running = timeAssignments.constLast();
        // Running since 09:00 and pressed at 10:30 gives 1:30.
        const QTime timespan = timeBetween(runningSince, entry.time);
        const RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::updateTimeAssignmentFinished, [&]() {
            return m_horolan.doUpdateTimeAssignment(running.id, userId, running.date, running.time, timespan,
                                                    running.project, running.subproject, running.workpackage,
                                                    running.text);
        });
        if (!outcome.success) {
            // The press is kept whole even if its booking has already gone through: the replay
            // loads the day first and plans from what it shows.
            if (!outcome.unanswered ||
                !keepPress(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not edit time assignment!")), outcome,
                           finishStep(running, timespan)))
                pressFailed(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not edit time assignment!")),
                            outcome.message);
            finishPress();
            return;
        }
        noteFinished(running, timespan);
        // The new assignment's time is the sum assigned so far, not the time of day: 1:00 before
        // plus 1:30 just finished makes it 2:30. The local value feeds the next request, the
        // member keeps the day's sum right.
        assigned = timeAdd(assigned, timespan);
        m_assignedTime = assigned;
    }

    // Created with a timespan of 0:00, which is how the next Start recognises it as running.
    const RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::createTimeAssignmentFinished, [&]() {
        return m_horolan.doCreateTimeAssignment(userId, entry.date, assigned, QTime(0, 0), entry.project,
                                                entry.subproject, entry.workpackage, entry.text);
    });
    if (outcome.success)
        rememberEntry(entry);
    else if (!outcome.unanswered ||
             !keepPress(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not create time assignment!")), outcome,
                        createStep(entry.date, assigned)))
        pressFailed(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not create time assignment!")), outcome.message);
    finishPress();
}

// Books the "G" first and finishes the running time assignment second, so a failed booking leaves
// the assignment running.
void DayEngine::runEnd(const PressEntry &entry)
{
    const int userId = m_userInfo.userId;
    const QVector<Horolan::TimeAssignment> timeAssignments = m_timeAssignmentsModel->timeAssignments();
    const QTime runningSince = m_lastTimeAssignmentStart;

    if (!timeAssignments.isEmpty() && !runningStartKnown(runningSince)) {
        m_pressOutcome = {false, trPress(QT_TRANSLATE_NOOP("MainWindow", "Nothing was sent.")),
                          trPress(QT_TRANSLATE_NOOP("MainWindow", "The running time assignment has no valid start."))};
        finishPress();
        return;
    }

    int created = 0;
    QObject numbered;
    connect(&m_horolan, &Horolan::createBookingFinished, &numbered,
            [&created](bool, const QString &, int id) { created = id; });
    RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::createBookingFinished, [&]() {
        return m_horolan.doCreateBooking(userId, entry.date, timeNormalise(entry.time), QTime(0, 0),
                                         QStringLiteral("G"), QString());
    });
    if (outcome.success)
        noteSentBooking(entry.date, timeNormalise(entry.time), QStringLiteral("G"), created);
    if (!outcome.success) {
        if (!outcome.unanswered ||
            !keepPress(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not create booking!")), outcome,
                       bookingStep(entry.date, timeNormalise(entry.time), QStringLiteral("G"))))
            pressFailed(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not create booking!")), outcome.message);
        finishPress();
        return;
    }

    // End is allowed only in the running state; a list emptied meanwhile leaves nothing to finish.
    if (timeAssignments.isEmpty()) {
        finishPress();
        return;
    }
    const Horolan::TimeAssignment &running = timeAssignments.constLast();
    const QTime timespan = timeBetween(runningSince, entry.time);
    outcome = requestAndWait(m_horolan, &Horolan::updateTimeAssignmentFinished, [&]() {
        return m_horolan.doUpdateTimeAssignment(running.id, userId, running.date, running.time, timespan,
                                                running.project, running.subproject, running.workpackage, running.text);
    });
    // The sum grows just when the server has confirmed the timespan. If no answer comes, the End
    // is kept whole although its booking has been sent.
    if (outcome.success)
        m_assignedTime = timeAdd(m_assignedTime, timespan);
    else if (!outcome.unanswered ||
             !keepPress(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not edit time assignment!")), outcome,
                        finishStep(running, timespan)))
        pressFailed(trPress(QT_TRANSLATE_NOOP("MainWindow", "Could not edit time assignment!")), outcome.message);
    finishPress();
}
