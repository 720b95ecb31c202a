// The day engine beside the edit dialogs, with no window: a press for a day being edited is refused or
// held, an edit's check before it writes loads through the engine's queue, and the time-away question
// keeps today as the server last confirmed it.

#include "awaydecision.h"
#include "bookingsmodel.h"
#include "clock.h"
#include "dayeditgate.h"
#include "dayfixture.h"

#include <QTest>

#include <optional>

using namespace daytest;
using standin::Operation;

class TestDayEdit : public DayTest
{
    Q_OBJECT

public:
    TestDayEdit() : DayTest("horolan-tst-dayedit") {}

private slots:
    void pressForAnEditedDay_data();
    void pressForAnEditedDay();
    void freshLoadWaitsInTheQueue();
    void freshLoadFailure();
    void failedReloadKeepsTheConfirmedDay();
    void breakAnsweredAfterMidnight();
};

void TestDayEdit::pressForAnEditedDay_data()
{
    QTest::addColumn<bool>("wait");
    QTest::addColumn<int>("editedDay");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a command on today") << false << 0 << true;
    QTest::newRow("an answer on today waits") << true << 0 << false;
    QTest::newRow("another day edited") << false << -1 << false;
}

// A dialog edits a day: a press for it is refused with the reason and sends nothing, or, when it asks to
// wait, runs once the dialog is closed. A dialog on another day holds nothing back.
void TestDayEdit::pressForAnEditedDay()
{
    QFETCH(bool, wait);
    QFETCH(int, editedDay);
    QFETCH(bool, refused);
    FixedClock clock(QTime(10, 0));
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 000000 P1"});
    f->createEngine();
    QVERIFY(f->waitSettled());

    std::optional<PressOutcome> outcome;
    {
        const DayEditGate::Hold hold(f->engine->editGate(), Clock::now().date().addDays(editedDay));
        Press press = end(QTime(9, 30));
        press.waitForDialogs = wait;
        f->engine->press(press, [&outcome](const PressOutcome &o) { outcome = o; });
        if (wait) {
            QTest::qWait(50);
            QVERIFY(!outcome);
            QCOMPARE(requests(server, Operation::CreateBooking), size_t(0));
        }
        if (!wait && !editedDay)
            QVERIFY(outcome.has_value());
    }
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(f->waitSettled());
    if (refused) {
        QVERIFY(!outcome->success);
        QCOMPARE(outcome->sentence, QStringLiteral("A dialog is open in the window."));
        QCOMPARE(outcome->message, outcome->sentence);
        QCOMPARE(requests(server, Operation::CreateBooking), size_t(0));
        QCOMPARE(storedBookings(server), QStringList{"K 080000"});
    } else {
        QVERIFY2(outcome->success, qPrintable(outcome->message));
        QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 093000"}));
        QCOMPARE(storedTimeAssignments(server), QStringList{"000000 013000 P1///"});
    }
}

// An edit's fresh load asked for while a load runs waits for it: the client is never asked for a
// second load of a kind beside one that runs, and the answer carries the server's list.
void TestDayEdit::freshLoadWaitsInTheQueue()
{
    FixedClock clock(QTime(10, 0));
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 000000 P1"});
    f->createEngine();
    QVERIFY(f->waitSettled());
    const size_t loads = requests(server, Operation::GetBookings);

    server.setLatency(150);
    f->engine->reload(true);
    QVERIFY(f->engine->isLoading());
    std::optional<bool> loaded;
    QString failure;
    f->engine->loadFresh(Clock::now().date(), true, [&](bool success, const QString &reason) {
        loaded = success;
        failure = reason;
    });
    QVERIFY(!loaded);
    QTRY_VERIFY(loaded.has_value());
    server.setLatency(0);
    QVERIFY2(*loaded, qPrintable(failure));
    QCOMPARE(requests(server, Operation::GetBookings), loads + 2);
    QCOMPARE(f->engine->bookingsModel()->bookings().size(), 1);
    QVERIFY(f->waitSettled());
    QCOMPARE(f->warnings.size(), 0);
}

