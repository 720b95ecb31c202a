// The main window against the stand-in with 100 ms latency per request:
//  (a) refresh(false) until the entry line is unlocked, against one round trip; peak RSS with a loaded day;
//  (b) one press of Start ("Switch") on a running day until the entry line is unlocked again.
// Run with QT_QPA_PLATFORM=offscreen. Goals: (a) at most 1.2 round trips, (b) at most 4.3 round trips.

#include "../benchresult.h"
#include "../peakrss.h"
#include "../roundtrip.h"
#include "../unexpectedboxes.h"
#include "horolan.h"
#include "horolansettings.h"
#include "mainwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds. The metric names for refresh and press at the end of main spell out 100 ms, so
// change them together with this value.
constexpr int Latency = 100;
// Used for the round trips, the refreshes and the presses alike.
constexpr int Runs = 7;

// Notes the moment a widget becomes enabled.
class EnabledWatch : public QObject
{
public:
    // The widget is watched through an event filter and not owned.
    explicit EnabledWatch(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    // Call this before each measurement. Only the pointer is kept, so the clock must live until
    // elapsedMs is set; after that the filter no longer reads it, and the clock may go out of
    // scope.
    void arm(QElapsedTimer *clock)
    {
        m_clock = clock;
        elapsedMs = -1;
    }
    // Negative means that nothing has been noted since arm().
    double elapsedMs = -1;

protected:
    // EnabledChange also arrives when the widget is disabled, hence the isEnabled() test. Only the
    // first enabling after arm() counts, and a widget that stays enabled throughout sends no such
    // event and leaves elapsedMs at -1.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::EnabledChange && m_widget->isEnabled() && m_clock &&
            elapsedMs < 0)
            elapsedMs = m_clock->nsecsElapsed() / 1e6;
        // The event is only observed; returning true would keep it from the widget.
        return false;
    }

private:
    QWidget *m_widget;
    QElapsedTimer *m_clock = nullptr;
};

// Turns one asynchronous request into a blocking call: true only if the finished signal came
// within ten seconds and reported success.
bool step(Horolan &horolan, bool (Horolan::*send)(), void (Horolan::*finished)(bool, const QString &))
{
    bool done = false, ok = false;
    // Connected before the request is sent, so even a signal emitted during the call itself is
    // caught.
    auto connection = QObject::connect(&horolan, finished, [&](bool success) {
        done = true;
        ok = success;
    });
    (horolan.*send)();
    const bool answered = QTest::qWaitFor([&]() { return done; }, 10000);
    // The lambda refers to local variables, so it must not stay connected after the return.
    QObject::disconnect(connection);
    return answered && ok;
}

void addBooking(standin::Server &server, int date, int time, const char *type)
{
    standin::StoredBooking booking;
    booking.persNr = standin::DemoPersNr;
    booking.date = date;
    booking.time = time;
    booking.type = type;
    server.addBooking(booking);
}

// Here time counts worked time from the start of the day, not the clock. The morning from 07:45 to
// 12:00 is 4:15 long, filled by 20000 from 0 and 21500 from 20000; the afternoon therefore goes on
// at 41500. A timespan of 0 marks the entry still open.
void addTimeAssignment(standin::Server &server, int date, int time, int timespan, const char *project)
{
    standin::StoredTimeAssignment timeAssignment;
    timeAssignment.persNr = standin::DemoPersNr;
    timeAssignment.date = date;
    timeAssignment.time = time;
    timeAssignment.timespan = timespan;
    timeAssignment.project = project;
    timeAssignment.subproject = "Backend";
    timeAssignment.workpackage = "Tests";
    timeAssignment.text = "Lasttests";
    server.addTimeAssignment(timeAssignment);
}

} // namespace

