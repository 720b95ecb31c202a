// The tray indicator as a desktop sees it: a StatusNotifierItem registered with the watcher, whose tooltip,
// icon and D-Bus menu follow the day, and whose End sends the window's End requests. Closing the window
// keeps the program in the tray only when the setting says so.

#include "clock.h"
#include "desktopservices.h"
#include "mainwindowfixture.h"
#include "startup.h"
#include "trayindicator.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateEdit>
#include <QSystemTrayIcon>
#include <QWindow>
#include <QtTest>

using namespace mwtest;
using standin::Operation;

namespace {

// The entries of a menu as "label" texts, "-" for a separator, "(off)" after a disabled one.
QStringList entries(const MenuEntry &menu)
{
    QStringList result;
    for (const MenuEntry &entry : menu.children) {
        if (entry.properties.value(QStringLiteral("visible"), true).toBool())
            result << (entry.separator() ? QStringLiteral("-")
                                         : entry.label() + (entry.enabled() ? QString() : QStringLiteral(" (off)")));
    }
    return result;
}

int entryId(const MenuEntry &menu, const QString &label)
{
    for (const MenuEntry &entry : menu.children) {
        if (entry.label() == label)
            return entry.id;
    }
    return -1;
}

} // namespace

class TestTray : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void itemFollowsTheDay();
    void lateProjectList();
    void startAfterEndTakesTheNewMinute();
    void midnightInTheTray_data();
    void midnightInTheTray();
    void closeToTray_data();
    void closeToTray();
    void startInTray();

private:
    QString item();
    MenuEntry menu();
    void click(int id);

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<DesktopServices> m_services;
    std::unique_ptr<Fixture> f;
};

void TestTray::initTestCase()
{
    if (qEnvironmentVariable("HOROLAN_DESKTOP_SESSION") == QLatin1String("missing"))
        QSKIP("dbus-run-session or Xvfb is not installed");
    QVERIFY2(qEnvironmentVariableIsSet("HOROLAN_DESKTOP_SESSION"), "run through desktop-session.sh --x11");
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-tst-tray"));
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    horolanInitResources();
    m_services = std::make_unique<DesktopServices>();
    QVERIFY(m_services->start());
    // The watcher says a host is there, so the desktop has a tray.
    QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
}

void TestTray::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
    f->settings->setProjects({"P1", "P2"});
}

void TestTray::cleanup()
{
    f.reset();
}

// The item the window registered last.
QString TestTray::item()
{
    const QStringList items = m_services->registeredItems();
    return items.isEmpty() ? QString() : items.constLast();
}

