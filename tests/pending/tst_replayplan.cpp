// What a kept press still sends, given its day as the server has it: all of it, the rest after a lost
// answer, nothing when it has arrived whole, or a refusal that parks it.

#include "replayplan.h"
#include "retryschedule.h"

#include <QtTest>

namespace {

// Every booking, time assignment and press built below falls on this one date, so the test rows
// need to spell only times. A press meant for another day has to change its date explicitly, as
// keptDayAsShown() does.
const QDate Day(2026, 3, 2);

// Days and plans as short texts: bookings "K 08:00", time assignments "00:00+02:00 P1" (time, timespan).
QVector<Horolan::Booking> bookings(const QStringList &lines)
{
    QVector<Horolan::Booking> result;
    // Ids count up from 100 here and from 200 for time assignments, so in these short days an id
    // tells which list its entry came from.
    int id = 100;
    for (const QString &line : lines) {
        Horolan::Booking b;
        b.id = id++;
        b.date = Day;
        b.type = line.section(' ', 0, 0);
        // A text that does not fit the format gives an invalid QTime and no error here, so rows
        // must write two-digit hours and minutes.
        b.time = QTime::fromString(line.section(' ', 1, 1), QStringLiteral("HH:mm"));
        // Midnight, not a default QTime: a default one is null and would not compare equal to a
        // zero span.
        b.timespan = QTime(0, 0);
        result.append(b);
    }
    return result;
}

QVector<Horolan::TimeAssignment> timeAssignments(const QStringList &lines)
{
    QVector<Horolan::TimeAssignment> result;
    // The rows rely on this start value: "finish 200 02:30" means the first time assignment listed
    // for the day, and a second one would be 201.
    int id = 200;
    for (const QString &line : lines) {
        Horolan::TimeAssignment t;
        t.id = id++;
        t.date = Day;
        // "00:00+02:00 P1" is cut at the blank first, then "00:00+02:00" at the plus into time
        // 00:00 and timespan 02:00. The time counts the work done that day, not the wall clock:
        // after 08:00 to 12:00 the next assignment begins at 04:00, whenever the break ends. A
        // timespan of 00:00 stands for the assignment still running.
        const QString times = line.section(' ', 0, 0);
        t.time = QTime::fromString(times.section('+', 0, 0), QStringLiteral("HH:mm"));
        t.timespan = QTime::fromString(times.section('+', 1, 1), QStringLiteral("HH:mm"));
        t.project = line.section(' ', 1, 1);
        result.append(t);
    }
    return result;
}

// Puts a plan into the wording of the expected column, one text per step and in sending order, so
// a wrong order fails the comparison as well. Only what is written here is compared: an assign
// step shows neither its timespan nor its date, and a finish step shows its id instead of its
// project.
QStringList steps(const ReplayPlan &plan)
{
    QStringList result;
    for (const ReplayStep &step : plan.steps) {
        switch (step.kind) {
        case ReplayStep::Kind::CreateBooking:
            result << QStringLiteral("book %1 %2").arg(step.booking.type, step.booking.time.toString("HH:mm"));
            break;
        case ReplayStep::Kind::FinishTimeAssignment:
            // The id is a number, so the arguments are chained; the form with several arguments at
            // once, used for the other steps, takes only strings.
            result << QStringLiteral("finish %1 %2")
                          .arg(step.timeAssignment.id)
                          .arg(step.timeAssignment.timespan.toString("HH:mm"));
            break;
        case ReplayStep::Kind::CreateTimeAssignment:
            result << QStringLiteral("assign %1 %2")
                          .arg(step.timeAssignment.time.toString("HH:mm"), step.timeAssignment.project);
            break;
        }
    }
    return result;
}

// Any kind other than "End" gives a Start. The sequence, the parked flag and the lost write keep
// their defaults, so where several presses are used together their order is their order in the
// vector.
KeptPress press(const QString &kind, const QString &time, const QString &project = QString())
{
    KeptPress p;
    p.id = QStringLiteral("x");
    p.kind = kind == QLatin1String("End") ? KeptPress::Kind::End : KeptPress::Kind::Start;
    p.date = Day;
    p.time = QTime::fromString(time, QStringLiteral("HH:mm"));
    p.project = project;
    return p;
}

} // namespace

// plan() and lostWrite() run once for each row of the slot with the same name plus _data, a
// pairing Qt Test makes by name alone; renaming one of the two breaks it. The other two tests
// build their own input.
class TestReplayPlan : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void keptDayAsShown();
    void retryWaits();
    void lostWrite_data();
    void lostWrite();
};

