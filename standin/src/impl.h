#pragma once

// The server's shared state and the answer type, for the files that make up the stand-in server.

#include "standin/server.h"

#include "connection.h"
#include "json.h"
#include "store.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace standin {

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
    bool closeAfter = false; // the connection ends with this answer
};

Answer text(int status, const std::string &body);
Answer jsonAnswer(const json::Value &v);
std::string defaultReleases();

struct Server::Impl
{
    Options options;
    Store store;
    bool storeOpen = false;

    std::atomic<bool> stopping{false};
    std::atomic<int> latencyMs{0};
    std::atomic<int> sessionIdleSeconds{0};
    std::atomic<long long> fixedNowMs{0}; // 0: the system clock
    std::atomic<bool> compressReport{false};
    std::atomic<bool> expiredSessionRedirects{false};

    mutable std::mutex mutex; // guards everything below
    std::condition_variable wake;
    std::map<Operation, std::deque<Override>> overrides;
    std::deque<std::pair<long long, ReceivedRequest>> records;
    long long nextSerial = 0;
    std::map<Operation, int> inFlight;    // requests of each operation being carried out now
    std::map<Operation, int> overlapping; // requests that arrived while another of their operation was in flight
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
    std::atomic<bool> listenerClosed{false}; // a scripted answer stopped accepting connections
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
    // The time the sessions are measured by, in milliseconds since the epoch.
    long long now() const;
    Answer unauthorised();
};

} // namespace standin
