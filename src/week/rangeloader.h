#pragma once

#include "horolan.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

// Loads the bookings and time assignments of a range of days with one request of each kind, sent
// together, on the client's range lane. Loads are served one after the other, each once the day's own
// loads of the same endpoints are answered (the server takes one request of an operation at a time).
// A load replaces the unanswered one of the same context: only the newest is answered, so what a
// context shows always comes from one load.
class RangeLoader : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        bool success = false;
        QString message;
        QDate start;
        QDate end;
        QVector<Horolan::Booking> bookings;
        QVector<Horolan::TimeAssignment> timeAssignments;
    };
    using Done = std::function<void(const Result &)>;

    explicit RangeLoader(Horolan &horolan, QObject *parent = nullptr);

    // `done` runs once with the outcome, unless `context` has gone by then or a newer load of the same
    // context has replaced this one.
    void load(int userId, const QDate &start, const QDate &end, QObject *context, Done done);
    bool busy() const { return m_running || !m_waiting.isEmpty(); }

private:
    struct Job
    {
        int userId = 0;
        QDate start;
        QDate end;
        QPointer<QObject> context;
        Done done;
        bool replaced = false;
    };

    void next();
    void bookingsFinished(bool success, const QString &message, const QVector<Horolan::Booking> &bookings);
    void timeAssignmentsFinished(bool success, const QString &message,
                                 const QVector<Horolan::TimeAssignment> &timeAssignments);
    void finishIfComplete();

    Horolan &m_horolan;
    QVector<Job> m_waiting;
    bool m_running = false;
    Job m_current;
    Result m_result;
    int m_answers = 0;
};
