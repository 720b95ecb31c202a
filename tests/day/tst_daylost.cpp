// Kept presses through the day engine, with no window, against a stand-in that carries out a write after
// the client gave up on it: never sent twice, whether Refresh comes at once or the program starts again;
// and a parked press holds back the presses after it.

#include "clock.h"
#include "dayfixture.h"
#include "pendingstore.h"
#include "timeassignmentsmodel.h"

#include <QTest>

#ifdef Q_OS_UNIX
#include "fulldisk.h"
#endif

using namespace daytest;
using standin::Operation;

namespace {

enum class Kind
{
    Start,
    Switch,
    End
};

struct Case
{
    QStringList seed;
    Press press;
    Operation first; // the write whose answer is lost
    QStringList bookings;
    QStringList timeAssignments;
};

Case caseOf(Kind kind)
{
    switch (kind) {
    case Kind::Start:
        return {{},
                start(QStringLiteral("P1"), QTime(10, 0)),
                Operation::CreateBooking,
                {"K 100000"},
                {"000000 000000 P1///"}};
    case Kind::Switch:
        return {{"B K 080000", "T 000000 000000 P1"},
                start(QStringLiteral("P2"), QTime(10, 0)),
                Operation::UpdateTimeAssignment,
                {"K 080000"},
                {"000000 020000 P1///", "020000 000000 P2///"}};
    case Kind::End:
        break;
    }
    return {{"B K 080000", "T 000000 000000 P1"},
            end(QTime(10, 0)),
            Operation::CreateBooking,
            {"K 080000", "G 100000"},
            {"000000 020000 P1///"}};
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestDayLost : public DayTest
{
    Q_OBJECT

public:
    TestDayLost() : DayTest("horolan-tst-daylost") {}

private slots:
    void lostWriteNeverSentTwice_data();
    void lostWriteNeverSentTwice();
    void parkedHoldsBackTheRest();
    void newDayOffline();
    void answeredStepsShownAsTheServers_data();
    void answeredStepsShownAsTheServers();
    void sentOnAFullDisk();
};

void TestDayLost::lostWriteNeverSentTwice_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("restart");
    const QList<QPair<Kind, const char *>> kinds = {
        {Kind::Start, "Start"}, {Kind::Switch, "Switch"}, {Kind::End, "End"}};
    for (const auto &kind : kinds) {
        QTest::addRow("%s, Refresh at once", kind.second) << kind.first << false;
        QTest::addRow("%s, started again at once", kind.second) << kind.first << true;
    }
}

// The server carries out the press's first write after the client's limit. Refresh right after "Not yet
// sent", or a new run, sends nothing of it again while the server may still be at work; once that time is
// over, the reload shows the write done and only the rest is sent: the day is the online run's.
void TestDayLost::lostWriteNeverSentTwice()
{
    QFETCH(Kind, kind);
    QFETCH(bool, restart);
    FixedClock clock(QTime(10, 0, 10));
    const Case c = caseOf(kind);
    auto &server = f->standin->server();
    seed(server, c.seed);
    // How long the client and the engine allow the server for a request it may still be working on.
    const int workingMs = 1000;
    f->horolan->setServerWorkingTime(workingMs);
    f->createEngine();
    QVERIFY(f->waitSettled());

    standin::Override late;
    late.applyLate = true;
    late.delayMs = 1500; // counted from its arrival: the write lands after the client's limit passed
    server.pushOverride(c.first, late);
    f->horolan->setTransferTimeout(300);
    const auto outcome = f->run(c.press);
    QVERIFY(outcome);
    QVERIFY2(outcome->success && outcome->kept, qPrintable(outcome->message));
    QCOMPARE(f->engine->pendingStore()->presses().size(), 1);
    QVERIFY(f->engine->pendingStore()->presses().first().lost.kind != LostWrite::Kind::None);
    f->horolan->setTransferTimeout(2 * testsupport::WaitMs);

    if (restart) {
        // As after kill -9: nothing of this run is left but the file.
        f->engine.reset();
        f->horolan = std::make_unique<Horolan>(f->standin->baseUrl());
        f->horolan->setServerWorkingTime(workingMs);
        QVERIFY(f->signIn());
        f->createEngine();
    } else {
        f->engine->refreshByUser();
    }
    QVERIFY(f->waitSettled());
    QCOMPARE(f->engine->pendingStore()->waitingCount(), 1);
    // The server finishes the one it has; nothing of the press was sent again meanwhile.
    // (The stand-in notes the answer once it has carried the request out.)
    QTRY_VERIFY(server.received(c.first).size() == 1 && server.received(c.first).front().status != 0);
    QVERIFY(f->waitSettled());
    QCOMPARE(requests(server, c.first), size_t(1));

    // The server could have finished by now: the reload shows the write done, the rest goes out.
    clock.set(QTime(10, 1));
    f->engine->refreshByUser();
    QTRY_COMPARE(f->engine->pendingStore()->presses().size(), 0);
    QVERIFY(f->waitSettled());
    QCOMPARE(storedBookings(server), c.bookings);
    QCOMPARE(storedTimeAssignments(server), c.timeAssignments);
    QCOMPARE(requests(server, c.first), size_t(1));
    QCOMPARE(server.overlapping(c.first), 0);
}

// A kept Start at 09:00 is parked (the day was booked 08:00 to 10:00 meanwhile); a kept End after it waits
// behind it and is not sent, whatever the day would allow.
void TestDayLost::parkedHoldsBackTheRest()
{
    FixedClock clock(QTime(17, 0));
    auto &server = f->standin->server();
    f->createEngine();
    QVERIFY(f->waitSettled());
    server.stop();
    QVERIFY(f->run(start(QStringLiteral("P1"), QTime(9, 0)))->kept);
    QVERIFY(f->run(end(QTime(16, 0)))->kept);
    QVERIFY(server.start());
    // Someone else's day on the same server: a running entry the End would finish.
    seed(server, {"B K 080000", "B G 100000", "T 000000 020000 P2", "B K 110000", "T 020000 000000 P2"});
    f->engine->sendKept();
    PendingStore *store = f->engine->pendingStore();
    QTRY_COMPARE(store->parkedCount(), 1);
    QVERIFY(f->waitSettled());
    QCOMPARE(store->presses().size(), 2);
    QCOMPARE(store->waitingCount(), 0);
    QCOMPARE(store->behindParkedCount(), 1);
    QCOMPARE(requests(server, Operation::CreateBooking), size_t(0));
    QCOMPARE(requests(server, Operation::UpdateTimeAssignment), size_t(0));
    // A press made now waits behind them too.
    const auto later = f->run(start(QStringLiteral("P1"), QTime(17, 0)));
    QVERIFY(later && later->kept);
    QCOMPARE(store->presses().size(), 3);
    QCOMPARE(requests(server, Operation::CreateBooking), size_t(0));
}

// Past midnight without the server: the new day is an empty one, not yet confirmed, that takes presses;
// they are kept for its date and reach the server once it answers.
void TestDayLost::newDayOffline()
{
    FixedClock clock(QTime(23, 50));
    auto &server = f->standin->server();
    seed(server, {"B K 200000", "T 000000 000000 P1"});
    f->createEngine();
    QVERIFY(f->waitSettled());
    const QDate before = Clock::now().date();
    QVERIFY(f->engine->dayConfirmed());

    server.stop();
    clock.set(1, QTime(0, 10));
    QTRY_COMPARE(f->engine->date(), before.addDays(1));
    QVERIFY(f->waitSettled());
    QCOMPARE(f->engine->state(), PressDay::State::Ready);
    QVERIFY(!f->engine->dayConfirmed());
    QVERIFY(f->engine->isOffline());
    QCOMPARE(f->warningCount(QStringLiteral("Could not load bookings!")), 0);

    const auto outcome = f->run(start(QStringLiteral("P2"), QTime(0, 10)));
    QVERIFY(outcome);
    QVERIFY2(outcome->success && outcome->kept, qPrintable(outcome->message));
    QCOMPARE(f->engine->pendingStore()->presses().first().date, before.addDays(1));
    QCOMPARE(f->engine->state(), PressDay::State::Running);

    QVERIFY(server.start());
    QVERIFY(f->sendAndSettle());
    QVERIFY(f->engine->dayConfirmed());
    QCOMPARE(f->engine->pendingStore()->presses().size(), 0);
    bool found = false;
    for (const auto &b : server.bookings(standin::DemoPersNr))
        found = found || (b.date == today() && b.time == 1000 && b.type == "K");
    QVERIFY(found);
}

void TestDayLost::answeredStepsShownAsTheServers_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("Start: the booking answered") << Kind::Start;
    QTest::newRow("Switch: the finishing answered") << Kind::Switch;
    QTest::newRow("End: the booking answered") << Kind::End;
}

