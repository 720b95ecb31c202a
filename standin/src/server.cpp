// The server's life cycle and the public interface that tests and the program use to arrange and inspect it.
#include "standin/server.h"

#include "impl.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace standin {

// Has the shape that setReleases() writes, with a publication time added. The version and date
// macros must be string literals, because they are joined with their neighbours at compile time.
std::string defaultReleases()
{
    json::Value list = json::Value::array();
    list.push_back({{"tag_name", HOROLAN_VERSION},
                    {"name", "Horolan " HOROLAN_VERSION},
                    {"html_url", "https://github.com/ostrel-software/horolan/releases/tag/" HOROLAN_VERSION},
                    {"body", "Current release."},
                    {"draft", false},
                    {"prerelease", false},
                    {"published_at", HOROLAN_RELEASE_DATE "T09:00:00Z"}});
    return json::dump(list);
}

// A constructor returns no result, so a database that does not open is reported on stderr and
// remembered in `storeOpen`, which makes start() return false.
Server::Server(Options options) : d(std::make_unique<Impl>())
{
    d->options = options;
    // These four settings can change while the server runs, so they are kept apart from `options`,
    // and the setters write to these members.
    d->latencyMs = options.latencyMs;
    d->sessionIdleSeconds = options.sessionIdleSeconds;
    d->compressReport = options.compressReport;
    d->expiredSessionRedirects = options.expiredSessionRedirects;
    std::string error;
    d->store.setToday(options.today);
    d->storeOpen = d->store.open(options.dbPath, options.demoData, error);
    if (!d->storeOpen)
        std::fprintf(stderr, "standin: cannot open the database %s: %s\n", options.dbPath.c_str(), error.c_str());
}

// The listening thread and the handlers use the Impl, so they must have ended before it is
// destroyed.
Server::~Server()
{
    stop();
}

bool Server::start()
{
    // Starting twice does no harm. After a scripted stopListening the HTTP server object still
    // exists, so stop() must come first before start() listens again.
    if (d->http)
        return true;
    if (!d->storeOpen)
        return false;
    // An earlier stop() left the flag set; without the reset each request would end as a cut
    // connection.
    d->stopping = false;
    auto http = std::make_unique<HttpServer>(d->stopping);
    // A delayed or never answered request occupies its thread all the while, so the pool has to be
    // large enough for others to get through.
    http->new_task_queue = [] { return new httplib::ThreadPool(24); };
    // Head and body go out as separate writes; without this the peer's delayed acknowledgement adds about
    // 40 ms to every answer on a kept-alive connection, which no real server costs.
    http->set_tcp_nodelay(true);
    http->set_keep_alive_max_count(50);
    http->set_keep_alive_timeout(2);
    http->set_read_timeout(5);
    http->set_write_timeout(5);
    // 1048576 bytes; the library itself refuses a larger body.
    http->set_payload_max_length(1u << 20);
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    // Every path, also one with an encoded line break (a plain ".*" stops at it).
    const std::string anything = "[\\s\\S]*";
    // All methods and paths lead to one handler, so wrong ones also get recorded and answered by
    // handle().
    http->Get(anything, handler);
    http->Post(anything, handler);
    http->Put(anything, handler);
    http->Delete(anything, handler);
    http->Patch(anything, handler);
    http->Options(anything, handler);

    // A restart keeps the port, so clients pointed at the stand-in reach it again.
    int wanted = d->boundPort ? d->boundPort : d->options.port;
    // Both ways of binding end in a port number, or in a negative one on failure. Nothing has been
    // stored in the Impl by then except the cleared flag, so a failed start can be tried again.
    int port = wanted > 0 ? (http->bind_to_port(d->options.listen, wanted) ? wanted : -1)
                          : http->bind_to_any_port(d->options.listen);
    if (port <= 0)
        return false;
    d->boundPort = port;
    HttpServer *raw = http.get();
    d->http = std::move(http);
    // The thread uses the plain pointer. It stays valid because stop() joins the thread before it
    // destroys the HTTP server.
    d->thread = std::thread([raw] { raw->listen_after_bind(); });
    // Waits up to about two seconds for the accept loop, so that stop() or a first request right
    // after start() normally finds it running.
    for (int i = 0; i < 2000 && !raw->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Does nothing when the server is not running, so the destructor may follow an explicit stop().
// The order matters: waiting handlers are released first, then the listener is stopped, and only
// then is the thread joined, which could otherwise wait for a handler that never ends.
void Server::stop()
{
    if (!d->http)
        return;
    {
        // Set under the mutex, so that a handler waiting in neverAnswer cannot test the flag and
        // then miss the notification.
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    // Started but not yet listening: wait a moment, so that stop() reaches the accept loop.
    for (int i = 0; i < 2000 && !d->http->is_running() && !d->listenerClosed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    d->http->stop();
    if (d->thread.joinable())
        d->thread.join();
    // Clearing the pointer lets start() build a new HTTP server; `boundPort` is kept for it.
    d->http.reset();
    d->listenerClosed = false;
}

// Keeps its value after stop(), because a restart binds the same port.
int Server::port() const
{
    return d->boundPort;
}

std::string Server::baseUrl() const
{
    std::string host = d->options.listen;
    if (host == "0.0.0.0" || host.empty())
        host = "127.0.0.1";
    else if (host.find(':') != std::string::npos)
        host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(d->boundPort) + "/evoApps/";
}

// Also affects a request in progress that has not yet reached its latency wait.
void Server::setLatency(int ms)
{
    d->latencyMs = ms;
}
void Server::setSessionIdleSeconds(int seconds)
{
    d->sessionIdleSeconds = seconds;
}
void Server::setFixedTimeMs(long long msSinceEpoch)
{
    d->fixedNowMs = msSinceEpoch;
}
void Server::setCompressReport(bool compress)
{
    d->compressReport = compress;
}
void Server::setExpiredSessionRedirects(bool redirect)
{
    d->expiredSessionRedirects = redirect;
}

// Each operation has its own queue; a request that passes the check takes one answer from the
// front.
void Server::pushOverride(Operation operation, Override answer)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->overrides[operation].push_back(std::move(answer));
}

void Server::clearOverrides()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->overrides.clear();
    // The re-sends a cut connection refuses are part of its scripted answer.
    d->refusal.remaining = 0;
}

void Server::expireSessions()
{
    d->store.removeAllSessions();
}

// Returns copies made under the mutex, so the caller can read them while requests go on. A request
// still being answered is included, without its final status.
std::vector<ReceivedRequest> Server::received() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    std::vector<ReceivedRequest> out;
    for (const auto &r : d->records)
        out.push_back(r.second);
    return out;
}

std::vector<ReceivedRequest> Server::received(Operation operation) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    std::vector<ReceivedRequest> out;
    for (const auto &r : d->records)
        if (r.second.operation == operation)
            out.push_back(r.second);
    return out;
}

