// The week's figures from entries in, on Vienna's clock: a day across midnight and the two clock
// changes count on the real time axis.

#include "monthfigures.h"
#include "weekfigures.h"
#include "workingday.h"

#include <QtTest>

#include <cstdlib>
#include <ctime>

namespace {

// "2026-12-21 K 08:00"
Horolan::Booking booking(const QString &line)
{
    // The counter lives as long as the process, so ids run on from row to row and no two bookings
    // share one. It is separate from the counter in timeAssignment(), and an id depends on what
    // ran before.
    static int id = 0;
    // Fields are separated by exactly one space: a second space would yield an empty part and
    // shift the rest.
    const QStringList parts = line.split(QLatin1Char(' '));
    Horolan::Booking b;
    b.id = ++id;
    // A mistyped date or time gives an invalid value here, not an error, so a typo in a row shows
    // up later as a wrong figure.
    b.date = QDate::fromString(parts.at(0), Qt::ISODate);
    b.type = parts.at(1);
    b.time = QTime::fromString(parts.at(2), QStringLiteral("HH:mm"));
    // A booking is a point in time; the lengths the rows expect come from pairing a K with the
    // following G.
    b.timespan = QTime(0, 0);
    return b;
}

// "2026-12-21 08:00 04:00 P1/sub/wp"
Horolan::TimeAssignment timeAssignment(const QString &line)
{
    static int id = 0;
    const QStringList parts = line.split(QLatin1Char(' '));
    // Missing levels become empty strings through value(): "P1" gives project P1 with no
    // subproject or work package, "P1/a/x" fills all three.
    const QStringList project = parts.at(3).split(QLatin1Char('/'));
    Horolan::TimeAssignment a;
    a.id = ++id;
    a.date = QDate::fromString(parts.at(0), Qt::ISODate);
    a.time = QTime::fromString(parts.at(1), QStringLiteral("HH:mm"));
    // Read as a clock time, so a length must stay below 24 hours. 00:00 stands for an assignment
    // that is still running.
    a.timespan = QTime::fromString(parts.at(2), QStringLiteral("HH:mm"));
    a.project = project.value(0);
    a.subproject = project.value(1);
    a.workpackage = project.value(2);
    return a;
}

// The result is in local time, so what instant it means depends on the zone main() sets.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Takes minutes, Monday first, and stores seconds: 462 becomes 27720, which is 07:42. Days left
// out of the list keep a target of 0; the list must not be longer than the week, since the index
// is not checked.
WeekTargets minutes(std::initializer_list<int> values)
{
    WeekTargets targets{};
    int i = 0;
    for (int value : values)
        targets[static_cast<size_t>(i++)] = value * 60;
    return targets;
}

// Five days of 07:42 and a free weekend make 38:30, the figure behind nearly all expected
// differences below.
const WeekTargets Default = minutes({462, 462, 462, 462, 462, 0, 0});

// A clock-in and a clock-out.
QStringList workedDay(const QString &date, const char *from, const char *to)
{
    // Both lines carry the same date, even when the clock-out is earlier on the clock than the
    // clock-in.
    return {date + QStringLiteral(" K ") + QLatin1String(from), date + QStringLiteral(" G ") + QLatin1String(to)};
}

// The one time assignment that fills such a day (its time is the assigned time before it: 00:00).
QStringList assigned(const QString &date, const char *length)
{
    return {date + QStringLiteral(" 00:00 ") + QLatin1String(length) + QStringLiteral(" P1")};
}

} // namespace

// Lets the data table hold WeekTargets as a column and QFETCH take it out again. It has to stand
// outside any namespace and before the first such use.
Q_DECLARE_METATYPE(WeekTargets)

using Bookings = QVector<Horolan::Booking>;
using TimeAssignments = QVector<Horolan::TimeAssignment>;

namespace {

Bookings bookingsOf(const QStringList &lines)
{
    Bookings out;
    for (const QString &line : lines)
        out << booking(line);
    return out;
}

TimeAssignments timeAssignmentsOf(const QStringList &lines)
{
    TimeAssignments out;
    for (const QString &line : lines)
        out << timeAssignment(line);
    return out;
}

} // namespace

class TestWeekFigures : public QObject
{
    Q_OBJECT

private slots:
    void days_data();
    void days();
    void projects();
    void illegalDaySaysWhy();
    void month_data();
    void month();
    void stepsBySpan_data();
    void stepsBySpan();
    void signedDuration_data();
    void signedDuration();
};

