// The week view:
//  (a) switching to the week tab with 100 ms latency per request until its figures are shown, against one
//      round trip (the week's two requests travel together): goal at most 1.2 round trips;
//  (b) the week's figures for seven days of 50 entries each (20 bookings, 30 time assignments): goal under 1 ms.
// Run with QT_QPA_PLATFORM=offscreen.

#include "../benchresult.h"
#include "../roundtrip.h"
#include "../unexpectedboxes.h"
#include "horolan.h"
#include "horolansettings.h"
#include "mainwindow.h"
#include "monthfigures.h"
#include "monthview.h"
#include "testsupport.h"
#include "weekfigures.h"
#include "weekview.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds the server adds to each answer once setLatency has been called in main. The sign-in
// steps before that call run without it.
constexpr int Latency = 100;
constexpr int Runs = 7;

// Keeps the event loop running while it polls the condition, so the signals and timers that make
// it true can arrive. Gives up after 20 seconds and returns false.
bool wait(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 20000);
}

// A full day of 50 entries: 10 working periods of 30 minutes with 15-minute breaks, each filled by three
// time assignments.
void fillDay(const QDate &date, QVector<Horolan::Booking> &bookings, QVector<Horolan::TimeAssignment> &assignments)
{
    // Two independent clocks. Periods start at 6:00 and step by 45 minutes, so the tenth runs from
    // 12:45 to 13:15. Assignments start at 0:00 and lie end to end until 5:00. Both add up to 300
    // minutes (10 x 30 and 30 x 10), so the day is fully assigned.
    QTime at(6, 0);
    QTime assigned(0, 0);
    for (int period = 0; period < 10; ++period) {
        Horolan::Booking in;
        // Ids continue from the vector's size, so they stay unique when the same vectors are
        // filled for several days: the first day's bookings get 1 to 20, the second day's 21 to
        // 40.
        in.id = bookings.size() + 1;
        in.date = date;
        in.time = at;
        in.timespan = QTime(0, 0);
        in.type = QStringLiteral("K");
        bookings.append(in);
        for (int part = 0; part < 3; ++part) {
            Horolan::TimeAssignment assignment;
            assignment.id = assignments.size() + 1;
            assignment.date = date;
            assignment.time = assigned;
            assignment.timespan = QTime(0, 10);
            // Spreads the assignments over seven projects, P-1000 to P-1006. Period 9, part 2
            // gives 11 % 7 = 4, hence P-1004.
            assignment.project = QStringLiteral("P-%1").arg(1000 + (period + part) % 7);
            assignment.subproject = QStringLiteral("Backend");
            assignment.workpackage = QStringLiteral("Tests");
            assignments.append(assignment);
            assigned = assigned.addSecs(600);
        }
        // The closing booking takes date and timespan from the opening one. Its id is read again
        // because the vector has grown by one since.
        Horolan::Booking out = in;
        out.id = bookings.size() + 1;
        out.time = at.addSecs(1800);
        out.type = QStringLiteral("G");
        bookings.append(out);
        at = at.addSecs(2700);
    }
}

} // namespace

