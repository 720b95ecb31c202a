#pragma once

// An instance of the program in the test's own process, for the tests that run the real program beside
// it: the programs started get a home of their own, the instance a socket whose commands an engine runs.

#include "instancecommands.h"
#include "programrun.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace cmdtest {

// Makes folders below `home` the runtime, configuration and data folders of this process and the programs
// it starts; gives their environment, on the offscreen platform. False in `ok` when that failed.
inline QProcessEnvironment useHome(const QTemporaryDir &home, bool *ok)
{
    *ok = home.isValid() && InstanceServer::sessionTransport() == InstanceServer::Transport::Socket &&
          useRuntimeFolder(home.filePath(QStringLiteral("run"))) &&
          qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8()) &&
          qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// The instance: listening on its socket, its commands run by the engine given to listen().
class InstanceAlongside
{
public:
    // False when it does not listen on the socket.
    bool listen(DayEngine *engine)
    {
        server.setHandler(
            [this](const QByteArray &request, const InstanceServer::Reply &reply) { commands.handle(request, reply); });
        if (!server.listen() || server.transport() != InstanceServer::Transport::Socket ||
            !server.problem().isEmpty()) {
            qWarning() << "the instance does not listen:" << server.problem();
            return false;
        }
        commands.setEngine(engine, [](const QString &) {});
        return true;
    }

    InstanceServer server;
    InstanceCommands commands;
};

} // namespace cmdtest