// A fresh load the server refuses is the dialog's to report: the engine hands it the reason and warns
// nobody itself.
void TestDayEdit::freshLoadFailure()
{
    FixedClock clock(QTime(10, 0));
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 000000 P1"});
    f->createEngine();
    QVERIFY(f->waitSettled());
    standin::Override failure;
    failure.status = 500;
    failure.body = "{}";
    server.pushOverride(Operation::GetTimeAssignments, failure);

    std::optional<bool> loaded;
    QString reason;
    f->engine->loadFresh(Clock::now().date(), false, [&](bool success, const QString &text) {
        loaded = success;
        reason = text;
    });
    QTRY_VERIFY(loaded.has_value());
    QVERIFY(!*loaded);
    QVERIFY(!reason.isEmpty());
    QVERIFY(f->waitSettled());
    QCOMPARE(f->warnings.size(), 0);
}

// A reload that fails says nothing about the day: today as the server confirmed it stays what the
// time-away question is judged on, until a load gives a new answer.
void TestDayEdit::failedReloadKeepsTheConfirmedDay()
{
    FixedClock clock(QTime(12, 3));
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 000000 P1"});
    f->createEngine();
    QVERIFY(f->waitSettled());
    QCOMPARE(f->engine->confirmedToday().state, PressDay::State::Running);

    standin::Override failure;
    failure.status = 500;
    failure.body = "{}";
    server.pushOverride(Operation::GetBookings, failure);
    f->engine->reload(true);
    QVERIFY(f->waitSettled());
    QCOMPARE(f->engine->state(), PressDay::State::Unknown);
    const DayEngine::ConfirmedDay &confirmed = f->engine->confirmedToday();
    QCOMPARE(confirmed.date, Clock::now().date());
    QCOMPARE(confirmed.state, PressDay::State::Running);
    QCOMPARE(confirmed.minimumTime, QTime(8, 1));
    QCOMPARE(confirmed.running.project, QStringLiteral("P1"));

    // A good answer replaces it.
    seed(server, {"B K 080000", "T 000000 000000 P1", "B G 120000"});
    f->engine->reload(true);
    QVERIFY(f->waitSettled());
    QTRY_COMPARE(f->engine->confirmedToday().state, PressDay::State::Illegal);
}

// A break before midnight answered after it: the End and the return's Start both land on the day the
// absence was on, and the engine goes back to the new today.
void TestDayEdit::breakAnsweredAfterMidnight()
{
    FixedClock clock(QTime(23, 15));
    auto &server = f->standin->server();
    seed(server, {"B K 200000", "T 000000 000000 P1"});
    f->createEngine();
    QVERIFY(f->waitSettled());
    const QDate day = Clock::now().date();

    AwayDay running;
    running.date = day;
    running.state = AwayDay::State::Running;
    running.minimumTime = f->engine->confirmedToday().minimumTime;
    running.project = QStringLiteral("P1");
    const AwayQuestion question =
        awayQuestion(QDateTime(day, QTime(23, 20)), QDateTime(day, QTime(23, 50)), running, day, AwaySettings());
    const auto answer = std::find_if(question.answers.cbegin(), question.answers.cend(),
                                     [](const AwayAnswer &a) { return a.kind == AwayAnswer::Kind::Break; });
    QVERIFY(answer != question.answers.cend());

    clock.set(1, QTime(0, 5));
    QTRY_COMPARE(f->engine->shownDate(), day.addDays(1));
    for (const Press &press : answer->presses) {
        const auto outcome = f->run(press);
        QVERIFY(outcome);
        QVERIFY2(outcome->success, qPrintable(outcome->message));
    }
    QVERIFY(f->waitSettled());
    QStringList booked;
    for (const standin::StoredBooking &booking : server.bookings(standin::DemoPersNr))
        booked
            << QStringLiteral("%1 %2 %3").arg(booking.date).arg(QString::fromStdString(booking.type)).arg(booking.time);
    const QString on = day.toString(QStringLiteral("yyyyMMdd"));
    QCOMPARE(booked, (QStringList{on + " K 200000", on + " G 232000", on + " K 235000"}));
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 032000 P1///", "032000 000000 P1///"}));
    QTRY_COMPARE(f->engine->date(), day.addDays(1));
    QCOMPARE(f->warnings.size(), 0);
}

QTEST_MAIN(TestDayEdit)
#include "tst_dayedit.moc"
