// Time away as the desktop reports it: logind's lock and sleep on a private system bus, the screen savers
// and the idle monitors on a private session bus. The window asks on return, and its answers reach the
// stand-in server as the presses they name.
#include "awaycontroller.h"
#include "awayprompt.h"
#include "awayservices.h"
#include "awaywatcher.h"
#include "clock.h"
#include "desktopservices.h"
#include "mainwindowfixture.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace mwtest;
using standin::Operation;

namespace {

const QString Login = QStringLiteral("org.freedesktop.login1");
const QString ScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString GnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString IdleMonitor = QStringLiteral("org.gnome.Mutter.IdleMonitor");

} // namespace

class TestAway : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lockAsksAfterTheSetLength_data();
    void lockAsksAfterTheSetLength();
    void breakIsTwoPresses();
    void failedReloadKeepsTheConfirmedDay();
    void suspendAndResume();
    void idleFromBeforeTheSleep();
    void idleTime_data();
    void idleTime();
    void secondAbsenceExtendsTheQuestion();
    void answerableWhileADialogIsOpen();
    void hiddenWindowAsksThroughANotification();
    void noSourceAtAll();

private:
    // A window on today, clocked in since 08:00 on P1/sub/wp/text, whose watcher has found its sources.
    bool runningWindow(const QStringList &sources);
    AwayWatcher *watcher() const;
    AwayPrompt *prompt() const;
    QString promptText() const;
    // The screen locked now and unlocked at `back`.
    bool lockedUntil(FixedClock &clock, const QTime &back);

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<AwayServices> m_services;
    std::unique_ptr<DesktopServices> m_desktop;
    std::unique_ptr<Fixture> f;
};

void TestAway::initTestCase()
{
    if (qEnvironmentVariable("HOROLAN_DESKTOP_SESSION") == QLatin1String("missing"))
        QSKIP("dbus-run-session or dbus-daemon is not installed");
    QVERIFY2(qEnvironmentVariableIsSet("HOROLAN_DESKTOP_SESSION"), "run through desktop-session.sh");
    QVERIFY2(qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS"), "no private system bus");
    m_location = startTestCase(QStringLiteral("horolan-tst-away"));
    m_services = std::make_unique<AwayServices>();
    m_desktop = std::make_unique<DesktopServices>();
    QVERIFY(m_desktop->start());
}

void TestAway::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
    f->settings->setProjects({"P1"});
    m_services->setIdleMs(0);
}

void TestAway::cleanup()
{
    f.reset();
    Clock::setFixed(QDateTime());
}

bool TestAway::runningWindow(const QStringList &sources)
{
    if (!m_services->offer(sources))
        return false;
    auto &server = f->standin->server();
    addBooking(server, Fixture::today(), 80000, "K");
    addTimeAssignment(server, Fixture::today(), 0, 0, "P1", "sub", "wp", "text");
    f->createWindow();
    if (!f->waitIdle())
        return false;
    // Every source offered answers; without any, the watcher looks and finds nothing.
    return QTest::qWaitFor(
        [&]() {
            QStringList found = watcher()->sources();
            found.sort();
            QStringList wanted = sources;
            // A name beside the freedesktop screen saver, not a source of its own.
            wanted.removeAll(QStringLiteral("org.kde.screensaver"));
            wanted.sort();
            return found == wanted;
        },
        testsupport::WaitMs);
}

AwayWatcher *TestAway::watcher() const
{
    return f->window->findChild<AwayController *>()->watcher();
}

AwayPrompt *TestAway::prompt() const
{
    return f->window->findChild<AwayPrompt *>();
}

bool TestAway::lockedUntil(FixedClock &clock, const QTime &back)
{
    m_services->setLocked(true);
    if (!QTest::qWaitFor([this]() { return watcher()->isAway(); }, testsupport::WaitMs))
        return false;
    clock.set(back);
    m_services->setLocked(false);
    return true;
}

QString TestAway::promptText() const
{
    return prompt()->isVisible() ? prompt()->findChild<QLabel *>(QStringLiteral("labelAway"))->text() : QString();
}

void TestAway::lockAsksAfterTheSetLength_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("asked");
    for (const QString &source : {Login, ScreenSaver, GnomeScreenSaver}) {
        QTest::addRow("%s, 16 minutes", qPrintable(source))
            << source << 16 << "You were away from 12:03 to 12:19 (0:16h).";
        QTest::addRow("%s, 14 minutes", qPrintable(source)) << source << 14 << QString();
    }
}