void TestWeekFigures::days_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QStringList>("timeAssignments");
    QTest::addColumn<WeekTargets>("targets");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("week");       // ISO week and its Monday
    QTest::addColumn<QStringList>("booked"); // per day; "???" unknown
    QTest::addColumn<QString>("checks");     // per day: . legal, R running, X illegal
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("balance");

    QStringList normal;
    QStringList normalAssigned;
    for (const char *date : {"2026-12-14", "2026-12-15", "2026-12-16", "2026-12-17", "2026-12-18"}) {
        normal << workedDay(QLatin1String(date), "08:00", "16:00");
        normalAssigned << assigned(QLatin1String(date), "08:00");
    }
    QTest::newRow("normal week") << QDate(2026, 12, 16) << normal << normalAssigned << Default << at("2026-12-21 09:00")
                                 << "2026-W51 2026-12-14"
                                 << QStringList{"08:00", "08:00", "08:00", "08:00", "08:00", "00:00", "00:00"}
                                 << "......."
                                 << "40:00"
                                 << "+01:30"
                                 << "+01:30";

    QTest::newRow("two periods") << QDate(2026, 12, 14)
                                 << QStringList{"2026-12-14 K 08:00", "2026-12-14 G 12:00", "2026-12-14 K 12:30",
                                                "2026-12-14 G 16:42"}
                                 << QStringList{"2026-12-14 00:00 04:00 P1", "2026-12-14 04:00 04:12 P1"} << Default
                                 << at("2026-12-14 20:00") << "2026-W51 2026-12-14"
                                 << QStringList{"08:12", "00:00", "00:00", "00:00", "00:00", "00:00", "00:00"}
                                 << "......."
                                 << "08:12"
                                 << "-30:18"
                                 // Only Monday is over: the rest of the week does not count against the user yet.
                                 << "+00:30";

    // Up to now on today; Thursday and Friday lie ahead and do not count in the balance.
    QTest::newRow("running day") << QDate(2026, 12, 16)
                                 << (workedDay("2026-12-14", "08:00", "15:42") +
                                     workedDay("2026-12-15", "08:00", "15:42") + QStringList{"2026-12-16 K 08:00"})
                                 << QStringList{"2026-12-14 00:00 07:42 P1", "2026-12-15 00:00 07:42 P1",
                                                "2026-12-16 00:00 00:00 P2"}
                                 << Default << at("2026-12-16 10:30") << "2026-W51 2026-12-14"
                                 << QStringList{"07:42", "07:42", "02:30", "00:00", "00:00", "00:00", "00:00"}
                                 << "..R...."
                                 << "17:54"
                                 << "-20:36"
                                 << "-05:12";

    // A clock-out with an earlier clock time is on the next morning; the next day starts afresh.
    QTest::newRow("across midnight") << QDate(2026, 12, 18) << QStringList{"2026-12-18 K 22:00", "2026-12-18 G 02:00"}
                                     << assigned("2026-12-18", "04:00") << Default << at("2026-12-21 09:00")
                                     << "2026-W51 2026-12-14"
                                     << QStringList{"00:00", "00:00", "00:00", "00:00", "04:00", "00:00", "00:00"}
                                     << "......."
                                     << "04:00"
                                     << "-34:30"
                                     << "-34:30";

    // Two clock-ins in a row: no booked time is guessed, the day check says it is illegal.
    QTest::newRow("illegal day") << QDate(2026, 12, 15)
                                 << (workedDay("2026-12-14", "08:00", "15:42") +
                                     QStringList{"2026-12-15 K 08:00", "2026-12-15 K 09:00"})
                                 << assigned("2026-12-14", "07:42") << Default << at("2026-12-21 09:00")
                                 << "2026-W51 2026-12-14"
                                 << QStringList{"07:42", "???", "00:00", "00:00", "00:00", "00:00", "00:00"}
                                 << ".X....."
                                 << "07:42"
                                 << "-23:06"
                                 << "-23:06";
    // One stray clock-in and nothing assigned: the bookings pair up, but the day check finds it illegal,
    // and the clock-in must not count as fifteen hours worked.
    QTest::newRow("illegal day, stray clock-in")
        << QDate(2026, 12, 15) << (workedDay("2026-12-14", "08:00", "15:42") + QStringList{"2026-12-15 K 09:00"})
        << assigned("2026-12-14", "07:42") << Default << at("2026-12-21 09:00") << "2026-W51 2026-12-14"
        << QStringList{"07:42", "???", "00:00", "00:00", "00:00", "00:00", "00:00"} << ".X....."
        << "07:42"
        << "-23:06"
        << "-23:06";
    // Clocked in months ago and never out: not running, and no time is guessed for it.
    QTest::newRow("never clocked out") << QDate(2026, 12, 15) << QStringList{"2026-12-15 K 09:00"}
                                       << assigned("2026-12-15", "00:00") << Default << at("2027-04-01 09:00")
                                       << "2026-W51 2026-12-14"
                                       << QStringList{"00:00", "???", "00:00", "00:00", "00:00", "00:00", "00:00"}
                                       << ".O....."
                                       << "00:00"
                                       << "-30:48"
                                       << "-30:48";

    // A holiday on Monday without bookings: the weekday target counts unless it is set to 00:00.
    QStringList holidayWeek;
    QStringList holidayAssigned;
    for (const char *date : {"2026-12-22", "2026-12-23", "2026-12-24", "2026-12-25"}) {
        holidayWeek << workedDay(QLatin1String(date), "08:00", "15:42");
        holidayAssigned << assigned(QLatin1String(date), "07:42");
    }
    QTest::newRow("holiday, counted") << QDate(2026, 12, 21) << holidayWeek << holidayAssigned << Default
                                      << at("2026-12-28 09:00") << "2026-W52 2026-12-21"
                                      << QStringList{"00:00", "07:42", "07:42", "07:42", "07:42", "00:00", "00:00"}
                                      << "......."
                                      << "30:48"
                                      << "-07:42"
                                      << "-07:42";
    QTest::newRow("holiday, Monday without target")
        << QDate(2026, 12, 21) << holidayWeek << holidayAssigned << minutes({0, 462, 462, 462, 462, 0, 0})
        << at("2026-12-28 09:00") << "2026-W52 2026-12-21"
        << QStringList{"00:00", "07:42", "07:42", "07:42", "07:42", "00:00", "00:00"} << "......."
        << "30:48"
        << "+00:00"
        << "+00:00";

    // 1 January 2027 is a Friday in the 53rd week of 2026; 1 January 2026 a Thursday in week 1 of 2026,
    // which begins in December 2025.
    QTest::newRow("1 January 2027") << QDate(2027, 1, 1) << workedDay("2027-01-01", "09:00", "12:00")
                                    << assigned("2027-01-01", "03:00") << Default << at("2027-01-04 09:00")
                                    << "2026-W53 2026-12-28"
                                    << QStringList{"00:00", "00:00", "00:00", "00:00", "03:00", "00:00", "00:00"}
                                    << "......."
                                    << "03:00"
                                    << "-35:30"
                                    << "-35:30";
    QTest::newRow("1 January 2026") << QDate(2026, 1, 1)
                                    << (workedDay("2025-12-29", "08:00", "15:42") +
                                        workedDay("2026-01-01", "09:00", "12:00"))
                                    << (assigned("2025-12-29", "07:42") + assigned("2026-01-01", "03:00")) << Default
                                    << at("2025-12-30 12:00") << "2026-W01 2025-12-29"
                                    << QStringList{"07:42", "00:00", "00:00", "03:00", "00:00", "00:00", "00:00"}
                                    // Tuesday (today) counts, Wednesday on do not.
                                    << "......."
                                    << "10:42"
                                    << "-27:48"
                                    << "-07:42";

    // Vienna: 02:00 becomes 03:00 on 28 March 2027, 03:00 becomes 02:00 on 25 October 2026.
    QTest::newRow("clock change, spring")
        << QDate(2027, 3, 28) << workedDay("2027-03-28", "01:00", "04:00") << assigned("2027-03-28", "03:00") << Default
        << at("2027-03-29 09:00") << "2027-W12 2027-03-22"
        << QStringList{"00:00", "00:00", "00:00", "00:00", "00:00", "00:00", "02:00"} << "......."
        << "02:00"
        << "-36:30"
        << "-36:30";
    QTest::newRow("clock change, autumn")
        << QDate(2026, 10, 25) << workedDay("2026-10-25", "01:00", "04:00") << assigned("2026-10-25", "03:00")
        << Default << at("2026-10-26 09:00") << "2026-W43 2026-10-19"
        << QStringList{"00:00", "00:00", "00:00", "00:00", "00:00", "00:00", "04:00"} << "......."
        << "04:00"
        << "-34:30"
        << "-34:30";
    // Clocked in over the change and still in: the running period counts real hours too.
    QTest::newRow("clock change, running")
        << QDate(2026, 10, 25) << QStringList{"2026-10-25 K 01:00"} << assigned("2026-10-25", "00:00") << Default
        << at("2026-10-25 04:00") << "2026-W43 2026-10-19"
        << QStringList{"00:00", "00:00", "00:00", "00:00", "00:00", "00:00", "04:00"} << "......R"
        << "04:00"
        << "-34:30"
        << "-34:30";
}

