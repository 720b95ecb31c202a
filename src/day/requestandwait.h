#pragma once

#include "eventloopwithstatus.h"
#include "horolan.h"

#include <QCoreApplication>
#include <QString>

// The outcome of one request that the window waited for in a nested event loop.
struct RequestOutcome
{
    bool success = false;
    QString message;
    // The request got no answer at all (see Horolan::lastRequestUnanswered).
    bool unanswered = false;
    // The client did not send it (see Horolan::isFree): nothing was decided.
    bool notSent = false;
    // Unanswered, but it may have reached the server and be carried out there
    // (see Horolan::lastRequestMayHaveArrived): its outcome is unknown.
    bool mayHaveArrived = false;
};

// Connects `finished` of the server client to a fresh nested loop, sends the request with `send` and
// waits for its answer. A request the client refuses (another of the same operation is pending, or may
// still be running on the server) fails at once: waiting would end with the other requester's answer and
// take it for ours.
template <typename Signal, typename Send> RequestOutcome requestAndWait(Horolan &horolan, Signal finished, Send send)
{
    EventLoopWithStatus loop;
    bool unanswered = false;
    bool mayHaveArrived = false;
    // Asked while the signal is emitted: the client's answer flags belong to that moment.
    QObject::connect(&horolan, finished, &loop, [&]() {
        unanswered = horolan.lastRequestUnanswered();
        mayHaveArrived = horolan.lastRequestMayHaveArrived();
    });
    QObject::connect(&horolan, finished, &loop, &EventLoopWithStatus::quitWithStatus);
    if (!send())
        return {false, QCoreApplication::translate("MainWindow", "Another request of this kind is still running."),
                false, true};
    loop.exec();
    const bool failedUnanswered = !loop.success() && unanswered;
    return {loop.success(), loop.message(), failedUnanswered, false, failedUnanswered && mayHaveArrived};
}
