/*
 * Checks how a day's bookings and time assignments are joined into one timeline, together with
 * QTime arithmetic helpers. The largest part is a table: run_data() builds literal days with the
 * small factories and states the expected outcome, and run() passes each row to DayCheck::run()
 * and compares items, message, state and three derived times. describe() flattens the items to
 * strings so that a whole timeline is compared at once. The other slots look at item fields, the
 * summary text and the free time functions directly. Nothing is kept between tests, so their order
 * does not matter.
 */
#include "daycheck.h"
#include "timehelpers.h"

#include <QtTest>

using Bookings = QVector<Horolan::Booking>;
using TimeAssignments = QVector<Horolan::TimeAssignment>;

namespace {

// The number of colons picks the format: "08:00" is read as HH:mm and "08:00:10" as HH:mm:ss. Text
// out of range, such as "24:00" or "12:60", gives an invalid QTime, which the rows about invalid
// times rely on.
QTime t(const char *text)
{
    const QString s = QString::fromLatin1(text);
    return QTime::fromString(s, s.count(QLatin1Char(':')) == 2 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

// The timespan is set to a valid 00:00 because a default QTime is null, and a start booking with a
// null timespan is expected to be reported as an error. The type is taken as it stands, so rows
// can pass "k", "X" or "%1".
Horolan::Booking booking(int id, const char *time, const char *type)
{
    Horolan::Booking b;
    b.id = id;
    b.date = QDate(2024, 3, 12);
    b.time = t(time);
    b.timespan = QTime(0, 0);
    b.type = QString::fromLatin1(type);
    return b;
}
// Start booking: opens a working period.
Horolan::Booking K(int id, const char *time)
{
    return booking(id, time, "K");
}
// End booking: closes the period opened by the K before it.
Horolan::Booking G(int id, const char *time)
{
    return booking(id, time, "G");
}

// Here `time` is no clock time but the working time assigned before this entry: after one of 04:00
// the next starts at "04:00", whatever the break between them. A timespan of "00:00" marks the
// entry as still running.
Horolan::TimeAssignment T(int id, const char *time, const char *timespan)
{
    Horolan::TimeAssignment a;
    a.id = id;
    a.date = QDate(2024, 3, 12);
    a.time = t(time);
    a.timespan = t(timespan);
    a.project = QStringLiteral("4711");
    return a;
}

// Timeline items as "B<index>", "T<index>" and the label texts, so a failure shows the whole line.
QStringList describe(const QVector<DayCheck::Item> &items)
{
    QStringList out;
    for (const DayCheck::Item &item : items) {
        switch (item.kind) {
        case DayCheck::Item::Kind::BookingStrip:
            // The index is the position in the vector given to DayCheck::run(), not the ID: the
            // booking with ID 1 at the front of the list shows as "B0".
            out << QStringLiteral("B%1").arg(item.index);
            break;
        case DayCheck::Item::Kind::TimeAssignmentStrip:
            out << QStringLiteral("T%1").arg(item.index);
            break;
        case DayCheck::Item::Kind::Label:
            out << item.text;
            break;
        }
    }
    return out;
}

// Last label of the timeline in the rows that expect Illegal. The reason itself is expected in
// errorMessage, so the two are compared separately.
const QString Aborted = QStringLiteral("Strip rendering aborted due error.");
// The states go through the data table as int, which QtTest can store and print without the enum
// being registered as a metatype.
constexpr int Ready = int(DayCheck::State::Ready);
constexpr int Running = int(DayCheck::State::Running);
constexpr int Illegal = int(DayCheck::State::Illegal);

} // namespace

// QtTest runs the private slots as tests and calls a slot with the suffix _data first to fill the
// table for the slot of the same name. A new test therefore only has to be declared here, and a
// table must keep the name of its test.
class TestDayCheck : public QObject
{
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void labelsAreStripsOnlyWhereExpected();
    void assignedTimeText();

    void timeBetween_data();
    void timeBetween();
    void timeAdd_data();
    void timeAdd();
    void timeNormalise_data();
    void timeNormalise();
};

// The values of a row must follow the order and types of the columns added here. `assigned` is the
// sum of the timespans accepted so far, `lastStart` the clock time reached by the start booking
// plus assigned time, and `minimum` is one minute after the last accepted end booking or, while an
// entry runs, after `lastStart`. Rows that abort keep what was worked out up to that point.
void TestDayCheck::run_data()
{
    QTest::addColumn<Bookings>("bookings");
    QTest::addColumn<TimeAssignments>("timeAssignments");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("state");
    QTest::addColumn<QTime>("assigned");
    QTest::addColumn<QTime>("lastStart");
    QTest::addColumn<QTime>("minimum");

    // Consistent days.
    QTest::newRow("empty day") << Bookings{} << TimeAssignments{} << QStringList{} << QString() << Ready << t("00:00")
                               << QTime() << t("00:00");
    // The 04:00 assigned fill the period exactly. The last start is 08:00 + 04:00 = 12:00, and the
    // minimum is the end booking plus one minute, 12:01.
    QTest::newRow("one period") << Bookings{K(1, "08:00"), G(2, "12:00")} << TimeAssignments{T(10, "00:00", "04:00")}
                                << QStringList{"B0", "T0", "B1"} << QString() << Ready << t("04:00") << t("12:00")
                                << t("12:01");
    // The second entry starts at 04:00 because breaks do not count as working time. Assigned are
    // 04:00 + 04:30 = 08:30, and the last start is counted from the second start booking: 12:30 +
    // 04:30 = 17:00.
    QTest::newRow("two periods with break") << Bookings{K(1, "08:00"), G(2, "12:00"), K(3, "12:30"), G(4, "17:00")}
                                            << TimeAssignments{T(10, "00:00", "04:00"), T(11, "04:00", "04:30")}
                                            << QStringList{"B0", "T0", "B1", "Break: 00:30h", "B2", "T1", "B3"}
                                            << QString() << Ready << t("08:30") << t("17:00") << t("17:01");
    // Only the first time assignment of a closed period moves lastTimeAssignmentStart.
    QTest::newRow("closed period of three")
        << Bookings{K(1, "08:00"), G(2, "12:00")}
        << TimeAssignments{T(10, "00:00", "01:00"), T(11, "01:00", "02:00"), T(12, "03:00", "01:00")}
        << QStringList{"B0", "T0", "T1", "T2", "B1"} << QString() << Ready << t("04:00") << t("09:00") << t("12:01");
    // An end before its start on the clock belongs to the next day: 22:00 to 02:00 is four hours,
    // which matches the assigned time. The last start wraps in the same way, 22:00 + 04:00 =
    // 02:00.
    QTest::newRow("period across midnight")
        << Bookings{K(1, "22:00"), G(2, "02:00")} << TimeAssignments{T(10, "00:00", "04:00")}
        << QStringList{"B0", "T0", "B1"} << QString() << Ready << t("04:00") << t("02:00") << t("02:01");
    // The break lasts 00:15:59 and is shown as 00:15, cut and not rounded. The derived times do
    // keep their seconds: 10:15:59 + 02:00 = 12:15:59, and a minute later 12:16:59.
    QTest::newRow("break keeps minutes only")
        << Bookings{K(1, "08:00:00"), G(2, "10:00:00"), K(3, "10:15:59"), G(4, "12:15:59")}
        << TimeAssignments{T(10, "00:00", "02:00"), T(11, "02:00", "02:00")}
        << QStringList{"B0", "T0", "B1", "Break: 00:15h", "B2", "T1", "B3"} << QString() << Ready << t("04:00")
        << t("12:15:59") << t("12:16:59");

    // Running states.
    QTest::newRow("running first") << Bookings{K(1, "08:00")} << TimeAssignments{T(10, "00:00", "00:00")}
                                   << QStringList{"B0", "T0"} << QString() << Running << t("00:00") << t("08:00")
                                   << t("08:01");
    // Without an end booking the minimum follows the running entry: it began at 08:00 + 01:00 =
    // 09:00, so the earliest next time is 09:01.
    QTest::newRow("running after finished")
        << Bookings{K(1, "08:00")} << TimeAssignments{T(10, "00:00", "01:00"), T(11, "01:00", "00:00")}
        << QStringList{"B0", "T0", "T1"} << QString() << Running << t("01:00") << t("09:00") << t("09:01");
    // Unlike in a closed period, every finished entry moves the last start here: 08:00 + 01:00 +
    // 00:30 = 09:30.
    QTest::newRow("running in open period of three")
        << Bookings{K(1, "08:00")}
        << TimeAssignments{T(10, "00:00", "01:00"), T(11, "01:00", "00:30"), T(12, "01:30", "00:00")}
        << QStringList{"B0", "T0", "T1", "T2"} << QString() << Running << t("01:30") << t("09:30") << t("09:31");
    // The running entry adds nothing to the sum, so 04:00 stay assigned, and as the first entry of
    // its period it starts right at the booking, 13:00.
    QTest::newRow("running in second period") << Bookings{K(1, "08:00"), G(2, "12:00"), K(3, "13:00")}
                                              << TimeAssignments{T(10, "00:00", "04:00"), T(11, "04:00", "00:00")}
                                              << QStringList{"B0", "T0", "B1", "Break: 01:00h", "B2", "T1"} << QString()
                                              << Running << t("04:00") << t("13:00") << t("13:01");
    // A running entry inside a closed period: the end strip is left out.
    QTest::newRow("running in closed period")
        << Bookings{K(1, "08:00"), G(2, "12:00")} << TimeAssignments{T(10, "00:00", "01:00"), T(11, "01:00", "00:00")}
        << QStringList{"B0", "T0", "T1"} << QString() << Running << t("01:00") << t("09:00") << t("09:01");

    // Each error message.
    QTest::newRow("missing booking, none at all")
        << Bookings{} << TimeAssignments{T(10, "00:00", "01:00")} << QStringList{Aborted} << "Missing booking!"
        << Illegal << t("00:00") << QTime() << t("00:00");
    // A break never runs backwards across midnight (a working period may cross it).
    QTest::newRow("start before the end before it")
        << Bookings{K(1, "08:00"), G(2, "12:00"), K(3, "08:00")}
        << TimeAssignments{T(10, "00:00", "04:00"), T(11, "04:00", "00:00")} << QStringList{"B0", "T0", "B1", Aborted}
        << "The booking at 08:00 lies before the booking at 12:00.\nBooking ID: 3" << Illegal << t("04:00")
        << t("12:00") << t("12:01");
    // Entries of presses not yet sent are numbered below zero: named as such, never by that number.
    QTest::newRow("start before the end before it, not yet sent")
        << Bookings{K(1, "08:00"), G(2, "12:00"), K(-1, "08:00")}
        << TimeAssignments{T(10, "00:00", "04:00"), T(-2, "04:00", "00:00")} << QStringList{"B0", "T0", "B1", Aborted}
        << "The booking at 08:00 lies before the booking at 12:00.\nIt is the booking not yet sent." << Illegal
        << t("04:00") << t("12:00") << t("12:01");
    // Each of the two ID lines is replaced by its own sentence, the booking before the time
    // assignment. The same situation with positive IDs is in the row "booking after running, first
    // of period".
    QTest::newRow("booking after running, both not yet sent")
        << Bookings{K(1, "08:00"), G(-1, "12:00")} << TimeAssignments{T(-2, "00:00", "00:00")}
        << QStringList{"B0", "T0", Aborted}
        << "There is another booking after an unfinished time assignment.\nIt is the booking not yet sent.\nIt is "
           "the time assignment not yet sent."
        << Illegal << t("00:00") << t("08:00") << t("00:00");
    // Both bookings are used up by the first period, so the second entry has none to start from.
    // The results of the finished period stay: 04:00 assigned and a minimum of 12:01.
    QTest::newRow("missing booking after a period")
        << Bookings{K(1, "08:00"), G(2, "12:00")} << TimeAssignments{T(10, "00:00", "04:00"), T(11, "04:00", "01:00")}
        << QStringList{"B0", "T0", "B1", Aborted} << "Missing booking!" << Illegal << t("04:00") << t("12:00")
        << t("12:01");
    // There is no time assignment either, yet the wrong type is what gets reported: the start
    // booking is checked before its entries are looked for. The last start stays null, since no
    // period was opened.
    QTest::newRow("start booking of type G") << Bookings{G(5, "08:00")} << TimeAssignments{} << QStringList{Aborted}
                                             << "Expected start booking, instead got type G\nBooking ID: 5" << Illegal
                                             << t("00:00") << QTime() << t("00:00");
    // The type is compared with case, so "k" does not open a period, and the message repeats it as
    // received.
    QTest::newRow("start booking in lower case")
        << Bookings{booking(6, "08:00", "k")} << TimeAssignments{T(10, "00:00", "01:00")} << QStringList{Aborted}
        << "Expected start booking, instead got type k\nBooking ID: 6" << Illegal << t("00:00") << QTime()
        << t("00:00");
    // A placeholder inside a server value must not be filled with the next argument.
    QTest::newRow("type holding a placeholder")
        << Bookings{booking(4, "08:00", "%1")} << TimeAssignments{} << QStringList{Aborted}
        << "Expected start booking, instead got type %1\nBooking ID: 4" << Illegal << t("00:00") << QTime()
        << t("00:00");
    // The start booking itself is fine, so its strip is drawn and the last start is already 08:00.
    // The minimum is still 00:00, as no end booking was accepted and nothing runs.
    QTest::newRow("missing time assignment")
        << Bookings{K(1, "08:00")} << TimeAssignments{} << QStringList{"B0", Aborted} << "Missing time assignment!"
        << Illegal << t("00:00") << t("08:00") << t("00:00");
    // The two times come from different periods: the last start is the second start booking,
    // 13:00, while the minimum is still that of the first end booking, 12:01.
    QTest::newRow("second period without time assignment")
        << Bookings{K(1, "08:00"), G(2, "12:00"), K(3, "13:00")} << TimeAssignments{T(10, "00:00", "04:00")}
        << QStringList{"B0", "T0", "B1", "Break: 01:00h", "B2", Aborted} << "Missing time assignment!" << Illegal
        << t("04:00") << t("13:00") << t("12:01");
    // The first entry of the day must start at 00:00, because nothing has been assigned before it.
    // The offending entry gets no strip.
    QTest::newRow("unexpected time, first of period")
        << Bookings{K(1, "08:00")} << TimeAssignments{T(7, "00:30", "01:00")} << QStringList{"B0", Aborted}
        << "Expected 00:00:00 but received 00:30:00 in time assignment.\nTime assignment ID: 7" << Illegal << t("00:00")
        << t("08:00") << t("00:00");
    // After the first entry 01:00 is assigned, so the next has to start at 01:00 and not at 02:00.
    // The minimum is already 12:01 although the period was not completed; in the open period of
    // the next row it stays 00:00.
    QTest::newRow("unexpected time, closed period")
        << Bookings{K(1, "08:00"), G(2, "12:00")} << TimeAssignments{T(7, "00:00", "01:00"), T(8, "02:00", "03:00")}
        << QStringList{"B0", "T0", Aborted}
        << "Expected 01:00:00 but received 02:00:00 in time assignment.\nTime assignment ID: 8" << Illegal << t("01:00")
        << t("09:00") << t("12:01");
    QTest::newRow("unexpected time, open period")
        << Bookings{K(1, "08:00")} << TimeAssignments{T(7, "00:00", "01:00"), T(9, "01:30", "00:00")}
        << QStringList{"B0", "T0", Aborted}
        << "Expected 01:00:00 but received 01:30:00 in time assignment.\nTime assignment ID: 9" << Illegal << t("01:00")
        << t("09:00") << t("00:00");
    // The entry that opens the period is the running one, so the end booking after it is already
    // an error. In the row "running in closed period" a finished entry comes first, and there the
    // same end booking is accepted.
    QTest::newRow("booking after running, first of period")
        << Bookings{K(1, "08:00"), G(3, "12:00")} << TimeAssignments{T(7, "00:00", "00:00")}
        << QStringList{"B0", "T0", Aborted}
        << "There is another booking after an unfinished time assignment.\nBooking ID: 3\nTime assignment ID: 7"
        << Illegal << t("00:00") << t("08:00") << t("00:00");
    // The end booking with ID 2 belongs to the period and is not blamed; the message names the
    // first booking after it, ID 3.
    QTest::newRow("booking after running, closed period")
        << Bookings{K(1, "08:00"), G(2, "12:00"), K(3, "13:00")}
        << TimeAssignments{T(6, "00:00", "01:00"), T(7, "01:00", "00:00")} << QStringList{"B0", "T0", "T1", Aborted}
        << "There is another booking after an unfinished time assignment.\nBooking ID: 3\nTime assignment ID: 7"
        << Illegal << t("01:00") << t("09:00") << t("12:01");
    // The entry that should not be there, ID 8, is named before the running one, ID 7. The order
    // of the two lines is part of the expected text.
    QTest::newRow("time assignment after running, first of period")
        << Bookings{K(1, "08:00")} << TimeAssignments{T(7, "00:00", "00:00"), T(8, "00:00", "01:00")}
        << QStringList{"B0", "T0", Aborted}
        << "There is another time assignment after an unfinished time assignment.\nTime assignment ID: 8\n"
           "Time assignment ID: 7"
        << Illegal << t("00:00") << t("08:00") << t("00:00");
    // Three entries in a closed period: the running one still gets its strip, the one after it
    // does not. Only the first moved the last start, to 09:00.
    QTest::newRow("time assignment after running, closed period")
        << Bookings{K(1, "08:00"), G(2, "12:00")}
        << TimeAssignments{T(6, "00:00", "01:00"), T(7, "01:00", "00:00"), T(8, "01:00", "03:00")}
        << QStringList{"B0", "T0", "T1", Aborted}
        << "There is another time assignment after an unfinished time assignment.\nTime assignment ID: 8\n"
           "Time assignment ID: 7"
        << Illegal << t("01:00") << t("09:00") << t("12:01");
    // In the open period the running one is named first.
    QTest::newRow("time assignment after running, open period")
        << Bookings{K(1, "08:00")}
        << TimeAssignments{T(6, "00:00", "01:00"), T(7, "01:00", "00:00"), T(8, "01:00", "01:00")}
        << QStringList{"B0", "T0", "T1", Aborted}
        << "There is another time assignment after an unfinished time assignment.\nTime assignment ID: 7\n"
           "Time assignment ID: 8"
        << Illegal << t("01:00") << t("09:00") << t("00:00");
    // The time assignment was accepted before the end booking was looked at, so assigned time and
    // last start are filled in. The rejected booking gets no strip and leaves the minimum at
    // 00:00.
    QTest::newRow("end booking of type K")
        << Bookings{K(1, "08:00"), K(2, "12:00")} << TimeAssignments{T(10, "00:00", "04:00")}
        << QStringList{"B0", "T0", Aborted} << "Expected end booking, instead got type K\nBooking ID: 2" << Illegal
        << t("04:00") << t("12:00") << t("00:00");
    // A type that is neither K nor G is rejected in the place of an end booking in the same way as
    // a second K.
    QTest::newRow("end booking of other type")
        << Bookings{K(1, "08:00"), booking(2, "12:00", "X")} << TimeAssignments{T(10, "00:00", "04:00")}
        << QStringList{"B0", "T0", Aborted} << "Expected end booking, instead got type X\nBooking ID: 2" << Illegal
        << t("04:00") << t("12:00") << t("00:00");
    // The period lasts 04:00 and 03:00 are assigned, so 01:00 is missing. The label stands where
    // the gap is, before the end strip, which is still drawn before the check stops.
    QTest::newRow("missing time in closed period")
        << Bookings{K(1, "08:00"), G(2, "12:00")} << TimeAssignments{T(10, "00:00", "03:00")}
        << QStringList{"B0", "T0", "Missing time assignment! Missing: 01:00:00h", "B1", Aborted}
        << "Missing time assignment! Missing: 01:00:00h" << Illegal << t("03:00") << t("11:00") << t("12:01");
    // The comparison is exact to the second: 12:00:30 - 08:00 is 04:00:30, against 02:00 + 02:00
    // assigned, which leaves 00:00:30.
    QTest::newRow("missing seconds in closed period")
        << Bookings{K(1, "08:00:00"), G(2, "12:00:30")}
        << TimeAssignments{T(10, "00:00", "02:00"), T(11, "02:00", "02:00")}
        << QStringList{"B0", "T0", "T1", "Missing time assignment! Missing: 00:00:30h", "B1", Aborted}
        << "Missing time assignment! Missing: 00:00:30h" << Illegal << t("04:00") << t("10:00") << t("12:01:30");
    // The surplus is not cut off: assigned stays 05:00 and the last start, 08:00 + 05:00 = 13:00,
    // lies after the end booking. The minimum still comes from the end booking.
    QTest::newRow("longer than booking")
        << Bookings{K(1, "08:00"), G(2, "12:00")} << TimeAssignments{T(10, "00:00", "05:00")}
        << QStringList{"B0", "T0",
                       "Time assignment time longer than booking time! Time assignment: 05:00:00 Booking: 04:00:00",
                       "B1", Aborted}
        << "Time assignment time longer than booking time! Time assignment: 05:00:00 Booking: 04:00:00" << Illegal
        << t("05:00") << t("13:00") << t("12:01");
    // No single entry is too long here, only their sum: 03:00 + 02:00 = 05:00 in a period of
    // 04:00. The message gives the sum, and the last start stays at 11:00 from the first entry.
    QTest::newRow("longer inside closed loop")
        << Bookings{K(1, "08:00"), G(2, "12:00")} << TimeAssignments{T(10, "00:00", "03:00"), T(11, "03:00", "02:00")}
        << QStringList{"B0",
                       "T0",
                       "T1",
                       "Time assignment time longer than booking time! Time assignment: 05:00:00 Booking: 04:00:00",
                       "B1",
                       Aborted}
        << "Time assignment time longer than booking time! Time assignment: 05:00:00 Booking: 04:00:00" << Illegal
        << t("05:00") << t("11:00") << t("12:01");
    // A time assignment cannot span two periods: the first one already reports it.
    QTest::newRow("one time assignment over two periods")
        << Bookings{K(1, "08:00"), G(2, "12:00"), K(3, "13:00"), G(4, "17:00")}
        << TimeAssignments{T(10, "00:00", "08:00")}
        << QStringList{"B0", "T0",
                       "Time assignment time longer than booking time! Time assignment: 08:00:00 Booking: 04:00:00",
                       "B1", Aborted}
        << "Time assignment time longer than booking time! Time assignment: 08:00:00 Booking: 04:00:00" << Illegal
        << t("08:00") << t("16:00") << t("12:01");
    // An open period has to end with a running entry. A last entry with a timespan of 01:00 is
    // neither running nor closed by a booking.
    QTest::newRow("finished without end booking")
        << Bookings{K(1, "08:00")} << TimeAssignments{T(5, "00:00", "01:00")} << QStringList{"B0", "T0", Aborted}
        << "The last time assignment is finished without end booking\nTime assignment ID: 5" << Illegal << t("01:00")
        << t("09:00") << t("00:00");
    // The open period adds up on both counts: assigned are 01:00 + 00:30 + 00:15 = 01:45, and the
    // last start is 10:00 + 00:30 + 00:15 = 10:45. The minimum is left from the end booking at
    // 09:00.
    QTest::newRow("finished without end booking, names the last")
        << Bookings{K(1, "08:00"), G(2, "09:00"), K(3, "10:00")}
        << TimeAssignments{T(4, "00:00", "01:00"), T(5, "01:00", "00:30"), T(6, "01:30", "00:15")}
        << QStringList{"B0", "T0", "B1", "Break: 01:00h", "B2", "T1", "T2", Aborted}
        << "The last time assignment is finished without end booking\nTime assignment ID: 6" << Illegal << t("01:45")
        << t("10:45") << t("09:01");

    // Times the client could not decode (an hour of 24 or more, 60 minutes) are never read as 00:00.
    Horolan::Booking startWithoutTimespan = K(4, "08:00");
    // Only the timespan is null and the time is valid, so the row can fail on nothing but the
    // check of the timespan.
    startWithoutTimespan.timespan = QTime();
    QTest::newRow("invalid time of start booking")
        << Bookings{K(3, "24:00")} << TimeAssignments{T(10, "00:00", "00:00")} << QStringList{Aborted}
        << "Invalid time in booking.\nBooking ID: 3" << Illegal << t("00:00") << QTime() << t("00:00");
    // The first period is complete before the invalid booking is reached, so its strips and times
    // remain, but no break label is added.
    QTest::newRow("invalid time of second start booking")
        << Bookings{K(1, "08:00"), G(2, "12:00"), K(3, "25:00")}
        << TimeAssignments{T(10, "00:00", "04:00"), T(11, "04:00", "00:00")} << QStringList{"B0", "T0", "B1", Aborted}
        << "Invalid time in booking.\nBooking ID: 3" << Illegal << t("04:00") << t("12:00") << t("12:01");
    QTest::newRow("invalid timespan of start booking")
        << Bookings{startWithoutTimespan} << TimeAssignments{T(10, "00:00", "00:00")} << QStringList{Aborted}
        << "Invalid time in booking.\nBooking ID: 4" << Illegal << t("00:00") << QTime() << t("00:00");
    // The entry of the period is handled before the end booking's time is checked: its strip is
    // there and 04:00 are assigned, while the minimum stays 00:00.
    QTest::newRow("invalid time of end booking")
        << Bookings{K(1, "08:00"), G(2, "12:60")} << TimeAssignments{T(10, "00:00", "04:00")}
        << QStringList{"B0", "T0", Aborted} << "Invalid time in booking.\nBooking ID: 2" << Illegal << t("04:00")
        << t("12:00") << t("00:00");
    // "24:00" cannot be held by a QTime and comes out invalid. Read as 00:00 it would turn a
    // broken entry into a running one.
    QTest::newRow("invalid timespan, first of period")
        << Bookings{K(1, "08:00")} << TimeAssignments{T(7, "00:00", "24:00")} << QStringList{"B0", Aborted}
        << "Invalid time in time assignment.\nTime assignment ID: 7" << Illegal << t("00:00") << t("08:00")
        << t("00:00");
    QTest::newRow("invalid time field, first of period")
        << Bookings{K(1, "08:00"), G(2, "09:00")} << TimeAssignments{T(7, "24:00", "01:00")}
        << QStringList{"B0", Aborted} << "Invalid time in time assignment.\nTime assignment ID: 7" << Illegal
        << t("00:00") << t("08:00") << t("00:00");
    // The end booking is taken into account before the later entries of a closed period, hence the
    // minimum of 12:01 despite the abort. The open period below has none and stays at 00:00.
    QTest::newRow("invalid timespan, closed period")
        << Bookings{K(1, "08:00"), G(2, "12:00")} << TimeAssignments{T(6, "00:00", "01:00"), T(7, "01:00", "30:00")}
        << QStringList{"B0", "T0", Aborted} << "Invalid time in time assignment.\nTime assignment ID: 7" << Illegal
        << t("01:00") << t("09:00") << t("12:01");
    QTest::newRow("invalid time field, open period")
        << Bookings{K(1, "08:00")} << TimeAssignments{T(6, "00:00", "01:00"), T(7, "01:60", "00:00")}
        << QStringList{"B0", "T0", Aborted} << "Invalid time in time assignment.\nTime assignment ID: 7" << Illegal
        << t("01:00") << t("09:00") << t("00:00");

    // Server order is kept: sorting either list would make these days consistent.
    QTest::newRow("bookings not in time order")
        << Bookings{G(2, "12:00"), K(1, "08:00")} << TimeAssignments{T(10, "00:00", "04:00")} << QStringList{Aborted}
        << "Expected start booking, instead got type G\nBooking ID: 2" << Illegal << t("00:00") << QTime()
        << t("00:00");
    // The check stops at the first entry, which starts at 04:00 where 00:00 is due. In the other
    // order the two entries would fill the two periods of four hours.
    QTest::newRow("time assignments not in time order")
        << Bookings{K(1, "08:00"), G(2, "12:00"), K(3, "12:30"), G(4, "16:30")}
        << TimeAssignments{T(11, "04:00", "04:00"), T(10, "00:00", "04:00")} << QStringList{"B0", Aborted}
        << "Expected 00:00:00 but received 04:00:00 in time assignment.\nTime assignment ID: 11" << Illegal
        << t("00:00") << t("08:00") << t("00:00");
}

void TestDayCheck::run()
{
    // The names and types given to QFETCH must match the columns of run_data(); a mismatch shows
    // up only at run time.
    QFETCH(Bookings, bookings);
    QFETCH(TimeAssignments, timeAssignments);
    QFETCH(QStringList, items);
    QFETCH(QString, error);
    QFETCH(int, state);
    QFETCH(QTime, assigned);
    QFETCH(QTime, lastStart);
    QFETCH(QTime, minimum);

    const DayCheck result = DayCheck::run(bookings, timeAssignments);
    // Compared first because QCOMPARE leaves the function at the first failure, and the timeline
    // tells the most about what went wrong.
    QCOMPARE(describe(result.items), items);
    QCOMPARE(result.errorMessage, error);
    QCOMPARE(int(result.state), state);
    QCOMPARE(result.assignedTime, assigned);
    // A null QTime differs from 00:00, so this tells "no period opened yet" from a start at
    // midnight.
    QCOMPARE(result.lastTimeAssignmentStart, lastStart);
    QCOMPARE(result.minimumTime, minimum);
    // Only break labels are plain; every other label reports the inconsistency.
    for (const DayCheck::Item &item : result.items)
        if (item.kind == DayCheck::Item::Kind::Label)
            QCOMPARE(item.error, !item.text.startsWith(QLatin1String("Break: ")));
}

// Labels carry no index and strips no text, so the window can't mix them up.
void TestDayCheck::labelsAreStripsOnlyWhereExpected()
{
    // Gives both kinds of strip and a label: B0, T0, B1, the break of 00:30, B2 and the running
    // T1, six items in all.
    const DayCheck result = DayCheck::run(Bookings{K(1, "08:00"), G(2, "12:00"), K(3, "12:30")},
                                          TimeAssignments{T(10, "00:00", "04:00"), T(11, "04:00", "00:00")});
    QCOMPARE(result.items.size(), 6);
    for (const DayCheck::Item &item : result.items) {
        if (item.kind == DayCheck::Item::Kind::Label) {
            QCOMPARE(item.index, -1);
            QVERIFY(!item.text.isEmpty());
        } else {
            QVERIFY(item.index >= 0);
            QVERIFY(item.text.isEmpty());
        }
    }
}

void TestDayCheck::assignedTimeText()
{
    // 08:00 to 16:30:45 is exactly the assigned 08:30:45, so the day is consistent. The text drops
    // the seconds; rounding would give 08:31.
    DayCheck result =
        DayCheck::run(Bookings{K(1, "08:00"), G(2, "16:30:45")}, TimeAssignments{T(10, "00:00", "08:30:45")});
    QVERIFY(result.errorMessage.isEmpty());
    QCOMPARE(result.assignedTimeText(), QStringLiteral("Assigned time: 08:30h"));
    QCOMPARE(DayCheck::run({}, {}).assignedTimeText(), QStringLiteral("Assigned time: 00:00h"));
}

void TestDayCheck::timeBetween_data()
{
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<QTime>("expected");
    QTest::newRow("forward") << t("08:00") << t("12:30") << t("04:30");
    QTest::newRow("same") << t("08:00") << t("08:00") << t("00:00");
    // A target earlier on the clock is taken as the next day: from 10:00 to 09:00 is 23 hours.
    // Periods across midnight depend on this.
    QTest::newRow("wraps at midnight") << t("10:00") << t("09:00") << t("23:00");
    QTest::newRow("seconds") << t("08:00:10") << t("08:01:00") << t("00:00:50");
    // Only 200 ms apart, but both times are cut to whole seconds before subtracting: 8:00:01 -
    // 8:00:00 = one second.
    QTest::newRow("milliseconds ignored") << QTime(8, 0, 0, 900) << QTime(8, 0, 1, 100) << t("00:00:01");
    // An invalid time on either side counts as no distance, and the result is a valid 00:00, not a
    // null time.
    QTest::newRow("invalid from") << QTime() << t("12:00") << t("00:00");
    QTest::newRow("invalid to") << t("08:00") << QTime(25, 0) << t("00:00");
}

void TestDayCheck::timeBetween()
{
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(QTime, expected);
    // The leading :: is needed because the test slot has the same name and would hide the free
    // function. The slots for timeAdd() and timeNormalise() do the same.
    const QTime result = ::timeBetween(from, to);
    QCOMPARE(result, expected);
    QCOMPARE(result.msec(), 0);
}

void TestDayCheck::timeAdd_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QTime>("span");
    QTest::addColumn<QTime>("expected");
    QTest::newRow("plain") << t("08:00") << t("04:30") << t("12:30");
    QTest::newRow("wraps at midnight") << t("22:00") << t("03:00") << t("01:00");
    QTest::newRow("one minute") << t("23:59:30") << t("00:01") << t("00:00:30");
    // The two arguments are not treated alike: milliseconds of the time survive, those of the span
    // are dropped, so a span of 1.999 s adds one second.
    QTest::newRow("keeps milliseconds of time") << QTime(8, 0, 0, 500) << t("00:00:01") << QTime(8, 0, 1, 500);
    QTest::newRow("ignores milliseconds of span") << t("08:00") << QTime(0, 0, 1, 999) << t("08:00:01");
    // An invalid time stays invalid whatever is added, whereas an invalid span adds nothing and
    // leaves the time as it was.
    QTest::newRow("invalid time") << QTime() << t("01:00") << QTime();
    QTest::newRow("invalid span") << t("08:00") << QTime() << t("08:00");
}

void TestDayCheck::timeAdd()
{
    QFETCH(QTime, time);
    QFETCH(QTime, span);
    QFETCH(QTime, expected);
    const QTime result = ::timeAdd(time, span);
    QCOMPARE(result.isValid(), expected.isValid());
    QCOMPARE(result, expected);
}

void TestDayCheck::timeNormalise_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QTime>("expected");
    QTest::newRow("drops seconds") << QTime(8, 45, 30, 123) << QTime(8, 45);
    // The time is cut to the minute, not rounded, so the last minute of the day does not roll over
    // to 00:00.
    QTest::newRow("last minute") << QTime(23, 59, 59, 999) << QTime(23, 59);
    QTest::newRow("already whole") << QTime(0, 0) << QTime(0, 0);
    // A null time must stay null and not become a valid midnight.
    QTest::newRow("invalid") << QTime() << QTime();
}

void TestDayCheck::timeNormalise()
{
    QFETCH(QTime, time);
    QFETCH(QTime, expected);
    const QTime result = ::timeNormalise(time);
    QCOMPARE(result.isValid(), expected.isValid());
    QCOMPARE(result, expected);
}

// No application object is created: the tests use only values and need neither an event loop nor a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_APPLESS_MAIN(TestDayCheck)
#include "tst_daycheck.moc"
