#include "standin/server.h"

#include "calendar.h"
#include "json.h"
#include "report.h"
#include "store.h"

#include <httplib.h>
#include <sodium.h>
#ifndef _WIN32
#include <poll.h>
#endif

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace standin {

namespace {

using Clock = std::chrono::steady_clock;

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The socket of the connection that the current worker thread serves, so that a scripted answer can
// cut it; and whether the connection must close after the current request.
thread_local socket_t currentSocket = INVALID_SOCKET;
thread_local bool abandonConnection = false;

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

void shutdownSocket(socket_t s)
{
#ifdef _WIN32
    ::shutdown(s, SD_BOTH);
#else
    ::shutdown(s, SHUT_RDWR);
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
    Connection(socket_t s, const std::atomic<bool> &stopping) : m_socket(s), m_stopping(stopping) {}

    bool is_readable() const override { return wait(POLLIN, 5000); }
    bool is_writable() const override { return wait(POLLOUT, 5000); }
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

// cpp-httplib's own connection loop waits out kept-alive connections when it stops; this one ends them
// promptly and lets a scripted answer cut the connection.
class HttpServer : public httplib::Server
{
public:
    explicit HttpServer(const std::atomic<bool> &stopping) : m_stopping(stopping) {}

private:
    bool process_and_close_socket(socket_t sock) override
    {
        currentSocket = sock;
        Connection connection(sock, m_stopping);
        bool ok = false;
        int idleMs = static_cast<int>(keep_alive_timeout_sec_ * 1000);
        for (size_t count = keep_alive_max_count_; count > 0 && connection.wait(POLLIN, idleMs); --count) {
            abandonConnection = false;
            bool closed = false;
            ok = process_request(connection, count == 1 || m_stopping, closed, [](httplib::Request &) {});
            if (!ok || closed || abandonConnection)
                break;
        }
        shutdownSocket(sock);
        closeSocket(sock);
        currentSocket = INVALID_SOCKET;
        return ok;
    }

    const std::atomic<bool> &m_stopping;
};

const char *const BookingCalendar = "bookingCalendar";

struct Rule
{
    Operation operation;
    const char *method;
    const char *sisAppName;  // required value, or nullptr: the header must be absent
    const char *contentType; // required for a body, or nullptr: no body
    std::vector<std::string> query;
};

const std::vector<Rule> &rules()
{
    static const std::vector<Rule> r = {
        {Operation::LoginPage, "GET", nullptr, nullptr, {}},
        {Operation::Login, "POST", nullptr, "application/x-www-form-urlencoded", {}},
        {Operation::UserInfo, "GET", "home", nullptr, {}},
        {Operation::GetBookings, "GET", BookingCalendar, nullptr, {"start", "end", "pnrLst"}},
        {Operation::CreateBooking, "POST", BookingCalendar, "application/json", {}},
        {Operation::UpdateBooking, "PUT", BookingCalendar, "application/json", {}},
        {Operation::DeleteBooking, "DELETE", BookingCalendar, nullptr, {"text"}},
        {Operation::GetTimeAssignments, "GET", BookingCalendar, nullptr, {"start", "end", "pnrLst"}},
        {Operation::CreateTimeAssignment, "POST", BookingCalendar, "application/json", {}},
        {Operation::UpdateTimeAssignment, "PUT", BookingCalendar, "application/json", {}},
        {Operation::DeleteTimeAssignment, "DELETE", BookingCalendar, nullptr, {}},
        {Operation::GetProjects,
         "GET",
         BookingCalendar,
         nullptr,
         {"persnr", "date", "dqkey", "kowert0", "kowert1", "kowert2", "term"}},
        {Operation::ReportPath, "GET", BookingCalendar, nullptr, {"persNr", "date"}},
        {Operation::ReportDocument, "GET", nullptr, nullptr, {}},
        {Operation::Releases, "GET", nullptr, nullptr, {}},
    };
    return r;
}

const Rule &ruleOf(Operation op)
{
    for (const Rule &r : rules())
        if (r.operation == op)
            return r;
    return rules().front();
}

const char *nameOf(Operation op)
{
    switch (op) {
    case Operation::LoginPage:
        return "LoginPage";
    case Operation::Login:
        return "Login";
    case Operation::UserInfo:
        return "UserInfo";
    case Operation::GetBookings:
        return "GetBookings";
    case Operation::CreateBooking:
        return "CreateBooking";
    case Operation::UpdateBooking:
        return "UpdateBooking";
    case Operation::DeleteBooking:
        return "DeleteBooking";
    case Operation::GetTimeAssignments:
        return "GetTimeAssignments";
    case Operation::CreateTimeAssignment:
        return "CreateTimeAssignment";
    case Operation::UpdateTimeAssignment:
        return "UpdateTimeAssignment";
    case Operation::DeleteTimeAssignment:
        return "DeleteTimeAssignment";
    case Operation::GetProjects:
        return "GetProjects";
    case Operation::ReportPath:
        return "ReportPath";
    case Operation::ReportDocument:
        return "ReportDocument";
    case Operation::Releases:
        return "Releases";
    case Operation::Unknown:
        break;
    }
    return "Unknown";
}

bool startsWith(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The operations a raw path can name (before the method decides), and the path's variable part.
std::vector<Operation> candidates(const std::string &path, std::string &variable)
{
    static const std::string base = "/evoApps/";
    if (path == "/releases")
        return {Operation::Releases};
    if (!startsWith(path, base))
        return {};
    std::string rest = path.substr(base.size());
    if (rest == "pages/login.jsp")
        return {Operation::LoginPage};
    if (rest == "pages/j_spring_security_check")
        return {Operation::Login};
    if (rest == "json/evoAppsUserInfoDialogController/load-EvoAppsUserInfoTO")
        return {Operation::UserInfo};
    if (rest == "json/bookings")
        return {Operation::GetBookings};
    if (rest == "json/booking")
        return {Operation::CreateBooking};
    if (rest == "json/azebooking")
        return {Operation::GetTimeAssignments, Operation::CreateTimeAssignment};
    if (rest == "json/combobox")
        return {Operation::GetProjects};
    if (rest == "json/auswertung/month")
        return {Operation::ReportPath};
    auto tail = [&](const std::string &prefix) {
        if (!startsWith(rest, prefix) || rest.size() == prefix.size() ||
            rest.find('/', prefix.size()) != std::string::npos)
            return false;
        variable = rest.substr(prefix.size());
        return true;
    };
    if (tail("json/booking/"))
        return {Operation::UpdateBooking, Operation::DeleteBooking};
    if (tail("json/azebooking/"))
        return {Operation::UpdateTimeAssignment, Operation::DeleteTimeAssignment};
    if (tail("pages/auswertung/") && variable.size() > 4 && variable.compare(variable.size() - 4, 4, ".pdf") == 0) {
        variable.resize(variable.size() - 4);
        return {Operation::ReportDocument};
    }
    return {};
}

bool isDecimal(const std::string &s, long long &out)
{
    size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    if (i == s.size() || s.size() - i > 10 || (s[i] == '0' && s.size() - i > 1))
        return false;
    for (size_t j = i; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9')
            return false;
    out = std::stoll(s);
    return out >= INT_MIN && out <= INT_MAX;
}

bool validUtf8(const std::string &s)
{
    json::Value v;
    std::string ignored;
    return json::parse(json::quote(s), v, ignored);
}

int hexDigit(char c, bool upperOnly)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (!upperOnly && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// application/x-www-form-urlencoded as the client must write it: letters, digits and "*-._" as they
// are, '+' for a blank, every other byte as '%' and two upper-case hex digits.
bool formDecode(const std::string &in, std::string &out, std::string &why)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            int hi = i + 2 < in.size() ? hexDigit(in[i + 1], true) : -1;
            int lo = i + 2 < in.size() ? hexDigit(in[i + 2], true) : -1;
            if (hi < 0 || lo < 0) {
                why = "invalid percent escape in form body (two upper-case hex digits expected)";
                return false;
            }
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else if (c == '*' || c == '-' || c == '.' || c == '_') {
            out += c;
        } else {
            char buf[64];
            std::snprintf(buf, sizeof buf, "byte 0x%02X must be percent-encoded in the form body",
                          static_cast<unsigned char>(c));
            why = buf;
            return false;
        }
    }
    if (!validUtf8(out)) {
        why = "form value is not valid UTF-8";
        return false;
    }
    return true;
}

// Query members as sent: split at '&' and '=', then percent-decoded.
bool parseQuery(const std::string &query, std::vector<std::pair<std::string, std::string>> &out, std::string &why)
{
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        std::string part = query.substr(start, end - start);
        size_t eq = part.find('=');
        if (eq == std::string::npos) {
            why = "query member \"" + part + "\" without '='";
            return false;
        }
        std::string name = httplib::detail::decode_url(part.substr(0, eq), false);
        std::string value = httplib::detail::decode_url(part.substr(eq + 1), false);
        out.emplace_back(name, value);
        start = end + 1;
    }
    return true;
}

using Members = std::vector<std::pair<std::string, json::Value::Type>>;

const char *typeName(json::Value::Type t)
{
    switch (t) {
    case json::Value::Type::Null:
        return "null";
    case json::Value::Type::Bool:
        return "a boolean";
    case json::Value::Type::Number:
        return "a number";
    case json::Value::Type::String:
        return "a string";
    case json::Value::Type::Array:
        return "an array";
    case json::Value::Type::Object:
        return "an object";
    }
    return "?";
}

bool exactMembers(const json::Value &obj, const Members &expected, const std::string &what, std::string &why)
{
    if (!obj.isObject()) {
        why = what + " is not a JSON object";
        return false;
    }
    for (const auto &m : obj.members()) {
        bool known = false;
        for (const auto &e : expected)
            known = known || e.first == m.first;
        if (!known) {
            why = what + " has the unexpected member \"" + m.first + "\"";
            return false;
        }
    }
    for (const auto &e : expected) {
        const json::Value *v = obj.find(e.first);
        if (!v) {
            why = what + " lacks the member \"" + e.first + "\"";
            return false;
        }
        if (v->type() != e.second) {
            why = what + " member \"" + e.first + "\" must be " + typeName(e.second) + ", is " + typeName(v->type());
            return false;
        }
    }
    return true;
}

bool integerMember(const json::Value &obj, const char *name, int &out, std::string &why)
{
    double d = obj.find(name)->number();
    if (std::floor(d) != d || d < INT_MIN || d > INT_MAX) {
        why = std::string("member \"") + name + "\" must be a whole 32-bit number";
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

bool dateMember(const json::Value &obj, const char *name, int &out, std::string &why)
{
    if (!integerMember(obj, name, out, why))
        return false;
    if (!calendar::validDate(out)) {
        why = std::string("member \"") + name + "\" is no valid date yyyyMMdd: " + std::to_string(out);
        return false;
    }
    return true;
}

bool timeMember(const json::Value &obj, const char *name, int &out, std::string &why)
{
    if (!integerMember(obj, name, out, why))
        return false;
    if (!calendar::validTime(out)) {
        why = std::string("member \"") + name + "\" is no valid time hhmmss: " + std::to_string(out);
        return false;
    }
    return true;
}

bool emptyStringMember(const json::Value &obj, const char *name, std::string &why)
{
    if (!obj.find(name)->string().empty()) {
        why = std::string("member \"") + name + "\" must be the empty string";
        return false;
    }
    return true;
}

struct Answer
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    enum class Cut
    {
        None,
        DropMidBody,
        Refuse
    } cut = Cut::None;
};

Answer text(int status, const std::string &body)
{
    Answer a;
    a.status = status;
    a.body = body;
    a.contentType = "text/plain; charset=UTF-8";
    return a;
}

Answer jsonAnswer(const json::Value &v)
{
    Answer a;
    a.body = v.dump();
    a.contentType = "application/json;charset=UTF-8";
    return a;
}

std::string defaultReleases()
{
    json::Value list = json::Value::array();
    list.append(json::Value::object()
                    .set("tag_name", "1.2")
                    .set("name", "Horolan 1.2")
                    .set("html_url", "https://github.com/ostrel-software/horolan/releases/tag/1.2")
                    .set("body", "Current release.")
                    .set("draft", false)
                    .set("prerelease", false)
                    .set("published_at", "2026-01-15T09:00:00Z"));
    return list.dump();
}

std::string randomHex(size_t bytes)
{
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string out;
    for (unsigned char c : raw) {
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

} // namespace

struct Server::Impl
{
    Options options;
    Store store;
    bool storeOpen = false;

    std::atomic<bool> stopping{false};
    std::atomic<int> latencyMs{0};
    std::atomic<int> sessionIdleSeconds{0};
    std::atomic<bool> compressReport{false};
    std::atomic<bool> expiredSessionRedirects{false};

    mutable std::mutex mutex; // guards everything below
    std::condition_variable wake;
    std::map<Operation, std::deque<Override>> overrides;
    std::deque<std::pair<long long, ReceivedRequest>> records;
    long long nextSerial = 0;
    std::string releases = defaultReleases();
    struct Report
    {
        int persNr;
        std::string pdf;
    };
    std::deque<std::pair<std::string, Report>> reports;
    // Qt re-sends a request (up to twice) when the connection closes before any answer. A refusal
    // therefore also covers identical requests that follow it within half a second, or the client
    // would never see it.
    struct Refusal
    {
        std::string method, target, body;
        int remaining = 0;
        Clock::time_point until;
    } refusal;

    std::unique_ptr<HttpServer> http;
    std::thread thread;
    int boundPort = 0;

    bool waitInterruptibly(int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping.load(); });
    }

    void log(const std::string &line) const
    {
        if (!options.quiet)
            std::fprintf(stderr, "standin: %s\n", line.c_str());
    }

    void handle(const httplib::Request &req, httplib::Response &res);
    Answer serve(const httplib::Request &req, Operation &op, const std::string &variable, const std::string &query,
                 bool hasQuery);
    Answer checkRequest(const httplib::Request &req, Operation op, const std::string &variable,
                        const std::string &query, bool hasQuery, std::map<std::string, std::string> &params,
                        json::Value &body, bool &ok);
    Answer business(const httplib::Request &req, Operation op, const std::string &variable,
                    const std::map<std::string, std::string> &params, const json::Value &body);
    std::optional<SessionRow> signedIn(const httplib::Request &req, bool &expired);
    Answer unauthorised();
};

namespace {

std::string sessionCookieOf(const httplib::Request &req, std::vector<std::string> &all)
{
    size_t n = req.get_header_value_count("Cookie");
    for (size_t i = 0; i < n; ++i) {
        std::string header = req.get_header_value("Cookie", i);
        size_t pos = 0;
        while (pos < header.size()) {
            size_t end = header.find(';', pos);
            if (end == std::string::npos)
                end = header.size();
            std::string part = header.substr(pos, end - pos);
            while (!part.empty() && part.front() == ' ')
                part.erase(0, 1);
            if (startsWith(part, "JSESSIONID="))
                all.push_back(part.substr(11));
            pos = end + 1;
        }
    }
    return all.empty() ? std::string() : all.front();
}

std::string sessionCookie(const std::string &id)
{
    return "JSESSIONID=" + id + "; Path=/evoApps; HttpOnly";
}

json::Value bookingJson(const StoredBooking &b)
{
    return json::Value::object()
        .set("bookingNr", b.id)
        .set("persNr", b.persNr)
        .set("bookingDate", b.date)
        .set("bookingTime", b.time)
        .set("bookingTimespan", b.timespan)
        .set("bookingType", b.type)
        .set("bookingTypeText", b.type == "K"   ? "Kommen"
                                : b.type == "G" ? "Gehen"
                                                : b.type)
        .set("hourCategory", "")
        .set("empfEinh", "")
        .set("bewEinh", "")
        .set("text", b.text)
        .set("editable", true);
}

json::Value timeAssignmentJson(const StoredTimeAssignment &t, const std::string &projectLabel)
{
    json::Value values = json::Value::array();
    values.append(json::Value::object().set("value", t.project).set("label", projectLabel).set("dqkey", "KOST"));
    values.append(json::Value::object().set("value", t.subproject).set("label", t.subproject).set("dqkey", "KOST1"));
    values.append(json::Value::object().set("value", t.workpackage).set("label", t.workpackage).set("dqkey", "KOST2"));
    return json::Value::object()
        .set("bookingNr", t.id)
        .set("persNr", t.persNr)
        .set("bookingDate", t.date)
        .set("bookingTime", t.time)
        .set("bookingTimespan", t.timespan)
        .set("bookingType", nullptr)
        .set("hourCategory", nullptr)
        .set("bewEinh", nullptr)
        .set("empfEinh", nullptr)
        .set("einstuf", 0)
        .set("text", t.text)
        .set("koWertList", values);
}

const Members BookingCreateMembers = {
    {"persNr", json::Value::Type::Number},      {"bookingDate", json::Value::Type::Number},
    {"bookingTime", json::Value::Type::Number}, {"bookingTimespan", json::Value::Type::Number},
    {"bookingType", json::Value::Type::String}, {"hourCategory", json::Value::Type::String},
    {"empfEinh", json::Value::Type::String},    {"bewEinh", json::Value::Type::String},
    {"text", json::Value::Type::String},
};

const Members TimeAssignmentCreateMembers = {
    {"bookingNr", json::Value::Type::Null},         {"persNr", json::Value::Type::Number},
    {"bookingDate", json::Value::Type::Number},     {"bookingTime", json::Value::Type::Number},
    {"bookingTimespan", json::Value::Type::Number}, {"text", json::Value::Type::String},
    {"koWertList", json::Value::Type::Array},
};

const Members TimeAssignmentUpdateMembers = {
    {"bookingNr", json::Value::Type::Number},
    {"persNr", json::Value::Type::Number},
    {"bookingDate", json::Value::Type::Number},
    {"bookingTime", json::Value::Type::Number},
    {"bookingTimespan", json::Value::Type::Number},
    {"bookingType", json::Value::Type::Null},
    {"hourCategory", json::Value::Type::Null},
    {"bewEinh", json::Value::Type::Null},
    {"empfEinh", json::Value::Type::Null},
    {"einstuf", json::Value::Type::Number},
    {"text", json::Value::Type::String},
    {"koWertList", json::Value::Type::Array},
};

bool checkEntryBody(const json::Value &body, Operation op, int urlId, std::string &why)
{
    bool booking = op == Operation::CreateBooking || op == Operation::UpdateBooking;
    bool update = op == Operation::UpdateBooking || op == Operation::UpdateTimeAssignment;
    Members members = booking  ? BookingCreateMembers
                      : update ? TimeAssignmentUpdateMembers
                               : TimeAssignmentCreateMembers;
    if (booking && update)
        members.emplace_back("bookingNr", json::Value::Type::Number);
    if (!exactMembers(body, members, "the body", why))
        return false;
    int n;
    if (!integerMember(body, "persNr", n, why) || !dateMember(body, "bookingDate", n, why) ||
        !timeMember(body, "bookingTime", n, why) || !timeMember(body, "bookingTimespan", n, why))
        return false;
    if (update) {
        if (!integerMember(body, "bookingNr", n, why))
            return false;
        if (n != urlId) {
            why =
                "bookingNr " + std::to_string(n) + " differs from the number " + std::to_string(urlId) + " in the URL";
            return false;
        }
    }
    if (booking) {
        if (body.find("bookingType")->string().empty()) {
            why = "member \"bookingType\" is empty";
            return false;
        }
        return emptyStringMember(body, "hourCategory", why) && emptyStringMember(body, "empfEinh", why) &&
               emptyStringMember(body, "bewEinh", why);
    }
    if (update && body.find("einstuf")->number() != 0) {
        why = "member \"einstuf\" must be 0";
        return false;
    }
    const auto &values = body.find("koWertList")->items();
    if (values.size() != 3) {
        why = "koWertList must hold exactly three objects, holds " + std::to_string(values.size());
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i)
        if (!exactMembers(values[i], {{"value", json::Value::Type::String}}, "koWertList[" + std::to_string(i) + "]",
                          why))
            return false;
    return true;
}

} // namespace

void Server::Impl::handle(const httplib::Request &req, httplib::Response &res)
{
    size_t q = req.target.find('?');
    bool hasQuery = q != std::string::npos;
    std::string path = req.target.substr(0, q);
    std::string query = hasQuery ? req.target.substr(q + 1) : std::string();

    std::string variable;
    std::vector<Operation> ops = candidates(path, variable);
    Operation op = ops.size() == 1 ? ops.front() : Operation::Unknown;
    for (Operation candidate : ops)
        if (req.method == ruleOf(candidate).method)
            op = candidate;

    ReceivedRequest record;
    record.operation = op;
    record.method = req.method;
    record.path = path;
    record.query = query;
    for (const auto &h : req.headers)
        record.headers.emplace(h.first, h.second);
    record.body = req.body;
    long long serial;
    {
        std::lock_guard<std::mutex> lock(mutex);
        serial = nextSerial++;
        records.emplace_back(serial, record);
    }

    Answer answer;
    if (ops.empty()) {
        answer = text(404, "no such resource: " + path);
    } else {
        bool methodFits = false;
        for (Operation candidate : ops)
            methodFits = methodFits || req.method == ruleOf(candidate).method;
        if (!methodFits)
            answer = text(400, "method " + req.method + " not allowed on " + path);
        else
            answer = serve(req, op, variable, query, hasQuery);
    }

    if (int latency = latencyMs.load(); latency > 0)
        waitInterruptibly(latency);
    if (stopping)
        answer.cut = Answer::Cut::Refuse;

    int recorded = answer.status;
    if (answer.cut == Answer::Cut::Refuse) {
        recorded = 0;
        shutdownSocket(currentSocket);
        abandonConnection = true;
        res.status = 500; // never arrives: the connection is gone
    } else {
        res.status = answer.status;
        for (const auto &h : answer.headers)
            res.set_header(h.first.c_str(), h.second);
        if (answer.cut == Answer::Cut::DropMidBody) {
            abandonConnection = true;
            std::string body = answer.body.size() >= 2 ? answer.body : std::string(64, ' ');
            res.set_content_provider(body.size(), answer.contentType,
                                     [body](size_t offset, size_t, httplib::DataSink &sink) {
                                         size_t half = body.size() / 2;
                                         if (offset < half)
                                             sink.write(body.data() + offset, half - offset);
                                         return false;
                                     });
        } else if (!answer.body.empty() || answer.status != 302) {
            res.set_content(answer.body, answer.contentType);
        }
    }
    // A GET whose announced body was never read would spoil the next request on this connection.
    if (req.method == "GET" && req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0")
        abandonConnection = true;

    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            if (it->first == serial) {
                it->second.status = recorded;
                break;
            }
    }
    if (answer.status == 400)
        log("400 " + req.method + " " + path + ": " + answer.body);
    log(std::string(nameOf(op)) + " " + req.method + " " + req.target + " -> " +
        (recorded ? std::to_string(recorded) : std::string("connection closed")));
}

Answer Server::Impl::serve(const httplib::Request &req, Operation &op, const std::string &variable,
                           const std::string &query, bool hasQuery)
{
    std::map<std::string, std::string> params;
    json::Value body;
    bool ok = false;
    Answer rejected = checkRequest(req, op, variable, query, hasQuery, params, body, ok);
    if (!ok)
        return rejected;

    std::optional<Override> scripted;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (refusal.remaining > 0 && Clock::now() < refusal.until && refusal.method == req.method &&
            refusal.target == req.target && refusal.body == req.body) {
            --refusal.remaining;
            refusal.until = Clock::now() + std::chrono::milliseconds(500);
            Answer a;
            a.cut = Answer::Cut::Refuse;
            return a;
        }
        auto it = overrides.find(op);
        if (it != overrides.end() && !it->second.empty()) {
            scripted = it->second.front();
            it->second.pop_front();
        }
    }
    if (scripted) {
        if (scripted->delayMs > 0)
            waitInterruptibly(scripted->delayMs);
        Answer a;
        if (scripted->neverAnswer) {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping.load(); });
            a.cut = Answer::Cut::Refuse;
            return a;
        }
        a.status = scripted->status;
        a.body = scripted->body;
        a.contentType = scripted->contentType;
        a.headers = scripted->headers;
        if (scripted->refuseConnection) {
            a.cut = Answer::Cut::Refuse;
            std::lock_guard<std::mutex> lock(mutex);
            refusal = {req.method, req.target, req.body, 2, Clock::now() + std::chrono::milliseconds(500)};
        } else if (scripted->dropMidBody)
            a.cut = Answer::Cut::DropMidBody;
        return a;
    }
    return business(req, op, variable, params, body);
}

