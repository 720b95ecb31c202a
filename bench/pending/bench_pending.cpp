// Kept presses against the in-process stand-in; run with QT_QPA_PLATFORM=offscreen.
//  (a) A whole day of 20 presses kept while the server is gone, then sent: the requests it costs, counted
//      per kind. Goal: at most one day reload (the two lists) per press besides the writes themselves.
//  (b) A press whose connection is refused, until the window shows it as not yet sent. Goal: 50 ms.

#include "../benchresult.h"
#include "../unexpectedboxes.h"
#include "dayengine.h"
#include "horolan.h"
#include "horolansettings.h"
#include "mainwindow.h"
#include "notyetsentmark.h"
#include "pendingstore.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The metric names below spell out 20 and 7 as text, so a change to Presses or Runs has to be
// carried into those strings too.
constexpr int Presses = 20;
constexpr int Runs = 7;

// Turns one asynchronous request into a blocking call. The handler is connected before send()
// runs, so even an answer delivered during send() is caught. True only when the signal came within
// 10 seconds and carried success.
template <typename Signal> bool step(Horolan &horolan, std::function<void()> send, Signal finished)
{
    bool done = false, ok = false;
    auto connection = QObject::connect(&horolan, finished, [&](bool success) {
        done = true;
        ok = success;
    });
    send();
    const bool answered = QTest::qWaitFor([&]() { return done; }, 10000);
    // The handler refers to locals of this call, so it must be gone before they are.
    QObject::disconnect(connection);
    return answered && ok;
}

// Returns true once the window has reported back, whether or not the press succeeded; the caller
// judges that from *outcome, which stays untouched on a timeout.
bool pressAndWait(MainWindow &window, const Press &press, PressOutcome *outcome)
{
    bool done = false;
    window.press(press, [&](const PressOutcome &o) {
        *outcome = o;
        done = true;
    });
    return QTest::qWaitFor([&]() { return done; }, 20000);
}

