// Presses from outside the window (the tray, a command, a prompt): the time they take, the day they act
// on, when they are refused, and the outcome their caller gets once the day is reloaded.

#include "clock.h"
#include "horolansettings.h"
#include "mainwindowfixture.h"
#include "trayindicator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimeEdit>

#include <optional>

using namespace mwtest;

class TestPress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void takesTheMinuteItIsPressedAt();
    void timeFieldLeftAside_data();
    void timeFieldLeftAside();
    void movesToTodayFirst();
    void trayOnAnotherDay();
    void refused_data();
    void refused();
    void fieldAheadOfTheClock();

private:
    // Runs `p` and waits for its outcome.
    std::optional<PressOutcome> run(const Press &p);

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
};

void TestPress::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-press"));
}

void TestPress::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestPress::cleanup()
{
    f.reset();
}

std::optional<PressOutcome> TestPress::run(const Press &p)
{
    std::optional<PressOutcome> outcome;
    f->window->press(p, [&outcome](const PressOutcome &o) { outcome = o; });
    if (!QTest::qWaitFor([&]() { return outcome.has_value(); }, testsupport::WaitMs))
        return std::nullopt;
    return outcome;
}

static Press start(const std::optional<QString> &project = std::nullopt)
{
    Press p;
    p.kind = Press::Kind::Start;
    p.project = project;
    return p;
}

static Press end()
{
    Press p;
    p.kind = Press::Kind::End;
    return p;
}

// End at 16:51, three minutes pass with the field untouched, Start from outside: the break is three
// minutes, not the one the field's minimum gives.
void TestPress::takesTheMinuteItIsPressedAt()
{
    FixedClock clock(QTime(16, 51, 20));
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->findData(QStringLiteral("P2")) >= 0, true);

    auto outcome = run(end());
    QVERIFY(outcome);
    QVERIFY2(outcome->success, qPrintable(outcome->message));
    clock.set(QTime(16, 54, 5));
    outcome = run(start(QStringLiteral("P2")));
    QVERIFY(outcome);
    QVERIFY2(outcome->success, qPrintable(outcome->message));

    auto &server = f->standin->server();
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 165100", "K 165400"}));
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 085100 P1///", "085100 000000 P2///"}));
    // The outcome arrives with the day reloaded: the running project is the one pressed.
    QCOMPARE(f->child<QPushButton>("pushButtonStart")->text(), QStringLiteral("Switch"));
    QVERIFY(f->child<QPushButton>("pushButtonEnd")->isEnabled());
    QCOMPARE(f->child<QComboBox>("comboBoxProject")->currentData().toString(), QStringLiteral("P2"));
}

void TestPress::timeFieldLeftAside_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("fromTray");
    QTest::newRow("a typed time, the tray") << true << true;
    QTest::newRow("a typed time, a command") << true << false;
    QTest::newRow("tabbed through, the tray") << false << true;
    QTest::newRow("tabbed through, a command") << false << false;
}

// The time field shows a minute of the user's (typed) or was only tabbed through: a press from outside
// takes the current minute all the same, and a field tabbed through without typing follows the clock on.
void TestPress::timeFieldLeftAside()
{
    QFETCH(bool, typed);
    QFETCH(bool, fromTray);
    FixedClock clock(QTime(10, 40));
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    f->window->show();
    QVERIFY(QTest::qWaitForWindowActive(f->window.get(), testsupport::WaitMs));
    QVERIFY(f->waitIdle());
    auto *field = f->child<QTimeEdit>("timeEditTime");
    QCOMPARE(field->time(), QTime(10, 40));

    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->setCurrentSection(QDateTimeEdit::HourSection);
    if (typed) {
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(field, QStringLiteral("09"));
    }
    // Through the hour and the minute and on to the next control.
    for (int i = 0; i < 3 && field->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(!field->hasFocus());
    clock.set(QTime(10, 45));
    QCOMPARE(field->time(), typed ? QTime(9, 40) : QTime(10, 45));

    if (fromTray) {
        auto *tray = f->window->findChild<TrayIndicator *>();
        QVERIFY(tray);
        QAction *end = nullptr;
        for (QAction *action : tray->icon()->contextMenu()->actions())
            if (action->text() == QLatin1String("End"))
                end = action;
        QVERIFY(end);
        QTRY_VERIFY(end->isEnabled());
        end->trigger();
        QTRY_COMPARE(storedBookings(f->standin->server()), (QStringList{"K 080000", "G 104500"}));
        QVERIFY(f->waitIdle());
    } else {
        const auto outcome = run(::end());
        QVERIFY(outcome);
        QVERIFY2(outcome->success, qPrintable(outcome->message));
    }
    QCOMPARE(storedBookings(f->standin->server()), (QStringList{"K 080000", "G 104500"}));
    QCOMPARE(storedTimeAssignments(f->standin->server()), QStringList{"000000 024500 P1///"});
}

// The window shows yesterday: a press for today moves it to today, and acts on today's entries only.
void TestPress::movesToTodayFirst()
{
    FixedClock clock(QTime(10, 15));
    auto &server = f->standin->server();
    const int yesterday = seedRunningYesterday(server);
    f->createWindow();
    QVERIFY(f->waitIdle());
    auto *date = f->child<QDateEdit>("dateEditDate");
    date->setDate(Fixture::date(yesterday));
    QVERIFY(f->waitIdle());
    QCOMPARE(f->child<QPushButton>("pushButtonStart")->text(), QStringLiteral("Switch"));

    const auto outcome = run(start(QStringLiteral("P2")));
    QVERIFY(outcome);
    QVERIFY2(outcome->success, qPrintable(outcome->message));
    QCOMPARE(date->date(), Clock::now().date());
    // Yesterday's open period is left as it was; today gets a clock-in of its own.
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "K 101500"}));
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 000000 P1///", "000000 000000 P2///"}));
}

