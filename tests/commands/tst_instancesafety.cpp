// Another user must never reach the single instance: without a runtime folder the socket lives in a
// private folder that is checked before use, and either end of the socket refuses a process of another
// user. Runs without a session bus. The cases with a second user need root (a throw-away user is made and
// removed); elsewhere they skip.
#include "command.h"
#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts the real program in front of folders and sockets that belong to another user or could have
// been prepared by one, and checks that it neither believes them nor answers them. initTestCase
// builds a base environment without a bus and, as root, a second account with its own folders; the
// tests derive their environments from that base. PlantedInstance replies with the Rogue text, so
// that text in a program's output shows it trusted the wrong end. start and run launch the
// program, as the second user if asked, while the event loop here keeps the planted listener
// alive. cleanup clears the private folder after each test, because its path is the same for all.
const QString Rogue = QStringLiteral("Clocked in since 07:00 on ROGUE");

// A listener someone else planted where the program might look: it answers every request as an instance
// would, with a lie, and counts who came.
class PlantedInstance
{
public:
    // The access option has to be set before listening, as it decides the mode of the socket file.
    // With it, processes of other users can connect, so a refusal is the program's own decision
    // and not the file system's.
    bool listen(const QString &name)
    {
        m_server.setSocketOptions(QLocalServer::WorldAccessOption);
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this]() {
            // One signal may stand for several waiting connections, so the loop takes them all.
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                // The request is never read: the same reply goes to whoever connects. The newline
                // ends the message.
                socket->write(encodeReply({ExitSuccess, Rogue, QString()}) + '\n');
                socket->flush();
                socket->disconnectFromServer();
            }
        });
        return m_server.listen(name);
    }
    // Counts connections, not requests, and only while this process's event loop runs. Zero
    // therefore means that the program did not even connect.
    int connections = 0;

private:
    QLocalServer m_server;
};

// chmod is not subject to the umask, so the folder gets exactly the mode given, which a mode taken
// over from mkpath would not ensure.
bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

// The tests without a second user run for anyone, and those with one look at m_otherSkip first.
// Processes stay in m_processes until cleanup, so a check that fails halfway leaves none running.
class TestInstanceSafety : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void privateFolderWithoutRuntimeFolder();
    void unsafeFolderRefused_data();
    void unsafeFolderRefused();
    void otherUsersInstanceRefused();
    void otherUsersCommandRefused();

private:
    // Runs the program while the test's event loop goes on (a planted listener must be able to answer).
    cmdtest::Run run(const QProcessEnvironment &env, const QStringList &arguments, bool asOther = false);
    QProcess *start(const QProcessEnvironment &env, const QStringList &arguments, bool asOther = false);
    QProcessEnvironment withoutRuntimeFolder() const;
    // Has to match the path the program picks itself: for user 1000 it is horolan-1000 under
    // m_tmp, which the program sees as TMPDIR.
    QString privateFolder() const { return QDir(m_tmp).filePath(QStringLiteral("horolan-%1").arg(::geteuid())); }

    QTemporaryDir m_home;
    QString m_tmp;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_processes;

    // The throw-away second user, when the test can make one.
    QString m_otherName;
    // Zero until the account exists, which is root's own id, so it must not be used while
    // m_otherSkip holds a reason.
    uid_t m_otherUid = 0;
    gid_t m_otherGid = 0;
    // Empty once the second user is ready; otherwise the reason the tests that need it give for
    // skipping.
    QString m_otherSkip;
    std::unique_ptr<QTemporaryDir> m_otherHome;
};