// Each row streams its values in the order of these columns, and plan() fetches them by these
// names. An empty refusal with no steps means the press has arrived whole; a refusal text with no
// steps means it must not be sent.
void TestReplayPlan::plan_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QStringList>("dayBookings");
    QTest::addColumn<QStringList>("dayTimeAssignments");
    QTest::addColumn<bool>("anyway");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("refusal");

    // Nothing of the press on the server yet.
    QTest::newRow("start, empty day") << "Start"
                                      << "09:00"
                                      << "P1" << QStringList{} << QStringList{} << false
                                      << QStringList{"book K 09:00", "assign 00:00 P1"} << QString();
    // The first period, 08:00 to 12:00, makes four hours of work, so P2 begins at 04:00. The hour
    // of break is not counted, and a new K is needed because the last booking is a G.
    QTest::newRow("start after a break") << "Start"
                                         << "13:00"
                                         << "P2" << QStringList{"K 08:00", "G 12:00"} << QStringList{"00:00+04:00 P1"}
                                         << false << QStringList{"book K 13:00", "assign 04:00 P2"} << QString();
    // The day is still clocked in, so no booking is sent. From 08:00 to 10:30 is 02:30, which is
    // both the timespan that finishes P1 and the time at which P2 begins.
    QTest::newRow("switch") << "Start"
                            << "10:30"
                            << "P2" << QStringList{"K 08:00"} << QStringList{"00:00+00:00 P1"} << false
                            << QStringList{"finish 200 02:30", "assign 02:30 P2"} << QString();
    // The G goes out before the finishing, and the span is 16:00 less 08:00. Should the answer to
    // the first be lost, the day shows a G beside an assignment still at 00:00, the case of "end,
    // its booking arrived".
    QTest::newRow("end") << "End"
                         << "16:00"
                         << "" << QStringList{"K 08:00"} << QStringList{"00:00+00:00 P1"} << false
                         << QStringList{"book G 16:00", "finish 200 08:00"} << QString();

    // An answer lost after the server applied a request: only what remains.
    QTest::newRow("start, its booking arrived")
        << "Start"
        << "09:00"
        << "P1" << QStringList{"K 09:00"} << QStringList{} << false << QStringList{"assign 00:00 P1"} << QString();
    // The last K is the press's own, so the day being clocked in must not turn the press into a
    // switch that finishes P1: only the assignment at 04:00 is left.
    QTest::newRow("start after a break, its booking arrived")
        << "Start"
        << "13:00"
        << "P2" << QStringList{"K 08:00", "G 12:00", "K 13:00"} << QStringList{"00:00+04:00 P1"} << false
        << QStringList{"assign 04:00 P2"} << QString();
    QTest::newRow("start, all arrived") << "Start"
                                        << "09:00"
                                        << "P1" << QStringList{"K 09:00"} << QStringList{"00:00+00:00 P1"} << false
                                        << QStringList{} << QString();
    // P1 is no longer running, and its 02:30 is just the span this switch would have given it, so
    // the finishing counts as done and only P2 is created.
    QTest::newRow("switch, the finishing arrived") << "Start"
                                                   << "10:30"
                                                   << "P2" << QStringList{"K 08:00"} << QStringList{"00:00+02:30 P1"}
                                                   << false << QStringList{"assign 02:30 P2"} << QString();
    QTest::newRow("switch, all arrived") << "Start"
                                         << "10:30"
                                         << "P2" << QStringList{"K 08:00"}
                                         << QStringList{"00:00+02:30 P1", "02:30+00:00 P2"} << false << QStringList{}
                                         << QString();
    // The G at the press's own time is taken as its booking, not as a sign of not being clocked
    // in; P1 still has 00:00 and gets its eight hours.
    QTest::newRow("end, its booking arrived")
        << "End"
        << "16:00"
        << "" << QStringList{"K 08:00", "G 16:00"} << QStringList{"00:00+00:00 P1"} << false
        << QStringList{"finish 200 08:00"} << QString();
    QTest::newRow("end, all arrived") << "End"
                                      << "16:00"
                                      << "" << QStringList{"K 08:00", "G 16:00"} << QStringList{"00:00+08:00 P1"}
                                      << false << QStringList{} << QString();

    // The day on the server does not allow the press: parked.
    QTest::newRow("start before the day's last entry")
        << "Start"
        << "09:00"
        << "P1" << QStringList{"K 08:00", "G 10:00"} << QStringList{"00:00+02:00 P2"} << false << QStringList{}
        << "The time 09:00 lies before the day's last entry.";
    QTest::newRow("end, not clocked in") << "End"
                                         << "16:00"
                                         << "" << QStringList{"K 08:00", "G 12:00"} << QStringList{"00:00+04:00 P1"}
                                         << false << QStringList{} << "Not clocked in.";
    // Clocked in but with no time assignment to finish: the press is refused whole, without
    // sending even the G.
    QTest::newRow("end on an illegal day")
        << "End"
        << "16:00"
        << "" << QStringList{"K 08:00"} << QStringList{} << false << QStringList{} << "Missing time assignment!";

    // Sent anyway: as it was pressed, and the day check judges the result; never a span across an entry
    // the press did not make.
    QTest::newRow("start before the day's last entry, anyway")
        << "Start"
        << "09:00"
        << "P1" << QStringList{"K 08:00", "G 10:00"} << QStringList{"00:00+02:00 P2"} << true << QStringList{}
        << "The booking at 09:00 lies before the booking at 10:00.\nIt is the booking not yet sent.";
    // As a switch this would finish P2 with 08:00 less 09:00, a negative span. Sending anyway does
    // not lift that limit, so the refusal is the same kind as without it.
    QTest::newRow("start before the running one began, anyway")
        << "Start"
        << "08:00"
        << "P1" << QStringList{"K 09:00"} << QStringList{"00:00+00:00 P2"} << true << QStringList{}
        << "The time 08:00 lies before the day's last entry.";
    // P2 has ended, so the press would need a K of its own at 08:00. The refusal then comes from
    // the day check, with a second line telling which of the two bookings is the unsent one.
    QTest::newRow("start overtaken by its own end, anyway")
        << "Start"
        << "08:00"
        << "P1" << QStringList{"K 09:00", "G 12:00"} << QStringList{"00:00+03:00 P2"} << true << QStringList{}
        << "The booking at 08:00 lies before the booking at 12:00.\nIt is the booking not yet sent.";
    // Where the day allows the press, sending anyway changes nothing: 09:00 to 12:00 makes three
    // hours, so P1 begins at 03:00.
    QTest::newRow("start after the day's last entry, anyway")
        << "Start"
        << "13:00"
        << "P1" << QStringList{"K 09:00", "G 12:00"} << QStringList{"00:00+03:00 P2"} << true
        << QStringList{"book K 13:00", "assign 03:00 P1"} << QString();
    QTest::newRow("switch, anyway") << "Start"
                                    << "10:30"
                                    << "P2" << QStringList{"K 08:00"} << QStringList{"00:00+00:00 P1"} << true
                                    << QStringList{"finish 200 02:30", "assign 02:30 P2"} << QString();
    QTest::newRow("end, not clocked in, anyway")
        << "End"
        << "16:00"
        << "" << QStringList{"K 08:00", "G 12:00"} << QStringList{"00:00+04:00 P1"} << true << QStringList{}
        << "Not clocked in.";
    // P2 began after 01:30 of work, which is 09:30 on the clock. Ending it at 09:00 would give it
    // minus half an hour.
    QTest::newRow("end before the running one began, anyway")
        << "End"
        << "09:00"
        << "" << QStringList{"K 08:00"} << QStringList{"00:00+01:30 P1", "01:30+00:00 P2"} << true << QStringList{}
        << "The time 09:00 lies before the day's last entry.";

    // The press's entries are on the server already, and the day has moved on since: nothing to send,
    // anyway or not.
    QTest::newRow("start arrived, switched since")
        << "Start"
        << "09:00"
        << "P1" << QStringList{"K 09:00"} << QStringList{"00:00+01:00 P1", "01:00+00:00 P2"} << false << QStringList{}
        << QString();
    // P1 counts as this press's entry although its timespan has grown to 01:00 since: a later
    // finishing must not make the press look unsent, or it would be sent twice.
    QTest::newRow("start arrived, switched since, anyway")
        << "Start"
        << "09:00"
        << "P1" << QStringList{"K 09:00"} << QStringList{"00:00+01:00 P1", "01:00+00:00 P2"} << true << QStringList{}
        << QString();
    // The press is looked for inside the day, not just at its end: 13:00 corresponds to 04:00 of
    // work, where P2 stands, and the G at 15:00 does not matter.
    QTest::newRow("start in the second period arrived, ended since")
        << "Start"
        << "13:00"
        << "P2" << QStringList{"K 08:00", "G 12:00", "K 13:00", "G 15:00"}
        << QStringList{"00:00+04:00 P1", "04:00+02:00 P2"} << false << QStringList{} << QString();
    // The G at 12:00 and P1's four hours show that the press arrived. P2, running since 13:00,
    // belongs to a later press and must not be finished by this one.
    QTest::newRow("end arrived, clocked in again since")
        << "End"
        << "12:00"
        << "" << QStringList{"K 08:00", "G 12:00", "K 13:00"} << QStringList{"00:00+04:00 P1", "04:00+00:00 P2"}
        << false << QStringList{} << QString();
}

