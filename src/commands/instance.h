#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The one running instance of the program in the user's session. It holds a lock file and listens on a
// local socket beside it, in a folder only the user can enter (a socket left by a crashed run is
// recognised by its stale lock and taken over), and owns a name on the session bus where there is one.
// The lock decides, so a start that sees no bus still finds an instance on it. A second start finds it
// and hands it one request; the instance answers once it is done. Either end of the socket talks only to
// a process of the same user.
class InstanceServer : public QObject
{
    Q_OBJECT

public:
    enum class Transport
    {
        Bus,
        Socket
    };
    using Reply = std::function<void(const QByteArray &reply)>;
    // Called from the event loop, never inside a bus call or a socket's signal. `reply` may be called later,
    // at most once.
    using Handler = std::function<void(const QByteArray &request, const Reply &reply)>;

    static constexpr const char *ServiceName = "example.ostrel_software.horolan";
    static constexpr const char *ObjectPath = "/example/ostrel_software/horolan";
    static constexpr const char *CommandsInterface = "example.ostrel_software.horolan.Commands";

    explicit InstanceServer(QObject *parent = nullptr);
    ~InstanceServer() override;

    // Becomes the running instance; false when another one runs already. True as well when no place is
    // safe for the socket and there is no bus: this start then runs alone and problem() says why.
    bool listen();
    Transport transport() const { return m_transport; }
    QString problem() const { return m_problem; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // The session bus when there is one (never on Windows), else the socket.
    static Transport sessionTransport();
    // Where the socket and its lock live; empty when there is no safe place, and placeProblem() says why.
    static QString socketName();
    static QString lockFileName();
    static QString placeProblem();
    // Whether the instance at the other end of a connected socket runs as this user (a pipe's name can be
    // taken by anyone, a runtime folder may be shared with root), and whether a client does.
    static bool ownedByUser(QLocalSocket &socket);
    static bool clientIsUser(QLocalSocket &socket);

    // What a bus call hands in: queued to the event loop.
    void receive(const QByteArray &request, const Reply &reply);

private:
    bool listenOnBus();
    bool listenOnSocket(const QString &name);
    void acceptConnections();

    Transport m_transport = Transport::Socket;
    QString m_problem;
    Handler m_handler;
    QObject *m_busObject = nullptr;
    QLocalServer *m_socketServer = nullptr;
    std::unique_ptr<QLockFile> m_lock;
};

// True when an instance runs in this session.
bool instanceRunning();
// Why no instance can be reached at all (no bus and no safe place for the socket); empty when one could.
QString unreachableReason();
// True when this process's standard error goes to a terminal.
bool errorsReachTerminal();
// Hands `request` to the running instance and waits up to `timeoutMs` for the answer; nothing when none
// runs or it does not answer in time.
std::optional<QByteArray> sendToInstance(const QByteArray &request, int timeoutMs);