void TestAway::lockAsksAfterTheSetLength()
{
    QFETCH(QString, source);
    QFETCH(int, minutes);
    QFETCH(QString, asked);
    FixedClock clock(QTime(12, 3, 10));
    QVERIFY(runningWindow({source}));
    const auto lock = [&](bool locked) {
        if (source == Login)
            m_services->setLocked(locked);
        else
            m_services->screenSaver(locked, source == GnomeScreenSaver);
    };
    lock(true);
    QTRY_VERIFY_WITH_TIMEOUT(watcher()->isAway(), testsupport::WaitMs);
    clock.set(QTime(12, 3 + minutes, 30));
    lock(false);
    QTRY_VERIFY_WITH_TIMEOUT(!watcher()->isAway(), testsupport::WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), asked, testsupport::WaitMs);
    QCOMPARE(requests(f->standin->server(), Operation::CreateBooking), size_t(0));
}

// Book as a break: End at the minute the absence began, then Start at the minute it ended with the running
// time assignment's values, not the entry line's.
void TestAway::breakIsTwoPresses()
{
    auto &server = f->standin->server();
    FixedClock clock(QTime(12, 3));
    QVERIFY(runningWindow({Login}));
    m_services->setLocked(true);
    QTRY_VERIFY_WITH_TIMEOUT(watcher()->isAway(), testsupport::WaitMs);
    clock.set(QTime(12, 41, 20));
    m_services->setLocked(false);
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("You were away from 12:03 to 12:41 (0:38h)."),
                              testsupport::WaitMs);
    auto *breakButton = prompt()->findChild<QPushButton *>(QStringLiteral("pushButtonBreak"));
    QVERIFY(breakButton->isVisible());
    // Each answer has an access key; the safe one is the default and has the focus.
    QCOMPARE(breakButton->text(), QStringLiteral("&Book as a break"));
    QCOMPARE(prompt()->findChild<QPushButton *>(QStringLiteral("pushButtonClockedOut"))->text(),
             QStringLiteral("&Clocked out at 12:03"));
    auto *keep = prompt()->findChild<QPushButton *>(QStringLiteral("pushButtonKeep"));
    QCOMPARE(keep->text(), QStringLiteral("&Keep as work"));
    QVERIFY(keep->isDefault());
    QCOMPARE(prompt()->focusWidget(), keep);
    // Enter answers with the button that has the focus.
    breakButton->setFocus();
    QTest::keyClick(breakButton, Qt::Key_Return);
    QVERIFY(!prompt()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(storedBookings(server), (QStringList{"K 080000", "G 120300", "K 124100"}),
                              testsupport::WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(storedTimeAssignments(server),
                              (QStringList{"000000 040300 P1/sub/wp/text", "040300 000000 P1/sub/wp/text"}),
                              testsupport::WaitMs);
    QVERIFY(f->waitIdle());
    QCOMPARE(requests(server, Operation::CreateBooking), size_t(2));
    QCOMPARE(requests(server, Operation::CreateTimeAssignment), size_t(1));
    QCOMPARE(f->boxes->boxes.size(), 0);
}

// A reload whose bookings fail says nothing about the day: the absence is judged on the running day the
// server confirmed before, and the question stays through a later good reload.
void TestAway::failedReloadKeepsTheConfirmedDay()
{
    auto &server = f->standin->server();
    FixedClock clock(QTime(12, 3));
    QVERIFY(runningWindow({Login}));
    standin::Override failure;
    failure.status = 500;
    failure.body = "{}";
    server.pushOverride(Operation::GetBookings, failure);
    const size_t loads = requests(server, Operation::GetBookings);
    f->window->refresh();
    QTRY_VERIFY_WITH_TIMEOUT(requests(server, Operation::GetBookings) > loads, testsupport::WaitMs);
    QVERIFY(f->waitIdle(false));
    QTRY_VERIFY_WITH_TIMEOUT(!f->boxes->boxes.isEmpty(), testsupport::WaitMs);

    m_services->setLocked(true);
    QTRY_VERIFY_WITH_TIMEOUT(watcher()->isAway(), testsupport::WaitMs);
    clock.set(QTime(12, 19, 30));
    m_services->setLocked(false);
    const QString asked = QStringLiteral("You were away from 12:03 to 12:19 (0:16h).");
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), asked, testsupport::WaitMs);
    f->window->refresh();
    QVERIFY(f->waitIdle(false));
    QCOMPARE(promptText(), asked);
    prompt()->findChild<QPushButton *>(QStringLiteral("pushButtonClockedOut"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(storedBookings(server), (QStringList{"K 080000", "G 120300"}), testsupport::WaitMs);
}

// A sleep is an absence of its own: on resume the question comes, and Clocked out ends the day where the
// sleep began.
void TestAway::suspendAndResume()
{
    auto &server = f->standin->server();
    FixedClock clock(QTime(12, 3));
    QVERIFY(runningWindow({Login}));
    m_services->sleep(true);
    QTRY_VERIFY_WITH_TIMEOUT(watcher()->isAway(), testsupport::WaitMs);
    clock.set(QTime(13, 30));
    m_services->sleep(false);
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("You were away from 12:03 to 13:30 (1:27h)."),
                              testsupport::WaitMs);
    prompt()->findChild<QPushButton *>(QStringLiteral("pushButtonClockedOut"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(storedBookings(server), (QStringList{"K 080000", "G 120300"}), testsupport::WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(storedTimeAssignments(server), QStringList{"000000 040300 P1/sub/wp/text"},
                              testsupport::WaitMs);
    QVERIFY(f->waitIdle());
    QCOMPARE(requests(server, Operation::CreateBooking), size_t(1));
}

// The idle time after a wake may still count from before the sleep: that must not make the user away again
// from before it, while a real idle stretch after the wake still counts from the wake.
void TestAway::idleFromBeforeTheSleep()
{
    FixedClock clock(QTime(12, 3));
    QVERIFY(runningWindow({Login, IdleMonitor}));
    m_services->sleep(true);
    QTRY_VERIFY_WITH_TIMEOUT(watcher()->isAway(), testsupport::WaitMs);
    clock.set(QTime(13, 30));
    m_services->setIdleMs(90 * 60 * 1000);
    m_services->sleep(false);
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("You were away from 12:03 to 13:30 (1:27h)."),
                              testsupport::WaitMs);
    // Two answers of the idle monitor: the first one has been judged once the second is asked for.
    const int calls = m_services->idleCalls();
    QTRY_VERIFY_WITH_TIMEOUT((watcher()->pollIdle(), m_services->idleCalls() >= calls + 2), testsupport::WaitMs);
    QVERIFY(!watcher()->isAway());
    QCOMPARE(promptText(), QStringLiteral("You were away from 12:03 to 13:30 (1:27h)."));

    // Half an hour without input after the wake is an absence from the wake on.
    clock.set(QTime(14, 0));
    m_services->setIdleMs(120 * 60 * 1000);
    watcher()->pollIdle();
    QTRY_VERIFY_WITH_TIMEOUT(watcher()->isAway(), testsupport::WaitMs);
    QCOMPARE(watcher()->awaySince(), QDateTime(Clock::now().date(), QTime(13, 30)));
}

void TestAway::idleTime_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::newRow("GNOME's idle monitor") << QStringList{IdleMonitor};
    QTest::newRow("freedesktop screen saver, seconds") << QStringList{ScreenSaver};
    QTest::newRow("KDE's screen saver, milliseconds") << QStringList{ScreenSaver, "org.kde.screensaver"};
}

// Idle without a lock: the absence began at now minus the idle time, and ended when input came again.
void TestAway::idleTime()
{
    QFETCH(QStringList, sources);
    FixedClock clock(QTime(12, 0));
    QVERIFY(runningWindow(sources));
    clock.set(QTime(12, 41));
    m_services->setIdleMs(38 * 60 * 1000);
    const int calls = m_services->idleCalls();
    watcher()->pollIdle();
    QTRY_VERIFY_WITH_TIMEOUT(watcher()->isAway(), testsupport::WaitMs);
    QVERIFY(m_services->idleCalls() > calls);
    QCOMPARE(watcher()->awaySince(), QDateTime(Clock::now().date(), QTime(12, 3)));
    QVERIFY(!prompt()->isVisible());

    clock.set(QTime(12, 41, 40));
    m_services->setIdleMs(20 * 1000);
    watcher()->pollIdle();
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("You were away from 12:03 to 12:41 (0:38h)."),
                              testsupport::WaitMs);
}

