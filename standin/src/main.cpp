// horolan-standin: the stand-in evoApps server as a program, for the demo and for trying the client.

#include "standin/server.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The signal handler does nothing but set this flag, and main polls it. Stopping the server takes
// a mutex and joins a thread, which must not happen inside a signal handler.
std::atomic<bool> quitRequested{false};

void onSignal(int)
{
    quitRequested = true;
}

void usage()
{
    std::fprintf(stderr, "usage: horolan-standin [--db FILE] [--port N] [--listen ADDR] [--compress-report]\n"
                         "                       [--session-idle SECONDS] [--expired-redirect] [--latency MS]\n"
                         "                       [--write-delay MS] [--releases FILE] [--no-demo-data] [--quiet]\n");
}

// Accepts whole numbers from 0 to 1000000000 and writes `out` only on success, so a refused value
// leaves the option as it was. "80x" fails because parsing ends at the x, "-1" fails the range.
bool number(const char *text, int &out)
{
    char *end = nullptr;
    long v = std::strtol(text, &end, 10);
    // Empty text needs its own test: strtol then leaves `end` at the terminator, which looks like
    // a complete parse.
    if (!*text || *end || v < 0 || v > 1000000000)
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    standin::Options options;
    std::string releasesFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that lacks its value matches no branch of its own and ends in the error branch
        // with exit code 2.
        bool hasValue = i + 1 < argc;
        if (arg == "--db" && hasValue) {
            options.dbPath = argv[++i];
        } else if (arg == "--port" && hasValue && number(argv[i + 1], options.port)) {
            // The condition has already stored the number, so this only steps over it.
            ++i;
        } else if (arg == "--listen" && hasValue) {
            options.listen = argv[++i];
        } else if (arg == "--compress-report") {
            options.compressReport = true;
        } else if (arg == "--session-idle" && hasValue && number(argv[i + 1], options.sessionIdleSeconds)) {
            ++i;
        } else if (arg == "--expired-redirect") {
            options.expiredSessionRedirects = true;
        } else if (arg == "--latency" && hasValue && number(argv[i + 1], options.latencyMs)) {
            ++i;
        } else if (arg == "--write-delay" && hasValue && number(argv[i + 1], options.writeDelayMs)) {
            ++i;
        } else if (arg == "--releases" && hasValue) {
            releasesFile = argv[++i];
        } else if (arg == "--no-demo-data") {
            options.demoData = false;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "horolan-standin: unknown or incomplete option %s\n", arg.c_str());
            usage();
            return 2;
        }
    }

    standin::Server server(options);
    if (!releasesFile.empty()) {
        std::ifstream in(releasesFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "horolan-standin: cannot read %s\n", releasesFile.c_str());
            return 1;
        }
        std::ostringstream content;
        content << in.rdbuf();
        // Set before start(), so that the first request already gets this list.
        server.setReleasesRaw(content.str());
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // This also fails when the constructor could not open the database; that reason is then
    // already on stderr.
    if (!server.start()) {
        std::fprintf(stderr, "horolan-standin: cannot listen on %s:%d\n", options.listen.c_str(), options.port);
        return 1;
    }
    // Prints the bound port, not the requested one: with --port 0 the system picks it. The flush
    // matters when stdout is a pipe, where the line would otherwise stay in the buffer.
    std::printf("listening on %s:%d\n", options.listen.c_str(), server.port());
    std::fflush(stdout);
    while (!quitRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server.stop();
    return 0;
}
