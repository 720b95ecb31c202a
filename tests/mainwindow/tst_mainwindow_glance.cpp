// Today at a glance in the window, on a clock the test sets: the "Today" label counts the booked time up
// to the minute, the time field follows the clock on today until the user edits it (never while they
// type), past midnight a window on today moves on to the new day, and an empty day says what to do
// instead of showing nothing. Offscreen there is no tray: closing the window closes it.

#include "clock.h"
#include "mainwindowfixture.h"
#include "startup.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>
#include <QWindow>

using namespace mwtest;

class TestMainWindowGlance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void todayCountsUp_data();
    void todayCountsUp();
    void timeFieldFollowsTheClock();
    void typingIsNeverOverwritten_data();
    void typingIsNeverOverwritten();
    void midnight_data();
    void midnight();
    void midnightWaitsForTheDialog();
    void emptyDayHint_data();
    void emptyDayHint();
    void closingWithoutTrayQuits();

private:
    QLabel *todayLabel() const { return f->child<QLabel>("todayTimeLabel"); }
    QTimeEdit *timeField() const { return f->child<QTimeEdit>("timeEditTime"); }

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
};

void TestMainWindowGlance::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-mainwindow-glance"));
}

void TestMainWindowGlance::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestMainWindowGlance::cleanup()
{
    f.reset();
}

void TestMainWindowGlance::todayCountsUp_data()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QString>("at1030");
    QTest::addColumn<QString>("at1031");

    QTest::newRow("clocked in") << QStringList{"B K 080000", "T 000000 000000 P1"} << "Today: 02:30h"
                                << "Today: 02:31h";
    QTest::newRow("clocked in again after a break")
        << QStringList{"B K 070000", "T 000000 020000 P1", "B G 090000", "B K 100000", "T 020000 000000 P2"}
        << "Today: 02:30h"
        << "Today: 02:31h";
    QTest::newRow("clocked out") << QStringList{"B K 080000", "T 000000 020000 P1", "B G 100000"} << "Today: 02:00h"
                                 << "Today: 02:00h";
    // The window warns of the illegal day; the label does not guess.
    QTest::newRow("illegal bookings") << QStringList{"B G 080000"} << "Today: ???"
                                      << "Today: ???";
}

void TestMainWindowGlance::todayCountsUp()
{
    QFETCH(QStringList, day);
    QFETCH(QString, at1030);
    QFETCH(QString, at1031);
    FixedClock clock(QTime(10, 30));
    seed(f->standin->server(), day);
    f->createWindow();
    QVERIFY(f->waitIdle());

    QCOMPARE(todayLabel()->text(), at1030);
    QVERIFY(todayLabel()->isVisible());
    // After the three labels of the day and the month.
    const QList<QLabel *> labels = f->window->statusBar()->findChildren<QLabel *>();
    QTRY_VERIFY(labels.at(2)->geometry().right() < todayLabel()->geometry().left());

    clock.set(QTime(10, 31));
    QCOMPARE(todayLabel()->text(), at1031);

    // Only while today is shown.
    f->child<QDateEdit>("dateEditDate")->setDate(Clock::now().date().addDays(-1));
    QVERIFY(f->waitIdle(false));
    QVERIFY(!todayLabel()->isVisible());
    f->child<QDateEdit>("dateEditDate")->setDate(Clock::now().date());
    QVERIFY(f->waitIdle(false));
    QVERIFY(todayLabel()->isVisible());
    QCOMPARE(todayLabel()->text(), at1031);
}