void Server::clearReceived()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->records.clear();
    // `inFlight` is left alone, since requests still running will count it down when they finish.
    d->overlapping.clear();
}

int Server::overlapping(Operation operation) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // Looks the operation up without adding it, as operator[] would; one that never overlapped
    // gives 0.
    auto it = d->overlapping.find(operation);
    return it == d->overlapping.end() ? 0 : it->second;
}

int Server::addUser(const std::string &username, const std::string &password, int persNr, const std::string &fullName,
                    const std::string &email)
{
    return d->store.addUser(username, password, persNr, fullName, email);
}

void Server::setPassword(const std::string &username, const std::string &password)
{
    d->store.setPassword(username, password);
}

void Server::setHolidays(int persNr, double entitlement, double remaining)
{
    d->store.setHolidays(persNr, entitlement, remaining);
}

// The store keeps seconds, so 90 minutes become 5400; a negative balance keeps its sign.
void Server::setCarriedBalance(int persNr, int minutes)
{
    d->store.setCarriedSeconds(persNr, minutes * 60);
}

void Server::addProject(const std::string &value, const std::string &label)
{
    d->store.addProject(value, label);
}
void Server::clearProjects()
{
    d->store.clearProjects();
}
int Server::addBooking(const StoredBooking &booking)
{
    return d->store.addBooking(booking);
}
int Server::addTimeAssignment(const StoredTimeAssignment &timeAssignment)
{
    return d->store.addTimeAssignment(timeAssignment);
}
std::vector<StoredBooking> Server::bookings(int persNr) const
{
    return d->store.bookings(persNr);
}
std::vector<StoredTimeAssignment> Server::timeAssignments(int persNr) const
{
    return d->store.timeAssignments(persNr);
}
void Server::clearEntries()
{
    d->store.clearEntries();
}

void Server::setReleases(const std::vector<Release> &releases)
{
    json::Value list = json::Value::array();
    for (const Release &r : releases)
        list.push_back({{"tag_name", r.tagName},
                        {"name", "Horolan " + r.tagName},
                        {"html_url", r.htmlUrl},
                        {"body", r.body},
                        {"draft", false},
                        {"prerelease", false}});
    // The list takes the same way in as raw text, so the locking is in one place.
    setReleasesRaw(json::dump(list));
}

// The text is neither parsed nor checked but sent as it stands, so a malformed list can be served
// too.
void Server::setReleasesRaw(const std::string &body)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->releases = body;
}

} // namespace standin
