// Start-up time: from process start to the main window on screen, with the stand-in answering at once and
// with 100 ms added to every answer, plus the peak resident memory at that point.
//
// The parent starts the stand-in and a private settings location filled with language, base URL, username
// and password (so no prompt appears), then runs itself as a child process several times. Each child runs
// the real start-up sequence (horolanStartup) and, as soon as the main window is shown and the splash
// screen gone, reports the monotonic clock and its peak memory and quits. The parent takes the clock right
// before it starts the child, so each figure covers the whole process start.

#include "../benchresult.h"
#include "../peakrss.h"
#include "../signedinprofile.h"

#include <horolansettings.h>
#include <mainwindow.h>
#include <passwordstore.h>
#include <standin/server.h>
#include <startup.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int Runs = 7;
constexpr int LatencyMs = 100;
constexpr int RoundTrips = 3; // login page, form login, user information

// A clock shared by parent and child: steady_clock is the system-wide monotonic clock (CLOCK_MONOTONIC on
// Linux, the performance counter on Windows).
qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int runChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTimer watch;
    watch.setInterval(2);
    QObject::connect(&watch, &QTimer::timeout, [&watch]() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *splash = qobject_cast<QSplashScreen *>(widget); splash && splash->isVisible())
                return;
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<MainWindow *>(widget) && widget->isVisible()) {
                watch.stop();
                std::printf("shown %lld %ld\n", static_cast<long long>(monotonicNs()), bench::peakRssKiB());
                std::fflush(stdout);
                QCoreApplication::exit(0);
                return;
            }
        }
    });
    watch.start();
    return horolanStartup(app);
}

struct Sample
{
    double ms = 0;
    long rssKb = 0;
};

bool runOnce(const QString &program, const QProcessEnvironment &environment, Sample *sample)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    const qint64 started = monotonicNs();
    child.start(program, {QStringLiteral("--child")});
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        std::fprintf(stderr, "child did not finish\n");
        return false;
    }
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || words.size() != 3 || words[0] != "shown") {
        std::fprintf(stderr, "child ended with %d without showing the main window:\n%s\n", child.exitCode(),
                     child.readAllStandardError().constData());
        return false;
    }
    sample->ms = double(words[1].toLongLong() - started) / 1e6;
    sample->rssKb = words[2].toLong();
    return true;
}

struct Figures
{
    double median = 0, min = 0, max = 0;
    long rssKb = 0;
};

bool measure(const QString &program, const QProcessEnvironment &environment, Figures *figures)
{
    Sample warmUp;
    if (!runOnce(program, environment, &warmUp))
        return false;
    std::vector<double> times;
    long rss = 0;
    for (int i = 0; i < Runs; ++i) {
        Sample sample;
        if (!runOnce(program, environment, &sample))
            return false;
        times.push_back(sample.ms);
        rss = std::max(rss, sample.rssKb);
    }
    std::sort(times.begin(), times.end());
    figures->median = times[times.size() / 2];
    figures->min = times.front();
    figures->max = times.back();
    figures->rssKb = rss;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    standin::Options options;
    options.quiet = true;
    standin::Server server(options);
    if (!server.start()) {
        std::fprintf(stderr, "stand-in did not start\n");
        return 1;
    }
    const QString baseUrl = QString::fromStdString(server.baseUrl());

    // The child's settings: its XDG folders point here, filled the way start-up reads them.
    QTemporaryDir home;
    const QProcessEnvironment environment = bench::signedInProfile(home.path(), baseUrl);
    const QString program = QCoreApplication::applicationFilePath();

    Figures direct, delayed;
    server.setLatency(0);
    if (!measure(program, environment, &direct))
        return 1;
    server.setLatency(LatencyMs);
    if (!measure(program, environment, &delayed))
        return 1;
    server.stop();

    const double goal = (direct.median + RoundTrips * LatencyMs) * 1.10;
    std::printf("start-up to main window shown, median of %d runs (min..max):\n", Runs);
    std::printf("  no latency:         %8.1f ms (%.1f..%.1f)\n", direct.median, direct.min, direct.max);
    std::printf("  %d ms per request:  %8.1f ms (%.1f..%.1f)\n", LatencyMs, delayed.median, delayed.min, delayed.max);
    std::printf("  goal with latency:  <= %.1f ms ((no latency + %d x %d ms) + 10%%): %s\n", goal, RoundTrips,
                LatencyMs, delayed.median <= goal ? "met" : "MISSED");
    std::printf("  cost of latency:    %8.1f ms for %d round trips of %d ms\n", delayed.median - direct.median,
                RoundTrips, LatencyMs);
    std::printf("  peak RSS at main window shown: %ld KiB (no latency), %ld KiB (latency)\n", direct.rssKb,
                delayed.rssKb);
    bench::result("start-up to main window, no latency", direct.median, 1, "ms");
    bench::result(bench::text("start-up to main window, %d ms latency per request", LatencyMs), delayed.median, 1, "ms",
                  bench::text("<= 1.1 x (no latency + %d x %d ms) = %.1f ms", RoundTrips, LatencyMs, goal),
                  bench::holds(delayed.median <= goal));
    return delayed.median <= goal ? 0 : 2;
}
