// Today at run time, without a window: the booked time on the real time axis across both clock changes,
// every reminder rule at its boundary minute with its setting changed and switched off, and the runner
// on the clock seam over midnight and across a restart of the program. Runs in Europe/Vienna.

#include "bookinglines.h"
#include "clock.h"
#include "reminderrunner.h"
#include "reminders.h"
#include "workingday.h"

#include <QtTest>

#include <cstdlib>
#include <ctime>

Q_DECLARE_METATYPE(ReminderSettings)

namespace {

// A Monday.
const QDate Monday(2026, 12, 14);

WorkingDay day(const QDate &date, const QStringList &lines)
{
    return WorkingDay::fromBookings(date, bookings(date, lines));
}

ReminderSettings allOff()
{
    ReminderSettings settings;
    settings.breakEnabled = false;
    settings.dailyLimitEnabled = false;
    settings.dailyLimitWarningEnabled = false;
    settings.clockOutEnabled = false;
    settings.clockInEnabled = false;
    return settings;
}

// Each test function moves the clock; none leaves it fixed for the next.
struct ClockGuard
{
    ~ClockGuard() { Clock::setFixed(QDateTime()); }
};

} // namespace

class TestReminderRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bookedAcrossClockChanges_data();
    void bookedAcrossClockChanges();
    void ruleAtItsBoundary_data();
    void ruleAtItsBoundary();
    void notRepeatedAfterRestart();
    void midnight_data();
    void midnight();
    void periodRunningFromYesterday();
};

void TestReminderRunner::initTestCase()
{
    QCOMPARE(QDateTime(QDate(2027, 3, 28), QTime(1, 0)).secsTo(QDateTime(QDate(2027, 3, 28), QTime(4, 0))), 7200);
}

void TestReminderRunner::bookedAcrossClockChanges_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("booked");
    QTest::addColumn<bool>("clockedIn");

    // Put forward at 02:00: the hour from 02:00 to 03:00 does not exist.
    const QDate spring(2027, 3, 28);
    const QStringList springDay{"K 01:00", "G 04:00", "K 04:30"};
    QTest::newRow("spring, before the second period") << spring << springDay << QTime(4, 29) << "02:00" << true;
    QTest::newRow("spring, 05:00") << spring << springDay << QTime(5, 0) << "02:30" << true;
    QTest::newRow("spring, 05:30") << spring << springDay << QTime(5, 30) << "03:00" << true;
    QTest::newRow("spring, open over the change")
        << spring << QStringList{"K 01:30"} << QTime(3, 30) << "01:00" << true;
    QTest::newRow("spring, a clock time the change skipped")
        << spring << QStringList{"K 01:00", "G 02:30"} << QTime(6, 0) << "01:30" << false;
    // Put back at 03:00: the hour from 02:00 to 03:00 comes twice.
    const QDate autumn(2026, 10, 25);
    const QStringList autumnDay{"K 01:00", "G 04:00", "K 04:30"};
    QTest::newRow("autumn, 04:00") << autumn << autumnDay << QTime(4, 0) << "04:00" << true;
    QTest::newRow("autumn, 05:00") << autumn << autumnDay << QTime(5, 0) << "04:30" << true;
    QTest::newRow("autumn, open over the change")
        << autumn << QStringList{"K 01:30"} << QTime(3, 30) << "03:00" << true;
    QTest::newRow("an ordinary day") << Monday << springDay << QTime(5, 0) << "03:30" << true;
}

void TestReminderRunner::bookedAcrossClockChanges()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, lines);
    QFETCH(QTime, now);
    QFETCH(QString, booked);
    QFETCH(bool, clockedIn);

    const WorkingDay workingDay = day(date, lines);
    QCOMPARE(formatDuration(workingDay.bookedSecs(QDateTime(date, now))), booked);
    QCOMPARE(workingDay.clockedIn(), clockedIn);
}