void TestReplayPlan::plan()
{
    QFETCH(QString, kind);
    QFETCH(QString, time);
    QFETCH(QString, project);
    QFETCH(QStringList, dayBookings);
    QFETCH(QStringList, dayTimeAssignments);
    QFETCH(bool, anyway);
    QFETCH(QStringList, expected);
    QFETCH(QString, refusal);
    // The refusal is compared before the steps because QCOMPARE leaves the test at the first
    // mismatch, and an unexpected refusal explains missing steps better than an empty list does.
    const ReplayPlan plan =
        planReplay(press(kind, time, project), bookings(dayBookings), timeAssignments(dayTimeAssignments), anyway);
    QCOMPARE(plan.refusal, refusal);
    QCOMPARE(steps(plan), expected);
}

// The window's day: the kept presses applied in press order, new entries numbered below zero, and a press
// for another date or one that is parked left out.
void TestReplayPlan::keptDayAsShown()
{
    // Applied in turn: 08:00 makes a K and P1 at 00:00; 10:00 finishes P1 with 02:00 and begins P2
    // there, without a booking; 16:00 makes a G and gives P2 its 06:00. That is two bookings and
    // two assignments for three presses.
    QVector<KeptPress> kept = {press("Start", "08:00", "P1"), press("Start", "10:00", "P2"), press("End", "16:00")};
    KeptPress otherDay = press("Start", "07:00", "P3");
    otherDay.date = Day.addDays(1);
    // At 17:00 this press would fit after the G and add a third booking, so only its parked flag
    // can be what keeps it out.
    KeptPress parked = press("Start", "17:00", "P3");
    parked.parked = true;
    kept << otherDay << parked;
    // Both lists start empty and are filled in place, so every entry found in them afterwards
    // comes from a press, and each must have a negative id.
    QVector<Horolan::Booking> b;
    QVector<Horolan::TimeAssignment> t;
    applyKept(kept, Day, &b, &t);
    QCOMPARE(b.size(), 2);
    QCOMPARE(b.at(0).type, QStringLiteral("K"));
    QCOMPARE(b.at(1).type, QStringLiteral("G"));
    QCOMPARE(b.at(1).time, QTime(16, 0));
    QCOMPARE(t.size(), 2);
    QCOMPARE(t.at(0).timespan, QTime(2, 0));
    QCOMPARE(t.at(1).time, QTime(2, 0));
    QCOMPARE(t.at(1).timespan, QTime(6, 0));
    for (const auto &entry : b)
        QVERIFY(entry.id < 0);
    for (const auto &entry : t)
        QVERIFY(entry.id < 0);
}

