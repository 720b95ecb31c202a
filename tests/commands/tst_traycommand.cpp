// The tray and a command from outside press in the same second on the same day, the window in this process
// being the instance the command reaches: one of them books, the other is refused with its reason, and
// nothing is written twice or over what the first wrote.
#include "dayengine.h"
#include "instancealongside.h"
#include "mainwindowfixture.h"
#include "pendingstore.h"
#include "trayindicator.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace mwtest;
using standin::Operation;

namespace {

const char *const AnotherPress = "Another press is still being handled.";
const char *const SameMinute = "The last entry is at 09:00; the next press can be booked from 09:01.";

} // namespace

class TestTrayCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sameSecond_data();
    void sameSecond();

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
};

void TestTrayCommand::initTestCase()
{
    bool ok = false;
    m_env = cmdtest::useHome(m_home, &ok);
    QVERIFY2(ok, "no home of its own, or a session bus answers");
    m_location = startTestCase(QStringLiteral("horolan-tst-traycommand"));
}

void TestTrayCommand::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestTrayCommand::cleanup()
{
    f.reset();
}

void TestTrayCommand::sameSecond_data()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QString>("trayProject"); // empty: the tray's End
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("trayFirst");
    QTest::addColumn<bool>("overlapping"); // the second press arrives while the first one runs
    // What the server holds once the first press alone is booked.
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QStringList>("timeAssignments");
    // The refusal of the second press when it comes after the first one is done.
    QTest::addColumn<QString>("refusal");

    const QStringList running{"B K 080000", "T 000000 000000 P1"};
    struct Pair
    {
        const char *name;
        QStringList day;
        QString trayProject;
        QStringList arguments;
        QStringList trayBookings, trayTimeAssignments;
        QStringList commandBookings, commandTimeAssignments;
        QString refusal;
    };
    const QList<Pair> pairs = {
        {"start",
         {},
         "P1",
         {"--start", "P2"},
         {"K 090000"},
         {"000000 000000 P1///"},
         {"K 090000"},
         {"000000 000000 P2///"},
         SameMinute},
        {"switch",
         running,
         "P2",
         {"--switch", "P2"},
         {"K 080000"},
         {"000000 010000 P1///", "010000 000000 P2///"},
         {"K 080000"},
         {"000000 010000 P1///", "010000 000000 P2///"},
         SameMinute},
        {"end",
         running,
         QString(),
         {"--end"},
         {"K 080000", "G 090000"},
         {"000000 010000 P1///"},
         {"K 080000", "G 090000"},
         {"000000 010000 P1///"},
         "Not clocked in."},
        {"end and start",
         running,
         QString(),
         {"--start", "P2"},
         {"K 080000", "G 090000"},
         {"000000 010000 P1///"},
         {"K 080000"},
         {"000000 010000 P1///", "010000 000000 P2///"},
         SameMinute},
    };
    for (const Pair &pair : pairs) {
        for (const bool trayFirst : {true, false}) {
            for (const bool overlapping : {false, true}) {
                QTest::addRow("%s, %s first%s", pair.name, trayFirst ? "tray" : "command",
                              overlapping ? ", while it runs" : "")
                    << pair.day << pair.trayProject << pair.arguments << trayFirst << overlapping
                    << (trayFirst ? pair.trayBookings : pair.commandBookings)
                    << (trayFirst ? pair.trayTimeAssignments : pair.commandTimeAssignments) << pair.refusal;
            }
        }
    }
}

void TestTrayCommand::sameSecond()
{
    QFETCH(QStringList, day);
    QFETCH(QString, trayProject);
    QFETCH(QStringList, arguments);
    QFETCH(bool, trayFirst);
    QFETCH(bool, overlapping);
    QFETCH(QStringList, bookings);
    QFETCH(QStringList, timeAssignments);
    QFETCH(QString, refusal);
    FixedClock clock(QTime(9, 0, 30));
    auto &server = f->standin->server();
    seed(server, day);
    f->createWindow();
    QVERIFY(f->waitIdle());
    TrayIndicator *tray = f->window->findChild<TrayIndicator *>();
    QVERIFY(tray);

    cmdtest::InstanceAlongside instance;
    QVERIFY(instance.listen(&f->window->engine()));

    const auto pressTray = [&]() {
        if (trayProject.isEmpty())
            emit tray->endRequested();
        else
            emit tray->startRequested(trayProject);
    };
    // The first press's first write is held at the server, so the second arrives while the first runs.
    const Operation firstWrite =
        day.isEmpty() || (trayFirst ? trayProject.isEmpty() : arguments.first() == QLatin1String("--end"))
            ? Operation::CreateBooking
            : Operation::UpdateTimeAssignment;
    if (overlapping) {
        standin::Override held;
        held.delayMs = 3000;
        held.applyLate = true;
        server.pushOverride(firstWrite, held);
    }
    const auto firstWriteArrived = [&]() { return requests(server, firstWrite) > 0; };

    cmdtest::Run command;
    if (trayFirst) {
        // The tray's press is done once the day it booked on is checked again.
        QSignalSpy checked(&f->window->engine(), &DayEngine::dayChecked);
        pressTray();
        QTRY_VERIFY(firstWriteArrived());
        if (!overlapping) {
            QTRY_VERIFY(!checked.isEmpty());
            QVERIFY(f->waitIdle(false));
        }
        command = cmdtest::runProgramAlongside(m_env, arguments);
        QVERIFY(command.finished);
        QCOMPARE(command.exitCode, 1);
        QCOMPARE(command.out, QString());
        // A program slow to start may arrive only once the first press is done: refused all the same.
        const QStringList plain =
            overlapping ? QStringList{QString::fromLatin1(AnotherPress), refusal} : QStringList{refusal};
        QVERIFY2(plain.contains(command.err.trimmed()), qPrintable(command.err));
        QVERIFY(f->waitIdle(false));
    } else {
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(QStringLiteral(HOROLAN_PROGRAM), arguments);
        if (overlapping) {
            QTRY_VERIFY(firstWriteArrived());
        } else {
            QTRY_VERIFY(process.state() == QProcess::NotRunning);
            QVERIFY(f->waitIdle(false));
        }
        pressTray();
        command =
            cmdtest::collect(process, QTest::qWaitFor([&process]() { return process.state() == QProcess::NotRunning; },
                                                      testsupport::WaitMs));
        QVERIFY(command.finished);
        QVERIFY2(command.exitCode == 0, qPrintable(command.err));
        QVERIFY(f->waitIdle(false));
        // The tray is not locked while the command's press runs: its user is told why in a box either way. A
        // machine so slow that the held write is answered before the tray's choice is handled refuses it
        // for the day the command booked.
        const QStringList plain =
            overlapping ? QStringList{QString::fromLatin1(AnotherPress), refusal} : QStringList{refusal};
        QTRY_COMPARE(f->boxes->titles().size(), 1);
        QVERIFY2(plain.contains(f->boxes->titles().constFirst()), qPrintable(f->boxes->titles().constFirst()));
    }

    QCOMPARE(storedBookings(server), bookings);
    QCOMPARE(storedTimeAssignments(server), timeAssignments);
    // Every first press here makes two writes; nothing of the second reached the server, and nothing of the
    // first was sent again.
    QCOMPARE(requests(server, Operation::CreateBooking) + requests(server, Operation::CreateTimeAssignment) +
                 requests(server, Operation::UpdateTimeAssignment) + requests(server, Operation::UpdateBooking),
             size_t(2));
    QCOMPARE(f->window->engine().pendingStore()->presses().size(), 0);
}

QTEST_MAIN(TestTrayCommand)
#include "tst_traycommand.moc"
