// Sockets under cpp-httplib: polling that gives way to a stop, and the loop that serves one connection.
#include "connection.h"

#ifndef _WIN32
#include <poll.h>
#endif

namespace standin {

// Serves one accepted socket on a worker thread, from the first request to the close. The loop in
// process_and_close_socket waits for data, lets cpp-httplib read and answer one request through a
// Connection, and repeats until a limit, an error or a stop ends it. The waits of the loop and of
// the stream go through Connection::wait, which watches the shared stop flag. The two variables
// here are thread-local, so code that runs during a request reaches its own connection and no
// other.
thread_local socket_t currentSocket = INVALID_SOCKET;
thread_local bool abandonConnection = false;

namespace {

// Returns a positive number when the socket is ready, 0 on a timeout and a negative one on an
// error. A hang-up counts as ready as well, so the next recv or send reports it. A poll
// interrupted by a signal starts again with the full timeout.
int pollSocket(socket_t s, short events, int timeoutMs)
{
#ifdef _WIN32
    WSAPOLLFD p{};
    p.fd = s;
    p.events = events;
    return WSAPoll(&p, 1, timeoutMs);
#else
    pollfd p{};
    p.fd = s;
    p.events = events;
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r;
#endif
}

void closeSocket(socket_t s)
{
#ifdef _WIN32
    ::closesocket(s);
#else
    ::close(s);
#endif
}

// Leaves ip and port as they were if a call fails. The numeric flags avoid a name lookup, which
// could block.
void addressOf(bool peer, socket_t s, std::string &ip, int &port)
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    int rc = peer ? ::getpeername(s, reinterpret_cast<sockaddr *>(&addr), &len)
                  : ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &len);
    if (rc != 0)
        return;
    char host[NI_MAXHOST], serv[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<sockaddr *>(&addr), len, host, sizeof host, serv, sizeof serv,
                      NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(serv);
    }
}

// A plain socket stream with timeouts that give way as soon as the server stops.
class Connection : public httplib::Stream
{
public:
    // Keeps a reference to the stop flag, which must outlive the stream. It does not own the
    // socket; process_and_close_socket closes it.
    Connection(socket_t s, const std::atomic<bool> &stopping) : m_socket(s), m_stopping(stopping) {}

    bool is_readable() const override { return wait(POLLIN, 5000); }
    bool is_writable() const override { return wait(POLLOUT, 5000); }
    // Gives -1 on a timeout, a stop or an error, and 0 once the peer has closed its side.
    ssize_t read(char *ptr, size_t size) override
    {
        if (!is_readable())
            return -1;
#ifdef _WIN32
        return ::recv(m_socket, ptr, static_cast<int>(size), 0);
#else
        ssize_t n;
        do {
            n = ::recv(m_socket, ptr, size, 0);
        } while (n < 0 && errno == EINTR);
        return n;
#endif
    }
    ssize_t write(const char *ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
#ifdef _WIN32
        return ::send(m_socket, ptr, static_cast<int>(size), 0);
#else
        ssize_t n;
        do {
            // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise
            // SIGPIPE, which by default ends the whole process.
            n = ::send(m_socket, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        return n;
#endif
    }
    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        addressOf(true, m_socket, ip, port);
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        addressOf(false, m_socket, ip, port);
    }
    socket_t socket() const override
    {
        return m_socket;
    }

    // Waits in short slices so that a stop is noticed at once.
    bool wait(short events, int timeoutMs) const
    {
        auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        // The flag is tested before each slice of 20 ms, so a stop wins even over data that is
        // ready. A wait of 5000 ms takes about 250 slices and can overrun by one.
        while (!m_stopping) {
            int r = pollSocket(m_socket, events, 20);
            if (r != 0)
                return r > 0;
            if (Clock::now() >= end)
                return false;
        }
        return false;
    }

private:
    socket_t m_socket;
    const std::atomic<bool> &m_stopping;
};

} // namespace

// Ends both directions but keeps the descriptor open, so the loop that owns the socket can still
// close it.
void shutdownSocket(socket_t s)
{
#ifdef _WIN32
    ::shutdown(s, SD_BOTH);
#else
    ::shutdown(s, SHUT_RDWR);
#endif
}

bool HttpServer::process_and_close_socket(socket_t sock)
{
    currentSocket = sock;
    Connection connection(sock, m_stopping);
    bool ok = false;
    int idleMs = static_cast<int>(keep_alive_timeout_sec_ * 1000);
    // The count falls with each request. With a maximum of 5, the fifth runs with count 1 and is
    // told to close the connection. Silence for idleMs ends the loop too.
    for (size_t count = keep_alive_max_count_; count > 0 && connection.wait(POLLIN, idleMs); --count) {
        // Cleared before each request, because the thread goes on to serve others and an old value
        // would cut them off.
        abandonConnection = false;
        bool closed = false;
        ok = process_request(connection, count == 1 || m_stopping, closed, [](httplib::Request &) {});
        if (!ok || closed || abandonConnection)
            break;
    }
    shutdownSocket(sock);
    closeSocket(sock);
    // After the close the system may give the same number to another connection, so the thread
    // must not keep it.
    currentSocket = INVALID_SOCKET;
    return ok;
}

} // namespace standin