// The wait doubles from 30000 up to 240000; the next doubling, 480000, is held at 300000. Three
// draws at that limit show that it stays there.
void TestReplayPlan::retryWaits()
{
    RetrySchedule schedule;
    QVector<int> waits;
    for (int i = 0; i < 7; ++i)
        waits << schedule.next();
    QCOMPARE(waits, (QVector<int>{30000, 60000, 120000, 240000, 300000, 300000, 300000}));
    // After a reset the schedule starts over from its shortest wait, even from the limit.
    schedule.reset();
    QCOMPARE(schedule.next(), 30000);
}

// The step column uses the wording of steps(), which lostWrite() takes apart again. The outcome
// rests on two things: whether the day shows the write and how long after it the day was asked
// for.
void TestReplayPlan::lostWrite_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("dayBookings");
    QTest::addColumn<QStringList>("dayTimeAssignments");
    QTest::addColumn<int>("askedAfterMs"); // the reload's request, counted from the lost write's
    QTest::addColumn<int>("outcome");

    // The outcomes travel as int, so the enum need not be declared as a meta type for the column.
    const int applied = int(LostOutcome::Applied);
    const int missing = int(LostOutcome::Missing);
    const int undecided = int(LostOutcome::Undecided);
    // The same limit is passed to judgeLost() as a literal in lostWrite(); the two must change
    // together, or the rows at the boundary test something else.
    const int working = 120000;
    QTest::newRow("booking there") << "book K 09:00" << QStringList{"K 09:00"} << QStringList{} << 1000 << applied;
    QTest::newRow("booking not there yet") << "book K 09:00" << QStringList{} << QStringList{} << 1000 << undecided;
    QTest::newRow("booking not there, just before the server is done")
        << "book K 09:00" << QStringList{} << QStringList{} << working - 1 << undecided;
    // The limit itself already counts as done: 119999 is still undecided, 120000 is missing.
    QTest::newRow("booking not there, server done")
        << "book K 09:00" << QStringList{} << QStringList{} << working << missing;
    // One minute off is no match, but at 1000 the right booking may still arrive, so the answer is
    // undecided, not missing.
    QTest::newRow("booking at another time is not it")
        << "book K 09:00" << QStringList{"K 09:01"} << QStringList{} << 1000 << undecided;
    QTest::newRow("finishing there") << "finish 200 02:30" << QStringList{"K 08:00"} << QStringList{"00:00+02:30 P1"}
                                     << 1000 << applied;
    // Finding assignment 200 is not enough, since it existed before the write; its timespan has to
    // be the 02:30 that was sent.
    QTest::newRow("finishing not there yet")
        << "finish 200 02:30" << QStringList{"K 08:00"} << QStringList{"00:00+00:00 P1"} << 1000 << undecided;
    QTest::newRow("finishing not there, server done")
        << "finish 200 02:30" << QStringList{"K 08:00"} << QStringList{"00:00+00:00 P1"} << working << missing;
    QTest::newRow("time assignment there") << "assign 02:30 P2" << QStringList{"K 08:00"}
                                           << QStringList{"00:00+02:30 P1", "02:30+00:00 P2"} << 1000 << applied;
    // An assignment does begin at 02:30, but for P3; the time alone does not prove that the write
    // for P2 was applied.
    QTest::newRow("time assignment of other values is not it")
        << "assign 02:30 P2" << QStringList{"K 08:00"} << QStringList{"00:00+02:30 P1", "02:30+00:00 P3"} << 1000
        << undecided;
    QTest::newRow("time assignment not there, server done")
        << "assign 02:30 P2" << QStringList{"K 08:00"} << QStringList{"00:00+02:30 P1"} << working + 5000 << missing;
    QTest::newRow("a reload asked for before the write left proves nothing")
        << "assign 02:30 P2" << QStringList{"K 08:00"} << QStringList{"00:00+02:30 P1"} << -5000 << undecided;
}

