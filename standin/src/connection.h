#pragma once

// The stand-in's connection loop: it ends kept-alive connections as soon as the server stops, and lets a
// scripted answer cut the connection it arrived on.

#include <httplib.h>

#include <atomic>
#include <chrono>

namespace standin {

using Clock = std::chrono::steady_clock;

// The socket of the connection that the current worker thread serves, so that a scripted answer can
// cut it; and whether the connection must close after the current request.
extern thread_local socket_t currentSocket;
extern thread_local bool abandonConnection;

void shutdownSocket(socket_t s);

// cpp-httplib's own connection loop waits out kept-alive connections when it stops; this one ends them
// promptly and lets a scripted answer cut the connection.
class HttpServer : public httplib::Server
{
public:
    explicit HttpServer(const std::atomic<bool> &stopping) : m_stopping(stopping) {}

private:
    bool process_and_close_socket(socket_t sock) override;

    const std::atomic<bool> &m_stopping;
};

} // namespace standin
