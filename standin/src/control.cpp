// horolan-standin-control: stand-in servers made and driven over a loopback connection, for test programs
// that cannot link the stand-in (the Windows build, run under Wine). One POST /call per server call, JSON in
// and out; texts that may hold any bytes travel as hex.

#include "standin/server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

using nlohmann::json;

namespace {

// Writes each byte as two lowercase digits, high half first: byte 0xE4 becomes "e4". The result is
// plain ASCII, so the JSON dump cannot fail on bytes that are not UTF-8.
std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: where char is signed, a byte from 0x80 up would be negative and
    // index in front of the digit table.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Reverses hex(): "4a6b" gives "Jk" and an empty text gives an empty string. A pair such as "zz"
// makes std::stoi throw, which main() answers with status 400.
std::string unhex(const std::string &text)
{
    std::string out;
    // Written as i + 1 < size() because size() is unsigned: size() - 1 would wrap round to a huge
    // number for an empty text.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out += char(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

json requestJson(const standin::ReceivedRequest &r)
{
    // Starts as an array, not null, so a request without headers yields [] for the reader. Pairs
    // in an array also keep headers that occur more than once, which an object would merge.
    json headers = json::array();
    for (const auto &h : r.headers)
        headers.push_back({hex(h.first), hex(h.second)});
    // The operation travels as its enum number, so both sides must agree on the order of
    // standin::Operation.
    return {{"operation", int(r.operation)},
            {"method", r.method},
            {"path", hex(r.path)},
            {"query", hex(r.query)},
            {"headers", headers},
            {"body", hex(r.body)},
            {"status", r.status}};
}

class Servers
{
public:
    // Runs one call of the form {"method", "id", "args"}; "create" alone needs no id. Failures
    // leave as exceptions: a required member that is missing or has the wrong type, an unknown id
    // or an unknown method.
    json call(const json &in)
    {
        const std::string method = in.at("method");
        // "args" may be left out. value() returns a copy, which this const reference keeps alive
        // until the call ends.
        const json &a = in.value("args", json::object());
        if (method == "create") {
            standin::Options o;
            o.dbPath = a.value("dbPath", std::string());
            o.compressReport = a.value("compressReport", false);
            o.sessionIdleSeconds = a.value("sessionIdleSeconds", 0);
            o.latencyMs = a.value("latencyMs", 0);
            o.demoData = a.value("demoData", true);
            o.expiredSessionRedirects = a.value("expiredSessionRedirects", false);
            o.port = a.value("port", 0);
            o.quiet = true;
            // Built before the lock is taken, so a slow construction does not block other calls,
            // and a constructor that throws uses up no id.
            auto server = std::make_shared<standin::Server>(o);
            std::lock_guard<std::mutex> lock(m_mutex);
            // Ids start at 1 and are not handed out again after a destroy, so an old id cannot
            // reach a newer server.
            const int id = ++m_last;
            m_servers[id] = server;
            return {{"id", id}};
        }
        std::shared_ptr<standin::Server> s;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto found = m_servers.find(in.at("id").get<int>());
            if (found == m_servers.end())
                throw std::runtime_error("no such server");
            // This copy shares ownership: if another call destroys the server once the lock is
            // released, the object lives until this call is done with it.
            s = found->second;
            if (method == "destroy") {
                // The map gives up its share first; s still holds the server, so stop() has a live
                // object to work on.
                m_servers.erase(found);
                s->stop();
                return json::object();
            }
        }
        // Braced initialisers are evaluated from left to right, so port and baseUrl are read after
        // start() has run. A failed start is reported as "ok": false, not as an error status.
        if (method == "start")
            return {{"ok", s->start()}, {"port", s->port()}, {"baseUrl", s->baseUrl()}};
        // Unlike destroy, this keeps the map entry, so later calls with the same id still find the
        // server.
        if (method == "stop") {
            s->stop();
            return json::object();
        }
        if (method == "setLatency")
            s->setLatency(a.at("ms"));
        else if (method == "setSessionIdleSeconds")
            s->setSessionIdleSeconds(a.at("seconds"));
        else if (method == "setFixedTimeMs")
            s->setFixedTimeMs(a.at("ms").get<long long>());
        else if (method == "setCompressReport")
            s->setCompressReport(a.at("on"));
        else if (method == "setExpiredSessionRedirects")
            s->setExpiredSessionRedirects(a.at("on"));
        else if (method == "pushOverride") {
            // The override is filled completely before it is queued: if a required member is
            // missing, at() throws and nothing is pushed. Only applyLate may be left out.
            standin::Override o;
            o.status = a.at("status");
            for (const auto &h : a.at("headers"))
                o.headers.emplace_back(unhex(h.at(0)), unhex(h.at(1)));
            o.body = unhex(a.at("body"));
            o.contentType = unhex(a.at("contentType"));
            o.delayMs = a.at("delayMs");
            o.dropMidBody = a.at("dropMidBody");
            o.neverAnswer = a.at("neverAnswer");
            o.refuseConnection = a.at("refuseConnection");
            o.stopListening = a.at("stopListening");
            o.dropAfterApply = a.at("dropAfterApply");
            o.applyLate = a.value("applyLate", false);
            s->pushOverride(standin::Operation(a.at("operation").get<int>()), o);
        } else if (method == "clearOverrides")
            s->clearOverrides();
        else if (method == "expireSessions")
            s->expireSessions();
        else if (method == "received") {
            json list = json::array();
            // Without "operation" the requests of all operations are returned.
            const auto all =
                a.contains("operation") ? s->received(standin::Operation(a.at("operation").get<int>())) : s->received();
            for (const auto &r : all)
                list.push_back(requestJson(r));
            return {{"requests", list}};
        } else if (method == "clearReceived")
            s->clearReceived();
        else if (method == "overlapping")
            return {{"value", s->overlapping(standin::Operation(a.at("operation").get<int>()))}};
        else if (method == "addUser")
            return {{"value", s->addUser(unhex(a.at("username")), unhex(a.at("password")), a.at("persNr"),
                                         unhex(a.at("fullName")), unhex(a.at("email")))}};
        else if (method == "setPassword")
            s->setPassword(unhex(a.at("username")), unhex(a.at("password")));
        else if (method == "setHolidays")
            s->setHolidays(a.at("persNr"), a.at("entitlement"), a.at("remaining"));
        else if (method == "setCarriedBalance")
            s->setCarriedBalance(a.at("persNr"), a.at("minutes"));
        else if (method == "addProject")
            s->addProject(unhex(a.at("value")), unhex(a.at("label")));
        else if (method == "clearProjects")
            s->clearProjects();
        else if (method == "addBooking") {
            // Filled by position, so the order must follow the fields of StoredBooking. The
            // leading 0 is only a placeholder for the id; the new number comes back from
            // addBooking().
            standin::StoredBooking b{0,
                                     a.at("persNr"),
                                     a.at("date"),
                                     a.at("time"),
                                     a.at("timespan"),
                                     unhex(a.at("type")),
                                     unhex(a.at("text"))};
            return {{"value", s->addBooking(b)}};
        } else if (method == "addTimeAssignment") {
            // The last four fields are all strings, so swapping two of them would still compile
            // and store the values in the wrong places.
            standin::StoredTimeAssignment t{0,
                                            a.at("persNr"),
                                            a.at("date"),
                                            a.at("time"),
                                            a.at("timespan"),
                                            unhex(a.at("text")),
                                            unhex(a.at("project")),
                                            unhex(a.at("subproject")),
                                            unhex(a.at("workpackage"))};
            return {{"value", s->addTimeAssignment(t)}};
        } else if (method == "bookings") {
            json list = json::array();
            for (const auto &b : s->bookings(a.at("persNr")))
                list.push_back({b.id, b.persNr, b.date, b.time, b.timespan, hex(b.type), hex(b.text)});
            return {{"list", list}};
        } else if (method == "timeAssignments") {
            json list = json::array();
            for (const auto &t : s->timeAssignments(a.at("persNr")))
                list.push_back({t.id, t.persNr, t.date, t.time, t.timespan, hex(t.text), hex(t.project),
                                hex(t.subproject), hex(t.workpackage)});
            return {{"list", list}};
        } else if (method == "clearEntries")
            s->clearEntries();
        else if (method == "setReleases") {
            std::vector<standin::Release> releases;
            for (const auto &r : a.at("releases"))
                releases.push_back({unhex(r.at(0)), unhex(r.at(1)), unhex(r.at(2))});
            s->setReleases(releases);
        } else if (method == "setReleasesRaw")
            s->setReleasesRaw(unhex(a.at("body")));
        else
            throw std::runtime_error("unknown call " + method);
        // Reached by the calls that have no result of their own; {} tells the caller that they
        // went through.
        return json::object();
    }

private:
    // Guards m_last and m_servers, not the servers they lead to.
    std::mutex m_mutex;
    int m_last = 0;
    std::map<int, std::shared_ptr<standin::Server>> m_servers;
};

} // namespace