// A second absence before the first is answered widens the one question instead of adding another.
void TestAway::secondAbsenceExtendsTheQuestion()
{
    FixedClock clock(QTime(12, 3));
    QVERIFY(runningWindow({Login}));
    m_services->setLocked(true);
    QTRY_VERIFY_WITH_TIMEOUT(watcher()->isAway(), testsupport::WaitMs);
    clock.set(QTime(12, 41));
    m_services->setLocked(false);
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("You were away from 12:03 to 12:41 (0:38h)."),
                              testsupport::WaitMs);
    m_services->sleep(true);
    QTRY_VERIFY_WITH_TIMEOUT(watcher()->isAway(), testsupport::WaitMs);
    clock.set(QTime(13, 10));
    m_services->sleep(false);
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("You were away from 12:03 to 13:10 (1:07h)."),
                              testsupport::WaitMs);
    // One far shorter than would be asked about on its own widens it as well.
    QVERIFY(lockedUntil(clock, QTime(13, 12)));
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("You were away from 12:03 to 13:12 (1:09h)."),
                              testsupport::WaitMs);
    QCOMPARE(f->window->findChildren<AwayPrompt *>().size(), 1);
}

// The settings or any other modal dialog open: the question comes above it and takes the answer.
void TestAway::answerableWhileADialogIsOpen()
{
    auto &server = f->standin->server();
    FixedClock clock(QTime(12, 3));
    QVERIFY(runningWindow({Login}));
    QDialog settings(f->window.get());
    settings.setModal(true);
    settings.show();
    QCOMPARE(QApplication::activeModalWidget(), &settings);
    QVERIFY(lockedUntil(clock, QTime(12, 41)));
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("You were away from 12:03 to 12:41 (0:38h)."),
                              testsupport::WaitMs);
    // Input goes to the modal window shown last; every other one is blocked.
    QCOMPARE(QApplication::activeModalWidget(), prompt());
    QTest::mouseClick(prompt()->findChild<QPushButton *>(QStringLiteral("pushButtonClockedOut")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(storedBookings(server), (QStringList{"K 080000", "G 120300"}), testsupport::WaitMs);
    QVERIFY(f->waitIdle());
    QVERIFY(settings.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), &settings);
}