void TestWeekFigures::days()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, bookings);
    QFETCH(QStringList, timeAssignments);
    QFETCH(WeekTargets, targets);
    QFETCH(QDateTime, now);
    QFETCH(QString, week);
    QFETCH(QStringList, booked);
    QFETCH(QString, checks);
    QFETCH(QString, total);
    QFETCH(QString, difference);
    QFETCH(QString, balance);

    if (QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("clock change"))) {
        const QDate day(2027, 3, 28);
        if (QDateTime(day, QTime(0, 0)).secsTo(QDateTime(day.addDays(1), QTime(0, 0))) != 23 * 3600)
            QSKIP("the local time zone is not Europe/Vienna");
    }

    const Bookings b = bookingsOf(bookings);
    const TimeAssignments t = timeAssignmentsOf(timeAssignments);
    const WeekFigures figures = WeekFigures::compute(date, b, t, targets, {}, now);

    QCOMPARE(QStringLiteral("%1-W%2 %3")
                 .arg(figures.isoYear)
                 .arg(figures.isoWeek, 2, 10, QLatin1Char('0'))
                 .arg(figures.monday.toString(Qt::ISODate)),
             week);
    QCOMPARE(figures.days.size(), 7);
    QStringList gotBooked;
    QString gotChecks;
    for (int i = 0; i < figures.days.size(); ++i) {
        const WeekFigures::Day &day = figures.days.at(i);
        QCOMPARE(day.date, figures.monday.addDays(i));
        QCOMPARE(day.targetSecs, targets[static_cast<size_t>(i)]);
        gotBooked << (day.bookedKnown ? formatDuration(day.bookedSecs) : QStringLiteral("???"));
        gotChecks += !day.legal          ? QLatin1Char('X')
                     : day.running       ? QLatin1Char('R')
                     : day.notClockedOut ? QLatin1Char('O')
                                         : QLatin1Char('.');
    }
    QCOMPARE(gotBooked, booked);
    QCOMPARE(gotChecks, checks);
    QCOMPARE(formatDuration(figures.bookedSecs), total);
    QCOMPARE(formatSignedDuration(figures.differenceSecs), difference);
    QCOMPARE(formatSignedDuration(figures.balanceSecs), balance);
    QCOMPARE(figures.daysLeftOut, int(booked.count(QStringLiteral("???"))));
}