Answer Server::Impl::checkRequest(const httplib::Request &req, Operation op, const std::string &variable,
                                  const std::string &query, bool hasQuery, std::map<std::string, std::string> &params,
                                  json::Value &body, bool &ok)
{
    ok = false;
    const Rule &rule = ruleOf(op);
    auto reject = [](const std::string &why) { return text(400, why); };

    size_t sisCount = req.get_header_value_count("sisAppName");
    if (rule.sisAppName) {
        if (sisCount != 1)
            return reject(std::string("expected one header sisAppName: ") + rule.sisAppName + ", got " +
                          std::to_string(sisCount));
        if (req.get_header_value("sisAppName") != rule.sisAppName)
            return reject(std::string("header sisAppName must be \"") + rule.sisAppName + "\", is \"" +
                          req.get_header_value("sisAppName") + "\"");
    } else if (sisCount) {
        return reject("unexpected header sisAppName on this request");
    }

    size_t typeCount = req.get_header_value_count("Content-Type");
    if (rule.contentType) {
        if (typeCount != 1 || req.get_header_value("Content-Type") != rule.contentType)
            return reject(std::string("Content-Type must be \"") + rule.contentType + "\", is \"" +
                          req.get_header_value("Content-Type") + "\"");
    } else {
        if (typeCount)
            return reject("unexpected Content-Type on a request without body");
        if (!req.body.empty() || (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0"))
            return reject("unexpected body on " + req.method);
    }

    if (rule.query.empty()) {
        if (hasQuery)
            return reject("unexpected query \"" + query + "\"");
    } else {
        if (!hasQuery)
            return reject("missing query");
        std::vector<std::pair<std::string, std::string>> members;
        std::string why;
        if (!parseQuery(query, members, why))
            return reject(why);
        for (const auto &m : members) {
            bool known = false;
            for (const auto &name : rule.query)
                known = known || name == m.first;
            if (!known)
                return reject("unexpected query member \"" + m.first + "\"");
            if (!params.emplace(m.first, m.second).second)
                return reject("query member \"" + m.first + "\" given twice");
        }
        for (const auto &name : rule.query)
            if (!params.count(name))
                return reject("missing query member \"" + name + "\"");
    }

    auto dateParam = [&](const char *name) -> std::string {
        long long d;
        const std::string &v = params[name];
        if (v.size() != 8 || !isDecimal(v, d) || !calendar::validDate(d))
            return std::string("query member \"") + name + "\" is no valid date yyyyMMdd: \"" + v + "\"";
        return {};
    };
    auto numberParam = [&](const char *name) -> std::string {
        long long n;
        if (!isDecimal(params[name], n))
            return std::string("query member \"") + name + "\" is no decimal number: \"" + params[name] + "\"";
        return {};
    };
    std::string why;
    switch (op) {
    case Operation::GetBookings:
    case Operation::GetTimeAssignments:
        why = dateParam("start");
        if (why.empty())
            why = dateParam("end");
        if (why.empty())
            why = numberParam("pnrLst");
        break;
    case Operation::DeleteBooking:
        if (!params["text"].empty())
            why = "query member \"text\" must be empty";
        break;
    case Operation::GetProjects:
        why = numberParam("persnr");
        if (why.empty())
            why = dateParam("date");
        if (why.empty() && params["dqkey"] != "KOST")
            why = "query member \"dqkey\" must be KOST";
        for (const char *name : {"kowert0", "kowert1", "kowert2", "term"})
            if (why.empty() && !params[name].empty())
                why = std::string("query member \"") + name + "\" must be empty";
        break;
    case Operation::ReportPath:
        why = numberParam("persNr");
        if (why.empty())
            why = dateParam("date");
        break;
    default:
        break;
    }
    if (!why.empty())
        return reject(why);

    int urlId = 0;
    if (op == Operation::UpdateBooking || op == Operation::DeleteBooking || op == Operation::UpdateTimeAssignment ||
        op == Operation::DeleteTimeAssignment) {
        long long id;
        if (!isDecimal(variable, id) || id <= 0)
            return reject("\"" + variable + "\" is no entry number");
        urlId = static_cast<int>(id);
    }

    if (op == Operation::Login) {
        std::set<std::string> seen;
        size_t start = 0;
        while (start <= req.body.size()) {
            size_t end = req.body.find('&', start);
            if (end == std::string::npos)
                end = req.body.size();
            std::string part = req.body.substr(start, end - start);
            size_t eq = part.find('=');
            if (eq == std::string::npos)
                return reject("form member without '='");
            std::string name, value;
            if (!formDecode(part.substr(0, eq), name, why) || !formDecode(part.substr(eq + 1), value, why))
                return reject(why);
            if (name != "j_username" && name != "j_password" && name != "login")
                return reject("unexpected form member \"" + name + "\"");
            if (!seen.insert(name).second)
                return reject("form member \"" + name + "\" given twice");
            params[name] = value;
            start = end + 1;
        }
        for (const char *name : {"j_username", "j_password", "login"})
            if (!seen.count(name))
                return reject(std::string("missing form member \"") + name + "\"");
        if (params["login"] != "Anmelden")
            return reject("form member \"login\" must be Anmelden");
    }

    if (rule.contentType && op != Operation::Login) {
        if (!json::parse(req.body, body, why))
            return reject("body is no valid JSON: " + why);
        if (!checkEntryBody(body, op, urlId, why))
            return reject(why);
    }
    ok = true;
    return {};
}

std::optional<SessionRow> Server::Impl::signedIn(const httplib::Request &req, bool &expired)
{
    expired = false;
    std::vector<std::string> ids;
    sessionCookieOf(req, ids);
    long long now = nowMs();
    int idle = sessionIdleSeconds.load();
    for (const std::string &id : ids) {
        auto s = store.session(id);
        if (!s)
            continue;
        if (idle > 0 && now - s->lastUsedMs > idle * 1000LL) {
            store.removeSession(id);
            expired = true;
            continue;
        }
        store.touchSession(id, now);
        return s;
    }
    return std::nullopt;
}

Answer Server::Impl::unauthorised()
{
    if (expiredSessionRedirects) {
        Answer a = text(302, "");
        a.headers.emplace_back("Location", "/evoApps/pages/login.jsp");
        return a;
    }
    return text(401, "not signed in");
}

Answer Server::Impl::business(const httplib::Request &req, Operation op, const std::string &variable,
                              const std::map<std::string, std::string> &params, const json::Value &body)
{
    auto param = [&](const char *name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };

    if (op == Operation::Releases) {
        std::lock_guard<std::mutex> lock(mutex);
        Answer a;
        a.body = releases;
        a.contentType = "application/json; charset=utf-8";
        return a;
    }

    if (op == Operation::LoginPage) {
        bool expired;
        auto session = signedIn(req, expired);
        Answer a = text(200, "<!DOCTYPE html>\n<html><head><title>evoApps Anmeldung</title></head><body>\n"
                             "<h1>evoApps Anmeldung</h1>\n"
                             "<form method=\"post\" action=\"/evoApps/pages/j_spring_security_check\">\n"
                             "<input name=\"j_username\"> <input type=\"password\" name=\"j_password\">\n"
                             "<button name=\"login\" value=\"Anmelden\">Anmelden</button>\n</form></body></html>\n");
        a.contentType = "text/html;charset=UTF-8";
        if (!session)
            a.headers.emplace_back("Set-Cookie", sessionCookie(store.createSession(0, nowMs())));
        return a;
    }

    if (op == Operation::Login) {
        Answer a = text(302, "");
        int persNr = store.checkPassword(param("j_username"), param("j_password"));
        if (!persNr) {
            a.headers.emplace_back("Location", "/evoApps/pages/login.jsp?error=user");
            return a;
        }
        // A fresh session id on sign-in, against session fixation.
        std::vector<std::string> old;
        sessionCookieOf(req, old);
        for (const std::string &id : old)
            store.removeSession(id);
        a.headers.emplace_back("Set-Cookie", sessionCookie(store.createSession(persNr, nowMs())));
        a.headers.emplace_back("Location", "/evoApps/pages/home.jsp");
        return a;
    }

    bool expired;
    auto session = signedIn(req, expired);
    if (!session || session->persNr == 0)
        return unauthorised();
    const int me = session->persNr;
    auto forbidden = [](const std::string &why) { return text(403, why); };

    switch (op) {
    case Operation::UserInfo: {
        auto user = store.user(me);
        if (!user)
            return unauthorised();
        size_t blank = user->fullName.rfind(' ');
        json::Value u =
            json::Value::object()
                .set("persNr", user->persNr)
                .set("email", user->email)
                .set("longUsername", user->fullName + " (" + user->username + ")")
                .set("text", user->fullName)
                .set("username", user->username)
                .set("firstName", blank == std::string::npos ? "" : user->fullName.substr(0, blank))
                .set("lastName", blank == std::string::npos ? user->fullName : user->fullName.substr(blank + 1))
                .set("locale", "de_DE")
                .set("mandant", 1);
        return jsonAnswer(json::Value::object().set("evoAppsUser", u).set("success", true));
    }
    case Operation::GetBookings:
    case Operation::GetTimeAssignments: {
        if (param("pnrLst") != std::to_string(me))
            return forbidden("pnrLst " + param("pnrLst") + " is not the signed-in user");
        int start = std::stoi(param("start")), end = std::stoi(param("end"));
        json::Value list = json::Value::array();
        if (op == Operation::GetBookings) {
            for (const StoredBooking &b : store.bookings(me, start, end))
                list.append(bookingJson(b));
        } else {
            for (const StoredTimeAssignment &t : store.timeAssignments(me, start, end))
                list.append(timeAssignmentJson(t, store.projectLabel(t.project)));
        }
        return jsonAnswer(list);
    }
    case Operation::CreateBooking:
    case Operation::UpdateBooking: {
        StoredBooking b;
        b.persNr = static_cast<int>(body.find("persNr")->number());
        if (b.persNr != me)
            return forbidden("persNr " + std::to_string(b.persNr) + " is not the signed-in user");
        b.date = static_cast<int>(body.find("bookingDate")->number());
        b.time = static_cast<int>(body.find("bookingTime")->number());
        b.timespan = static_cast<int>(body.find("bookingTimespan")->number());
        b.type = body.find("bookingType")->string();
        b.text = body.find("text")->string();
        if (op == Operation::CreateBooking) {
            b.id = store.addBooking(b);
        } else {
            b.id = std::stoi(variable);
            auto stored = store.booking(b.id);
            if (!stored)
                return text(404, "no booking " + variable);
            if (stored->persNr != me)
                return forbidden("booking " + variable + " belongs to another user");
            store.updateBooking(b);
        }
        return jsonAnswer(bookingJson(b).set("success", true));
    }
    case Operation::DeleteBooking: {
        auto stored = store.booking(std::stoi(variable));
        if (!stored)
            return text(404, "no booking " + variable);
        if (stored->persNr != me)
            return forbidden("booking " + variable + " belongs to another user");
        store.removeBooking(stored->id);
        return jsonAnswer(json::Value::object().set("success", true).set("bookingNr", stored->id));
    }
    case Operation::CreateTimeAssignment:
    case Operation::UpdateTimeAssignment: {
        StoredTimeAssignment t;
        t.persNr = static_cast<int>(body.find("persNr")->number());
        if (t.persNr != me)
            return forbidden("persNr " + std::to_string(t.persNr) + " is not the signed-in user");
        t.date = static_cast<int>(body.find("bookingDate")->number());
        t.time = static_cast<int>(body.find("bookingTime")->number());
        t.timespan = static_cast<int>(body.find("bookingTimespan")->number());
        t.text = body.find("text")->string();
        const auto &values = body.find("koWertList")->items();
        t.project = values[0].find("value")->string();
        t.subproject = values[1].find("value")->string();
        t.workpackage = values[2].find("value")->string();
        if (op == Operation::CreateTimeAssignment) {
            t.id = store.addTimeAssignment(t);
        } else {
            t.id = std::stoi(variable);
            auto stored = store.timeAssignment(t.id);
            if (!stored)
                return text(404, "no time assignment " + variable);
            if (stored->persNr != me)
                return forbidden("time assignment " + variable + " belongs to another user");
            store.updateTimeAssignment(t);
        }
        return jsonAnswer(timeAssignmentJson(t, store.projectLabel(t.project)).set("success", true));
    }
    case Operation::DeleteTimeAssignment: {
        auto stored = store.timeAssignment(std::stoi(variable));
        if (!stored)
            return text(404, "no time assignment " + variable);
        if (stored->persNr != me)
            return forbidden("time assignment " + variable + " belongs to another user");
        store.removeTimeAssignment(stored->id);
        return jsonAnswer(json::Value::object().set("success", true).set("bookingNr", stored->id));
    }
    case Operation::GetProjects: {
        if (param("persnr") != std::to_string(me))
            return forbidden("persnr " + param("persnr") + " is not the signed-in user");
        json::Value elements = json::Value::array();
        for (const ProjectRow &p : store.projects())
            elements.append(json::Value::object()
                                .set("label", p.label)
                                .set("value", p.value)
                                .set("dqkey", "KOST")
                                .set("description", p.value + " " + p.label));
        size_t count = elements.items().size();
        return jsonAnswer(json::Value::object()
                              .set("elements", elements)
                              .set("totalCount", static_cast<int>(count))
                              .set("success", true));
    }
    case Operation::ReportPath: {
        if (param("persNr") != std::to_string(me))
            return forbidden("persNr " + param("persNr") + " is not the signed-in user");
        int date = std::stoi(param("date"));
        auto user = store.user(me);
        if (!user)
            return unauthorised();
        std::vector<report::Clocking> clockings;
        for (const StoredBooking &b : store.bookings(me, date / 100 * 100 + 1, date / 100 * 100 + 31))
            clockings.push_back({b.date, b.time, b.type});
        report::Document doc;
        doc.fullName = user->fullName;
        doc.persNr = me;
        doc.month = report::computeMonth(date, calendar::today(), user->carriedSeconds, clockings);
        doc.holidayEntitlement = user->holidayEntitlement;
        doc.holidayRemaining = user->holidayRemaining;
        std::string pdf = report::writePdf(doc, compressReport);
        if (pdf.empty())
            return text(500, "the report could not be written");
        std::string token = randomHex(12);
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.emplace_back(token, Report{me, std::move(pdf)});
            while (reports.size() > 32)
                reports.pop_front();
        }
        return text(200, "/evoApps/pages/auswertung/" + token + ".pdf");
    }
    case Operation::ReportDocument: {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto &r : reports)
            if (r.first == variable) {
                if (r.second.persNr != me)
                    return forbidden("the report belongs to another user");
                Answer a;
                a.body = r.second.pdf;
                a.contentType = "application/pdf";
                return a;
            }
        return text(404, "no report " + variable);
    }
    default:
        return text(404, "no such resource");
    }
}