// With the window hidden the desktop asks, with the same answers; the one chosen there is pressed.
void TestAway::hiddenWindowAsksThroughANotification()
{
    auto &server = f->standin->server();
    FixedClock clock(QTime(12, 3));
    QVERIFY(runningWindow({Login}));
    f->window->hide();
    m_services->setLocked(true);
    QTRY_VERIFY_WITH_TIMEOUT(watcher()->isAway(), testsupport::WaitMs);
    clock.set(QTime(12, 41));
    m_services->setLocked(false);
    // Waited for by its summary: a notification of the start-up may still arrive on a loaded machine.
    const auto question = [this]() {
        int found = 0;
        for (const SeenNotification &seen : m_desktop->notifications())
            found += seen.summary == QLatin1String("Time away");
        return found;
    };
    QTRY_COMPARE_WITH_TIMEOUT(question(), 1, testsupport::WaitMs);
    SeenNotification asked;
    for (const SeenNotification &seen : m_desktop->notifications()) {
        if (seen.summary == QLatin1String("Time away"))
            asked = seen;
    }
    QCOMPARE(asked.body, QStringLiteral("You were away from 12:03 to 12:41 (0:38h)."));
    QCOMPARE(asked.actions,
             (QStringList{"keep", "Keep as work", "break", "Book as a break", "clocked-out", "Clocked out at 12:03"}));
    QVERIFY(!prompt()->isVisible());

    m_desktop->invokeAction(asked.id, QStringLiteral("clocked-out"));
    QTRY_COMPARE_WITH_TIMEOUT(storedBookings(server), (QStringList{"K 080000", "G 120300"}), testsupport::WaitMs);
    QVERIFY(f->waitIdle());
    QVERIFY(!f->window->findChild<AwayController *>()->hasQuestion());
}

// No service at all: the watcher says once what it looked for, and the day works as ever.
void TestAway::noSourceAtAll()
{
    auto &server = f->standin->server();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("time away is not noticed: none of .*org.freedesktop.login1"));
    FixedClock clock(QTime(12, 3));
    QVERIFY(runningWindow({}));
    m_services->setLocked(true);
    m_services->screenSaver(true);
    clock.set(QTime(12, 41));
    f->pressAt("pushButtonEnd", QTime(12, 41));
    QTRY_COMPARE_WITH_TIMEOUT(storedBookings(server), (QStringList{"K 080000", "G 124100"}), testsupport::WaitMs);
    QVERIFY(f->waitIdle());
    QVERIFY(!watcher()->isAway());
    QVERIFY(!prompt()->isVisible());
}

QTEST_MAIN(TestAway)
#include "tst_away.moc"
