// Reminders in a running program reach the desktop's notification service as Notify calls, each once a
// day, and a reminder switched off in the settings stays away.

#include "clock.h"
#include "desktopservices.h"
#include "mainwindowfixture.h"
#include "startup.h"

#include <QFile>
#include <QtTest>

using namespace mwtest;

namespace {

// Sorted, so a comparison doesn't depend on the order in which the reminders arrive; expected
// lists must therefore be in alphabetical order too.
QStringList summaries(const QVector<SeenNotification> &notifications)
{
    QStringList result;
    for (const SeenNotification &notification : notifications)
        result << notification.summary;
    result.sort();
    return result;
}

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void remindersArriveOnce_data();
    void remindersArriveOnce();
    void notRepeatedAfterRestart();
    void notRepeatedAfterMidnight();
    void changedSettingsFileReachesTheReminders();

private:
    // The settings location and the services last for the whole run, while the fixture is rebuilt
    // for each test and each data row. Recorded notifications thus pile up across tests.
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<DesktopServices> m_services;
    std::unique_ptr<Fixture> f;
};

void TestNotifications::initTestCase()
{
    // The value "missing" skips the whole test case, while an unset variable fails it, so running
    // the binary outside its session script can't pass for a skip.
    if (qEnvironmentVariable("HOROLAN_DESKTOP_SESSION") == QLatin1String("missing"))
        QSKIP("dbus-run-session is not installed");
    QVERIFY2(qEnvironmentVariableIsSet("HOROLAN_DESKTOP_SESSION"), "run through desktop-session.sh");
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-tst-notifications"));
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    horolanInitResources();
    m_services = std::make_unique<DesktopServices>();
    QVERIFY(m_services->start());
}

void TestNotifications::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestNotifications::cleanup()
{
    f.reset();
}

void TestNotifications::remindersArriveOnce_data()
{
    QTest::addColumn<bool>("breakOff");
    QTest::newRow("all on") << false;
    QTest::newRow("break switched off") << true;
}

void TestNotifications::remindersArriveOnce()
{
    QFETCH(bool, breakOff);
    if (breakOff)
        f->settings->setReminderBreakEnabled(false);
    // Earlier tests and rows leave their notifications in the recorder, so this count marks where
    // this row's own begin; later checks look only past it.
    const int before = m_services->notifications().size();

    // The clock is fixed before the window exists, so the window first sees the day at 14:00:
    // clocked in since 08:00, that makes the 06:00h in the expected body.
    FixedClock clock(QTime(14, 0));
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());

    const QString breakSummary = QStringLiteral("Time for a break");
    if (!breakOff) {
        // Notifications are recorded on the services' thread, so the count is waited for; once it
        // has grown by one, the last entry is this row's.
        QTRY_COMPARE_WITH_TIMEOUT(m_services->notifications().size(), before + 1, testsupport::WaitMs);
        const SeenNotification seen = m_services->notifications().constLast();
        QCOMPARE(seen.appName, QStringLiteral("Horolan"));
        QCOMPARE(seen.summary, breakSummary);
        QCOMPARE(seen.body, QStringLiteral("You have been working for 06:00h without a break of at least 30 minutes."));
    }

    // Minutes later the break is still due, and the evening brings two more: the break is not repeated.
    clock.set(QTime(14, 1));
    clock.set(QTime(20, 0));
    const QStringList evening{"Daily limit reached", "Still clocked in"};
    const QStringList expected =
        breakOff ? evening : QStringList{"Daily limit reached", "Still clocked in", breakSummary};
    // The whole list is compared, so with the break switched off a break reminder would show up as
    // a third entry and fail the row.
    QTRY_COMPARE_WITH_TIMEOUT(summaries(m_services->notifications().mid(before)), expected, testsupport::WaitMs);
    // A reload of the day keeps the day's record of what was shown.
    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    clock.set(QTime(20, 1));
    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    // A repeat still on its way would go unseen, so the barrier lets everything sent so far arrive
    // before the list is compared.
    m_services->barrier();
    QCOMPARE(summaries(m_services->notifications().mid(before)), expected);
}

// What was shown is kept with the settings: the program started again that day does not show it again.
void TestNotifications::notRepeatedAfterRestart()
{
    const int before = m_services->notifications().size();
    FixedClock clock(QTime(14, 0));
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    const QStringList once{"Time for a break"};
    QTRY_COMPARE_WITH_TIMEOUT(summaries(m_services->notifications().mid(before)), once, testsupport::WaitMs);
    QCOMPARE(f->settings->remindersShownOn(), Clock::now().date());
    QCOMPARE(f->settings->remindersShown(), QStringList{"break"});

    // Only the window goes; the fixture keeps its settings and server, so the next window finds
    // the record checked above. At 14:05 the break is still due, after 06:05h without one, which
    // leaves that record to hold the reminder back.
    f->window.reset();
    clock.set(QTime(14, 5));
    f->createWindow();
    QVERIFY(f->waitIdle());
    clock.set(QTime(14, 6));
    m_services->barrier();
    QCOMPARE(summaries(m_services->notifications().mid(before)), once);
}

// A period running on past midnight is still the day it began: what that day showed is not shown again.
void TestNotifications::notRepeatedAfterMidnight()
{
    // The daily limit would come at midnight, as a reminder of its own.
    f->settings->setValue(QStringLiteral("reminderDailyLimitEnabled"), false);
    f->settings->setValue(QStringLiteral("reminderDailyLimitWarningEnabled"), false);
    const int before = m_services->notifications().size();
    FixedClock clock(QTime(20, 0));
    seed(f->standin->server(), {"B K 140000", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    const QStringList evening{"Still clocked in", "Time for a break"};
    QTRY_COMPARE_WITH_TIMEOUT(summaries(m_services->notifications().mid(before)), evening, testsupport::WaitMs);

    for (const QTime &time : {QTime(0, 0), QTime(0, 1), QTime(0, 30), QTime(2, 0)}) {
        clock.set(1, time);
        QVERIFY(f->waitIdle());
    }
    m_services->barrier();
    QCOMPARE(summaries(m_services->notifications().mid(before)), evening);
}

// The reminders read the settings on every minute: a clock-out time changed in the file (by hand, or by a
// second program) counts from the next minute on.
void TestNotifications::changedSettingsFileReachesTheReminders()
{
    for (const char *off : {"reminderBreakEnabled", "reminderDailyLimitEnabled", "reminderDailyLimitWarningEnabled"})
        f->settings->setValue(QLatin1String(off), false);
    f->settings->sync();
    const int before = m_services->notifications().size();
    FixedClock clock(QTime(15, 0));
    seed(f->standin->server(), {"B K 140000", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());

    QFile file(f->settings->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    QVERIFY(content.contains("[General]\n"));
    content.replace("[General]\n", "[General]\nreminderClockOutAt=15:30\n");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    clock.set(QTime(15, 29));
    m_services->barrier();
    QCOMPARE(summaries(m_services->notifications().mid(before)), QStringList());
    clock.set(QTime(15, 30));
    QTRY_COMPARE_WITH_TIMEOUT(summaries(m_services->notifications().mid(before)), QStringList{"Still clocked in"},
                              testsupport::WaitMs);
}

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