// Seeds a day, signs in, then times refreshes and presses against the round trip measured in the
// same process. It returns 1 when a step fails or times out; a missed goal is only reported.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-bench-mainwindow"));
    testsupport::TempSettingsLocation location;

    const bench::UnexpectedBoxes boxes;

    testsupport::Standin standin;
    auto &server = standin.server();
    server.clearEntries();
    const int today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt();
    // A usual day, still running: two periods, five time assignments, the last one open.
    addBooking(server, today, 74500, "K");
    addTimeAssignment(server, today, 0, 20000, "P-1000");
    addTimeAssignment(server, today, 20000, 21500, "P-2000");
    addBooking(server, today, 120000, "G");
    addBooking(server, today, 123000, "K");
    addTimeAssignment(server, today, 41500, 10000, "P-3100");
    addTimeAssignment(server, today, 51500, 0, "P-1000");

    HorolanSettings settings;
    settings.setLastUpdateCheck(QDate::currentDate().addDays(1));
    settings.setProjects({QStringLiteral("P-1000"), QStringLiteral("P-2000")});
    Horolan horolan(standin.baseUrl());
    if (!step(horolan, &Horolan::doLoginPage, &Horolan::loginPageFinished))
        return 1;
    bool done = false;
    QObject::connect(&horolan, &Horolan::loginFinished, [&]() { done = true; });
    horolan.doLogin(QString::fromLatin1(standin::DemoUsername), QString::fromLatin1(standin::DemoPassword));
    if (!QTest::qWaitFor([&]() { return done; }, 10000))
        return 1;
    Horolan::UserInfo user;
    // Reset before the next request, otherwise the wait below would end at once with an empty
    // user.
    done = false;
    QObject::connect(&horolan, &Horolan::userInfoFinished, [&](bool, const QString &, const Horolan::UserInfo &info) {
        user = info;
        done = true;
    });
    horolan.doUserInfo();
    if (!QTest::qWaitFor([&]() { return done; }, 10000))
        return 1;

    // Switched on only after the sign-in, which is not measured. The round trips, the window's
    // loading and both measurements below all pay it.
    server.setLatency(Latency);

    // One round trip: a bookings request of the same client, request to answer.
    const double roundTrip = bench::medianRoundTrip(horolan, user.userId, Runs);

    MainWindow window(settings, horolan, user);
    window.show();
    auto *start = window.findChild<QPushButton *>(QStringLiteral("pushButtonStart"));
    auto *auswertung = window.findChild<QAction *>(QStringLiteral("actionAuswertung"));
    auto *time = window.findChild<QTimeEdit *>(QStringLiteral("timeEditTime"));
    // Waits for more than the measured end: the report action must be enabled as well as the Start
    // button.
    const auto idle = [&]() {
        return QTest::qWaitFor([&]() { return start->isEnabled() && auswertung->isEnabled(); }, 20000);
    };
    // The first load has to be over before the watch is armed, or its unlocking would be taken for
    // that of the first refresh.
    if (!idle()) {
        std::fprintf(stderr, "the window did not finish loading\n");
        return 1;
    }
    EnabledWatch watch(start);

    std::vector<double> refreshes;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer clock;
        watch.arm(&clock);
        clock.start();
        window.refresh(false);
        // The wait merely keeps events running. The figure comes from the moment the event was
        // delivered, so the polling interval does not add to it.
        if (!QTest::qWaitFor([&]() { return watch.elapsedMs >= 0; }, 20000))
            return 1;
        refreshes.push_back(watch.elapsedMs);
        // Lets the remaining loading finish outside the measured time, so that it cannot slow the
        // next refresh.
        idle();
    }
    // A peak never falls, so it is read here to cover loading and refreshes but not the presses
    // below.
    const long rss = bench::peakRssKiB();

    // Each press switches to the next time assignment ten minutes later.
    std::vector<double> presses;
    // The open time assignment begins at 51500 of worked time, one hour after the 12:30 start,
    // which is 13:30. The presses thus run from 13:40 to 14:40, each later than the one before.
    QTime at(13, 30);
    for (int i = 0; i < Runs; ++i) {
        at = at.addSecs(600);
        time->setTime(at);
        QElapsedTimer clock;
        watch.arm(&clock);
        clock.start();
        QTest::mouseClick(start, Qt::LeftButton);
        if (!QTest::qWaitFor([&]() { return watch.elapsedMs >= 0; }, 20000))
            return 1;
        presses.push_back(watch.elapsedMs);
        idle(); // the report of the closing refresh ends before the next press
    }

    // Both goals are multiples of the measured round trip, not of the nominal latency: at 102 ms a
    // refresh may take 122.4 ms.
    const double refresh = bench::median(refreshes);
    const double press = bench::median(presses);
    std::printf("latency per request          %6d ms\n", Latency);
    std::printf("round trip (median of %d)     %8.1f ms\n", Runs, roundTrip);
    std::printf("(a) refresh to unlocked line  %8.1f ms = %.2f round trips (goal <= 1.20) %s\n", refresh,
                refresh / roundTrip, refresh <= 1.2 * roundTrip ? "ok" : "MISSED");
    std::printf("    peak RSS, day loaded      %8ld KiB\n", rss);
    std::printf("(b) Switch to unlocked line   %8.1f ms = %.2f round trips (goal <= 4.30) %s\n", press,
                press / roundTrip, press <= 4.3 * roundTrip ? "ok" : "MISSED");
    std::printf("    stored time assignments   %8zu\n", server.timeAssignments(standin::DemoPersNr).size());
    bench::result(bench::text("round trip, %d ms latency per request", Latency), roundTrip, 1, "ms");
    // The goal text carries the limit in milliseconds and the ratio reached, since the value
    // column holds only the time.
    bench::result("refresh to unlocked entry line, 100 ms latency", refresh, 1, "ms",
                  bench::text("<= 1.2 round trips = %.1f ms (is %.2f)", 1.2 * roundTrip, refresh / roundTrip),
                  bench::holds(refresh <= 1.2 * roundTrip));
    bench::result("Start (Switch) press to unlocked entry line, 100 ms latency", press, 1, "ms",
                  bench::text("<= 4.3 round trips = %.1f ms (is %.2f)", 4.3 * roundTrip, press / roundTrip),
                  bench::holds(press <= 4.3 * roundTrip));
    bench::result("peak RSS, main window with a loaded day and the stand-in in process", rss, 0, "KiB");
    return 0;
}