// Summed by project, subproject and work package, largest first, with the share of the week; a running
// time assignment has no length yet, and entries outside the week do not count.
void TestWeekFigures::projects()
{
    // Only 14 to 20 December counts, which drops P4 on the 21st, and P3 has no length and gets no
    // line. P1/a/x adds up from two days to 03:00.
    const TimeAssignments t{
        timeAssignment("2026-12-14 08:00 01:00 P1/a/x"), timeAssignment("2026-12-14 09:00 03:00 P2"),
        timeAssignment("2026-12-15 08:00 02:00 P1/a/x"), timeAssignment("2026-12-15 10:00 01:00 P1/b/x"),
        timeAssignment("2026-12-16 08:00 01:00 P1/a/y"), timeAssignment("2026-12-16 09:00 00:00 P3"),
        timeAssignment("2026-12-21 08:00 09:00 P4"),
    };
    // No bookings are passed, so the shares must come from the assigned time alone.
    const WeekFigures figures = WeekFigures::compute(QDate(2026, 12, 14), {}, t, Default,
                                                     {{"P1", "Alpha"}, {"P2", "Beta"}}, at("2026-12-16 10:00"));
    QStringList got;
    // All six texts go into one arg() call, so a percent sign in one of them would not be taken
    // for a placeholder.
    for (const WeekFigures::Project &project : figures.projects)
        got << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(project.project, project.label, project.subproject, project.workpackage,
                        formatDuration(project.secs), QString::number(qRound(project.share * 100)));
    // Of 08:00 in all, 03:00 is 37.5 % and 01:00 is 12.5 %, which qRound takes up to 38 and 13, so
    // the shares add up to 102. Equal lengths do not keep the order of entry: a/y comes before b/x
    // although it was entered later.
    QCOMPARE(got, (QStringList{"P1|Alpha|a|x|03:00|38", "P2|Beta|||03:00|38", "P1|Alpha|a|y|01:00|13",
                               "P1|Alpha|b|x|01:00|13"}));
    QCOMPARE(formatDuration(figures.assignedSecs), QStringLiteral("08:00"));
}