// The pure calculations run first, then the sign-in, then the window with its tab switches. Exit
// code 1 means that a wait ran out or a view was not found. A missed goal is reported but still
// ends with 0.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-bench-week"));
    testsupport::TempSettingsLocation location;

    // (b) first: no window, no server.
    const QDate monday = weekMonday(QDate::currentDate());
    QVector<Horolan::Booking> bookings;
    QVector<Horolan::TimeAssignment> assignments;
    for (int day = 0; day < 7; ++day)
        fillDay(monday.addDays(day), bookings, assignments);
    const WeekTargets targets{27720, 27720, 27720, 27720, 27720, 0, 0};
    const QMap<QString, QString> labels{{QStringLiteral("P-1000"), QStringLiteral("Alpha")}};
    // Thursday noon, whatever the time of the run, so the amount of work does not change during
    // the day. With fillDay's times this is the start of the ninth period.
    const QDateTime now(monday.addDays(3), QTime(12, 0));
    std::vector<double> computes;
    int legalDays = 0;
    for (int run = 0; run < 15; ++run) {
        // One call is too short to time well, so each sample is the mean of 200 calls: 40,000,000
        // ns is 40 ms for the batch and 0.2 ms per call.
        constexpr int Repeats = 200;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < Repeats; ++i) {
            const WeekFigures figures = WeekFigures::compute(monday, bookings, assignments, targets, labels, now);
            // Counted inside the timed span. The last count is checked after the loop, which shows
            // that the input was the kind of day the figure is meant for.
            legalDays = int(std::count_if(figures.days.cbegin(), figures.days.cend(),
                                          [](const WeekFigures::Day &day) { return day.legal; }));
        }
        computes.push_back(clock.nsecsElapsed() / 1e6 / Repeats);
    }
    const double compute = bench::median(computes);
    if (legalDays != 7)
        std::fprintf(stderr, "the benchmark's days are not legal (%d of 7)\n", legalDays);

    // (d): a month of 31 full days, with the neighbouring days of its first and last weeks empty.
    const QDate firstOfMonth(2027, 3, 1);
    // 31 days of 50 entries make 620 bookings and 930 time assignments.
    QVector<Horolan::Booking> monthBookings;
    QVector<Horolan::TimeAssignment> monthAssignments;
    for (int day = 0; day < firstOfMonth.daysInMonth(); ++day)
        fillDay(firstOfMonth.addDays(day), monthBookings, monthAssignments);
    const QDateTime monthNow(firstOfMonth.addDays(20), QTime(12, 0));
    std::vector<double> monthComputes;
    int monthLeftOut = 0;
    for (int run = 0; run < 15; ++run) {
        constexpr int Repeats = 50;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < Repeats; ++i) {
            const MonthFigures figures =
                MonthFigures::compute(firstOfMonth, monthBookings, monthAssignments, targets, labels, monthNow);
            monthLeftOut = figures.daysLeftOut;
        }
        monthComputes.push_back(clock.nsecsElapsed() / 1e6 / Repeats);
    }
    const double monthCompute = bench::median(monthComputes);
    if (monthLeftOut != 0)
        std::fprintf(stderr, "the benchmark's month has days left out (%d)\n", monthLeftOut);

    // Has to be a named object that lives as long as the window: its timer stops when it is
    // destroyed, and a temporary would be gone at once.
    const bench::UnexpectedBoxes boxes;

    testsupport::Standin standin;
    auto &server = standin.server();
    HorolanSettings settings;
    settings.setLastUpdateCheck(QDate::currentDate().addDays(1));
    Horolan horolan(standin.baseUrl());
    bool done = false;
    QObject::connect(&horolan, &Horolan::loginPageFinished, [&]() { done = true; });
    horolan.doLoginPage();
    if (!wait([&]() { return done; }))
        return 1;
    // One flag serves the three sign-in steps. It must be cleared before each request, or the
    // previous step's true would end the next wait at once.
    done = false;
    QObject::connect(&horolan, &Horolan::loginFinished, [&]() { done = true; });
    horolan.doLogin(QString::fromLatin1(standin::DemoUsername), QString::fromLatin1(standin::DemoPassword));
    if (!wait([&]() { return done; }))
        return 1;
    // Filled by the callback below. The round-trip measurement and the main window both need it,
    // so they come after this wait.
    Horolan::UserInfo user;
    done = false;
    QObject::connect(&horolan, &Horolan::userInfoFinished, [&](bool, const QString &, const Horolan::UserInfo &info) {
        user = info;
        done = true;
    });
    horolan.doUserInfo();
    if (!wait([&]() { return done; }))
        return 1;
    // Set before the reference round trip is measured, so that it and the tab switches compared
    // with it carry the same delay.
    server.setLatency(Latency);

    const double roundTrip = bench::medianRoundTrip(horolan, user.userId, Runs);

    MainWindow window(settings, horolan, user);
    window.show();
    auto *refresh = window.findChild<QAction *>(QStringLiteral("actionRefresh"));
    auto *auswertung = window.findChild<QAction *>(QStringLiteral("actionAuswertung"));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    auto *tabWeek = window.findChild<QWidget *>(QStringLiteral("tabWeek"));
    // Both actions being enabled is taken as the end of loading. The first switch must not start
    // earlier, or the window's own requests would run into its time.
    const auto idle = [&]() { return wait([&]() { return refresh->isEnabled() && auswertung->isEnabled(); }); };
    if (!idle()) {
        std::fprintf(stderr, "the window did not finish loading\n");
        return 1;
    }
    std::vector<double> switches;
    for (int i = 0; i < Runs; ++i) {
        // Done before the clock starts. Leaving the tab makes the next setCurrentWidget a real
        // change; on the tab already shown it would do nothing.
        tabs->setCurrentIndex(0);
        QElapsedTimer clock;
        clock.start();
        // The first switch builds the tab, and the load is asked for before setCurrentWidget returns.
        tabs->setCurrentWidget(tabWeek);
        // Looked up after the switch because the view need not exist before its tab is first
        // shown. Building it therefore counts in the first sample, and the median keeps that one
        // sample from deciding the result.
        auto *week = window.findChild<WeekView *>(QStringLiteral("weekView"));
        if (!week || !wait([&]() { return week->isCurrent(); }))
            return 1;
        switches.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double switchMs = bench::median(switches);

    // The same procedure as for the week, so the two figures can be compared.
    auto *tabMonth = window.findChild<QWidget *>(QStringLiteral("tabMonth"));
    std::vector<double> monthSwitches;
    for (int i = 0; i < Runs; ++i) {
        tabs->setCurrentIndex(0);
        QElapsedTimer clock;
        clock.start();
        tabs->setCurrentWidget(tabMonth);
        auto *month = window.findChild<MonthView *>(QStringLiteral("monthView"));
        if (!month || !wait([&]() { return month->isCurrent(); }))
            return 1;
        monthSwitches.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double monthSwitchMs = bench::median(monthSwitches);

    std::printf("latency per request            %6d ms\n", Latency);
    std::printf("round trip (median of %d)       %8.1f ms\n", Runs, roundTrip);
    // The switch is judged against the round trip measured in this run, not against the nominal
    // latency. With a round trip of 104 ms the limit is 124.8 ms.
    std::printf("(a) switch to the week view     %8.1f ms = %.2f round trips (goal <= 1.20) %s\n", switchMs,
                switchMs / roundTrip, switchMs <= 1.2 * roundTrip ? "ok" : "MISSED");
    std::printf("(b) week's figures, 7 x 50      %8.3f ms (goal < 1) %s\n", compute, compute < 1 ? "ok" : "MISSED");
    std::printf("(c) switch to the month view    %8.1f ms = %.2f round trips (goal <= 1.20) %s\n", monthSwitchMs,
                monthSwitchMs / roundTrip, monthSwitchMs <= 1.2 * roundTrip ? "ok" : "MISSED");
    std::printf("(d) month's figures, 31 x 50    %8.3f ms (goal < 2) %s\n", monthCompute,
                monthCompute < 2 ? "ok" : "MISSED");
    bench::result("switch to the week view, 100 ms latency", switchMs, 1, "ms",
                  bench::text("<= 1.2 round trips = %.1f ms (is %.2f)", 1.2 * roundTrip, switchMs / roundTrip),
                  bench::holds(switchMs <= 1.2 * roundTrip));
    bench::result("week's figures, 7 days of 50 entries (20 bookings, 30 time assignments)", compute, 3, "ms", "< 1 ms",
                  bench::holds(compute < 1));
    bench::result("switch to the month view, 100 ms latency", monthSwitchMs, 1, "ms",
                  bench::text("<= 1.2 round trips = %.1f ms (is %.2f)", 1.2 * roundTrip, monthSwitchMs / roundTrip),
                  bench::holds(monthSwitchMs <= 1.2 * roundTrip));
    bench::result("month's figures, 31 days of 50 entries", monthCompute, 3, "ms", "< 2 ms",
                  bench::holds(monthCompute < 2));
    return 0;
}