// The window shows yesterday: the tray's entries follow today's state, and its Start books today.
void TestPress::trayOnAnotherDay()
{
    FixedClock clock(QTime(11, 0));
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "B G 100000", "T 000000 020000 P1"});
    f->settings->prependProject(QStringLiteral("P2"));
    f->createWindow();
    QVERIFY(f->waitIdle());
    auto *tray = f->window->findChild<TrayIndicator *>();
    QVERIFY(tray);
    const auto entry = [tray](const QString &prefix) -> QAction * {
        for (QAction *action : tray->icon()->contextMenu()->actions())
            if (action->text().startsWith(prefix))
                return action;
        return nullptr;
    };
    QTRY_VERIFY(entry(QStringLiteral("Start Beta")));
    QTRY_VERIFY(entry(QStringLiteral("Start Beta"))->isEnabled());

    auto *date = f->child<QDateEdit>("dateEditDate");
    date->setDate(Clock::now().date().addDays(-1));
    QVERIFY(f->waitIdle());
    QVERIFY(entry(QStringLiteral("Start Beta"))->isEnabled());
    QVERIFY(!entry(QStringLiteral("End"))->isEnabled());

    clock.set(QTime(11, 7));
    entry(QStringLiteral("Start Beta"))->trigger();
    QTRY_COMPARE(storedBookings(server), (QStringList{"K 080000", "G 100000", "K 110700"}));
    QTRY_COMPARE(date->date(), Clock::now().date());
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(entry(QStringLiteral("End"))->isEnabled());
}

void TestPress::refused_data()
{
    addRefusedRows();
}

// A refused press sends nothing and tells its caller why; shown in a box only when the caller wants one.
void TestPress::refused()
{
    QFETCH(QStringList, day);
    QFETCH(bool, startPress);
    QFETCH(QString, project);
    QFETCH(QTime, time);
    QFETCH(QString, sentence);
    FixedClock clock(QTime(12, 0));
    auto &server = f->standin->server();
    seed(server, day);
    f->createWindow();
    QVERIFY(f->waitIdle(false));
    const QStringList bookings = storedBookings(server);
    const QStringList timeAssignments = storedTimeAssignments(server);
    const int boxesBefore = f->boxes->boxes.size();

    Press p = startPress ? start(project.isEmpty() ? std::nullopt : std::optional<QString>(project)) : end();
    p.time = time;
    p.showWarnings = false;
    const auto outcome = run(p);
    QVERIFY(outcome);
    QVERIFY(!outcome->success);
    QCOMPARE(outcome->sentence, sentence);
    QVERIFY(outcome->message.startsWith(sentence));
    QCOMPARE(f->boxes->boxes.size(), boxesBefore);
    QCOMPARE(storedBookings(server), bookings);
    QCOMPARE(storedTimeAssignments(server), timeAssignments);
}

// Right after a clock-in the field, following the clock, is held at the next minute: Switch then is
// refused until that minute has begun, and books it once it has, never a minute ahead of the clock.
void TestPress::fieldAheadOfTheClock()
{
    FixedClock clock(QTime(11, 1, 30));
    auto &server = f->standin->server();
    seed(server, {"B K 110100", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QComboBox>("comboBoxProject")->findData(QStringLiteral("P2")) >= 0);
    auto *project = f->child<QComboBox>("comboBoxProject");
    project->setCurrentIndex(project->findData(QStringLiteral("P2")));
    auto *field = f->child<QTimeEdit>("timeEditTime");
    QCOMPARE(field->time(), QTime(11, 2));
    auto *button = f->child<QPushButton>("pushButtonStart");
    QCOMPARE(button->text(), QStringLiteral("Switch"));

    const QString notBegun = QStringLiteral("The last entry is at 11:01; the next press can be booked from 11:02.");
    const int boxesBefore = f->boxes->boxes.size();
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(f->boxes->boxes.size(), boxesBefore + 1);
    QCOMPARE(f->boxes->titles().constLast(), notBegun);
    QVERIFY(f->waitIdle(false));
    QCOMPARE(storedTimeAssignments(server), QStringList{"000000 000000 P1///"});

    clock.set(QTime(11, 2, 0));
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(field->time(), QTime(11, 2));
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(storedTimeAssignments(server), (QStringList{"000000 000100 P1///", "000100 000000 P2///"}));
    QVERIFY(f->waitIdle(false));
    QCOMPARE(f->boxes->boxes.size(), boxesBefore + 1);
}

QTEST_MAIN(TestPress)
#include "tst_press.moc"
