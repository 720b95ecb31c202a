// From an absence, the day as last checked and the settings to the question: whether it is asked, its
// text, the answers offered and the presses each answer makes.
#include "awaydecision.h"

#include <QtTest>

// The data table stores its columns through Qt's metatype system, so addColumn and QFETCH compile
// for these two structs only with the declarations here.
Q_DECLARE_METATYPE(AwayDay)
Q_DECLARE_METATYPE(AwaySettings)

namespace {

// The expected answers below spell this date out as 2026-12-21, so a change here means a change in
// each of them.
const QDate Day(2026, 12, 21);

// Takes seconds because some rows turn on them. A text that does not match the format gives an
// invalid QTime, which QDateTime replaces with midnight, so a typing error shows up as a wrong
// time and not as a failure here.
QDateTime at(const QDate &date, const char *time)
{
    return QDateTime(date, QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss")));
}

// A day with a running time assignment that began at the given HH:mm.
AwayDay running(const char *since)
{
    AwayDay day;
    day.date = Day;
    day.state = AwayDay::State::Running;
    // The earliest time for a press lies one minute after the start: "12:10" gives 12:11, which is
    // where a later row expects the absence to begin.
    day.minimumTime = QTime::fromString(QString::fromLatin1(since), QStringLiteral("HH:mm")).addSecs(60);
    day.project = QStringLiteral("P1");
    day.subproject = QStringLiteral("sub");
    day.workpackage = QStringLiteral("wp");
    day.text = QStringLiteral("text");
    return day;
}

QString describe(const Press &press)
{
    QString text = press.kind == Press::Kind::Start ? QStringLiteral("Start") : QStringLiteral("End");
    text += QLatin1Char(' ') + press.date.toString(Qt::ISODate) + QLatin1Char(' ') +
            press.time.toString(QStringLiteral("HH:mm:ss"));
    // A press without a project ends after its time. With a project, each part left unset prints
    // as "?", so a half-filled press cannot pass for a complete one.
    if (press.project)
        text += QStringLiteral(" %1/%2/%3/%4")
                    .arg(*press.project, press.subproject.value_or(QStringLiteral("?")),
                         press.workpackage.value_or(QStringLiteral("?")), press.text.value_or(QStringLiteral("?")));
    return text;
}

// "label: press; press" for every answer offered.
QStringList describe(const AwayQuestion &question)
{
    // An answer that makes no presses joins an empty list and keeps the space after its colon,
    // hence "Keep as work: " in the rows below.
    QStringList answers;
    for (const AwayAnswer &answer : question.answers) {
        QStringList presses;
        for (const Press &press : answer.presses)
            presses << describe(press);
        answers << question.label(answer.kind) + QStringLiteral(": ") + presses.join(QStringLiteral("; "));
    }
    return answers;
}

} // namespace

class TestAwayDecision : public QObject
{
    Q_OBJECT

private slots:
    void question_data();
    void question();
};

void TestAwayDecision::question_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<AwayDay>("day");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<AwaySettings>("settings");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("answers");

