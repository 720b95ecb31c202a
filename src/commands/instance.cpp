/*
 * Makes one process of the session the instance and carries a later start's request to it.
 * `listen` takes the lock, opens the socket beside it and then claims the bus name where there is
 * a bus. Requests from either way in meet in `receive`, which queues them for the handler along
 * with a closure that returns the answer by the route the request came. On the calling side
 * `sendToInstance` asks the bus first, falls back on the socket, and blocks in a local event loop
 * until an answer, an error, a disconnect or the time limit ends it.
 */
#include "instance.h"

#include "command.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QDebug>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

bool busHasInstance()
{
    if (InstanceServer::sessionTransport() != InstanceServer::Transport::Bus)
        return false;
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // Only the bus daemon is asked, so a busy instance does not delay this. A failed query yields
    // the default value, false.
    return bus && bus->isServiceRegistered(QLatin1String(InstanceServer::ServiceName)).value();
}

// Connects to the instance's socket; false when there is none, or the other end is not this user.
bool connectToSocket(QLocalSocket &socket, int timeoutMs)
{
    const QString name = InstanceServer::socketName();
    if (name.isEmpty())
        return false;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // The owner is checked before a byte is written, so no request reaches another user's process.
    // After the abort the same socket object can be used for a further attempt.
    if (InstanceServer::ownedByUser(socket))
        return true;
    socket.abort();
    return false;
}

// The program's own interface: one command in, its answer out, both as the protocol's JSON text.
class CommandsAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.ostrel_software.horolan.Commands")

public:
    CommandsAdaptor(QObject *object, InstanceServer *server) : QDBusAbstractAdaptor(object), m_server(server) {}

public slots:
    QString Command(const QString &request, const QDBusMessage &message)
    {
        // Answered when the command is done; the caller waits with its own time limit.
        message.setDelayedReply(true);
        // The answer is sent after this slot has returned, so the lambda holds its own copy of the
        // message, not the reference.
        QDBusMessage call = message;
        m_server->receive(request.toUtf8(), [call](const QByteArray &reply) {
            QDBusConnection::sessionBus().send(call.createReply(QString::fromUtf8(reply)));
        });
        // Not sent, because the reply is marked as delayed; the return type still gives the bus
        // method its string result.
        return QString();
    }

private:
    InstanceServer *m_server;
};

// The freedesktop application interface, for launchers that activate the program over the bus.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    ApplicationAdaptor(QObject *object, InstanceServer *server) : QDBusAbstractAdaptor(object), m_server(server) {}

public slots:
    void Activate(const QVariantMap &platformData) { send(Command::Verb::Show, platformData); }
    void Open(const QStringList &, const QVariantMap &platformData) { send(Command::Verb::Show, platformData); }
    void ActivateAction(const QString &name, const QVariantList &, const QVariantMap &platformData)
    {
        // An unknown action is only logged and nothing reaches the handler.
        if (name == QLatin1String("start"))
            send(Command::Verb::Start, platformData);
        else if (name == QLatin1String("end"))
            send(Command::Verb::End, platformData);
        else if (name == QLatin1String("show"))
            send(Command::Verb::Show, platformData);
        else
            qWarning() << "unknown action" << name;
    }

private:
    void send(Command::Verb verb, const QVariantMap &platformData)
    {
        Command command;
        command.verb = verb;
        // A launcher reads no answer: a refusal must show on the desktop.
        command.terminal = false;
        command.activationToken = platformData.value(QStringLiteral("activation-token")).toString();
        // The second key counts only when the first is absent or empty: a map with just
        // "desktop-startup-id" set to "a1" gives the token "a1".
        if (command.activationToken.isEmpty())
            command.activationToken = platformData.value(QStringLiteral("desktop-startup-id")).toString();
        m_server->receive(encodeCommand(command), [](const QByteArray &) {});
    }

    InstanceServer *m_server;
};

} // namespace

InstanceServer::InstanceServer(QObject *parent) : QObject(parent) {}

InstanceServer::~InstanceServer()
{
    // Set only when both registrations succeeded. The name goes before the object, so nobody finds
    // the name with no object behind it. The lock is released after this body, when `m_lock` is
    // destroyed, so the socket is closed before another start can take over.
    if (m_busObject) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QLatin1String(ServiceName));
        bus.unregisterObject(QLatin1String(ObjectPath));
    }
    if (m_socketServer)
        m_socketServer->close();
}

bool InstanceServer::listen()
{
    const QString socket = socketName();
    m_problem = placeProblem();
    if (m_problem.isEmpty()) {
        // The lock decides who is the instance; a lock of a process that is gone counts as free.
        auto lock = std::make_unique<QLockFile>(lockFileName());
        // Zero turns off staleness by age, so a living instance keeps its lock however long it
        // runs.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0))
            return false;
        // Kept as a member because destroying the lock object releases the lock.
        m_lock = std::move(lock);
        // A socket that cannot listen does not end the start: the lock is held, and the problem
        // text stays unless the bus takes over below.
        if (!listenOnSocket(socket))
            m_problem = QCoreApplication::translate("Commands", "%1 cannot be listened on.").arg(socket);
    }
    if (sessionTransport() == Transport::Bus) {
        if (!listenOnBus()) {
            // Another process owns the bus name, so this start gives up all it took. The socket
            // goes before the lock, so the next holder of the lock does not meet it.
            delete m_socketServer;
            m_socketServer = nullptr;
            m_lock.reset();
            return false;
        }
        m_transport = Transport::Bus;
        // Callers reach the instance over the bus, so trouble with the socket's place no longer
        // matters.
        m_problem.clear();
    }
    return true;
}

