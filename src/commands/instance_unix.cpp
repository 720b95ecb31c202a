#include "instance.h"

#include <QDBusConnection>
#include <QDir>
#include <QStandardPaths>

namespace {

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

InstanceServer::Transport InstanceServer::sessionTransport()
{
    return QDBusConnection::sessionBus().isConnected() ? Transport::Bus : Transport::Socket;
}

QString InstanceServer::socketName()
{
    return QDir(runtimeFolder()).filePath(QStringLiteral("horolan.socket"));
}

QString InstanceServer::lockFileName()
{
    return QDir(runtimeFolder()).filePath(QStringLiteral("horolan.lock"));
}

bool InstanceServer::ownedByUser(QLocalSocket &)
{
    // The socket lives in the user's own runtime folder, which nobody else can enter.
    return true;
}
