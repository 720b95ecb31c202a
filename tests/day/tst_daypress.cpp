// Presses run through the day engine, with no window: the minute they take, the day they act on, when
// they are refused, the outcome their caller gets once the day is reloaded, and the one queue of loads
// that the midnight move, a load in progress and a press's reload share.

#include "bookingsmodel.h"
#include "clock.h"
#include "dayfixture.h"

#include <QTest>

using namespace daytest;

class TestDayPress : public DayTest
{
    Q_OBJECT

public:
    TestDayPress() : DayTest("horolan-tst-daypress") {}

private slots:
    void takesTheMinuteItIsPressedAt();
    void nextMinuteNotBegun_data();
    void nextMinuteNotBegun();
    void explicitValuesWin();
    void movesToTodayFirst();
    void refused_data();
    void refused();
    void secondPressWhileOneRuns();
    void pressForYesterdayAfterMidnight();
    void midnightDuringLoad();
};

// End at 16:51, three minutes pass, Start from outside: the break is three minutes, whatever minimum the
// day's last entry gives.
void TestDayPress::takesTheMinuteItIsPressedAt()
{
    FixedClock clock(QTime(16, 51, 20));
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createEngine();
    QVERIFY(f->waitSettled());

    auto outcome = f->run(end());
    QVERIFY(outcome);
    QVERIFY2(outcome->success, qPrintable(outcome->message));
    clock.set(QTime(16, 54, 5));
    outcome = f->run(start(QStringLiteral("P2")));
    QVERIFY(outcome);
    QVERIFY2(outcome->success, qPrintable(outcome->message));

    auto &server = f->standin->server();
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 165100", "K 165400"}));
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 085100 P1///", "085100 000000 P2///"}));
    // The outcome arrives with the day reloaded: the running project is the one pressed.
    QCOMPARE(f->engine->state(), PressDay::State::Running);
    QCOMPARE(f->engine->shownTimeAssignments().constLast().project, QStringLiteral("P2"));
    QCOMPARE(f->settings.projects.value(0), QStringLiteral("P2"));
}

void TestDayPress::nextMinuteNotBegun_data()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<bool>("startPress");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("refusal");
    // The window's time field, and whether it only follows the clock (held at the day's minimum).
    QTest::addColumn<QTime>("field");
    QTest::addColumn<bool>("follows");
    const QString notBegun = QStringLiteral("The last entry is at 11:01; the next press can be booked from 11:02.");
    const QStringList running{"B K 110100", "T 000000 000000 P1"};
    QTest::newRow("switch, same minute as the clock-in")
        << running << true << QTime(11, 1, 59) << notBegun << QTime() << false;
    QTest::newRow("end, same minute as the switch")
        << QStringList{"B K 100000", "T 000000 010100 P1", "T 010100 000000 P2"} << false << QTime(11, 1, 0) << notBegun
        << QTime() << false;
    QTest::newRow("start, same minute as the clock-out")
        << QStringList{"B K 100000", "B G 110100", "T 000000 010100 P1"} << true << QTime(11, 1, 30) << notBegun
        << QTime() << false;
    QTest::newRow("switch, the next minute has begun")
        << running << true << QTime(11, 2, 0) << QString() << QTime() << false;
    QTest::newRow("window, the field held a minute ahead of the clock")
        << running << true << QTime(11, 1, 30) << notBegun << QTime(11, 2) << true;
    QTest::newRow("window, the field's minute has begun")
        << running << true << QTime(11, 2, 0) << QString() << QTime(11, 2) << true;
    QTest::newRow("window, a minute ahead the user chose")
        << running << true << QTime(11, 1, 30) << QString() << QTime(11, 2) << false;
}

