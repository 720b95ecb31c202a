#pragma once

// Runs the program as a user's shell would and finds the instance it leaves running.

#include "instance.h"
#include "testsupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>

namespace cmdtest {

struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// What a started `process` gave, once it ended or `finished` says it never will (it is killed then).
inline Run collect(QProcess &process, bool finished)
{
    Run run;
    run.finished = finished && process.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline Run runProgram(const QProcessEnvironment &env, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(HOROLAN_PROGRAM), arguments);
    return collect(process, process.waitForFinished(testsupport::WaitMs));
}

// The same while the event loop runs on: for an instance in the test's own process, which must answer.
inline Run runProgramAlongside(const QProcessEnvironment &env, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(HOROLAN_PROGRAM), arguments);
    return collect(process, QTest::qWaitFor([&process]() { return process.state() == QProcess::NotRunning; },
                                            testsupport::WaitMs));
}

// Makes `path` the runtime folder of this process and the programs it starts, as a session's would be.
inline bool useRuntimeFolder(const QString &path)
{
    if (!QDir().mkpath(path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    return qputenv("XDG_RUNTIME_DIR", path.toUtf8());
}

// The process that holds the bus name or the socket's lock; 0 when none.
inline qint64 instancePid()
{
    if (InstanceServer::sessionTransport() == InstanceServer::Transport::Bus) {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const QDBusReply<uint> pid = bus->servicePid(QLatin1String(InstanceServer::ServiceName));
        return pid.isValid() ? qint64(pid.value()) : 0;
    }
    if (!instanceRunning())
        return 0;
    QLockFile lock(InstanceServer::lockFileName());
    qint64 pid = 0;
    QString host, application;
    return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

// Ends the instance as a crash would: no chance to give its name or socket back.
inline void crashInstance()
{
    const qint64 pid = instancePid();
    if (pid <= 0)
        return;
    ::kill(pid_t(pid), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(!instanceRunning(), testsupport::WaitMs);
}

} // namespace cmdtest