void TestReminderRunner::ruleAtItsBoundary_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<ReminderSettings>("settings"); // only the rule under test switched on
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QTime>("boundary");

    ReminderSettings s = allOff();
    s.breakEnabled = true;
    s.breakAfter = QTime(4, 0);
    QTest::newRow("break after 4:00") << int(Reminder::Break) << s << QStringList{"K 08:00"} << QTime(12, 0);
    s = allOff();
    s.breakEnabled = true;
    s.breakLength = QTime(0, 20);
    // A 20-minute break ends the stretch only because the setting says so.
    QTest::newRow("break of 20 minutes") << int(Reminder::Break) << s << QStringList{"K 08:00", "G 10:00", "K 10:20"}
                                         << QTime(16, 20);
    s = allOff();
    s.dailyLimitEnabled = true;
    s.dailyLimit = QTime(8, 0);
    QTest::newRow("daily limit 8:00") << int(Reminder::DailyLimit) << s << QStringList{"K 07:00", "G 11:00", "K 11:30"}
                                      << QTime(15, 30);
    s = allOff();
    s.dailyLimitWarningEnabled = true;
    s.dailyLimit = QTime(9, 0);
    s.dailyLimitWarning = QTime(1, 0);
    QTest::newRow("warning an hour before 9:00")
        << int(Reminder::DailyLimitWarning) << s << QStringList{"K 07:00", "G 11:00", "K 11:30"} << QTime(15, 30);
    s = allOff();
    s.clockOutEnabled = true;
    s.clockOutAt = QTime(18, 15);
    QTest::newRow("clock out at 18:15") << int(Reminder::ClockOut) << s << QStringList{"K 14:00"} << QTime(18, 15);
    s = allOff();
    s.clockInEnabled = true;
    s.clockInAt = QTime(8, 45);
    QTest::newRow("clock in by 08:45") << int(Reminder::ClockIn) << s << QStringList() << QTime(8, 45);
}

void TestReminderRunner::ruleAtItsBoundary()
{
    QFETCH(int, rule);
    QFETCH(ReminderSettings, settings);
    QFETCH(QStringList, lines);
    QFETCH(QTime, boundary);

    const WorkingDay workingDay = day(Monday, lines);
    const QDateTime startedAt(Monday, QTime(0, 5));
    const QDateTime at(Monday, boundary);
    const QVector<Reminder> expected{Reminder(rule)};
    QCOMPARE(dueReminders(workingDay, at.addSecs(-60), startedAt, settings), QVector<Reminder>());
    QCOMPARE(dueReminders(workingDay, at, startedAt, settings), expected);

    // Switched off, the rule keeps quiet at its minute.
    ReminderSettings off = settings;
    off.breakEnabled = off.dailyLimitEnabled = off.dailyLimitWarningEnabled = off.clockOutEnabled = off.clockInEnabled =
        false;
    QCOMPARE(dueReminders(workingDay, at, startedAt, off), QVector<Reminder>());
}

// What was shown is kept with the date; a new start of the program on that day shows it no more, one on
// the next day does.
void TestReminderRunner::notRepeatedAfterRestart()
{
    ClockGuard guard;
    ReminderSettings settings = allOff();
    settings.clockInEnabled = true;
    Clock::setFixed(QDateTime(Monday, QTime(7, 0)));
    QDate keptOn;
    QStringList kept;
    {
        ReminderRunner runner([settings]() { return settings; });
        QSignalSpy reminded(&runner, &ReminderRunner::remind);
        connect(&runner, &ReminderRunner::shownChanged, &runner, [&]() {
            keptOn = runner.shownDate();
            kept = runner.shownNames();
        });
        runner.setToday(day(Monday, {}));
        Clock::setFixed(QDateTime(Monday, QTime(9, 30)));
        QCOMPARE(reminded.size(), 1);
        QCOMPARE(reminded.at(0).at(0).toString(), QStringLiteral("Not clocked in"));
    }
    QCOMPARE(keptOn, Monday);
    QCOMPARE(kept, QStringList{"clockIn"});

    // Restarted before 09:30 the same day, so the rule would fire again at 09:31.
    Clock::setFixed(QDateTime(Monday, QTime(9, 0)));
    {
        ReminderRunner runner([settings]() { return settings; });
        runner.restoreShown(keptOn, kept);
        QSignalSpy reminded(&runner, &ReminderRunner::remind);
        runner.setToday(day(Monday, {}));
        Clock::setFixed(QDateTime(Monday, QTime(9, 31)));
        QCOMPARE(reminded.size(), 0);
    }
    // Restarted the next day: yesterday's log does not count.
    Clock::setFixed(QDateTime(Monday.addDays(1), QTime(9, 0)));
    {
        ReminderRunner runner([settings]() { return settings; });
        runner.restoreShown(keptOn, kept);
        QSignalSpy reminded(&runner, &ReminderRunner::remind);
        runner.setToday(day(Monday.addDays(1), {}));
        Clock::setFixed(QDateTime(Monday.addDays(1), QTime(9, 31)));
        QCOMPARE(reminded.size(), 1);
    }
}

