// One instance per session, with the real program: a second start forwards and ends, a name or socket
// left by a crashed run is taken over, two quick starts leave one instance. Runs once without a session
// bus (the socket) and once on a private bus (the name). The instances here wait at the language prompt:
// not signed in.
#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using cmdtest::Run;
using cmdtest::runProgram;

// Runs the built program as separate processes and judges it by exit code, output and the process
// id that answers for the instance. The environment set up in initTestCase decides whether the bus
// or the socket is tried, so it has to stand before any process starts. init and cleanup bracket
// each test with a check that no instance answers, which keeps the tests independent of their
// order. Processes meant to stay up are owned by m_processes, while the short ones go through
// runProgram and are judged by the Run it returns.
class TestInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void secondStartForwardsAndEnds();
    void statusWithoutInstance();
    void crashedInstanceTakenOver();
    void twoQuickStartsLeaveOne();
    void helpInTheInterfaceLanguage();
    void hungInstanceAnswersSoon();

private:
    // The pointer is borrowed: m_processes owns the process, and cleanup destroys it.
    QProcess *startInstance();
    bool onBus() const { return InstanceServer::sessionTransport() == InstanceServer::Transport::Bus; }

    QTemporaryDir m_home;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void TestInstance::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The variable comes from whoever runs the test: "missing" skips, "1" demands a working bus,
    // and anything else demands that there is none. A skip here skips every test of the class.
    if (qEnvironmentVariable("HOROLAN_DESKTOP_SESSION") == QLatin1String("missing"))
        QSKIP("no dbus-run-session");
    if (qEnvironmentVariable("HOROLAN_DESKTOP_SESSION") == QLatin1String("1")) {
        QVERIFY2(onBus(), "the private session bus does not answer");
    } else {
        QVERIFY2(!onBus(), "a session bus answers where none should be");
        // A runtime folder of this test's own, as the session's would be.
        const QString runtime = m_home.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime));
        // Leaves the folder to its owner alone, whatever the umask gave it when it was made.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }
    // No language chosen: the program stops at its first prompt, before any sign-in.
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
    // This copies the environment, so it has to follow the qputenv calls: a variable set later
    // would reach this process but not the programs started with m_env.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

void TestInstance::init()
{
    // A leftover instance would make every later result meaningless, so the test stops here.
    QVERIFY(!instanceRunning());
}

void TestInstance::cleanup()
{
    m_processes.clear(); // kills what still runs
    // Asks repeatedly, since the next test's init checks just once and fails if an instance still
    // answers.
    QTRY_VERIFY(!instanceRunning());
}

// Returns as soon as the launch is requested, not when the instance is ready; callers wait for its
// process id to answer.
QProcess *TestInstance::startInstance()
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_env);
    // Messages of the instance show up in the test's own output, which helps when a test fails.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(HOROLAN_PROGRAM), {QStringLiteral("--minimized")});
    m_processes.push_back(std::move(process));
    // The vector may move its unique_ptrs when it grows, but the QProcess stays where it is, so
    // pointers returned earlier remain valid.
    return m_processes.back().get();
}

void TestInstance::secondStartForwardsAndEnds()
{
    QProcess *first = startInstance();
    QTRY_COMPARE(cmdtest::instancePid(), first->processId());
    if (!onBus()) {
        // Only the user may connect.
        const QFileInfo socket(InstanceServer::socketName());
        QVERIFY(socket.exists());
        // Masks out the owner's bits: 0700 leaves nothing and passes, while 0660 leaves the
        // group's read and write bits and fails.
        QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    // All three forms have to end by themselves with 0 and print nothing. One that stayed up as a
    // second instance would not count as finished.
    for (const QStringList &arguments : {QStringList{}, QStringList{"--minimized"}, QStringList{"--show"}}) {
        const cmdtest::Run second = runProgram(m_env, arguments);
        QVERIFY2(second.finished, qPrintable(arguments.join(' ')));
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.out, QString());
    }
    const cmdtest::Run status = runProgram(m_env, {"--status"});
    QVERIFY(status.finished);
    QCOMPARE(status.exitCode, 0);
    QCOMPARE(status.out, QStringLiteral("Not signed in"));
    const cmdtest::Run json = runProgram(m_env, {"--status", "--json"});
    QCOMPARE(json.exitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object.value("class").toString(), QStringLiteral("offline"));
    QCOMPARE(object.value("text").toString(), QStringLiteral("Not signed in"));
    // The key has to be present and null: a missing key yields an undefined value, for which
    // isNull() is false.
    QVERIFY(object.value("today_minutes").isNull());

    if (onBus()) {
        // A start that cannot see the bus still finds the instance (through its socket).
        QProcessEnvironment busless = m_env;
        // Only this copy loses the bus; the running instance and m_env keep it.
        busless.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        const cmdtest::Run plain = runProgram(busless, {"--minimized"});
        QVERIFY2(plain.finished, "a start without the bus became a second instance");
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(runProgram(busless, {"--status"}).out, QStringLiteral("Not signed in"));
    }

    // The first one still runs and is still the one.
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(cmdtest::instancePid(), first->processId());
}