// Presses from outside in quick succession, and the window's presses while its field only follows the
// clock, never book a minute that has not begun: refused with the minute they can take, nothing sent. A
// minute ahead that the user chose is theirs.
void TestDayPress::nextMinuteNotBegun()
{
    QFETCH(QStringList, day);
    QFETCH(bool, startPress);
    QFETCH(QTime, now);
    QFETCH(QString, refusal);
    QFETCH(QTime, field);
    QFETCH(bool, follows);
    FixedClock clock(now);
    auto &server = f->standin->server();
    seed(server, day);
    f->createEngine();
    QVERIFY(f->waitSettled());
    const QStringList bookings = storedBookings(server);
    const QStringList timeAssignments = storedTimeAssignments(server);

    Press press = startPress ? start(QStringLiteral("P2")) : end();
    press.time = field;
    press.timeFollowsClock = follows;
    const auto outcome = f->run(press);
    QVERIFY(outcome);
    if (refusal.isEmpty()) {
        QVERIFY2(outcome->success, qPrintable(outcome->message));
        QCOMPARE(storedTimeAssignments(server).constLast(), QStringLiteral("000100 000000 P2///"));
        return;
    }
    QVERIFY(!outcome->success);
    QCOMPARE(outcome->message, refusal);
    QCOMPARE(outcome->sentence, refusal);
    QCOMPARE(f->warnings.size(), 1);
    QCOMPARE(storedBookings(server), bookings);
    QCOMPARE(storedTimeAssignments(server), timeAssignments);
}

// A time, subproject and text given by the caller are what is sent, whatever the entry line holds.
void TestDayPress::explicitValuesWin()
{
    FixedClock clock(QTime(9, 30));
    seed(f->standin->server(), {"B K 090000", "B G 090100", "T 000000 000100 P1"});
    f->createEngine();
    f->engine->setEntryLine([]() {
        return EntryLine{QTime(9, 20), QStringLiteral("P1"), QStringLiteral("line"), QStringLiteral("wp"),
                         QStringLiteral("line text")};
    });
    QVERIFY(f->waitSettled());

    Press p = start(QStringLiteral("P2"), QTime(9, 10));
    p.subproject = QStringLiteral("SP");
    p.text = QStringLiteral("after the break");
    const auto outcome = f->run(p);
    QVERIFY(outcome && outcome->success);
    QCOMPARE(storedBookings(f->standin->server()), (QStringList{"K 090000", "G 090100", "K 091000"}));
    QCOMPARE(storedTimeAssignments(f->standin->server()),
             (QStringList{"000000 000100 P1///", "000100 000000 P2/SP/wp/after the break"}));
}

// The engine shows yesterday: a press for today moves it to today, and acts on today's entries only.
void TestDayPress::movesToTodayFirst()
{
    FixedClock clock(QTime(10, 15));
    auto &server = f->standin->server();
    const int yesterday = seedRunningYesterday(server);
    f->createEngine();
    QVERIFY(f->waitSettled());
    f->engine->showDate(date(yesterday));
    QVERIFY(f->waitSettled());
    QCOMPARE(f->engine->date(), date(yesterday));
    QCOMPARE(f->engine->state(), PressDay::State::Running);

    const auto outcome = f->run(start(QStringLiteral("P2")));
    QVERIFY(outcome);
    QVERIFY2(outcome->success, qPrintable(outcome->message));
    QCOMPARE(f->engine->date(), Clock::now().date());
    QCOMPARE(f->engine->shownDate(), Clock::now().date());
    // Yesterday's open period is left as it was; today gets a clock-in of its own.
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "K 101500"}));
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 000000 P1///", "000000 000000 P2///"}));
}

void TestDayPress::refused_data()
{
    addRefusedRows();
}

// A refused press sends nothing and tells its caller why.
void TestDayPress::refused()
{
    QFETCH(QStringList, day);
    QFETCH(bool, startPress);
    QFETCH(QString, project);
    QFETCH(QTime, time);
    QFETCH(QString, sentence);
    FixedClock clock(QTime(12, 0));
    auto &server = f->standin->server();
    seed(server, day);
    f->createEngine();
    QVERIFY(f->waitSettled());
    const QStringList bookings = storedBookings(server);
    const QStringList timeAssignments = storedTimeAssignments(server);

    const std::optional<QString> named = project.isEmpty() ? std::nullopt : std::optional<QString>(project);
    const auto outcome = f->run(startPress ? start(named, time) : end(time));
    QVERIFY(outcome);
    QVERIFY(!outcome->success);
    QCOMPARE(outcome->sentence, sentence);
    QVERIFY(outcome->message.startsWith(sentence));
    QCOMPARE(storedBookings(server), bookings);
    QCOMPARE(storedTimeAssignments(server), timeAssignments);
}

