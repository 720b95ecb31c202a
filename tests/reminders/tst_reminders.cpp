// The reminder rules on a working day's bookings at a given time, the once-per-day log, and the booked
// time the status bar shows.

#include "reminders.h"
#include "workingday.h"

#include <QtTest>

namespace {

// A Monday.
const QDate Monday(2026, 12, 14);

// "K 08:00" lines as the server would deliver them for `date`.
QVector<Horolan::Booking> bookings(const QDate &date, const QStringList &lines)
{
    QVector<Horolan::Booking> result;
    int id = 1;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        Horolan::Booking booking;
        booking.id = id++;
        booking.date = date;
        booking.type = parts.at(0);
        booking.time = QTime::fromString(parts.at(1), QStringLiteral("HH:mm"));
        booking.timespan = QTime(0, 0);
        result.append(booking);
    }
    return result;
}

QString name(Reminder reminder)
{
    switch (reminder) {
    case Reminder::Break:
        return QStringLiteral("break");
    case Reminder::DailyLimitWarning:
        return QStringLiteral("warning");
    case Reminder::DailyLimit:
        return QStringLiteral("limit");
    case Reminder::ClockOut:
        return QStringLiteral("clockOut");
    case Reminder::ClockIn:
        return QStringLiteral("clockIn");
    }
    return QString();
}

ReminderSettings switchedOff(const QStringList &off)
{
    ReminderSettings settings;
    settings.breakEnabled = !off.contains(QStringLiteral("break"));
    settings.dailyLimitWarningEnabled = !off.contains(QStringLiteral("warning"));
    settings.dailyLimitEnabled = !off.contains(QStringLiteral("limit"));
    settings.clockOutEnabled = !off.contains(QStringLiteral("clockOut"));
    settings.clockInEnabled = !off.contains(QStringLiteral("clockIn"));
    return settings;
}

} // namespace

class TestReminders : public QObject
{
    Q_OBJECT

private slots:
    void due_data();
    void due();
    void onceADay();
    void booked_data();
    void booked();
};

void TestReminders::due_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("nowDays"); // days after `day`
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("runningSince"); // on the day of `now`
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QStringList>("expected");

    const QTime early(7, 0);
    const QStringList none;
    const QStringList onlyBreak{"warning", "limit", "clockOut", "clockIn"};

    // Six hours without a break.
    QTest::newRow("5:59 clocked in") << Monday << QStringList{"K 08:00"} << 0 << QTime(13, 59) << early << none << none;
    QTest::newRow("exactly 6:00") << Monday << QStringList{"K 08:00"} << 0 << QTime(14, 0) << early << none
                                  << QStringList{"break"};
    QTest::newRow("a 29-minute break does not count") << Monday << QStringList{"K 08:00", "G 11:00", "K 11:29"} << 0
                                                      << QTime(14, 29) << early << none << QStringList{"break"};
    QTest::newRow("a 30-minute break starts afresh")
        << Monday << QStringList{"K 08:00", "G 11:00", "K 11:30"} << 0 << QTime(17, 29) << early << onlyBreak << none;
    QTest::newRow("six hours after a 30-minute break") << Monday << QStringList{"K 08:00", "G 11:00", "K 11:30"} << 0
                                                       << QTime(17, 30) << early << onlyBreak << QStringList{"break"};
    QTest::newRow("two short breaks are no break")
        << Monday << QStringList{"K 08:00", "G 10:00", "K 10:15", "G 12:15", "K 12:30"} << 0 << QTime(14, 30) << early
        << none << QStringList{"break"};
    QTest::newRow("not clocked in") << Monday << QStringList{"K 08:00", "G 15:00"} << 0 << QTime(15, 30) << early
                                    << none << none;
    QTest::newRow("break switched off") << Monday << QStringList{"K 08:00"} << 0 << QTime(14, 0) << early
                                        << QStringList{"break"} << none;

    // The daily limit and its warning.
    QTest::newRow("9:29 booked") << Monday << QStringList{"K 07:00", "G 11:00", "K 11:30"} << 0 << QTime(16, 59)
                                 << early << none << none;
    QTest::newRow("9:30 booked warns") << Monday << QStringList{"K 07:00", "G 11:00", "K 11:30"} << 0 << QTime(17, 0)
                                       << early << none << QStringList{"warning"};
    QTest::newRow("10:00 booked") << Monday << QStringList{"K 07:00", "G 11:00", "K 11:30"} << 0 << QTime(17, 30)
                                  << early << none << QStringList{"break", "limit"};
    QTest::newRow("limit off, no late warning") << Monday << QStringList{"K 07:00", "G 11:00", "K 11:30"} << 0
                                                << QTime(17, 30) << early << QStringList{"break", "limit"} << none;
    QTest::newRow("booked but clocked out") << Monday << QStringList{"K 06:00", "G 11:00", "K 11:30", "G 17:00"} << 0
                                            << QTime(17, 30) << early << none << none;

    // Still clocked in in the evening.
    QTest::newRow("19:59 clocked in") << Monday << QStringList{"K 14:00"} << 0 << QTime(19, 59) << early << onlyBreak
                                      << none;
    QTest::newRow("20:00 clocked in") << Monday << QStringList{"K 14:00"} << 0 << QTime(20, 0) << early
                                      << QStringList{"break", "warning", "limit"} << QStringList{"clockOut"};
    QTest::newRow("clocked in after 20:00")
        << Monday << QStringList{"K 20:30"} << 0 << QTime(23, 0) << early << none << none;

    // Across midnight.
    QTest::newRow("open period across midnight")
        << Monday << QStringList{"K 20:30"} << 1 << QTime(2, 30) << early << none << QStringList{"break"};
    QTest::newRow("closed period across midnight, then a short break")
        << Monday << QStringList{"K 22:00", "G 02:00", "K 02:20"} << 1 << QTime(4, 20) << early << none
        << QStringList{"break"};
    QTest::newRow("open period started yesterday, no clock-in reminder today")
        << Monday << QStringList{"K 22:00"} << 1 << QTime(9, 30) << early << none << QStringList{"break", "limit"};

    // Not clocked in in the morning.
    QTest::newRow("09:29 no booking") << Monday << QStringList() << 0 << QTime(9, 29) << early << none << none;
    QTest::newRow("09:30 no booking") << Monday << QStringList() << 0 << QTime(9, 30) << early << none
                                      << QStringList{"clockIn"};
    QTest::newRow("started at 09:30") << Monday << QStringList() << 0 << QTime(9, 31) << QTime(9, 30) << none
                                      << QStringList{"clockIn"};
    QTest::newRow("started after 09:30") << Monday << QStringList() << 0 << QTime(11, 0) << QTime(9, 31) << none
                                         << none;
    QTest::newRow("a Saturday") << Monday.addDays(5) << QStringList() << 0 << QTime(10, 0) << early << none << none;
    QTest::newRow("clocked in and out early")
        << Monday << QStringList{"K 06:00", "G 09:00"} << 0 << QTime(10, 0) << early << none << none;
    QTest::newRow("yesterday's entries") << Monday << QStringList() << 1 << QTime(10, 0) << early << none << none;
    QTest::newRow("clock-in switched off")
        << Monday << QStringList() << 0 << QTime(10, 0) << early << QStringList{"clockIn"} << none;

    // A day the bookings do not make sense of says nothing.
    QTest::newRow("two starts") << Monday << QStringList{"K 06:00", "K 07:00"} << 0 << QTime(21, 0) << early << none
                                << none;
    QTest::newRow("an end first") << Monday << QStringList{"G 06:00"} << 0 << QTime(21, 0) << early << none << none;
}