void TestInstance::statusWithoutInstance()
{
    const cmdtest::Run status = runProgram(m_env, {"--status"});
    QVERIFY(status.finished);
    // Exit code 3 is kept for "not running", apart from 2 for wrong usage and 1 for an instance
    // that does not answer.
    QCOMPARE(status.exitCode, 3);
    QCOMPARE(status.out, QStringLiteral("not running"));
    // Asking starts nothing.
    QVERIFY(!instanceRunning());
    const Run json = runProgram(m_env, {"--status", "--json"});
    QCOMPARE(json.exitCode, 3);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object.value("text").toString(), QStringLiteral("not running"));
    QCOMPARE(object.value("class").toString(), QStringLiteral("offline"));
    QVERIFY(!instanceRunning());

    // Without any window system, as from a terminal without a display.
    QProcessEnvironment bare = m_env;
    // The offscreen platform goes too, since it would hide a command that needs a window system
    // just to answer.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        bare.remove(QLatin1String(name));
    const Run headless = runProgram(bare, {"--status"});
    QVERIFY(headless.finished);
    QCOMPARE(headless.exitCode, 3);
    QCOMPARE(runProgram(bare, {"--version"}).out, QStringLiteral("horolan " HOROLAN_VERSION));

    // Two presses in one call are wrong usage, turned down with a hint at --help and without
    // starting anything.
    const cmdtest::Run usage = runProgram(m_env, {"--end", "--start"});
    QCOMPARE(usage.exitCode, 2);
    QVERIFY2(usage.err.contains(QStringLiteral("--help")), qPrintable(usage.err));
    QVERIFY(!instanceRunning());
}

void TestInstance::crashedInstanceTakenOver()
{
    QProcess *crashed = startInstance();
    QTRY_COMPARE(cmdtest::instancePid(), crashed->processId());
    crashed->kill(); // SIGKILL: nothing is given back
    // The old process has to be gone before the next one starts, or the test would show two live
    // instances competing instead of a takeover.
    QVERIFY(crashed->waitForFinished(testsupport::WaitMs));
    if (!onBus()) {
        // Makes sure the leftovers are really there; without them the next start would have
        // nothing to take over.
        QVERIFY(QFileInfo::exists(InstanceServer::socketName()));
        QVERIFY(QFileInfo::exists(InstanceServer::lockFileName()));
    }

    QProcess *next = startInstance();
    QTRY_COMPARE(cmdtest::instancePid(), next->processId());
    const cmdtest::Run status = runProgram(m_env, {"--status"});
    QCOMPARE(status.exitCode, 0);
    QCOMPARE(status.out, QStringLiteral("Not signed in"));
    QCOMPARE(next->state(), QProcess::Running);
}

void TestInstance::twoQuickStartsLeaveOne()
{
    QProcess *a = startInstance();
    QProcess *b = startInstance();
    // Either start may win, so the test waits for whichever ends first. Had both ended, ended
    // would be a and running would be b, and the checks on running below would fail.
    QTRY_VERIFY(a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning);
    QProcess *ended = a->state() == QProcess::NotRunning ? a : b;
    QProcess *running = ended == a ? b : a;
    QCOMPARE(ended->exitStatus(), QProcess::NormalExit);
    QCOMPARE(ended->exitCode(), 0);
    QTRY_COMPARE(cmdtest::instancePid(), running->processId());
    QCOMPARE(running->state(), QProcess::Running);
}

void TestInstance::helpInTheInterfaceLanguage()
{
    const Run english = runProgram(m_env, {"--help"});
    QCOMPARE(english.exitCode, 0);
    QVERIFY2(english.out.contains(QStringLiteral("--switch <PROJECT>")), qPrintable(english.out));
    QVERIFY2(english.out.contains(QStringLiteral("Clock out.")), qPrintable(english.out));

    const QString folder = m_home.filePath(QStringLiteral("config/ostrel-software"));
    QVERIFY(QDir().mkpath(folder));
    QFile settings(QDir(folder).filePath(QStringLiteral("horolan.conf")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nlanguage=42\n");
    settings.close();
    const Run german = runProgram(m_env, {"--help"});
    // Removed before the checks: a failing check leaves the function at once, and the language
    // would then stay set for the tests that follow.
    settings.remove();
    QCOMPARE(german.exitCode, 0);
    QVERIFY2(german.out.contains(QStringLiteral("--switch <PROJEKT>")), qPrintable(german.out));
    QVERIFY2(german.out.contains(QStringLiteral("Gehen.")), qPrintable(german.out));
    // Nothing was started for it.
    QVERIFY(!instanceRunning());

    // The QFile keeps its name after remove(), so opening it again creates the file anew.
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nlanguage=42\n");
    settings.close();
    const Run status = runProgram(m_env, {"--status"});
    settings.remove();
    QCOMPARE(status.exitCode, 3);
    QCOMPARE(status.out, QStringLiteral("läuft nicht"));
}

void TestInstance::hungInstanceAnswersSoon()
{
    // Something holds the socket and never answers, as a hung instance would.
    QLocalServer hung;
    // A socket file left behind would make listen() fail.
    QLocalServer::removeServer(InstanceServer::socketName());
    QVERIFY(hung.listen(InstanceServer::socketName()));
    // A listener that merely exists already counts as a running instance.
    QVERIFY(instanceRunning());
    const Run status = runProgram(m_env, {"--status"});
    QVERIFY2(status.finished, "--status waits as long as the instance hangs");
    // Silence is a failure, 1, and not the 3 of "not running": something does hold the socket. The
    // listener goes out of scope with this function, so cleanup finds no instance.
    QCOMPARE(status.exitCode, 1);
    QVERIFY2(status.err.contains(QStringLiteral("No answer from the running Horolan.")), qPrintable(status.err));
}

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
