// The tray's menu as it is built from the recent projects: none, more than it shows, and with the
// running project left out (switching to it would change nothing). Offscreen the icon is hidden, but
// the menu is built all the same.

#include "horolansettings.h"
#include "mainwindowfixture.h"
#include "trayindicator.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

using namespace mwtest;

namespace {

// Flattens the tray's menu, top to bottom, into one string list with "-" for a separator, so that
// a single comparison covers texts, order and grouping.
QStringList entries(TrayIndicator &tray)
{
    QStringList result;
    for (QAction *action : tray.icon()->contextMenu()->actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// Label and value pairs in the order the tray gets them, numbered from 1: a count of 2 gives
// "Project 1 (P1)" with "P1", then "Project 2 (P2)" with "P2"; 0 gives an empty list. One arg()
// call fills both %1 of the label.
QVector<QPair<QString, QString>> projects(int count)
{
    QVector<QPair<QString, QString>> result;
    for (int i = 1; i <= count; ++i)
        result.append({QStringLiteral("Project %1 (P%1)").arg(i), QStringLiteral("P%1").arg(i)});
    return result;
}

} // namespace

class TestTrayEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entries_data();
    void entries();
    void labelShownAsWritten();
    void windowWithoutRecentProject_data();
    void windowWithoutRecentProject();

private:
    // Held as a member so that it outlasts initTestCase() and stays in place until the test object
    // is destroyed.
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
};

void TestTrayEntries::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-trayentries"));
}

void TestTrayEntries::entries_data()
{
    QTest::addColumn<int>("recent");
    QTest::addColumn<QString>("running"); // the running project's value; empty: not clocked in
    QTest::addColumn<QStringList>("expected");

    // The fixed tail of each row. Without project entries the menu still begins with the
    // separator.
    const QStringList rest{"-", "End", "-", "Show window", "Quit"};
    QTest::newRow("no recent project") << 0 << QString() << rest;
    QTest::newRow("no recent project, running") << 0 << QStringLiteral("P1") << rest;
    QTest::newRow("two") << 2 << QString() << QStringList{"Start Project 1 (P1)", "Start Project 2 (P2)"} + rest;
    // Seven are offered, but the menu stops after five.
    QTest::newRow("more than it shows") << 7 << QString()
                                        << QStringList{"Start Project 1 (P1)", "Start Project 2 (P2)",
                                                       "Start Project 3 (P3)", "Start Project 4 (P4)",
                                                       "Start Project 5 (P5)"} +
                                               rest;
    // The running project is dropped before the limit of five applies, so P6 moves up: 1, 3, 4, 5,
    // 6.
    QTest::newRow("the running one left out, the next one in")
        << 7 << QStringLiteral("P2")
        << QStringList{"Switch to Project 1 (P1)", "Switch to Project 3 (P3)", "Switch to Project 4 (P4)",
                       "Switch to Project 5 (P5)", "Switch to Project 6 (P6)"} +
               rest;
    QTest::newRow("running, the only recent one") << 1 << QStringLiteral("P1") << rest;
    // P9 matches no entry, so none is left out, but the wording still changes from "Start" to
    // "Switch to".
    QTest::newRow("running one not among the recent")
        << 2 << QStringLiteral("P9") << QStringList{"Switch to Project 1 (P1)", "Switch to Project 2 (P2)"} + rest;
}

void TestTrayEntries::entries()
{
    QFETCH(int, recent);
    QFETCH(QString, running);
    QFETCH(QStringList, expected);

    HorolanSettings settings;
    QWidget window;
    // Declared last and so destroyed first, while the settings and the window it was given still
    // exist.
    TrayIndicator tray(settings, &window);
    tray.setProjects(projects(recent));
    // Without a running project setState() is not called, so those rows check the state a new tray
    // begins with.
    if (!running.isEmpty())
        tray.setState(TrayIndicator::State::Running, QStringLiteral("Running"), running, QDateTime(),
                      QStringLiteral("Today: 01:00h"));
    // The :: is needed: inside the class, the slot of the same name hides the free function.
    QCOMPARE(::entries(tray), expected);
    // Whichever comes first, the projects or the state.
    tray.setProjects({});
    // The first pass set the projects before the state; refilling the emptied list builds the
    // entries with the state already set.
    tray.setProjects(projects(recent));
    QCOMPARE(::entries(tray), expected);
}

// In a menu text a single & marks an access key and is not shown, so the label comes back whole
// from iconText() only if its ampersands were escaped.
void TestTrayEntries::labelShownAsWritten()
{
    HorolanSettings settings;
    QWidget window;
    TrayIndicator tray(settings, &window);
    tray.setProjects({{QStringLiteral("R&D & Co (P7)"), QStringLiteral("P7")}});
    // What a menu shows: the text without its access-key marks.
    const QAction *action = tray.icon()->contextMenu()->actions().constFirst();
    QCOMPARE(action->iconText(), QStringLiteral("Start R&D & Co (P7)"));
}

void TestTrayEntries::windowWithoutRecentProject_data()
{
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<int>("projectEntries");
    QTest::newRow("none used yet") << QStringList() << 0;
    QTest::newRow("one used") << QStringList{"P1"} << 1;
}

// The window's project box holds the whole list either way; only the recent ones above its separator
// become the tray's entries.
void TestTrayEntries::windowWithoutRecentProject()
{
    QFETCH(QStringList, recent);
    QFETCH(int, projectEntries);
    Fixture f;
    QVERIFY(f.signIn());
    // Set before the window is created, so the recent projects are already there when it first
    // fills its box and the tray.
    f.settings->setProjects(recent);
    f.createWindow();
    QVERIFY(f.waitIdle());
    // Shows that the project list has arrived; otherwise the row expecting no entries could pass
    // merely because nothing was loaded.
    QVERIFY(f.child<QComboBox>("comboBoxProject")->count() > 1);
    TrayIndicator *tray = f.window->findChild<TrayIndicator *>();
    QVERIFY(tray);
    const QStringList shown = ::entries(*tray);
    // projectEntries splits the list: everything from that index on must be exactly the fixed
    // tail, so one project entry too many fails here. With 0 the whole menu is the tail and the
    // loop below does not run.
    QCOMPARE(shown.mid(projectEntries), (QStringList{"-", "End", "-", "Show window", "Quit"}));
    for (const QString &entry : shown.mid(0, projectEntries))
        QVERIFY2(entry.startsWith(QStringLiteral("Start ")) && entry.endsWith(QStringLiteral("(P1)")),
                 qPrintable(entry));
}

QTEST_MAIN(TestTrayEntries)
#include "tst_trayentries.moc"
