// The real program's presses against an instance in this process (the day engine, the instance's commands
// and its socket in a runtime folder of the test's own) while an edit dialog holds today: the caller is told
// why and nothing is booked.
#include "clock.h"
#include "dayeditgate.h"
#include "dayfixture.h"
#include "instancealongside.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace daytest;
using standin::Operation;

class TestEditGate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pressRefusedWhileEditing_data();
    void pressRefusedWhileEditing();

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
};

void TestEditGate::initTestCase()
{
    bool ok = false;
    m_env = cmdtest::useHome(m_home, &ok);
    QVERIFY2(ok, "no home of its own, or a session bus answers");
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-tst-editgate"));
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
}

void TestEditGate::pressRefusedWhileEditing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("end") << QStringList{"--end"};
    QTest::newRow("switch") << QStringList{"--switch", "P2"};
}

// A dialog edits today's running assignment: a command from outside exits 1 with the reason and books
// nothing; once the dialog is closed the same command goes through.
void TestEditGate::pressRefusedWhileEditing()
{
    QFETCH(QStringList, arguments);
    FixedClock clock(QTime(10, 0));
    DayFixture f;
    QVERIFY(f.signIn());
    auto &server = f.standin->server();
    seed(server, {"B K 080000", "T 000000 000000 P1"});
    f.createEngine();
    QVERIFY(f.waitSettled());

    cmdtest::InstanceAlongside instance;
    QVERIFY(instance.listen(f.engine.get()));

    {
        const DayEditGate::Hold hold(f.engine->editGate(), Clock::now().date());
        const cmdtest::Run refused = cmdtest::runProgramAlongside(m_env, arguments);
        QVERIFY(refused.finished);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QString());
        QCOMPARE(refused.err, QStringLiteral("A dialog is open in the window.\n"));
        QCOMPARE(requests(server, Operation::CreateBooking), size_t(0));
        QCOMPARE(requests(server, Operation::CreateTimeAssignment), size_t(0));
        QCOMPARE(requests(server, Operation::UpdateTimeAssignment), size_t(0));
        QCOMPARE(storedBookings(server), QStringList{"K 080000"});
        QCOMPARE(storedTimeAssignments(server), QStringList{"000000 000000 P1///"});
    }
    // The refusal was the dialog's alone.
    QVERIFY(f.waitSettled());
    const cmdtest::Run booked = cmdtest::runProgramAlongside(m_env, arguments);
    QVERIFY(booked.finished);
    QVERIFY2(booked.exitCode == 0, qPrintable(booked.err));
    QVERIFY(requests(server, Operation::CreateBooking) + requests(server, Operation::CreateTimeAssignment) > 0);
}

QTEST_MAIN(TestEditGate)
#include "tst_editgate.moc"