void TestWeekFigures::illegalDaySaysWhy()
{
    // A clock-out with no clock-in before it. 15 December is a Tuesday, hence index 1 below.
    const Bookings b{booking("2026-12-15 G 08:00")};
    const WeekFigures figures = WeekFigures::compute(QDate(2026, 12, 15), b, {}, Default, {}, at("2026-12-21 09:00"));
    QVERIFY(!figures.days.at(1).legal);
    QVERIFY2(!figures.days.at(1).message.isEmpty(), "the day check's message goes with the day");
    // The fault stays with its own day: Monday, without entries, remains legal and has no message.
    QVERIFY(figures.days.at(0).legal);
    QVERIFY(figures.days.at(0).message.isEmpty());
}

// The month as rows of ISO weeks: the neighbouring months' days fill the rows but count nowhere.
void TestWeekFigures::month_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QStringList>("timeAssignments");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("rows");     // ISO weeks and the first row's Monday
    QTest::addColumn<QString>("firstRow"); // its booked time and target
    QTest::addColumn<QString>("totals");   // booked, target, days left out
    QTest::addColumn<QString>("balance");

    // 1 January 2027 is a Friday in 2026's week 53; 31 December counts for December only.
    QTest::newRow("week 53 across the year")
        << QDate(2027, 1, 20) << (workedDay("2026-12-31", "08:00", "16:00") + workedDay("2027-01-01", "08:00", "16:00"))
        << (assigned("2026-12-31", "08:00") + assigned("2027-01-01", "08:00")) << at("2027-01-06 09:00")
        << "53 1 2 3 4 from 2026-12-28"
        << "08:00 of 07:42"
        << "08:00 of 161:42, 0 left out"
        // Up to today: the 1st over, the 4th to the 6th not worked.
        << "-22:48";
    // The illegal day counts neither its booked time nor its target, and the month says so.
    QTest::newRow("illegal day") << QDate(2027, 2, 1)
                                 << (workedDay("2027-02-01", "08:00", "16:00") +
                                     QStringList{"2027-02-02 K 08:00", "2027-02-02 K 09:00"})
                                 << assigned("2027-02-01", "08:00") << at("2027-03-01 09:00")
                                 << "5 6 7 8 from 2027-02-01"
                                 << "08:00 of 30:48"
                                 << "08:00 of 146:18, 1 left out"
                                 << "-138:18";
    // 02:00 becomes 03:00 on Sunday 28 March 2027: 01:00 to 04:00 on the clock (as assigned) is two hours
    // worked.
    QTest::newRow("clock change") << QDate(2027, 3, 31) << workedDay("2027-03-28", "01:00", "04:00")
                                  << assigned("2027-03-28", "03:00") << at("2027-04-10 09:00")
                                  << "9 10 11 12 13 from 2027-03-01"
                                  << "00:00 of 38:30"
                                  << "02:00 of 177:06, 0 left out"
                                  << "-175:06";
}