// An unknown outcome: applied when the day shows it, missing only when a reload asked for after the
// server could have finished lacks it, undecided otherwise.
void TestReplayPlan::lostWrite()
{
    QFETCH(QString, step);
    QFETCH(QStringList, dayBookings);
    QFETCH(QStringList, dayTimeAssignments);
    QFETCH(int, askedAfterMs);
    QFETCH(int, outcome);

    // The press stays the same for every row, whatever step is taken as lost; only its project is
    // replaced, for an assign step.
    KeptPress kept = press("Start", "10:30", "P2");
    ReplayStep sent;
    const QStringList words = step.split(' ');
    if (words.at(0) == "book") {
        sent.kind = ReplayStep::Kind::CreateBooking;
        sent.booking.type = words.at(1);
        sent.booking.time = QTime::fromString(words.at(2), "HH:mm");
    } else if (words.at(0) == "finish") {
        sent.kind = ReplayStep::Kind::FinishTimeAssignment;
        sent.timeAssignment.id = words.at(1).toInt();
        sent.timeAssignment.timespan = QTime::fromString(words.at(2), "HH:mm");
    } else {
        sent.kind = ReplayStep::Kind::CreateTimeAssignment;
        sent.timeAssignment.time = QTime::fromString(words.at(1), "HH:mm");
        // The project is set on the press, not on the step, so judging a lost assignment has to
        // take it from the kept press.
        kept.project = words.at(2);
    }
    // With this start, 1000 puts the reload at 10:30:06 and 120000 at 10:32:05; a negative value
    // puts it before the write.
    const QDateTime sentAt(Day, QTime(10, 30, 5), Qt::UTC);
    // The leading colons are needed: inside this class the plain name finds the test slot, which
    // takes no arguments.
    kept.lost = ::lostWrite(sent, sentAt);
    QCOMPARE(int(judgeLost(kept, bookings(dayBookings), timeAssignments(dayTimeAssignments),
                           sentAt.addMSecs(askedAfterMs), 120000)),
             outcome);
}

// No application object is created, so tests added here must not depend on one, for instance
// through an event loop.
QTEST_APPLESS_MAIN(TestReplayPlan)
#include "tst_replayplan.moc"
