#include "instance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QString trCommands(const char *text)
{
    return QCoreApplication::translate("Commands", text);
}

// Empty when `folder` is a real folder (not a link) of this user that no one else may enter; else why not.
QString folderProblem(const QString &folder)
{
    struct stat info;
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return trCommands(QT_TRANSLATE_NOOP("Commands", "%1 cannot be read: %2."))
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(info.st_mode))
        return trCommands(QT_TRANSLATE_NOOP("Commands", "%1 is a symbolic link.")).arg(folder);
    if (!S_ISDIR(info.st_mode))
        return trCommands(QT_TRANSLATE_NOOP("Commands", "%1 is not a folder.")).arg(folder);
    if (info.st_uid != ::geteuid())
        return trCommands(QT_TRANSLATE_NOOP("Commands", "%1 belongs to another user.")).arg(folder);
    if ((info.st_mode & 077) != 0)
        return trCommands(QT_TRANSLATE_NOOP("Commands", "%1 is open to other users (mode %2, not 700)."))
            .arg(folder, QString::number(info.st_mode & 0777, 8));
    return QString();
}

// The folder of the socket and its lock, or why there is none only this user can reach.
struct Place
{
    QString folder;
    QString problem;
};

Place place()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString problem = QDir::isAbsolutePath(runtime) ? folderProblem(runtime) : QStringLiteral("not absolute");
        if (problem.isEmpty())
            return {runtime, QString()};
        qWarning() << "XDG_RUNTIME_DIR is not usable:" << problem;
    }
    // The shared temporary folder is writable by everyone: only a folder of the user's own, which nobody
    // else may enter, keeps another user from planting the socket first. The folder's sticky parent keeps
    // it from being swapped once it is checked.
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("horolan-%1").arg(::geteuid()));
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return {QString(), trCommands(QT_TRANSLATE_NOOP("Commands", "%1 cannot be made: %2."))
                               .arg(folder, QString::fromLocal8Bit(std::strerror(errno)))};
    const QString problem = folderProblem(folder);
    return problem.isEmpty() ? Place{folder, QString()} : Place{QString(), problem};
}

QString inPlace(const QString &name)
{
    const QString folder = place().folder;
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

// Either end of a Unix socket tells the other's user.
bool peerIsUser(const QLocalSocket &socket)
{
    const int descriptor = int(socket.socketDescriptor());
    uid_t uid = 0;
#ifdef SO_PEERCRED
    struct ucred credentials;
    socklen_t size = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    uid = credentials.uid;
#else
    gid_t gid = 0;
    if (::getpeereid(descriptor, &uid, &gid) != 0)
        return false;
#endif
    if (uid == ::geteuid())
        return true;
    qWarning() << "refused the other end of" << socket.fullServerName() << ": it runs as user" << uid;
    return false;
}

} // namespace

InstanceServer::Transport InstanceServer::sessionTransport()
{
    return QDBusConnection::sessionBus().isConnected() ? Transport::Bus : Transport::Socket;
}

QString InstanceServer::socketName()
{
    return inPlace(QStringLiteral("horolan.socket"));
}

QString InstanceServer::lockFileName()
{
    return inPlace(QStringLiteral("horolan.lock"));
}

QString InstanceServer::placeProblem()
{
    return place().problem;
}

bool InstanceServer::ownedByUser(QLocalSocket &socket)
{
    return peerIsUser(socket);
}

bool InstanceServer::clientIsUser(QLocalSocket &socket)
{
    return peerIsUser(socket);
}

bool errorsReachTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}
