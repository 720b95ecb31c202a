/*
 * Runs queued loads one at a time and joins the two answers of each into one result. load() queues
 * a job and calls next(), which starts it only while the client is free; each answer slot then
 * fills its half of m_result and counts itself in m_answers. The second answer delivers the
 * result, and the client's loadReleased signal starts the next job.
 */
#include "rangeloader.h"

#include <algorithm>
#include <utility>

RangeLoader::RangeLoader(Horolan &horolan, QObject *parent) : QObject(parent), m_horolan(horolan)
{
    connect(&m_horolan, &Horolan::getRangeBookingsFinished, this, &RangeLoader::bookingsFinished);
    connect(&m_horolan, &Horolan::getRangeTimeAssignmentsFinished, this, &RangeLoader::timeAssignmentsFinished);
    // The lanes are free only once an answer's signal is out: the next load goes then.
    connect(&m_horolan, &Horolan::loadReleased, this, &RangeLoader::next);
}

void RangeLoader::load(int userId, const QDate &start, const QDate &end, QObject *context, Done done)
{
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                   [context](const Job &job) { return job.context == context; }),
                    m_waiting.end());
    // The requests are already out: their answers are still awaited and counted, but not
    // delivered.
    if (m_running && m_current.context == context)
        m_current.replaced = true;
    m_waiting.append({userId, start, end, context, std::move(done), false});
    next();
}

void RangeLoader::next()
{
    if (m_running || m_horolan.dayLoadsPending() || m_horolan.rangeLoadsPending())
        return;
    while (!m_waiting.isEmpty()) {
        m_current = m_waiting.takeFirst();
        // Null once the context is destroyed; such a job is skipped without a request.
        if (!m_current.context)
            continue;
        m_result = Result();
        m_result.start = m_current.start;
        m_result.end = m_current.end;
        m_result.success = true;
        m_answers = 0;
        // Set before sending, since the answer slots ignore whatever arrives while it is false.
        m_running = true;
        // Both operations are free (checked above), so neither is refused.
        m_horolan.doGetRangeBookings(m_current.userId, m_current.start, m_current.end);
        m_horolan.doGetRangeTimeAssignments(m_current.userId, m_current.start, m_current.end);
        return;
    }
}

void RangeLoader::bookingsFinished(bool success, const QString &message, const QVector<Horolan::Booking> &bookings)
{
    if (!m_running)
        return;
    m_result.bookings = bookings;
    // Where both requests fail, the first message stays.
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
    // Cleared before `done` runs, so a load() made inside it finds no running job to mark as
    // replaced and cannot overwrite the result being delivered.
    m_running = false;
    const Job job = std::exchange(m_current, Job());
    const Result result = std::exchange(m_result, Result());
    if (job.context && job.done && !job.replaced)
        job.done(result);
    // The next load goes once the client has freed the lane (loadReleased).
}