// The press's first write is answered, then the server goes away: the kept press is shown with that
// write as the server's (its number, its timespan), and only the rest as not yet sent.
void TestDayLost::answeredStepsShownAsTheServers()
{
    QFETCH(Kind, kind);
    FixedClock clock(QTime(10, 0, 10));
    const Case c = caseOf(kind);
    auto &server = f->standin->server();
    seed(server, c.seed);
    f->createEngine();
    QVERIFY(f->waitSettled());
    standin::Override stop;
    stop.stopListening = true;
    server.pushOverride(c.first, stop);
    const auto outcome = f->run(c.press);
    QVERIFY(outcome && outcome->kept);
    QVERIFY(f->waitSettled());

    const auto &bookings = f->engine->shownBookings();
    const auto &timeAssignments = f->engine->shownTimeAssignments();
    QCOMPARE(bookings.size(), c.bookings.size());
    QCOMPARE(timeAssignments.size(), c.timeAssignments.size());
    if (kind != Kind::Switch) {
        // The booking has the server's number.
        QVERIFY(bookings.constLast().id > 0);
        QCOMPARE(bookings.constLast().id, server.bookings(standin::DemoPersNr).back().id);
    } else {
        // The finishing is the server's: its own list has it, so the window marks nothing on it.
        QVERIFY(timeAssignments.first().id > 0);
        QCOMPARE(f->engine->timeAssignmentsModel()->timeAssignments().first().timespan, QTime(2, 0));
        // Only the new one is the kept press's.
        QVERIFY(timeAssignments.constLast().id < 0);
    }
}

