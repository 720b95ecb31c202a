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
};

// Connects `finished` of the server client to a fresh nested loop, sends the request with `send` and
// waits for its answer. A request the client refuses (another of the same operation is pending) fails
// at once: waiting would end with the other requester's answer and take it for ours.
template <typename Signal, typename Send> RequestOutcome requestAndWait(Horolan &horolan, Signal finished, Send send)
{
    EventLoopWithStatus loop;
    QObject::connect(&horolan, finished, &loop, &EventLoopWithStatus::quitWithStatus);
    if (!send())
        return {false, QCoreApplication::translate("MainWindow", "Another request of this kind is still running.")};
    loop.exec();
    return {loop.success(), loop.message()};
}