    // Default settings: the rows show that they ask from 15 minutes on.
    const AwaySettings standard;
    const QStringList none;
    const QStringList all{
        "Keep as work: ", "Book as a break: End 2026-12-21 12:03:00; Start 2026-12-21 12:41:00 P1/sub/wp/text",
        "Clocked out at 12:03: End 2026-12-21 12:03:00"};
    // Both ends are cut to the minute: 12:03:20 becomes 12:03 and 12:41:05 becomes 12:41, which
    // leaves 38 minutes.
    QTest::newRow("lunch, seconds dropped") << at(Day, "12:03:20") << at(Day, "12:41:05") << running("08:00") << Day
                                            << standard << "You were away from 12:03 to 12:41 (0:38h)." << all;
    // The set length itself is enough: 12:00 to 12:15 is 15 minutes and is asked, while 12:14:59
    // in the next row is not.
    QTest::newRow("exactly the set length")
        << at(Day, "12:00:00") << at(Day, "12:15:00") << running("08:00") << Day << standard
        << "You were away from 12:00 to 12:15 (0:15h)."
        << QStringList{
               "Keep as work: ", "Book as a break: End 2026-12-21 12:00:00; Start 2026-12-21 12:15:00 P1/sub/wp/text",
               "Clocked out at 12:00: End 2026-12-21 12:00:00"};
    QTest::newRow("a second short") << at(Day, "12:00:00") << at(Day, "12:14:59") << running("08:00") << Day << standard
                                    << QString() << none;
    QTest::newRow("a longer set length") << at(Day, "12:00:00") << at(Day, "12:29:00") << running("08:00") << Day
                                         << AwaySettings{true, QTime(0, 30)} << QString() << none;
    QTest::newRow("switched off") << at(Day, "12:03:00") << at(Day, "12:41:00") << running("08:00") << Day
                                  << AwaySettings{false, QTime(0, 15)} << QString() << none;
    // 09:10 to 12:15 is 185 minutes, shown as 3:05h; the minutes are padded to two digits, the
    // hours are not.
    QTest::newRow("hours") << at(Day, "09:10:00") << at(Day, "12:15:30") << running("08:00") << Day << standard
                           << "You were away from 09:10 to 12:15 (3:05h)."
                           << QStringList{
                                  "Keep as work: ",
                                  "Book as a break: End 2026-12-21 09:10:00; Start 2026-12-21 12:15:00 P1/sub/wp/text",
                                  "Clocked out at 09:10: End 2026-12-21 09:10:00"};
    // The end lies on the next day, so the length must be counted over midnight: 10 minutes before
    // it and 20 after make 0:30h. No break is offered, even though the day of the return is shown.
    QTest::newRow("across midnight: kept or clocked out on its own day")
        << at(Day, "23:50:00") << at(Day.addDays(1), "00:20:00") << running("20:00") << Day.addDays(1) << standard
        << "You were away from 23:50 to 00:20 (0:30h)."
        << QStringList{"Keep as work: ", "Clocked out at 23:50: End 2026-12-21 23:50:00"};
    // The day before still shown (the move waits for a dialog): a break would start the return on it.
    QTest::newRow("across midnight, the day before still shown")
        << at(Day, "23:50:00") << at(Day.addDays(1), "00:20:00") << running("20:00") << Day << standard
        << "You were away from 23:50 to 00:20 (0:30h)."
        << QStringList{"Keep as work: ", "Clocked out at 23:50: End 2026-12-21 23:50:00"};
    // With a different day shown the break goes, but clocking out stays, as its one End press
    // belongs to the day of the absence.
    QTest::newRow("another day shown") << at(Day, "12:03:00") << at(Day, "12:41:00") << running("08:00")
                                       << Day.addDays(-1) << standard << "You were away from 12:03 to 12:41 (0:38h)."
                                       << QStringList{"Keep as work: ",
                                                      "Clocked out at 12:03: End 2026-12-21 12:03:00"};
    // The start moves from 12:00 up to the day's minimumTime, 12:11, and text, length and presses
    // all use the moved start.
    QTest::newRow("began before the running time assignment")
        << at(Day, "12:00:00") << at(Day, "12:41:00") << running("12:10") << Day << standard
        << "You were away from 12:11 to 12:41 (0:30h)."
        << QStringList{
               "Keep as work: ", "Book as a break: End 2026-12-21 12:11:00; Start 2026-12-21 12:41:00 P1/sub/wp/text",
               "Clocked out at 12:11: End 2026-12-21 12:11:00"};
    // The minimum length applies after the start is moved: 12:31 to 12:41 is 10 minutes, though
    // the raw absence lasted 41.
    QTest::newRow("too short after the running time assignment's start")
        << at(Day, "12:00:00") << at(Day, "12:41:00") << running("12:30") << Day << standard << QString() << none;

    AwayDay clockedOut = running("08:00");
    clockedOut.state = AwayDay::State::Ready;
    // Earlier than the absence at 12:03, so it is the state and not the minimum time that keeps
    // the question away.
    clockedOut.minimumTime = QTime(12, 1);
    QTest::newRow("day already clocked out")
        << at(Day, "12:03:00") << at(Day, "12:41:00") << clockedOut << Day << standard << QString() << none;
    AwayDay illegal = running("08:00");
    illegal.state = AwayDay::State::Illegal;
    QTest::newRow("illegal day") << at(Day, "12:03:00") << at(Day, "12:41:00") << illegal << Day << standard
                                 << QString() << none;
    AwayDay unknown = running("08:00");
    unknown.state = AwayDay::State::Unknown;
    QTest::newRow("day not loaded") << at(Day, "12:03:00") << at(Day, "12:41:00") << unknown << Day << standard
                                    << QString() << none;
    // The absence is 38 minutes long and its day is shown, but the day as last checked is the one
    // before, which says nothing about this one.
    QTest::newRow("began on a day not known as running")
        << at(Day.addDays(1), "08:03:00") << at(Day.addDays(1), "08:41:00") << running("08:00") << Day.addDays(1)
        << standard << QString() << none;
}

void TestAwayDecision::question()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(AwayDay, day);
    QFETCH(QDate, shown);
    QFETCH(AwaySettings, settings);
    QFETCH(QString, text);
    QFETCH(QStringList, answers);

    const AwayQuestion question = awayQuestion(from, to, day, shown, settings);
    QCOMPARE(describe(question), answers);
    QCOMPARE(question.isEmpty(), answers.isEmpty());
    // Rows without a question leave their text column empty; what text() returns for an empty
    // question is not pinned down.
    if (!question.isEmpty())
        QCOMPARE(question.text(), text);
}

// Runs on QCoreApplication, so no display is needed. The moc include after it is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestAwayDecision)
#include "tst_awaydecision.moc"