// Start 09:00 and End 10:00 kept, sent while the file cannot be written (a file size limit of zero acts
// as a full disk): the user hears that they were sent, neither is parked or sent again, and their records
// go once the file can be written again.
void TestDayLost::sentOnAFullDisk()
{
#ifdef Q_OS_UNIX
    FixedClock clock(QTime(17, 0));
    auto &server = f->standin->server();
    f->createEngine();
    QVERIFY(f->waitSettled());
    server.stop();
    QVERIFY(f->run(start(QStringLiteral("P1"), QTime(9, 0)))->kept);
    QVERIFY(f->run(end(QTime(10, 0)))->kept);
    QVERIFY(server.start());

    testsupport::FullDisk full;
    QVERIFY(full.held());
    f->engine->sendKept();
    const bool sent =
        QTest::qWaitFor([&]() { return storedBookings(server).size() == 2; }, testsupport::WaitMs) && f->waitSettled();
    full.end();
    QVERIFY(sent);
    PendingStore *store = f->engine->pendingStore();
    QCOMPARE(store->parkedCount(), 0);
    QVERIFY(f->warningCount(QStringLiteral("Press sent")) >= 1);

    QVERIFY(f->sendAndSettle());
    QCOMPARE(store->presses().size(), 0);
    QCOMPARE(store->parkedCount(), 0);
    QCOMPARE(storedBookings(server), (QStringList{"K 090000", "G 100000"}));
    QCOMPARE(storedTimeAssignments(server), QStringList{"000000 010000 P1///"});
    QCOMPARE(requests(server, Operation::CreateBooking), size_t(2));
#else
    QSKIP("needs a file size limit");
#endif
}

QTEST_MAIN(TestDayLost)
#include "tst_daylost.moc"