int main(int argc, char **argv)
{
    const int port = argc > 1 ? std::atoi(argv[1]) : 0;
    Servers servers;
    httplib::Server control;
    control.Post("/call", [&](const httplib::Request &request, httplib::Response &response) {
        // Turns every standard exception from parsing or from the call into a 400 with its message
        // as plain text, so a bad call does not end the control process.
        try {
            response.set_content(servers.call(json::parse(request.body)).dump(), "application/json");
        } catch (const std::exception &e) {
            response.status = 400;
            response.set_content(e.what(), "text/plain");
        }
    });
    // A missing, zero or non-numeric argument gives port 0 and lets the system pick a free port.
    // Both ways of binding report failure as -1.
    const int bound =
        port ? (control.bind_to_port("127.0.0.1", port) ? port : -1) : control.bind_to_any_port("127.0.0.1");
    if (bound <= 0) {
        std::fprintf(stderr, "horolan-standin-control: cannot listen\n");
        return 1;
    }
    // Tells the starting program which port was bound, which it cannot know beforehand when the
    // system picked it.
    std::printf("%d\n", bound);
    // Output to a pipe is buffered, and the next call blocks; without the flush the reader would
    // wait for the port in vain.
    std::fflush(stdout);
    control.listen_after_bind();
    return 0;
}
