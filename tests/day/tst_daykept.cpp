// Presses of Start, Switch and End that get no answer, through the day engine with no window: kept on
// disk, applied to the day as not yet sent, and sent later so that the server ends with the day an online
// run gives, nothing twice.

#include "clock.h"
#include "dayfixture.h"
#include "keptcases.h"
#include "pendingstore.h"
#include "timeassignmentsmodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

using namespace daytest;
using namespace keptcases;

namespace {

enum class Fault
{
    Refused,
    Timeout,
    DropBeforeAnswer,
    DropAfterApply,
    Status503
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestDayKept : public DayTest
{
    Q_OBJECT

public:
    TestDayKept() : DayTest("horolan-tst-daykept") {}

private slots:
    void faults_data();
    void faults();
    void answeredFailureKeepsNothing();
    void wholeOfflineDay();
    void keptBehindOthers();
    void reloadWhileUnreachable();
    void restartWithPressesPending();
    void damagedFileAtStart();
    void unwritableFile();
    void offWhenTurnedOff();

private:
    // Entries of the day shown that the server does not have yet: kept presses' numbers are below zero,
    // a running entry a kept press finishes has the server's number and another timespan.
    int notYetSent() const;
};

int TestDayKept::notYetSent() const
{
    int n = 0;
    for (const Horolan::Booking &booking : f->engine->shownBookings())
        n += booking.id < 0;
    for (const Horolan::TimeAssignment &shown : f->engine->shownTimeAssignments()) {
        bool sent = false;
        for (const Horolan::TimeAssignment &server : f->engine->timeAssignmentsModel()->timeAssignments())
            sent = sent || (server.id == shown.id && server.timespan == shown.timespan);
        n += !sent;
    }
    return n;
}

void TestDayKept::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("laterStep");
    const QList<QPair<Fault, const char *>> faults = {{Fault::Refused, "refused"},
                                                      {Fault::Timeout, "timeout"},
                                                      {Fault::DropBeforeAnswer, "drop before answer"},
                                                      {Fault::DropAfterApply, "drop after apply"},
                                                      {Fault::Status503, "503"}};
    const QList<QPair<Kind, const char *>> kinds = {
        {Kind::Start, "Start"}, {Kind::Switch, "Switch"}, {Kind::End, "End"}};
    for (const auto &fault : faults)
        for (const auto &kind : kinds)
            for (const bool later : {false, true})
                QTest::addRow("%s, %s, %s step", fault.second, kind.second, later ? "later" : "first")
                    << fault.first << kind.first << later;
}

void TestDayKept::faults()
{
    QFETCH(Fault, fault);
    QFETCH(Kind, kind);
    QFETCH(bool, laterStep);
    FixedClock clock(QTime(17, 0));
    const Case c = caseOf(kind);
    auto &server = f->standin->server();
    seed(server, c.seed);
    f->createEngine();
    QVERIFY(f->waitSettled());

    const standin::Operation at = laterStep ? c.later : c.first;
    standin::Override scripted;
    bool restart = false;
    switch (fault) {
    case Fault::Refused:
        if (laterStep) {
            // The first request is answered, then nothing listens any more.
            standin::Override stop;
            stop.stopListening = true;
            server.pushOverride(c.first, stop);
        } else {
            server.stop();
        }
        restart = true;
        break;
    case Fault::Timeout:
        scripted.neverAnswer = true;
        f->horolan->setTransferTimeout(300);
        restart = true;
        break;
    case Fault::DropBeforeAnswer:
        scripted.refuseConnection = true;
        break;
    case Fault::DropAfterApply:
        scripted.dropAfterApply = true;
        break;
    case Fault::Status503:
        scripted.status = 503;
        scripted.body = "<html>Service Unavailable</html>";
        scripted.contentType = "text/html";
        break;
    }
    if (fault != Fault::Refused)
        server.pushOverride(at, scripted);

    const auto outcome = f->run(pressOf(kind, c));
    QVERIFY(outcome);
    QVERIFY2(outcome->success && outcome->kept, qPrintable(outcome->message));
    QCOMPARE(f->warnings.size(), 0);
    QCOMPARE(f->engine->pendingStore()->waitingCount(), 1);
    QVERIFY(f->engine->isOffline());
    QVERIFY(notYetSent() > 0);
    // The day goes on as if the press had been sent.
    QCOMPARE(f->engine->state(), kind == Kind::End ? PressDay::State::Ready : PressDay::State::Running);

    f->horolan->setTransferTimeout(2 * testsupport::WaitMs);
    server.clearOverrides();
    // The stand-in carried out nothing of the failed request (except where it applied it on purpose): the
    // client and the engine need not wait for a copy still running there.
    if (fault != Fault::DropAfterApply)
        f->horolan->setServerWorkingTime(0);
    if (restart) {
        server.stop();
        QVERIFY(server.start());
    }
    QVERIFY(f->sendAndSettle());
    // Sent, not parked.
    QCOMPARE(f->engine->pendingStore()->presses().size(), 0);
    QCOMPARE(storedBookings(server), c.bookings);
    QCOMPARE(storedTimeAssignments(server), c.timeAssignments);
    QCOMPARE(notYetSent(), 0);
    QVERIFY(!f->engine->isOffline());
    QCOMPARE(f->warnings.size(), 0);
}

void TestDayKept::answeredFailureKeepsNothing()
{
    FixedClock clock(QTime(17, 0));
    f->createEngine();
    QVERIFY(f->waitSettled());
    standin::Override scripted;
    scripted.status = 500;
    scripted.body = "internal error";
    f->standin->server().pushOverride(standin::Operation::CreateBooking, scripted);
    const auto outcome = f->run(pressOf(Kind::Start, caseOf(Kind::Start)));
    QVERIFY(outcome);
    QVERIFY(!outcome->success && !outcome->kept);
    QCOMPARE(f->engine->pendingStore()->presses().size(), 0);
    QCOMPARE(f->warningCount(QStringLiteral("Could not create booking!")), 1);
    QCOMPARE(notYetSent(), 0);
}

void TestDayKept::wholeOfflineDay()
{
    FixedClock clock(QTime(7, 0));
    auto &server = f->standin->server();
    f->createEngine();
    QVERIFY(f->waitSettled());
    server.stop();

    const OfflineDay day = offlineDay();
    for (const OfflineDay::Step &step : day.steps) {
        clock.set(step.clock);
        const auto outcome = f->run(step.press);
        QVERIFY(outcome);
        QVERIFY2(outcome->kept, qPrintable(outcome->message));
    }
    QCOMPARE(f->engine->pendingStore()->waitingCount(), 4);
    QCOMPARE(f->engine->shownBookings().size(), 2);
    QCOMPARE(f->engine->shownTimeAssignments().size(), 3);
    QCOMPARE(notYetSent(), 5);
    QCOMPARE(f->warnings.size(), 0);
    QVERIFY(server.received(standin::Operation::CreateBooking).empty());

    QVERIFY(server.start());
    QVERIFY(f->sendAndSettle());
    QCOMPARE(storedBookings(server), day.bookings);
    QCOMPARE(storedTimeAssignments(server), day.timeAssignments);
    QCOMPARE(notYetSent(), 0);
}

void TestDayKept::restartWithPressesPending()
{
    FixedClock clock(QTime(17, 0));
    auto &server = f->standin->server();
    f->createEngine();
    QVERIFY(f->waitSettled());
    server.stop();
    QVERIFY(f->run(pressOf(Kind::Start, caseOf(Kind::Start)))->kept);
    f->engine.reset();

    QVERIFY(server.start());
    f->createEngine();
    QTRY_COMPARE(storedBookings(server), (QStringList{"K 090000"}));
    QTRY_COMPARE(storedTimeAssignments(server), (QStringList{"000000 000000 P1///"}));
    QTRY_COMPARE(f->engine->pendingStore()->presses().size(), 0);
    // A second run at the same time holds no lock, so it neither keeps nor sends.
    PendingStore second(PendingStore::defaultPath());
    QVERIFY(!second.open());
}

void TestDayKept::damagedFileAtStart()
{
    FixedClock clock(QTime(17, 0));
    const QString path = writeCutShortFile(QDate::fromString(QString::number(today()), QStringLiteral("yyyyMMdd")));
    QVERIFY(!path.isEmpty());

    f->createEngine();
    QTRY_COMPARE(f->warningCount(QStringLiteral("Presses not yet sent")), 1);
    QVERIFY(f->warnings.first().text.contains(QStringLiteral("damaged or cut short")));
    QCOMPARE(setAside(path).size(), 1);
    // What could be read is sent.
    QTRY_COMPARE(storedBookings(f->standin->server()), (QStringList{"K 090000"}));
    QVERIFY(f->waitSettled());
    QCOMPARE(f->warningCount(QStringLiteral("Presses not yet sent")), 1);
    removeSetAside(path);
}

void TestDayKept::unwritableFile()
{
    FixedClock clock(QTime(17, 0));
    f->createEngine();
    QVERIFY(f->waitSettled());
    // A folder where the file belongs: no one can save over it, not even root.
    QVERIFY(QDir().mkpath(PendingStore::defaultPath()));
    f->standin->server().stop();
    const auto outcome = f->run(pressOf(Kind::Start, caseOf(Kind::Start)));
    QVERIFY(outcome);
    QVERIFY(!outcome->success && !outcome->kept);
    QCOMPARE(f->warningCount(QStringLiteral("Could not create booking!")), 1);
    QVERIFY(f->warnings.first().text.contains(QStringLiteral("could not be kept either")));
    QCOMPARE(f->engine->pendingStore()->presses().size(), 0);
    QVERIFY(QDir().rmdir(PendingStore::defaultPath()));
}

void TestDayKept::offWhenTurnedOff()
{
    FixedClock clock(QTime(17, 0));
    f->settings.keep = false;
    f->createEngine();
    QVERIFY(f->waitSettled());
    f->standin->server().stop();
    const auto outcome = f->run(pressOf(Kind::Start, caseOf(Kind::Start)));
    QVERIFY(outcome);
    QVERIFY(!outcome->success && !outcome->kept);
    QCOMPARE(f->warningCount(QStringLiteral("Could not create booking!")), 1);
    QCOMPARE(f->engine->pendingStore()->presses().size(), 0);
}

// A press made while an earlier one still waits is kept behind it, even with the server back: never sent
// before it.
void TestDayKept::keptBehindOthers()
{
    FixedClock clock(QTime(17, 0));
    auto &server = f->standin->server();
    f->createEngine();
    QVERIFY(f->waitSettled());
    server.stop();
    QVERIFY(f->run(pressOf(Kind::Start, caseOf(Kind::Start)))->kept);
    QVERIFY(server.start());

    const auto outcome = f->run(end(QTime(12, 0)));
    QVERIFY(outcome);
    QVERIFY2(outcome->success && outcome->kept, qPrintable(outcome->message));
    QVERIFY(server.received(standin::Operation::CreateBooking).empty());
    QCOMPARE(f->engine->pendingStore()->waitingCount(), 2);
    QVERIFY(f->sendAndSettle());
    QCOMPARE(storedBookings(server), (QStringList{"K 090000", "G 120000"}));
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 030000 P1///"}));
}

// A reload that gets no answer shows the day as last loaded, offline, without a warning; one that does
// get an answer ends the offline state.
void TestDayKept::reloadWhileUnreachable()
{
    FixedClock clock(QTime(17, 0));
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 000000 P1"});
    f->createEngine();
    QVERIFY(f->waitSettled());
    server.stop();
    f->engine->reload(true);
    QVERIFY(f->waitSettled());
    QVERIFY(f->engine->isOffline());
    QVERIFY(f->engine->bookingsLoaded() && f->engine->timeAssignmentsLoaded());
    QCOMPARE(f->engine->state(), PressDay::State::Running);
    QCOMPARE(f->warnings.size(), 0);

    QVERIFY(server.start());
    f->engine->reload(true);
    QVERIFY(f->waitSettled());
    QTRY_VERIFY(!f->engine->isOffline());
}

QTEST_MAIN(TestDayKept)
#include "tst_daykept.moc"
