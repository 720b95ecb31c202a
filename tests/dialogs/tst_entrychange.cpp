// Whether an edit dialog's entry is still the one the server holds: every field counts, a change to
// another entry does not, and the entry's number decides which one it is.

#include "entrychange.h"

#include <QTest>

// addColumn and QFETCH carry the value in Qt's metatype system, so the enum has to be declared as
// a metatype ahead of their first use below.
Q_DECLARE_METATYPE(EntryChange)

namespace {

const QDate Day(2026, 12, 18);

// Number, time and type vary; date, timespan and text are fixed. Two calls with the same arguments
// therefore give entries equal in every field, which the "as opened" row depends on.
Horolan::Booking booking(int id, const QTime &time, const QString &type = QStringLiteral("K"))
{
    return {id, Day, time, QTime(0, 0), type, QString()};
}

// The QTime argument goes into the timespan here, while the time stays at midnight; in booking()
// it is the other way round.
Horolan::TimeAssignment timeAssignment(int id, const QTime &timespan, const QString &project = QStringLiteral("P1"))
{
    return {id, Day, QTime(0, 0), timespan, QString(), project, QString(), QString()};
}

} // namespace

class TestEntryChange : public QObject
{
    Q_OBJECT

private slots:
    void bookings_data();
    void bookings();
    void timeAssignments_data();
    void timeAssignments();
};

void TestEntryChange::bookings_data()
{
    QTest::addColumn<QVector<Horolan::Booking>>("current");
    QTest::addColumn<EntryChange>("change");
    // Applies one change to entry 7 and puts entry 6 ahead of it, so a lookup that took the first
    // entry instead of the matching number would fail every row built this way.
    const auto with = [](auto change) {
        Horolan::Booking b = booking(7, QTime(8, 0));
        change(b);
        return QVector<Horolan::Booking>{booking(6, QTime(7, 0)), b};
    };
    QTest::newRow("as opened") << with([](Horolan::Booking &) {}) << EntryChange::Unchanged;
    // Entry 6 moves from 7:00 to 7:30 and entry 9 is new, but entry 7 keeps its values, so the
    // list differs and the answer is still Unchanged.
    QTest::newRow("another entry changed")
        << QVector<Horolan::Booking>{booking(6, QTime(7, 30)), booking(7, QTime(8, 0)), booking(9, QTime(9, 0), "G")}
        << EntryChange::Unchanged;
    QTest::newRow("time") << with([](Horolan::Booking &b) { b.time = QTime(8, 1); }) << EntryChange::Changed;
    QTest::newRow("timespan") << with([](Horolan::Booking &b) { b.timespan = QTime(0, 5); }) << EntryChange::Changed;
    QTest::newRow("type") << with([](Horolan::Booking &b) { b.type = QStringLiteral("G"); }) << EntryChange::Changed;
    QTest::newRow("text") << with([](Horolan::Booking &b) { b.text = QStringLiteral("x"); }) << EntryChange::Changed;
    QTest::newRow("date") << with([](Horolan::Booking &b) { b.date = Day.addDays(1); }) << EntryChange::Changed;
    QTest::newRow("deleted") << QVector<Horolan::Booking>{booking(6, QTime(7, 0))} << EntryChange::Deleted;
    // The same values under another number are another entry.
    QTest::newRow("deleted and made again")
        << QVector<Horolan::Booking>{booking(8, QTime(8, 0))} << EntryChange::Deleted;
    // An empty list holds no entry 7, which counts as deleted and not as unchanged.
    QTest::newRow("day empty") << QVector<Horolan::Booking>{} << EntryChange::Deleted;
}

void TestEntryChange::bookings()
{
    QFETCH(QVector<Horolan::Booking>, current);
    QFETCH(EntryChange, change);
    // The opened entry must be built from the same arguments as in the data function: number 7 at
    // 8:00.
    QCOMPARE(entryChange(booking(7, QTime(8, 0)), current), change);
    // The reason text is tied to the result in both directions: empty for Unchanged, not empty for
    // Changed and for Deleted.
    QCOMPARE(bookingChangeReason(change).isEmpty(), change == EntryChange::Unchanged);
}

void TestEntryChange::timeAssignments_data()
{
    QTest::addColumn<QVector<Horolan::TimeAssignment>>("current");
    QTest::addColumn<EntryChange>("change");
    // Starts from the values the test function uses for the opened entry, number 3 with timespan
    // 0:00, and changes one field per row.
    const auto with = [](auto change) {
        Horolan::TimeAssignment t = timeAssignment(3, QTime(0, 0));
        change(t);
        return QVector<Horolan::TimeAssignment>{t};
    };
    QTest::newRow("as opened") << with([](Horolan::TimeAssignment &) {}) << EntryChange::Unchanged;
    // The running one finished by a press elsewhere: the dialog's open timespan is stale.
    QTest::newRow("finished") << with([](Horolan::TimeAssignment &t) { t.timespan = QTime(1, 30); })
                              << EntryChange::Changed;
    QTest::newRow("time") << with([](Horolan::TimeAssignment &t) { t.time = QTime(0, 1); }) << EntryChange::Changed;
    QTest::newRow("project") << with([](Horolan::TimeAssignment &t) { t.project = QStringLiteral("P2"); })
                             << EntryChange::Changed;
    QTest::newRow("subproject") << with([](Horolan::TimeAssignment &t) { t.subproject = QStringLiteral("s"); })
                                << EntryChange::Changed;
    QTest::newRow("work package") << with([](Horolan::TimeAssignment &t) { t.workpackage = QStringLiteral("w"); })
                                  << EntryChange::Changed;
    QTest::newRow("text") << with([](Horolan::TimeAssignment &t) { t.text = QStringLiteral("x"); })
                          << EntryChange::Changed;
    // Entry 4 has the same values as the opened entry 3, so the number alone makes this a
    // deletion.
    QTest::newRow("deleted") << QVector<Horolan::TimeAssignment>{timeAssignment(4, QTime(0, 0))}
                             << EntryChange::Deleted;
}

void TestEntryChange::timeAssignments()
{
    QFETCH(QVector<Horolan::TimeAssignment>, current);
    QFETCH(EntryChange, change);
    QCOMPARE(entryChange(timeAssignment(3, QTime(0, 0)), current), change);
    QCOMPARE(timeAssignmentChangeReason(change).isEmpty(), change == EntryChange::Unchanged);
}

QTEST_GUILESS_MAIN(TestEntryChange)
#include "tst_entrychange.moc"