void TestReminders::due()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, lines);
    QFETCH(int, nowDays);
    QFETCH(QTime, now);
    QFETCH(QTime, runningSince);
    QFETCH(QStringList, off);
    QFETCH(QStringList, expected);

    const WorkingDay workingDay = WorkingDay::fromBookings(day, bookings(day, lines));
    const QDate nowDate = day.addDays(nowDays);
    QStringList names;
    for (Reminder reminder :
         dueReminders(workingDay, QDateTime(nowDate, now), QDateTime(nowDate, runningSince), switchedOff(off)))
        names << name(reminder);
    QCOMPARE(names, expected);
}

void TestReminders::onceADay()
{
    ReminderLog log;
    QVERIFY(log.take(Reminder::Break, Monday));
    QVERIFY(!log.take(Reminder::Break, Monday));
    QVERIFY(log.take(Reminder::DailyLimit, Monday));
    QVERIFY(log.take(Reminder::Break, Monday.addDays(1)));
    // Going back to an earlier day (the window showed it again) does not repeat its reminders.
    QVERIFY(!log.take(Reminder::Break, Monday));
    QVERIFY(!log.take(Reminder::DailyLimit, Monday));
}

void TestReminders::booked_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("nowDays");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("booked");
    QTest::addColumn<bool>("clockedIn");

    QTest::newRow("empty") << QStringList() << 0 << QTime(10, 0) << "00:00" << false;
    QTest::newRow("closed periods") << QStringList{"K 08:00", "G 12:00", "K 12:30", "G 17:15"} << 0 << QTime(18, 0)
                                    << "08:45" << false;
    QTest::newRow("running up to now") << QStringList{"K 08:00", "G 12:00", "K 12:30"} << 0 << QTime(14, 59) << "06:29"
                                       << true;
    QTest::newRow("across midnight") << QStringList{"K 22:00", "G 02:00"} << 1 << QTime(3, 0) << "04:00" << false;
    QTest::newRow("open for more than a day") << QStringList{"K 08:00"} << 1 << QTime(9, 0) << "25:00" << true;
    QTest::newRow("a start ahead of the clock") << QStringList{"K 11:00"} << 0 << QTime(10, 0) << "00:00" << true;
    QTest::newRow("inconsistent") << QStringList{"G 08:00"} << 0 << QTime(10, 0) << "00:00" << false;
}

void TestReminders::booked()
{
    QFETCH(QStringList, lines);
    QFETCH(int, nowDays);
    QFETCH(QTime, now);
    QFETCH(QString, booked);
    QFETCH(bool, clockedIn);

    const WorkingDay day = WorkingDay::fromBookings(Monday, bookings(Monday, lines));
    QCOMPARE(formatDuration(day.bookedSecs(QDateTime(Monday.addDays(nowDays), now))), booked);
    QCOMPARE(day.clockedIn(), clockedIn);
}

QTEST_APPLESS_MAIN(TestReminders)
#include "tst_reminders.moc"