void TestInstanceSafety::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The socket is the subject here; with a bus answering, the program could take another way.
    QVERIFY2(InstanceServer::sessionTransport() == InstanceServer::Transport::Socket, "a session bus answers");
    m_tmp = m_home.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(m_tmp));
    // The settings go into this copy only, so the environment of the test process itself stays as
    // it was.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    // Moves the shared temporary folder into the test's own, so the real one is neither read nor
    // filled.
    m_env.insert(QStringLiteral("TMPDIR"), m_tmp);

    if (::geteuid() != 0) {
        // Returns instead of skipping: a skip in initTestCase would drop the tests that need no
        // second user as well.
        m_otherSkip = QStringLiteral("a second user needs root to be made");
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("useradd")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        m_otherSkip = QStringLiteral("useradd or setpriv is missing");
        return;
    }
    // The process id keeps the names of test runs going on at the same time apart. A name that is
    // not empty also tells cleanupTestCase to delete the account.
    m_otherName = QStringLiteral("horolantest%1").arg(QCoreApplication::applicationPid());
    QProcess useradd;
    useradd.start(QStringLiteral("useradd"),
                  {QStringLiteral("--no-create-home"), QStringLiteral("--user-group"), QStringLiteral("--shell"),
                   QStringLiteral("/usr/sbin/nologin"), m_otherName});
    QVERIFY(useradd.waitForFinished(testsupport::WaitMs));
    // Finishing is not enough, since useradd also finishes when it could not make the account.
    QCOMPARE(useradd.exitCode(), 0);
    const struct passwd *entry = ::getpwnam(m_otherName.toLocal8Bit().constData());
    QVERIFY(entry);
    // The entry lies in storage that the next lookup may overwrite, so the ids are copied out at
    // once.
    m_otherUid = entry->pw_uid;
    m_otherGid = entry->pw_gid;
    // The second user's own home and runtime folder, where it can reach them.
    m_otherHome = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/horolan-other-XXXXXX"));
    QVERIFY(m_otherHome->isValid());
    // QTemporaryDir makes its folder for the owner alone; the second user needs to pass through it
    // to reach the folders below.
    QVERIFY(setMode(m_otherHome->path(), 0755));
    for (const char *name : {"run", "config", "data", "tmp"}) {
        const QString folder = m_otherHome->filePath(QLatin1String(name));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), m_otherUid, m_otherGid), 0);
        // Private to the second user, as a runtime folder has to be: one that others may enter is
        // passed over, as the test with openrun shows.
        QVERIFY(setMode(folder, 0700));
    }
}

void TestInstanceSafety::cleanupTestCase()
{
    if (!m_otherName.isEmpty()) {
        // The folders go before the account, so no files are left belonging to an id without a
        // user.
        m_otherHome.reset();
        QProcess userdel;
        userdel.start(QStringLiteral("userdel"), {m_otherName});
        QVERIFY(userdel.waitForFinished(testsupport::WaitMs));
        QCOMPARE(userdel.exitCode(), 0);
    }
}

void TestInstanceSafety::cleanup()
{
    for (const std::unique_ptr<QProcess> &process : m_processes) {
        process->kill();
        // Waits for the end, so that no process still uses the folder removed below.
        process->waitForFinished();
    }
    m_processes.clear();
    QFile::remove(QDir(m_tmp).filePath(QStringLiteral("horolan.socket")));
    const QString folder = privateFolder();
    // The link is tested first because exists() follows it. Removing recursively through the link
    // would empty its target instead of taking the link away.
    if (QFileInfo(folder).isSymLink())
        QFile::remove(folder);
    else if (QFileInfo::exists(folder)) {
        ::chown(QFile::encodeName(folder).constData(), ::geteuid(), ::getegid());
        QVERIFY(QDir(folder).removeRecursively());
    }
}

// Returns a borrowed pointer right after the launch. setpriv replaces itself with the program, so
// killing the process or asking its state concerns the program and not a wrapper.
QProcess *TestInstanceSafety::start(const QProcessEnvironment &env, const QStringList &arguments, bool asOther)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    if (asOther) {
        // Dropping the groups takes away root's supplementary ones, which would otherwise still
        // open doors for the second user. The "--" ends setpriv's own options, so that --status
        // and the like reach the program.
        process->start(QStringLiteral("setpriv"),
                       QStringList{QStringLiteral("--reuid=%1").arg(m_otherUid),
                                   QStringLiteral("--regid=%1").arg(m_otherGid), QStringLiteral("--clear-groups"),
                                   QStringLiteral("--"), QStringLiteral(HOROLAN_PROGRAM)} +
                           arguments);
    } else {
        process->start(QStringLiteral(HOROLAN_PROGRAM), arguments);
    }
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

// Waits by running the event loop; a blocking wait would keep a planted listener in this process
// from ever replying. After a timeout or a crash, finished is false and the exit code says
// nothing; a process still running is left for cleanup to kill.
cmdtest::Run TestInstanceSafety::run(const QProcessEnvironment &env, const QStringList &arguments, bool asOther)
{
    QProcess *process = start(env, arguments, asOther);
    cmdtest::Run result;
    (void)QTest::qWaitFor([process]() { return process->state() == QProcess::NotRunning; }, testsupport::WaitMs);
    result.finished = process->state() == QProcess::NotRunning && process->exitStatus() == QProcess::NormalExit;
    result.exitCode = process->exitCode();
    // Trimmed, so tests compare standard output without its line end; the error text stays as it
    // came and is searched instead.
    result.out = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
    result.err = QString::fromUtf8(process->readAllStandardError());
    return result;
}