size_t count(standin::Server &server, standin::Operation operation)
{
    return server.received(operation).size();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-bench-pending"));
    testsupport::TempSettingsLocation location;
    QTemporaryDir pendingFolder;
    // Set before the window is built, so that the kept presses land in the temporary folder.
    PendingStore::setDefaultPath(pendingFolder.filePath(QStringLiteral("pending-presses.jsonl")));

    const bench::UnexpectedBoxes boxes;

    testsupport::Standin standin;
    auto &server = standin.server();
    server.clearEntries();
    server.addProject("P1", "Alpha");
    server.addProject("P2", "Beta");
    HorolanSettings settings;
    settings.setLastUpdateCheck(QDate::currentDate().addDays(1));
    Horolan horolan(standin.baseUrl());
    // The login page has to be answered before the login is sent; the || stops at the first step
    // that fails.
    if (!step(
            horolan, [&]() { horolan.doLoginPage(); }, &Horolan::loginPageFinished) ||
        !step(
            horolan, [&]() { horolan.doLogin(QString::fromLatin1(standin::DemoUsername), standin::DemoPassword); },
            &Horolan::loginFinished))
        return 1;
    // Filled by the signal handler below and needed complete, because the window is constructed
    // with it.
    Horolan::UserInfo user;
    bool done = false;
    QObject::connect(&horolan, &Horolan::userInfoFinished, [&](bool, const QString &, const Horolan::UserInfo &info) {
        user = info;
        done = true;
    });
    horolan.doUserInfo();
    if (!QTest::qWaitFor([&]() { return done; }, 10000))
        return 1;

    MainWindow window(settings, horolan, user);
    window.show();
    auto *refresh = window.findChild<QAction *>(QStringLiteral("actionRefresh"));
    // The refresh action being enabled is taken as the sign that the window has finished loading.
    const auto idle = [&]() { return QTest::qWaitFor([&]() { return refresh->isEnabled(); }, 20000); };
    auto *project = window.findChild<QComboBox *>(QStringLiteral("comboBoxProject"));
    // findData gives -1 until the project is in the list. Both projects must be there before the
    // server stops, since the presses name them.
    if (!idle() || !QTest::qWaitFor([&]() { return project->findData(QStringLiteral("P2")) >= 0; }, 20000))
        return 1;

    // (a) Start at 07:00, 18 Switches every 20 minutes, End: all kept, then sent.
    server.stop();
    const QString projects[] = {QStringLiteral("P1"), QStringLiteral("P2")};
    for (int i = 0; i < Presses; ++i) {
        Press press;
        // Presses 0 to 18 are Kind::Start with P1 and P2 alternating, so each names another
        // project than the one before; press 19 is the End, at 07:00 + 380 minutes = 13:20,
        // without a project.
        press.kind = i == Presses - 1 ? Press::Kind::End : Press::Kind::Start;
        press.time = QTime(7, 0).addSecs(20 * 60 * i);
        if (press.kind == Press::Kind::Start)
            press.project = projects[i % 2];
        PressOutcome outcome;
        if (!pressAndWait(window, press, &outcome) || !outcome.kept) {
            std::fprintf(stderr, "press %d was not kept: %s\n", i, qPrintable(outcome.message));
            return 1;
        }
    }
    if (!server.start())
        return 1;
    // Drops what was recorded before this point, so the counts below cover the sending alone.
    server.clearReceived();
    window.engine().sendKept();
    // An empty store means every press has gone out; the wait for idle then lets the window's own
    // reload finish, which the subtraction below relies on.
    if (!QTest::qWaitFor([&]() { return window.engine().pendingStore()->presses().isEmpty(); }, 60000) || !idle()) {
        std::fprintf(stderr, "the kept presses were not sent\n");
        return 1;
    }
    const size_t reloads = count(server, standin::Operation::GetBookings);
    const size_t listReloads = count(server, standin::Operation::GetTimeAssignments);
    const size_t writes = count(server, standin::Operation::CreateBooking) +
                          count(server, standin::Operation::UpdateTimeAssignment) +
                          count(server, standin::Operation::CreateTimeAssignment);
    // With 20 presses: 2 + 19 + 19 = 40.
    const size_t expectedWrites = 2 + (Presses - 1) + (Presses - 1); // K and G, 19 new, 19 finished
    // The window's own reload once everything is sent is not part of sending.
    const size_t sendingReloads = reloads - 1;
    // For example, 21 reloads recorded leave 20 for sending, or 1.00 per press, which just meets
    // the goal.
    const double perPress = double(sendingReloads) / Presses;
    std::printf("(a) %d kept presses sent: %zu day reloads (%zu lists of time assignments), %zu writes (%zu needed)\n",
                Presses, reloads, listReloads, writes, expectedWrites);
    std::printf("    day reloads per press while sending %.2f (goal <= 1.00), plus one reload of the window\n",
                perPress);
    // A good ratio is not enough: the writes must match exactly and each list must have been
    // fetched equally often.
    bench::result("day reloads per kept press while sending 20", perPress, 2, "reloads",
                  "<= 1 reload per press, writes only as needed",
                  bench::holds(perPress <= 1.0 && writes == expectedWrites && listReloads == reloads));
    bench::result("writes for 20 kept presses", double(writes), 0, "requests",
                  bench::text("= %zu (nothing twice)", expectedWrites), bench::holds(writes == expectedWrites));

    // (b) A refused connection is known at once; the kept press shows without waiting for anything else.
    std::vector<double> shown;
    for (int i = 0; i < Runs; ++i) {
        // Every run starts from an empty day, loaded completely before the server goes away.
        server.clearEntries();
        window.refresh(false);
        if (!idle())
            return 1;
        server.stop();
        Press press;
        press.kind = Press::Kind::Start;
        press.time = QTime(8, 0);
        press.project = QStringLiteral("P1");
        QElapsedTimer clock;
        // Stays negative unless the press was kept and its mark exists, which ends the benchmark
        // below.
        double atMark = -1;
        clock.start();
        bool pressed = false;
        window.press(press, [&](const PressOutcome &outcome) {
            // The clock is read inside the callback, so the figure covers creating the mark but
            // not painting it.
            if (outcome.kept && !window.findChildren<NotYetSentMark *>().isEmpty())
                atMark = clock.nsecsElapsed() / 1e6;
            pressed = true;
        });
        if (!QTest::qWaitFor([&]() { return pressed; }, 20000) || atMark < 0)
            return 1;
        shown.push_back(atMark);
        if (!server.start())
            return 1;
        // Empties the store again; a mark left from this run would satisfy the next run's check
        // too early.
        window.engine().sendKept();
        if (!QTest::qWaitFor([&]() { return window.engine().pendingStore()->presses().isEmpty(); }, 20000) || !idle())
            return 1;
    }
    std::sort(shown.begin(), shown.end());
    // Index 7 / 2 = 3, the fourth of seven sorted values.
    const double median = shown[shown.size() / 2];
    const double worst = shown.back();
    std::printf("(b) refused press to kept press shown: median %.1f ms, worst %.1f ms of %d (goal <= 50)\n", median,
                worst, Runs);
    // Judged on the slowest run: a single one of 55 ms misses the goal even when the median is 10
    // ms.
    bench::result("refused press until shown as not yet sent (worst of 7)", worst, 1, "ms", "<= 50 ms",
                  bench::holds(worst <= 50));
    return 0;
}
