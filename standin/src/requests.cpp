// Each request's way through the server: routing, the record, scripted answers, latency and cut connections.
#include "impl.h"
#include "rules.h"

namespace standin {

namespace {

// The requests a press of Start, Switch or End sends.
bool isWrite(Operation op)
{
    // Deletes are not among them, so the configured write delay does not hold them up.
    return op == Operation::CreateBooking || op == Operation::UpdateBooking || op == Operation::CreateTimeAssignment ||
           op == Operation::UpdateTimeAssignment;
}

} // namespace

Answer text(int status, const std::string &body)
{
    Answer a;
    a.status = status;
    a.body = body;
    a.contentType = "text/plain; charset=UTF-8";
    return a;
}

// Leaves the status at the default of Answer; an answer that needs another one goes through
// text().
Answer jsonAnswer(const json::Value &v)
{
    Answer a;
    a.body = json::dump(v);
    a.contentType = "application/json;charset=UTF-8";
    return a;
}

// Runs on several pool threads at once. The request is recorded before it is answered, so even an
// unknown path or a cut connection leaves a record; its status is filled in at the end.
void Server::Impl::handle(const httplib::Request &req, httplib::Response &res)
{
    // Splits the raw target, so the routing sees the path as it was sent. "/x?a=1" gives "/x" and
    // "a=1"; `hasQuery` tells "/x?" from "/x", since both have an empty query.
    size_t q = req.target.find('?');
    bool hasQuery = q != std::string::npos;
    std::string path = req.target.substr(0, q);
    std::string query = hasQuery ? req.target.substr(q + 1) : std::string();

    std::string variable;
    std::vector<Operation> ops = candidates(path, variable);
    // A path with one candidate keeps that operation even if the method is wrong, so the record
    // still names it. Among several the method decides, and without a match it stays Unknown.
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
        // The serial finds the record again later. A position would not do, because
        // clearReceived() may empty the list while this request is being answered.
        serial = nextSerial++;
        records.emplace_back(serial, record);
        // The test sees the count before the increment: the first request adds no overlap, while
        // three running at once add two.
        if (inFlight[op]++ > 0)
            ++overlapping[op];
    }

    Answer answer;
    if (listenerClosed) {
        // Nothing listens any more: a connection kept alive from before ends as a refused one would.
        answer.cut = Answer::Cut::Refuse;
    } else if (ops.empty()) {
        answer = text(404, "no such resource: " + path);
    } else {
        bool methodFits = false;
        for (Operation candidate : ops)
            methodFits = methodFits || req.method == ruleOf(candidate).method;
        // A known path with the wrong method answers 400, whereas an unknown path answers 404.
        if (!methodFits)
            answer = text(400, "method " + req.method + " not allowed on " + path);
        else
            answer = serve(req, op, variable, query, hasQuery);
    }

    // The latency comes after the work, so the store has already changed while the client waits. A
    // client that gives up early may still have made its booking.
    if (int latency = latencyMs.load(); latency > 0)
        waitInterruptibly(latency);
    if (stopping)
        answer.cut = Answer::Cut::Refuse;

    int recorded = answer.status;
    // A refused connection is recorded with status 0. One dropped in the middle of its body keeps
    // its status, since the client did receive the headers.
    if (answer.cut == Answer::Cut::Refuse) {
        recorded = 0;
        shutdownSocket(currentSocket);
        abandonConnection = true;
        res.status = 500; // never arrives: the connection is gone
    } else {
        res.status = answer.status;
        for (const auto &h : answer.headers)
            res.set_header(h.first.c_str(), h.second);
        if (answer.closeAfter) {
            res.set_header("Connection", "close");
            abandonConnection = true;
        }
        if (answer.cut == Answer::Cut::DropMidBody) {
            abandonConnection = true;
            // Half of the body must be at least one byte, so a body shorter than two bytes is
            // replaced by 64 blanks, of which 32 are sent.
            std::string body = answer.body.size() >= 2 ? answer.body : std::string(64, ' ');
            // Announces the full length but delivers half: of 10 bytes, 5 go out, then the
            // provider returns false and the transfer fails. The lambda holds its own copy of the
            // body because the library calls it after this function has returned.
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
        --inFlight[op];
        // Searched from the newest end, where a current request is found soonest. If the records
        // were cleared meanwhile, the status is simply dropped.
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
    // A request that fails the check returns here and uses up no scripted answer.
    Answer rejected = checkRequest(req, op, variable, query, hasQuery, params, body, ok);
    if (!ok)
        return rejected;

    std::optional<Override> scripted;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // An identical re-send of a cut request is cut again, at most twice, each within 500 ms of
        // the previous cut. Cut at 0 ms, a re-send at 400 ms moves the limit to 900 ms, one at 800
        // ms is cut too, and the next goes through. This comes before the overrides, so a re-send
        // uses none of them.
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
    if (scripted && scripted->stopListening) {
        // The flag is set before the listener stops, so handle() refuses later requests on
        // connections kept alive. This request is still carried out and answered, as the last on
        // its connection.
        listenerClosed = true;
        http->stop();
        Answer applied = business(req, op, variable, params, body);
        applied.closeAfter = true;
        return applied;
    }
    // Here the wait precedes the work, so the store changes late but the client gets the genuine
    // answer.
    if (scripted && scripted->applyLate) {
        if (scripted->delayMs > 0)
            waitInterruptibly(scripted->delayMs);
        return business(req, op, variable, params, body);
    }
    if (!scripted && options.writeDelayMs > 0 && isWrite(op))
        waitInterruptibly(options.writeDelayMs);
    if (scripted && scripted->dropAfterApply) {
        if (scripted->delayMs > 0)
            waitInterruptibly(scripted->delayMs);
        // The change is made and the client sees only a closed connection. Setting `refusal` keeps
        // the immediate re-sends of an HTTP library from applying it again.
        Answer applied = business(req, op, variable, params, body);
        applied.cut = Answer::Cut::Refuse;
        std::lock_guard<std::mutex> lock(mutex);
        refusal = {req.method, req.target, req.body, 2, Clock::now() + std::chrono::milliseconds(500)};
        return applied;
    }
    // From here on business() is not called: the scripted answer replaces the operation and the
    // store stays as it was.
    if (scripted) {
        if (scripted->delayMs > 0)
            waitInterruptibly(scripted->delayMs);
        Answer a;
        if (scripted->neverAnswer) {
            std::unique_lock<std::mutex> lock(mutex);
            // Has no time limit and ends only when the server stops. The wait releases the mutex,
            // so other requests go on.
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

} // namespace standin