// With the variable gone, the program has to fall back to the private folder under TMPDIR.
QProcessEnvironment TestInstanceSafety::withoutRuntimeFolder() const
{
    QProcessEnvironment env = m_env;
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return env;
}

void TestInstanceSafety::privateFolderWithoutRuntimeFolder()
{
    // The reported attack: a listener of anyone's at the old, fixed place in the shared temporary folder.
    PlantedInstance planted;
    // It stays up for the whole test, so the count at the end covers every start made here.
    QVERIFY(planted.listen(QDir(m_tmp).filePath(QStringLiteral("horolan.socket"))));
    const QProcessEnvironment env = withoutRuntimeFolder();
    const cmdtest::Run status = run(env, {QStringLiteral("--status")});
    QVERIFY(status.finished);
    // The private folder holds no instance yet, so this is the true answer; the planted one would
    // have claimed to be clocked in.
    QCOMPARE(status.out, QStringLiteral("not running"));
    QCOMPARE(status.exitCode, int(ExitNotRunning));

    // A runtime folder others may enter is passed over as well.
    QProcessEnvironment loose = env;
    const QString open = m_home.filePath(QStringLiteral("openrun"));
    QVERIFY(QDir().mkpath(open));
    QVERIFY(setMode(open, 0755));
    loose.insert(QStringLiteral("XDG_RUNTIME_DIR"), open);

    // Started with the open runtime folder but asked further down with none at all: the answer
    // there shows that both cases lead to the same private folder.
    QProcess *instance = start(loose, {QStringLiteral("--minimized")});
    const QString socket = QDir(privateFolder()).filePath(QStringLiteral("horolan.socket"));
    QTRY_VERIFY(QFileInfo::exists(socket));
    struct stat folder;
    // lstat does not follow links, so a link to a proper folder would fail the check for a
    // directory.
    QCOMPARE(::lstat(QFile::encodeName(privateFolder()).constData(), &folder), 0);
    QVERIFY(S_ISDIR(folder.st_mode));
    // Only the permission bits are compared; the file type in st_mode would never match 0700.
    QCOMPARE(int(folder.st_mode & 0777), 0700);
    QCOMPARE(folder.st_uid, ::geteuid());
    QVERIFY(!QFileInfo::exists(QDir(open).filePath(QStringLiteral("horolan.socket"))));

    const cmdtest::Run answer = run(env, {QStringLiteral("--status")});
    QCOMPARE(answer.exitCode, int(ExitSuccess));
    QCOMPARE(answer.out, QStringLiteral("Not signed in"));
    QCOMPARE(instance->state(), QProcess::Running);
    // Each run above kept the event loop going, so a visit to the planted listener would have been
    // counted.
    QCOMPARE(planted.connections, 0);
}

// The kind picks how the folder is spoilt, and the reason is the text expected on standard error.
void TestInstanceSafety::unsafeFolderRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a link to a private folder") << "link"
                                                << "is a symbolic link";
    QTest::newRow("open to everyone") << "mode"
                                      << "is open to other users";
    QTest::newRow("another user's") << "owner"
                                    << "belongs to another user";
}