Server::Server(Options options) : d(std::make_unique<Impl>())
{
    d->options = options;
    d->latencyMs = options.latencyMs;
    d->sessionIdleSeconds = options.sessionIdleSeconds;
    d->compressReport = options.compressReport;
    d->expiredSessionRedirects = options.expiredSessionRedirects;
    std::string error;
    d->storeOpen = d->store.open(options.dbPath, options.demoData, error);
    if (!d->storeOpen)
        std::fprintf(stderr, "standin: cannot open the database %s: %s\n", options.dbPath.c_str(), error.c_str());
}

Server::~Server()
{
    stop();
}

bool Server::start()
{
    if (d->http)
        return true;
    if (!d->storeOpen)
        return false;
    d->stopping = false;
    auto http = std::make_unique<HttpServer>(d->stopping);
    http->new_task_queue = [] { return new httplib::ThreadPool(24); };
    // Head and body go out as separate writes; without this the peer's delayed acknowledgement adds about
    // 40 ms to every answer on a kept-alive connection, which no real server costs.
    http->set_tcp_nodelay(true);
    http->set_keep_alive_max_count(50);
    http->set_keep_alive_timeout(2);
    http->set_read_timeout(5);
    http->set_write_timeout(5);
    http->set_payload_max_length(1u << 20);
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    // Every path, also one with an encoded line break (a plain ".*" stops at it).
    const std::string anything = "[\\s\\S]*";
    http->Get(anything, handler);
    http->Post(anything, handler);
    http->Put(anything, handler);
    http->Delete(anything, handler);
    http->Patch(anything, handler);
    http->Options(anything, handler);

    // A restart keeps the port, so clients pointed at the stand-in reach it again.
    int wanted = d->boundPort ? d->boundPort : d->options.port;
    int port = wanted > 0 ? (http->bind_to_port(d->options.listen, wanted) ? wanted : -1)
                          : http->bind_to_any_port(d->options.listen);
    if (port <= 0)
        return false;
    d->boundPort = port;
    HttpServer *raw = http.get();
    d->http = std::move(http);
    d->thread = std::thread([raw] { raw->listen_after_bind(); });
    for (int i = 0; i < 2000 && !raw->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void Server::stop()
{
    if (!d->http)
        return;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    // Started but not yet listening: wait a moment, so that stop() reaches the accept loop.
    for (int i = 0; i < 2000 && !d->http->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    d->http->stop();
    if (d->thread.joinable())
        d->thread.join();
    d->http.reset();
}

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

void Server::setLatency(int ms)
{
    d->latencyMs = ms;
}
void Server::setSessionIdleSeconds(int seconds)
{
    d->sessionIdleSeconds = seconds;
}
void Server::setCompressReport(bool compress)
{
    d->compressReport = compress;
}
void Server::setExpiredSessionRedirects(bool redirect)
{
    d->expiredSessionRedirects = redirect;
}

void Server::pushOverride(Operation operation, Override answer)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->overrides[operation].push_back(std::move(answer));
}

void Server::clearOverrides()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->overrides.clear();
}

void Server::expireSessions()
{
    d->store.removeAllSessions();
}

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
        list.append(json::Value::object()
                        .set("tag_name", r.tagName)
                        .set("name", "Horolan " + r.tagName)
                        .set("html_url", r.htmlUrl)
                        .set("body", r.body)
                        .set("draft", false)
                        .set("prerelease", false));
    setReleasesRaw(list.dump());
}

void Server::setReleasesRaw(const std::string &body)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->releases = body;
}

} // namespace standin
