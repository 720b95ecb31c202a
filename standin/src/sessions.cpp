// Sessions: the cookie, idle expiry, and what a request without a live session gets.
#include "sessions.h"

#include "impl.h"
#include "rules.h"

namespace standin {

// Wall-clock time, because the values are stored with the sessions and compared again after a
// restart.
long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Appends every session id, from all Cookie headers, to `all` and returns the first: "a=1;
// JSESSIONID=AB; JSESSIONID=CD" adds AB and CD and returns AB. `all` is not cleared, so pass it
// empty.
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
            // 11 is the length of "JSESSIONID=".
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

// Tries the ids in the order sent and takes the first live one. `expired` can be true although a
// session is returned, when a stale id came before it, so it only tells something on nullopt.
std::optional<SessionRow> Server::Impl::signedIn(const httplib::Request &req, bool &expired)
{
    expired = false;
    std::vector<std::string> ids;
    sessionCookieOf(req, ids);
    const long long at = now();
    int idle = sessionIdleSeconds.load();
    for (const std::string &id : ids) {
        auto s = store.session(id);
        if (!s)
            continue;
        // Alive for exactly `idle` seconds after its last use, gone a millisecond later.
        if (idle > 0 && at - s->lastUsedMs > idle * 1000LL) {
            store.removeSession(id);
            expired = true;
            continue;
        }
        // Only the row is renewed; the returned copy still has the previous lastUsedMs.
        store.touchSession(id, at);
        return s;
    }
    return std::nullopt;
}

// Zero means no fixed time, so the epoch itself cannot be set as one.
long long Server::Impl::now() const
{
    const long long fixed = fixedNowMs.load();
    return fixed ? fixed : nowMs();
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

} // namespace standin