void TestInstanceSafety::unsafeFolderRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString folder = privateFolder();
    if (kind == QLatin1String("link")) {
        const QString target = m_home.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(target));
        // The target would pass by itself, being private and this user's own, so only the link can
        // be the cause of the refusal.
        QVERIFY(setMode(target, 0700));
        QVERIFY(QFile::link(target, folder));
    } else {
        QVERIFY(QDir().mkpath(folder));
        // Each row breaks a single rule: "mode" gets 0777 with the right owner, "owner" keeps 0700
        // and is given away below.
        QVERIFY(setMode(folder, kind == QLatin1String("mode") ? 0777 : 0700));
        if (kind == QLatin1String("owner")) {
            if (::geteuid() != 0)
                QSKIP("a folder of another user needs root to be made");
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        }
    }
    // Whoever made the folder listens in it already.
    PlantedInstance planted;
    QVERIFY(planted.listen(QDir(folder).filePath(QStringLiteral("horolan.socket"))));

    const QProcessEnvironment env = withoutRuntimeFolder();
    const cmdtest::Run status = run(env, {QStringLiteral("--status")});
    QVERIFY(status.finished);
    QVERIFY2(!status.out.contains(QStringLiteral("ROGUE")), qPrintable(status.out));
    // A folder that is refused is a failure, not "not running": the program cannot tell whether an
    // instance is there.
    QCOMPARE(status.exitCode, int(ExitFailure));
    QVERIFY2(status.err.contains(reason), qPrintable(status.err));
    const cmdtest::Run press = run(env, {QStringLiteral("--end")});
    QCOMPARE(press.exitCode, int(ExitFailure));
    QVERIFY2(press.err.contains(reason), qPrintable(press.err));

    // A plain start runs on, alone, and says so.
    QProcess *alone = start(env, {QStringLiteral("--minimized")});
    QByteArray err;
    // Reading empties the buffer, so each try appends to err; otherwise a message arriving in two
    // pieces would never be found.
    QTRY_VERIFY2((err += alone->readAllStandardError()).contains("Running without a single instance"), err.constData());
    QVERIFY(err.contains(reason.toUtf8()));
    QCOMPARE(alone->state(), QProcess::Running);
    // The folder is judged before anything in it is used: no command and no start connected.
    QCOMPARE(planted.connections, 0);
}

void TestInstanceSafety::otherUsersInstanceRefused()
{
    if (!m_otherSkip.isEmpty())
        QSKIP(qPrintable(m_otherSkip));
    // The second user's commands meet a listener of this (root's) process in its own runtime folder.
    const QString runtime = m_otherHome->filePath(QStringLiteral("run"));
    PlantedInstance planted;
    // The folder itself is in order, private and the second user's own, so what remains to be
    // noticed is who listens. Root may create the socket there in spite of the mode.
    QVERIFY(planted.listen(QDir(runtime).filePath(QStringLiteral("horolan.socket"))));
    QProcessEnvironment env = m_env;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // All folders have to move, since the second user cannot enter m_home.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_otherHome->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_otherHome->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("TMPDIR"), m_otherHome->filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("HOME"), m_otherHome->filePath(QStringLiteral("data")));

    const cmdtest::Run status = run(env, {QStringLiteral("--status")}, true);
    QVERIFY(status.finished);
    QVERIFY2(!status.out.contains(QStringLiteral("ROGUE")), qPrintable(status.out));
    // A listener of another user counts as no instance at all, with the reason on standard error.
    QCOMPARE(status.exitCode, int(ExitNotRunning));
    QVERIFY2(status.err.contains(QStringLiteral("runs as user 0")), qPrintable(status.err));
    // Here the refusal comes after connecting, unlike in the folder tests. Without a visit, the
    // test would have passed by for the wrong reason.
    QVERIFY(planted.connections > 0);
}

void TestInstanceSafety::otherUsersCommandRefused()
{
    if (!m_otherSkip.isEmpty())
        QSKIP(qPrintable(m_otherSkip));
    const QString runtime = m_otherHome->filePath(QStringLiteral("run"));
    QProcessEnvironment env = m_env;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_otherHome->filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_otherHome->filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("TMPDIR"), m_otherHome->filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("HOME"), m_otherHome->filePath(QStringLiteral("data")));
    QProcess *instance = start(env, {QStringLiteral("--minimized")}, true);
    const QString name = QDir(runtime).filePath(QStringLiteral("horolan.socket"));
    QTRY_VERIFY(QFileInfo::exists(name));
    // Its own user is answered.
    const cmdtest::Run own = run(env, {QStringLiteral("--status")}, true);
    QCOMPARE(own.out, QStringLiteral("Not signed in"));

    // This process (root) reaches the socket, the instance must not listen to it.
    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(testsupport::WaitMs));
    Command command;
    command.verb = Command::Verb::Status;
    // A complete request with its line end, so a lack of input cannot explain the silence.
    socket.write(encodeCommand(command) + '\n');
    socket.flush();
    QByteArray received;
    // Each try first collects what has arrived and then looks whether the instance has hung up.
    QTRY_VERIFY((received += socket.readAll(), socket.state() == QLocalSocket::UnconnectedState));
    // Picks up bytes that came in together with the end of the connection.
    received += socket.readAll();
    QCOMPARE(received, QByteArray());
    // Turning a caller away must not end the instance for its own user.
    QCOMPARE(instance->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestInstanceSafety)
#include "tst_instancesafety.moc"