// While one press runs a second is refused at once, without a warning, and the first ends as it would
// alone.
void TestDayPress::secondPressWhileOneRuns()
{
    FixedClock clock(QTime(9, 0));
    auto &server = f->standin->server();
    f->createEngine();
    QVERIFY(f->waitSettled());
    server.setLatency(200);

    std::optional<PressOutcome> first;
    std::optional<PressOutcome> second;
    f->engine->press(start(QStringLiteral("P1")), [&first](const PressOutcome &o) { first = o; });
    bool warned = false;
    f->engine->press(
        end(), [&second](const PressOutcome &o) { second = o; },
        [&warned](const QString &, const QString &) { warned = true; });
    QVERIFY(second);
    QVERIFY(!second->success);
    QVERIFY(second->alreadyRunning);
    QVERIFY(!warned);
    QCOMPARE(second->sentence, QStringLiteral("Another press is still being handled."));
    QVERIFY(!first);
    QTRY_VERIFY(first.has_value());
    server.setLatency(0);
    QVERIFY2(first->success, qPrintable(first->message));
    QCOMPARE(storedBookings(server), QStringList{"K 090000"});
    QCOMPARE(storedTimeAssignments(server), QStringList{"000000 000000 P1///"});
}

// Just after midnight, while the new day loads, the answer to an absence presses the clock-out on the
// old day: it lands there, no load collides with another, and the engine ends on the new today.
void TestDayPress::pressForYesterdayAfterMidnight()
{
    FixedClock clock(QTime(23, 50));
    auto &server = f->standin->server();
    seed(server, {"B K 200000", "T 000000 000000 P1"});
    f->createEngine();
    QVERIFY(f->waitSettled());
    const QDate before = Clock::now().date();

    server.setLatency(150);
    clock.set(1, QTime(0, 18, 20));
    QTRY_COMPARE(f->engine->shownDate(), before.addDays(1));
    QVERIFY(f->engine->isLoading());
    Press out = end(QTime(23, 53));
    out.date = before;
    const auto outcome = f->run(out);
    server.setLatency(0);
    QVERIFY(outcome);
    QVERIFY2(outcome->success, qPrintable(outcome->message));
    QCOMPARE(storedBookings(server), (QStringList{"K 200000", "G 235300"}));
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 035300 P1///"}));
    QVERIFY(f->waitSettled());
    QTRY_COMPARE(f->engine->date(), before.addDays(1));
    QVERIFY(f->waitSettled());
    QCOMPARE(f->engine->state(), PressDay::State::Ready);
    QCOMPARE(f->warnings.size(), 0);
}

// Midnight while a load runs and reloads asked for meanwhile: one load after the other, the last one
// asked for wins, and none is refused by the client.
void TestDayPress::midnightDuringLoad()
{
    FixedClock clock(QTime(23, 59, 50));
    auto &server = f->standin->server();
    server.setLatency(200);
    f->createEngine();
    QVERIFY(f->engine->isLoading());
    f->engine->reload(true);
    clock.set(1, QTime(0, 0, 5));
    f->engine->reload(false);
    QVERIFY(f->waitSettled());
    QTRY_COMPARE(f->engine->date(), Clock::now().date());
    QVERIFY(f->waitSettled());
    server.setLatency(0);
    QVERIFY(f->engine->bookingsLoaded() && f->engine->timeAssignmentsLoaded());
    QCOMPARE(f->warnings.size(), 0);
}

QTEST_MAIN(TestDayPress)
#include "tst_daypress.moc"
