/*
 * Works as a small state machine over a queue. load appends a job and calls next when nothing
 * runs; next sends both requests and sets m_running; the two answer slots fill m_result in either
 * order and raise m_answers. At two, finishIfComplete clears m_running, hands the result to the
 * callback and turns to the queue again.
 */
#include "rangeloader.h"

#include <QTimer>

#include <utility>

RangeLoader::RangeLoader(Horolan &horolan, QObject *parent) : QObject(parent), m_horolan(horolan)
{
    connect(&m_horolan, &Horolan::getRangeBookingsFinished, this, &RangeLoader::bookingsFinished);
    connect(&m_horolan, &Horolan::getRangeTimeAssignmentsFinished, this, &RangeLoader::timeAssignmentsFinished);
}

void RangeLoader::load(int userId, const QDate &start, const QDate &end, QObject *context, Done done)
{
    // Only waiting jobs are compared: a load equal to the running one is queued again. An equal
    // waiting job keeps its place and takes the newer callback.
    for (Job &job : m_waiting) {
        if (job.userId == userId && job.start == start && job.end == end && job.context == context) {
            job.done = std::move(done);
            return;
        }
    }
    m_waiting.append({userId, start, end, context, std::move(done)});
    if (!m_running)
        next();
}

void RangeLoader::next()
{
    // A job whose context has gone is dropped without a request, and the loop tries the one behind
    // it.
    while (!m_waiting.isEmpty()) {
        m_current = m_waiting.takeFirst();
        if (!m_current.context)
            continue;
        m_result = Result();
        m_result.start = m_current.start;
        m_result.end = m_current.end;
        m_result.success = true;
        m_answers = 0;
        m_running = true;
        const bool bookingsSent = m_horolan.doGetRangeBookings(m_current.userId, m_current.start, m_current.end);
        const bool timeAssignmentsSent =
            m_horolan.doGetRangeTimeAssignments(m_current.userId, m_current.start, m_current.end);
        // Only this loader uses the lane, so a refusal means a request of ours is still out: its answer
        // counts for nothing, and the load fails instead of waiting for an answer that is not its own.
        if (!bookingsSent || !timeAssignmentsSent) {
            m_result.success = false;
            m_result.message = tr("Another request of this kind is still running.");
            // A refused request counts as answered. With only the bookings refused, m_answers
            // starts at 1 and the time assignments' answer brings it to 2.
            m_answers = (bookingsSent ? 0 : 1) + (timeAssignmentsSent ? 0 : 1);
            if (m_answers == 2) {
                // Delivered from the event loop, as an answer would be.
                QTimer::singleShot(0, this, &RangeLoader::finishIfComplete);
            }
        }
        return;
    }
}

void RangeLoader::bookingsFinished(bool success, const QString &message, const QVector<Horolan::Booking> &bookings)
{
    if (!m_running)
        return;
    m_result.bookings = bookings;
    // The first failure keeps its message, be it a refusal noted in next or the other request's
    // answer.
    if (!success && m_result.success) {
        m_result.success = false;
        m_result.message = message;
    }
    ++m_answers;
    finishIfComplete();
}

void RangeLoader::timeAssignmentsFinished(bool success, const QString &message,
                                          const QVector<Horolan::TimeAssignment> &timeAssignments)
{
    if (!m_running)
        return;
    m_result.timeAssignments = timeAssignments;
    if (!success && m_result.success) {
        m_result.success = false;
        m_result.message = message;
    }
    ++m_answers;
    finishIfComplete();
}

void RangeLoader::finishIfComplete()
{
    if (!m_running || m_answers < 2)
        return;
    m_running = false;
    // The local copies stay intact while the callback runs, even if it calls load and that refills
    // the members.
    const Job job = std::exchange(m_current, Job());
    const Result result = std::exchange(m_result, Result());
    if (job.context && job.done)
        job.done(result);
    next();
}