bool InstanceServer::listenOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A bare object carries both adaptors: registering it exports its adaptor children, and
    // deleting it deletes them. It is registered before the name is claimed, so a caller that sees
    // the name also finds the object.
    auto *object = new QObject(this);
    new CommandsAdaptor(object, this);
    new ApplicationAdaptor(object, this);
    if (!bus.registerObject(QLatin1String(ObjectPath), object)) {
        qWarning() << "cannot register the instance's object:" << bus.lastError().message();
        delete object;
        return false;
    }
    // The bus gives a crashed owner's name free at once; a living owner keeps it (no queueing).
    if (!bus.registerService(QLatin1String(ServiceName))) {
        bus.unregisterObject(QLatin1String(ObjectPath));
        delete object;
        return false;
    }
    m_busObject = object;
    return true;
}

bool InstanceServer::listenOnSocket(const QString &name)
{
    // Allowed only because `listen` holds the lock by now; otherwise this could remove a living
    // instance's socket. On Unix a leftover socket file would make listening fail.
    QLocalServer::removeServer(name);
    auto *server = new QLocalServer(this);
    // Must precede `listen`, which applies the access rights when it creates the socket.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        qWarning() << "cannot listen on" << name << server->errorString();
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
    m_socketServer = server;
    return true;
}

void InstanceServer::acceptConnections()
{
    // One signal may stand for several waiting clients, so the queue is drained until it gives
    // null.
    while (QLocalSocket *socket = m_socketServer->nextPendingConnection()) {
        if (!InstanceServer::clientIsUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // One request per connection, one line of text.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            // A line may arrive in pieces: without its line break nothing is read and the next
            // signal tries again. The property marks the request as taken, so later lines are
            // ignored.
            if (socket->property("horolanRequest").toBool() || !socket->canReadLine())
                return;
            socket->setProperty("horolanRequest", true);
            const QByteArray request = socket->readLine().trimmed();
            // The answer may come after the client has left and its socket was deleted; the
            // guarded pointer is null then.
            QPointer<QLocalSocket> guarded(socket);
            receive(request, [guarded](const QByteArray &reply) {
                if (!guarded)
                    return;
                guarded->write(reply + '\n');
                guarded->flush();
                // Closes only after the pending bytes are written, so the client gets the whole
                // line.
                guarded->disconnectFromServer();
            });
        });
    }
}

void InstanceServer::receive(const QByteArray &request, const Reply &reply)
{
    // The lambda copies request and reply, since the caller's references end before it runs. With
    // `this` as context it is dropped if the server is destroyed first. Without a handler an empty
    // answer goes out, which spares the client waiting for its limit.
    QTimer::singleShot(0, this, [this, request, reply]() {
        if (m_handler)
            m_handler(request, reply);
        else
            reply(QByteArray());
    });
}

bool instanceRunning()
{
    if (busHasInstance())
        return true;
    QLocalSocket socket;
    // A probe: it connects and leaves without a request, so the handler is not called.
    const bool connected = connectToSocket(socket, 2000);
    socket.abort();
    return connected;
}

QString unreachableReason()
{
    if (InstanceServer::sessionTransport() == InstanceServer::Transport::Bus)
        return QString();
    return InstanceServer::placeProblem();
}

std::optional<QByteArray> sendToInstance(const QByteArray &request, int timeoutMs)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    std::optional<QByteArray> answer;

    if (busHasInstance()) {
        // A connection of its own, so a caller in the instance's own process still goes over the bus.
        const QString connectionName = QStringLiteral("horolan-command");
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(InstanceServer::ServiceName), QLatin1String(InstanceServer::ObjectPath),
            QLatin1String(InstanceServer::CommandsInterface), QStringLiteral("Command"));
        call << QString::fromUtf8(request);
        QDBusPendingCallWatcher watcher(bus.asyncCall(call, timeoutMs));
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&]() {
            const QDBusPendingReply<QString> reply = watcher;
            // An error reply, a timeout included, leaves `answer` unset, which the caller sees as
            // no answer.
            if (reply.isValid())
                answer = reply.value().toUtf8();
            else
                qDebug() << "no answer from the running instance:" << reply.error().message();
            loop.quit();
        });
        // A call finished already is still reported by the loop.
        limit.start(timeoutMs);
        loop.exec();
        return answer;
    }

    // The instance may hold the lock a moment before it listens.
    if (InstanceServer::socketName().isEmpty())
        return std::nullopt;
    QLocalSocket socket;
    // The smaller limit wins: 3000 ms retries for about 3 s, 60000 ms for about 10 s. The wait for
    // the answer starts its own full `timeoutMs` afterwards. Expiry is tested after an attempt, so
    // even a limit of 0 tries once.
    const QDeadlineTimer connecting(qMin(timeoutMs, 10000));
    while (true) {
        if (connectToSocket(socket, 1000))
            break;
        if (connecting.hasExpired())
            return std::nullopt;
        QThread::msleep(20);
    }
    QByteArray received;
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&]() {
        received += socket.readAll();
        // Pieces are collected until the closing line break.
        if (received.endsWith('\n')) {
            answer = received.trimmed();
            loop.quit();
        }
    });
    // An instance that closes without a full line ends the wait early, with no answer.
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    socket.write(request + '\n');
    socket.flush();
    limit.start(timeoutMs);
    loop.exec();
    return answer;
}

#include "instance.moc"
