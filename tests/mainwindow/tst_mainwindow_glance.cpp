// Today at a glance in the window, on a clock the test sets: the "Today" label counts the booked time up
// to the minute, the time field follows the clock while clocked in until the user edits it, and an empty
// day says what to do instead of showing nothing. Offscreen there is no tray: closing the window closes it.

#include "clock.h"
#include "mainwindowfixture.h"
#include "startup.h"

#include <QComboBox>
#include <QDateEdit>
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

    // Switch at the followed time, then End: clocked out, the field keeps still.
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
    clock.set(QTime(12, 30));
    QCOMPARE(timeField()->time(), QTime(12, 1));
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