void TestMainWindowGlance::timeFieldFollowsTheClock()
{
    auto &server = f->standin->server();
    FixedClock clock(QTime(8, 0));
    seed(server, {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    // Never below the minimum: one minute after the running time assignment's start.
    QCOMPARE(timeField()->time(), QTime(8, 1));

    clock.set(QTime(10, 30));
    QCOMPARE(timeField()->time(), QTime(10, 30));

    // The user's time stays until the day is reloaded.
    timeField()->setTime(QTime(9, 15));
    clock.set(QTime(10, 31));
    QCOMPARE(timeField()->time(), QTime(9, 15));
    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    QCOMPARE(timeField()->time(), QTime(10, 31));

    // Switch at the followed time, then End: clocked out, the field follows on.
    clock.set(QTime(11, 0));
    f->child<QComboBox>("comboBoxProject")
        ->setCurrentIndex(f->child<QComboBox>("comboBoxProject")->findData(QStringLiteral("P2")));
    QTest::mouseClick(f->child<QPushButton>("pushButtonStart"), Qt::LeftButton);
    QVERIFY(f->waitIdle());
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 030000 P1///", "030000 000000 P2///"}));
    clock.set(QTime(12, 0));
    QTest::mouseClick(f->child<QPushButton>("pushButtonEnd"), Qt::LeftButton);
    QVERIFY(f->waitIdle());
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 120000"}));
    // Never below the minimum: a minute after the end.
    QCOMPARE(timeField()->time(), QTime(12, 1));
    clock.set(QTime(12, 30));
    QCOMPARE(timeField()->time(), QTime(12, 30));
    // Start clocks in at the current minute, not at the end's.
    QTest::mouseClick(f->child<QPushButton>("pushButtonStart"), Qt::LeftButton);
    QVERIFY(f->waitIdle());
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 120000", "K 123000"}));
}

void TestMainWindowGlance::typingIsNeverOverwritten_data()
{
    QTest::addColumn<QString>("typed"); // over the selected hour
    QTest::addColumn<QTime>("kept");    // the user's time after leaving the field (null: it follows the clock)
    QTest::newRow("half a time") << "1" << QTime();
    QTest::newRow("a whole time") << "11" << QTime(11, 50);
    // Typed, though the value did not change: still the user's.
    QTest::newRow("the same time") << "10" << QTime(10, 50);
}

void TestMainWindowGlance::typingIsNeverOverwritten()
{
    QFETCH(QString, typed);
    QFETCH(QTime, kept);
    FixedClock clock(QTime(10, 50));
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    f->window->show();
    QVERIFY(QTest::qWaitForWindowActive(f->window.get(), testsupport::WaitMs));
    QVERIFY(f->waitIdle());
    QCOMPARE(timeField()->time(), QTime(10, 50));

    timeField()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(timeField()->hasFocus(), testsupport::WaitMs);
    timeField()->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(timeField(), Qt::Key_Home);
    QTest::keyClick(timeField(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(timeField(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClicks(timeField(), typed);
    const QString text = timeField()->text();
    QVERIFY2(text.startsWith(typed), qPrintable(text));
    clock.set(QTime(10, 51));
    QCOMPARE(timeField()->text(), text);

    // Leaving the field: a valid time is the user's and stays; anything else gives way to the clock.
    f->child<QComboBox>("comboBoxProject")->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!timeField()->hasFocus(), testsupport::WaitMs);
    clock.set(QTime(10, 52));
    QCOMPARE(timeField()->time(), kept.isValid() ? kept : QTime(10, 52));
}

void TestMainWindowGlance::midnight_data()
{
    QTest::addColumn<int>("daysAgo");     // the day the window shows at 23:59
    QTest::addColumn<QStringList>("day"); // the day before midnight
    QTest::addColumn<QString>("hint");    // what the window says after midnight
    const QString emptyToday =
        QStringLiteral("Nothing booked today yet. Choose a project and press Start to clock in.");
    QTest::newRow("window on today") << 0 << QStringList{"B K 080000", "T 000000 080000 P1", "B G 160000"}
                                     << emptyToday;
    QTest::newRow("window on another day") << 2 << QStringList{"B K 080000", "T 000000 080000 P1", "B G 160000"}
                                           << QStringLiteral("Nothing booked on this day.");
    // %1: the day before midnight.
    QTest::newRow("running on from yesterday")
        << 0 << QStringList{"B K 220000", "T 000000 000000 P1"}
        << QStringLiteral("Still clocked in since %1 22:00. End that day's period on its own day before you clock in "
                          "today.");
}

void TestMainWindowGlance::midnight()
{
    QFETCH(int, daysAgo);
    QFETCH(QStringList, day);
    QFETCH(QString, hint);
    FixedClock clock(QTime(23, 59));
    const QDate before = Clock::now().date();
    seed(f->standin->server(), day);
    f->createWindow();
    QVERIFY(f->waitIdle());
    auto *date = f->child<QDateEdit>("dateEditDate");
    if (daysAgo) {
        date->setDate(before.addDays(-daysAgo));
        QVERIFY(f->waitIdle(false));
    }
    const QString todayBefore = todayLabel()->text();
    QVERIFY(todayBefore != QLatin1String("Today: ???"));

    clock.set(1, QTime(0, 0));
    if (daysAgo) {
        QVERIFY(f->waitIdle(false));
        QCOMPARE(date->date(), before.addDays(-daysAgo));
        QVERIFY(!todayLabel()->isVisible());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(date->date(), before.addDays(1), testsupport::WaitMs);
        QVERIFY(f->waitIdle(false));
        QVERIFY(todayLabel()->isVisible());
        QVERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());
        QCOMPARE(timeField()->time(), QTime(0, 0));
    }
    QCOMPARE(
        f->timelineLabels(),
        QStringList{hint.contains(QLatin1String("%1")) ? hint.arg(before.toString(QStringLiteral("dd.MM."))) : hint});
    // The new today has nothing booked on the server; a period running on is booked on its own day.
    QCOMPARE(todayLabel()->text(), QStringLiteral("Today: 00:00h"));
}

// A dialog open at midnight keeps the window on its day until it closes.
void TestMainWindowGlance::midnightWaitsForTheDialog()
{
    FixedClock clock(QTime(23, 59));
    const QDate before = Clock::now().date();
    f->createWindow();
    QVERIFY(f->waitIdle());
    auto *date = f->child<QDateEdit>("dateEditDate");
    QDate whileOpen;
    whenDialog<QDialog>([&](QDialog *dialog) {
        clock.set(1, QTime(0, 0));
        QCoreApplication::processEvents();
        whileOpen = date->date();
        dialog->reject();
    });
    f->window->findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
    QCOMPARE(whileOpen, before);
    QTRY_COMPARE_WITH_TIMEOUT(date->date(), before.addDays(1), testsupport::WaitMs);
    QVERIFY(f->waitIdle(false));
}

void TestMainWindowGlance::emptyDayHint_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QString>("hint");
    QTest::newRow("today") << 0 << "Nothing booked today yet. Choose a project and press Start to clock in.";
    QTest::newRow("another day") << 3 << "Nothing booked on this day.";
}

void TestMainWindowGlance::emptyDayHint()
{
    QFETCH(int, daysAgo);
    QFETCH(QString, hint);
    FixedClock clock(QTime(12, 0));
    f->createWindow();
    QVERIFY(f->waitIdle());
    if (daysAgo) {
        f->child<QDateEdit>("dateEditDate")->setDate(Clock::now().date().addDays(-daysAgo));
        QVERIFY(f->waitIdle(false));
    }
    QCOMPARE(f->timelineLabels(), QStringList{hint});
    QCOMPARE(f->child<QLabel>("labelEmptyDay")->textFormat(), Qt::PlainText);

    // A day with entries has no hint.
    seed(f->standin->server(), {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    if (daysAgo)
        f->child<QDateEdit>("dateEditDate")->setDate(Clock::now().date());
    else
        f->window->refresh(true);
    QVERIFY(f->waitIdle(false));
    QVERIFY(f->boxes->titles().isEmpty());
    QVERIFY(!f->timelineLabels().contains(hint));
}

void TestMainWindowGlance::closingWithoutTrayQuits()
{
    f->settings->setKeepRunningInTray(true);
    f->createWindow();
    QVERIFY(f->waitIdle());
    QVERIFY(testsupport::closeAsWindowManager(f->window.get()));
    QVERIFY(!f->window->isVisible());
    QVERIFY(QApplication::quitOnLastWindowClosed());
    // --minimized has no tray to go to either: the caller shows the window minimized instead.
    f->window->show();
    QVERIFY(!f->window->startInTray());
    QVERIFY(f->window->isVisible());
    QVERIFY(QApplication::quitOnLastWindowClosed());
}

QTEST_MAIN(TestMainWindowGlance)
#include "tst_mainwindow_glance.moc"
