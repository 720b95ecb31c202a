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

// The one running instance of the program in the user's session. It owns a name on the session bus, or,
// where there is no session bus, a local socket in the user's runtime folder that only the user can open
// (guarded by a lock file, so a socket left by a crashed run is recognised and taken over). A second
// start finds it there and hands it one request; the instance answers once it is done.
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

    // Becomes the running instance; false when another one runs already.
    bool listen();
    Transport transport() const { return m_transport; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // The session bus when there is one (never on Windows), else the socket.
    static Transport sessionTransport();
    // Where the socket and its lock live.
    static QString socketName();
    static QString lockFileName();
    // Whether the other end of a connected socket runs as this user (Windows: a pipe's name can be taken
    // by anyone, so the client makes sure it talks to its own user's instance).
    static bool ownedByUser(QLocalSocket &socket);

    // What a bus call hands in: queued to the event loop.
    void receive(const QByteArray &request, const Reply &reply);

private:
    bool listenOnBus();
    bool listenOnSocket();
    void acceptConnections();

    Transport m_transport = Transport::Socket;
    Handler m_handler;
    QObject *m_busObject = nullptr;
    QLocalServer *m_socketServer = nullptr;
    std::unique_ptr<QLockFile> m_lock;
};

// True when an instance runs in this session.
bool instanceRunning();
// Hands `request` to the running instance and waits up to `timeoutMs` for the answer; nothing when none
// runs or it does not answer in time.
std::optional<QByteArray> sendToInstance(const QByteArray &request, int timeoutMs);