MenuEntry TestTray::menu()
{
    const QString path = itemProperty(*m_services, item(), QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    return menuLayout(*m_services, item(), path);
}

void TestTray::click(int id)
{
    const QString path = itemProperty(*m_services, item(), QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    QDBusMessage event =
        QDBusMessage::createMethodCall(item(), path, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
    event << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << uint(0);
    const QDBusMessage reply = m_services->call(event);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

void TestTray::itemFollowsTheDay()
{
    auto &server = f->standin->server();
    FixedClock clock(QTime(10, 0));
    seed(server, {"B K 080000", "T 000000 000000 P1"});
    const int registered = m_services->registeredItems().size();
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE_WITH_TIMEOUT(m_services->registeredItems().size(), registered + 1, testsupport::WaitMs);

    const auto toolTip = [this]() {
        return toolTipTitle(itemProperty(*m_services, item(), QStringLiteral("ToolTip")));
    };
    QTRY_COMPARE_WITH_TIMEOUT(toolTip(), QStringLiteral("Horolan\nAlpha (P1) since 08:00\nToday: 02:00h"),
                              testsupport::WaitMs);
    QCOMPARE(itemProperty(*m_services, item(), QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    const QImage running = TrayIndicator::image(TrayIndicator::State::Running).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(largestPixmap(itemProperty(*m_services, item(), QStringLiteral("IconPixmap"))), running);
    QTRY_COMPARE_WITH_TIMEOUT(entries(menu()),
                              (QStringList{"Switch to Beta (P2)", "-", "End", "-", "Show window", "Quit"}),
                              testsupport::WaitMs);

    // Switch and End from the tray: the window's Start and End at the time field, which follows the clock.
    click(entryId(menu(), QStringLiteral("Switch to Beta (P2)")));
    QTRY_COMPARE_WITH_TIMEOUT(storedTimeAssignments(server),
                              (QStringList{"000000 020000 P1///", "020000 000000 P2///"}), testsupport::WaitMs);
    QVERIFY(f->waitIdle());
    clock.set(QTime(10, 30));
    QTRY_COMPARE_WITH_TIMEOUT(toolTip(), QStringLiteral("Horolan\nBeta (P2) since 10:00\nToday: 02:30h"),
                              testsupport::WaitMs);
    QCOMPARE(f->settings->projects(), (QStringList{"P2", "P1"}));

    const size_t bookingRequests = requests(server, Operation::CreateBooking);
    click(entryId(menu(), QStringLiteral("End")));
    QTRY_COMPARE_WITH_TIMEOUT(storedBookings(server), (QStringList{"K 080000", "G 103000"}), testsupport::WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(storedTimeAssignments(server),
                              (QStringList{"000000 020000 P1///", "020000 003000 P2///"}), testsupport::WaitMs);
    QVERIFY(f->waitIdle());
    QCOMPARE(requests(server, Operation::CreateBooking), bookingRequests + 1);

    QTRY_COMPARE_WITH_TIMEOUT(toolTip(), QStringLiteral("Horolan\nNot clocked in\nToday: 02:30h"), testsupport::WaitMs);
    const QImage ready = TrayIndicator::image(TrayIndicator::State::Ready).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(ready != running);
    QTRY_COMPARE_WITH_TIMEOUT(largestPixmap(itemProperty(*m_services, item(), QStringLiteral("IconPixmap"))), ready,
                              testsupport::WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(
        entries(menu()),
        (QStringList{"Start Beta (P2)", "Start Alpha (P1)", "-", "End (off)", "-", "Show window", "Quit"}),
        testsupport::WaitMs);

    // Another day in the window: the tray still offers today, since its presses move the window there.
    f->child<QDateEdit>("dateEditDate")->setDate(Clock::now().date().addDays(-1));
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE_WITH_TIMEOUT(
        entries(menu()),
        (QStringList{"Start Beta (P2)", "Start Alpha (P1)", "-", "End (off)", "-", "Show window", "Quit"}),
        testsupport::WaitMs);
}

// The day is usually checked before the project list arrives: the tooltip names the project once it has.
void TestTray::lateProjectList()
{
    auto &server = f->standin->server();
    FixedClock clock(QTime(9, 0));
    seed(server, {"B K 080000", "T 000000 000000 P1"});
    standin::Override late;
    late.delayMs = 3000;
    late.body = R"({"elements":[{"label":"Alpha","value":"P1"}]})";
    server.pushOverride(Operation::GetProjects, late);
    const int registered = m_services->registeredItems().size();
    f->createWindow();
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE_WITH_TIMEOUT(m_services->registeredItems().size(), registered + 1, testsupport::WaitMs);
    const auto toolTip = [this]() {
        return toolTipTitle(itemProperty(*m_services, item(), QStringLiteral("ToolTip")));
    };
    QTRY_COMPARE_WITH_TIMEOUT(toolTip(), QStringLiteral("Horolan\nAlpha (P1) since 08:00\nToday: 01:00h"),
                              testsupport::WaitMs);
}

// Clocked out, the time field goes on following the clock: a Start from the tray minutes later clocks in
// at its own minute, not at the end's.
void TestTray::startAfterEndTakesTheNewMinute()
{
    auto &server = f->standin->server();
    FixedClock clock(QTime(16, 51));
    seed(server, {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_VERIFY_WITH_TIMEOUT(entryId(menu(), QStringLiteral("End")) >= 0, testsupport::WaitMs);
    click(entryId(menu(), QStringLiteral("End")));
    QTRY_COMPARE_WITH_TIMEOUT(storedBookings(server), (QStringList{"K 080000", "G 165100"}), testsupport::WaitMs);
    QVERIFY(f->waitIdle());

    clock.set(QTime(16, 54));
    QTRY_VERIFY_WITH_TIMEOUT(entries(menu()).contains(QStringLiteral("Start Alpha (P1)")), testsupport::WaitMs);
    click(entryId(menu(), QStringLiteral("Start Alpha (P1)")));
    QTRY_COMPARE_WITH_TIMEOUT(storedBookings(server), (QStringList{"K 080000", "G 165100", "K 165400"}),
                              testsupport::WaitMs);
    QVERIFY(f->waitIdle());
}

void TestTray::midnightInTheTray_data()
{
    QTest::addColumn<QStringList>("day"); // the day before midnight
    QTest::addColumn<QString>("line");    // the tooltip's second line after midnight; %1: that day
    QTest::addColumn<QStringList>("projectEntries");

    QTest::newRow("clocked out") << QStringList{"B K 080000", "T 000000 080000 P1", "B G 160000"} << "Not clocked in"
                                 << QStringList{"Start Alpha (P1)", "Start Beta (P2)"};
    // Still running on the day before, as the server has it; switching goes on from today.
    QTest::newRow("running on") << QStringList{"B K 220000", "T 000000 000000 P1"} << "Alpha (P1) since %1 22:00"
                                << QStringList{"Switch to Beta (P2)"};
}

// Left in the tray overnight, the program moves on to the new day: the tooltip's today and the Start
// entries are the new day's.
void TestTray::midnightInTheTray()
{
    QFETCH(QStringList, day);
    QFETCH(QString, line);
    QFETCH(QStringList, projectEntries);
    auto &server = f->standin->server();
    f->settings->setKeepRunningInTray(true);
    FixedClock clock(QTime(23, 59));
    const QDate before = Clock::now().date();
    seed(server, day);
    const int registered = m_services->registeredItems().size();
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE_WITH_TIMEOUT(m_services->registeredItems().size(), registered + 1, testsupport::WaitMs);
    QVERIFY(QTest::qWaitForWindowExposed(f->window.get(), testsupport::WaitMs));
    QVERIFY(!testsupport::closeAsWindowManager(f->window.get()));
    QVERIFY(!f->window->isVisible());

    clock.set(1, QTime(0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(f->child<QDateEdit>("dateEditDate")->date(), before.addDays(1), testsupport::WaitMs);
    QVERIFY(f->waitIdle(false));
    const auto toolTip = [this]() {
        return toolTipTitle(itemProperty(*m_services, item(), QStringLiteral("ToolTip")));
    };
    QTRY_COMPARE_WITH_TIMEOUT(
        toolTip(),
        QStringLiteral("Horolan\n%1\nToday: 00:00h")
            .arg(line.contains(QLatin1String("%1")) ? line.arg(before.toString(QStringLiteral("dd.MM."))) : line),
        testsupport::WaitMs);
    const QStringList expected = projectEntries + QStringList{"-", "End (off)", "-", "Show window", "Quit"};
    QTRY_COMPARE_WITH_TIMEOUT(entries(menu()), expected, testsupport::WaitMs);
}

void TestTray::closeToTray_data()
{
    QTest::addColumn<bool>("keepRunning");
    QTest::newRow("closing quits") << false;
    QTest::newRow("kept in the tray") << true;
}

void TestTray::closeToTray()
{
    QFETCH(bool, keepRunning);
    f->settings->setKeepRunningInTray(keepRunning);
    f->createWindow();
    QVERIFY(f->waitIdle());
    QVERIFY(QTest::qWaitForWindowExposed(f->window.get(), testsupport::WaitMs));

    // The window manager's close button.
    const bool closed = testsupport::closeAsWindowManager(f->window.get());
    QCOMPARE(closed, !keepRunning);
    QVERIFY(!f->window->isVisible());
    QCOMPARE(QApplication::quitOnLastWindowClosed(), !keepRunning);
    if (!keepRunning)
        return;

    QTRY_VERIFY_WITH_TIMEOUT(entryId(menu(), QStringLiteral("Show window")) >= 0, testsupport::WaitMs);
    click(entryId(menu(), QStringLiteral("Show window")));
    QTRY_VERIFY_WITH_TIMEOUT(f->window->isVisible(), testsupport::WaitMs);
    QVERIFY(QApplication::quitOnLastWindowClosed());

    // Quit in the tray's menu ends the program even though the setting keeps it in the tray.
    testsupport::closeAsWindowManager(f->window.get());
    QVERIFY(!f->window->isVisible());
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    click(entryId(menu(), QStringLiteral("Quit")));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::quitOnLastWindowClosed(), testsupport::WaitMs);
}

// --minimized puts the window in the tray at once; Show window brings it back as from a close.
void TestTray::startInTray()
{
    f->createWindow();
    QVERIFY(f->waitIdle());
    QVERIFY(f->window->startInTray());
    QVERIFY(!f->window->isVisible());
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    QTRY_VERIFY_WITH_TIMEOUT(entryId(menu(), QStringLiteral("Show window")) >= 0, testsupport::WaitMs);
    click(entryId(menu(), QStringLiteral("Show window")));
    QTRY_VERIFY_WITH_TIMEOUT(f->window->isVisible(), testsupport::WaitMs);
    QVERIFY(QApplication::quitOnLastWindowClosed());
}

QTEST_MAIN(TestTray)
#include "tst_tray.moc"