void TestWeekFigures::month()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, bookings);
    QFETCH(QStringList, timeAssignments);
    QFETCH(QDateTime, now);
    QFETCH(QString, rows);
    QFETCH(QString, firstRow);
    QFETCH(QString, totals);
    QFETCH(QString, balance);
    if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("clock change") &&
        QDateTime(QDate(2027, 3, 28), QTime(0, 0)).secsTo(QDateTime(QDate(2027, 3, 29), QTime(0, 0))) != 23 * 3600)
        QSKIP("the local time zone is not Europe/Vienna");

    const Bookings b = bookingsOf(bookings);
    const TimeAssignments t = timeAssignmentsOf(timeAssignments);
    const MonthFigures figures = MonthFigures::compute(date, b, t, Default, {}, now);

    QCOMPARE(figures.first, QDate(date.year(), date.month(), 1));
    QStringList weeks;
    for (const MonthFigures::Week &week : figures.weeks) {
        weeks << QString::number(week.isoWeek);
        QCOMPARE(week.days.size(), 7);
        QCOMPARE(week.days.first().date.dayOfWeek(), 1);
    }
    QVERIFY(!figures.weeks.isEmpty());
    QCOMPARE(weeks.join(QLatin1Char(' ')) + QStringLiteral(" from ") +
                 figures.weeks.first().days.first().date.toString(Qt::ISODate),
             rows);
    // Every row follows the one before by a week, and the month's last day is in the last row.
    for (int i = 1; i < figures.weeks.size(); ++i)
        QCOMPARE(figures.weeks.at(i).days.first().date, figures.weeks.at(i - 1).days.first().date.addDays(7));
    QVERIFY(figures.weeks.last().days.last().date >= figures.first.addMonths(1).addDays(-1));
    const MonthFigures::Week &first = figures.weeks.first();
    QCOMPARE(formatDuration(first.bookedSecs) + QStringLiteral(" of ") + formatDuration(first.targetSecs), firstRow);
    QCOMPARE(formatDuration(figures.bookedSecs) + QStringLiteral(" of ") + formatDuration(figures.targetSecs) +
                 QStringLiteral(", %1 left out").arg(figures.daysLeftOut),
             totals);
    QCOMPARE(figures.differenceSecs, figures.bookedSecs - figures.targetSecs);
    QCOMPARE(formatSignedDuration(figures.balanceSecs), balance);
}

void TestWeekFigures::stepsBySpan_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("day back") << QDate(2027, 1, 1) << int(ShownSpan::Day) << -1 << QDate(2026, 12, 31);
    QTest::newRow("week into the next year") << QDate(2026, 12, 28) << int(ShownSpan::Week) << 1 << QDate(2027, 1, 4);
    QTest::newRow("month") << QDate(2027, 1, 15) << int(ShownSpan::Month) << 1 << QDate(2027, 2, 15);
    // A month without the day takes its last day.
    QTest::newRow("month, to a shorter one") << QDate(2027, 1, 31) << int(ShownSpan::Month) << 1 << QDate(2027, 2, 28);
    QTest::newRow("month back over the year") << QDate(2027, 1, 3) << int(ShownSpan::Month) << -1 << QDate(2026, 12, 3);
}

void TestWeekFigures::stepsBySpan()
{
    QFETCH(QDate, date);
    QFETCH(int, span);
    QFETCH(int, steps);
    QFETCH(QDate, expected);
    QCOMPARE(stepShown(date, ShownSpan(span), steps), expected);
}

void TestWeekFigures::signedDuration_data()
{
    QTest::addColumn<qint64>("secs");
    QTest::addColumn<QString>("text");
    QTest::newRow("even") << qint64(0) << "+00:00";
    // Whole minutes are shown: under one either way is even, and so is its sign.
    QTest::newRow("half a minute over") << qint64(30) << "+00:00";
    QTest::newRow("half a minute short") << qint64(-30) << "+00:00";
    QTest::newRow("a second short of a minute short") << qint64(-59) << "+00:00";
    QTest::newRow("one minute short") << qint64(-60) << "-00:01";
    QTest::newRow("a minute and a half short") << qint64(-90) << "-00:01";
    QTest::newRow("twelve minutes short") << qint64(-12 * 60) << "-00:12";
    QTest::newRow("an hour and a half over") << qint64(90 * 60) << "+01:30";
    QTest::newRow("more than a day short") << qint64(-(25 * 60 + 5) * 60 - 59) << "-25:05";
}

// The difference and balance figures of the week and month tabs.
void TestWeekFigures::signedDuration()
{
    QFETCH(qint64, secs);
    QFETCH(QString, text);
    QCOMPARE(formatSignedDuration(secs), text);
}

int main(int argc, char *argv[])
{
    // The clock-change rows need Vienna's rules; set before Qt reads the zone.
#ifdef Q_OS_UNIX
    qputenv("TZ", "Europe/Vienna");
    // qputenv only changes the environment; this makes the C library take up the new zone.
    tzset();
#endif
    TestWeekFigures test;
    // The result becomes the exit code, which is not zero when a test fails.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_weekfigures.moc"