void TestReminderRunner::midnight_data()
{
    QTest::addColumn<bool>("todayChecked"); // the window hands over the new day's check
    QTest::newRow("window on today") << true;
    QTest::newRow("window on another day") << false;
}

// Started at 23:56 on a Monday with the clock-in reminder at 00:02: on Tuesday at 00:02 it comes,
// whether or not the window has loaded the new day.
void TestReminderRunner::midnight()
{
    QFETCH(bool, todayChecked);
    ClockGuard guard;
    ReminderSettings settings = allOff();
    settings.clockInEnabled = true;
    settings.clockInAt = QTime(0, 2);
    const QDate tuesday = Monday.addDays(1);
    Clock::setFixed(QDateTime(Monday, QTime(23, 56)));
    ReminderRunner runner([settings]() { return settings; });
    QSignalSpy reminded(&runner, &ReminderRunner::remind);
    QSignalSpy turned(&runner, &ReminderRunner::dayChanged);
    runner.setToday(day(Monday, {"K 08:00", "G 16:00"}));

    Clock::setFixed(QDateTime(Monday, QTime(23, 59)));
    QCOMPARE(turned.size(), 0);
    QCOMPARE(runner.day().date, Monday);
    Clock::setFixed(QDateTime(tuesday, QTime(0, 0)));
    QCOMPARE(turned.size(), 1);
    QCOMPARE(turned.at(0).at(0).toDate(), Monday);
    QCOMPARE(turned.at(0).at(1).toDate(), tuesday);
    QCOMPARE(runner.day().date, tuesday);
    QCOMPARE(formatDuration(runner.day().bookedSecs(Clock::now())), QStringLiteral("00:00"));
    if (todayChecked)
        runner.setToday(day(tuesday, {}));
    // Monday's check answering late changes nothing.
    runner.setToday(day(Monday, {"K 08:00", "G 16:00"}));
    QCOMPARE(runner.day().date, tuesday);

    Clock::setFixed(QDateTime(tuesday, QTime(0, 1)));
    QCOMPARE(reminded.size(), 0);
    Clock::setFixed(QDateTime(tuesday, QTime(0, 2)));
    QCOMPARE(reminded.size(), 1);
    QCOMPARE(turned.size(), 1);
}

// Clocked in on Monday evening and still at it after midnight: today's empty check leaves the period
// counting, the clock-out reminder names Monday, and no clock-in reminder comes.
void TestReminderRunner::periodRunningFromYesterday()
{
    ClockGuard guard;
    ReminderSettings settings;
    settings.clockOutAt = QTime(0, 30);
    settings.clockInAt = QTime(0, 10);
    const QDate tuesday = Monday.addDays(1);
    Clock::setFixed(QDateTime(Monday, QTime(23, 0)));
    ReminderRunner runner([settings]() { return settings; });
    QSignalSpy reminded(&runner, &ReminderRunner::remind);
    runner.setToday(day(Monday, {"K 22:00"}));

    Clock::setFixed(QDateTime(tuesday, QTime(0, 5)));
    runner.setToday(day(tuesday, {}));
    QCOMPARE(runner.day().date, Monday);
    QVERIFY(runner.day().clockedIn());
    Clock::setFixed(QDateTime(tuesday, QTime(0, 29)));
    QCOMPARE(reminded.size(), 0);
    Clock::setFixed(QDateTime(tuesday, QTime(0, 30)));
    QCOMPARE(reminded.size(), 1);
    QCOMPARE(reminded.at(0).at(1).toString(),
             QStringLiteral("You have been clocked in since 14.12. 22:00. Did you forget to clock out?"));

    // Ended on its own day: today is an empty day again.
    runner.setToday(day(Monday, {"K 22:00", "G 00:30"}));
    QCOMPARE(runner.day().date, tuesday);
    QVERIFY(!runner.day().clockedIn());
}

int main(int argc, char *argv[])
{
    // The clock changes of the table are Vienna's.
    qputenv("TZ", "Europe/Vienna");
    tzset();
    QCoreApplication app(argc, argv);
    TestReminderRunner test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reminderrunner.moc"
