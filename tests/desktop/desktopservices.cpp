/*
 * Plays the notification server and the tray watcher on the session bus and records what the
 * program sends them. Both objects live on a thread of their own with their own bus connection, so
 * the main thread can block in a D-Bus call to them and still get an answer. The records pass
 * between the threads under one mutex. start() has to return true before the connection is used
 * from outside, and the destructor ends the thread. The free functions at the end go the other
 * way: they read the program's tray item and menu over the same connection.
 */
#include "desktopservices.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QImage>
#include <QTest>
#include <QtEndian>

namespace {

// run() opens the connection under this name, and invokeAction() and call() find it again by the
// name, so they need start() first.
const QString ConnectionName = QStringLiteral("horolan-test-desktop");

class Notifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit Notifications(DesktopServices &services) : m_services(services) {}

public slots:
    uint Notify(const QString &appName, uint replaces, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        // A replaced notification keeps its id and a new one gets the next, counting from 1
        // because 0 means that nothing is replaced. Two new ones get 1 and 2, one that replaces 1
        // gets 1 again, and the next new one gets 3.
        const uint id = replaces ? replaces : ++m_id;
        // Recorded before the reply goes out, so a caller that has its id can count on finding the
        // entry in notifications().
        m_services.recordNotification({appName, summary, body, actions, id, replaces});
        return id;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    // QtDBus sends the return value first and then the reference parameters, which makes up the
    // four strings of the reply.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("horolan tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test notifications");
    }
    // Accepts the call without dropping the record or sending NotificationClosed.
    void CloseNotification(uint) {}

signals:
    void NotificationClosed(uint id, uint reason);
    void ActionInvoked(uint id, const QString &action);

private:
    DesktopServices &m_services;
    uint m_id = 0;
};

// QDBusContext provides message(), which tells who made the current call. It is only valid inside
// a slot called over D-Bus.
class Watcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    explicit Watcher(DesktopServices &services) : m_services(services) {}

    QStringList items() const { return m_items; }
    // Tells clients that a tray is there to show their items.
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &service)
    {
        // A path alone names an item of the caller.
        const QString item = service.startsWith(QLatin1Char('/')) ? message().service() + service : service;
        // With the caller :1.42 and the path /Item the entry is :1.42/Item, while a service name
        // is kept as it is. Registering twice adds the entry twice. m_items is used on the service
        // thread alone; recordItem() keeps the copy for the main thread.
        m_items << item;
        m_services.recordItem(item);
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString &) {}

signals:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierItemUnregistered(const QString &service);
    void StatusNotifierHostRegistered();

private:
    DesktopServices &m_services;
    QStringList m_items;
};

// Reads one menu entry in wire order: id, properties, then an array of children. Each child is a
// variant holding another such structure, so the function calls itself until it meets an entry
// with an empty array. QDBusArgument only moves forward, so each begin needs its end at the right
// place.
void readEntry(const QDBusArgument &argument, MenuEntry &entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        MenuEntry childEntry;
        readEntry(child.variant().value<QDBusArgument>(), childEntry);
        entry.children.append(childEntry);
    }
    argument.endArray();
    argument.endStructure();
}

// Properties.Get wraps its result in a QDBusVariant; this takes one such layer off and leaves
// other values as they are.
QVariant unwrap(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopServices::DesktopServices() = default;

// The thread must have ended before the members go, since its slots write to them under the mutex.
// wait() also makes sure that run() has unregistered its objects before the connection is dropped.
DesktopServices::~DesktopServices()
{
    quit();
    wait();
    QDBusConnection::disconnectFromBus(ConnectionName);
}

// Returns false if the thread is not ready in time or could not register its objects and names.
// The lock is released between polls, so run() can get in to set the result.
bool DesktopServices::start()
{
    QThread::start();
    if (!QTest::qWaitFor(
            [this]() {
                QMutexLocker lock(&m_mutex);
                return m_ready;
            },
            testsupport::WaitMs))
        return false;
    QMutexLocker lock(&m_mutex);
    return m_ok;
}

void DesktopServices::run()
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, ConnectionName);
    // Created on this thread, so their slots run in its event loop and not on the main thread.
    Notifications notifications(*this);
    Watcher watcher(*this);
    // Each object is registered before its name, so a client that sees the name appear can call it
    // at once. The chain stops at the first failure.
    const bool ok = bus.isConnected() &&
                    bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
                    bus.registerService(QStringLiteral("org.freedesktop.Notifications")) &&
                    bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                           QDBusConnection::ExportAllProperties) &&
                    bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    if (!ok)
        qWarning("desktop services: %s", qPrintable(bus.lastError().message()));
    {
        QMutexLocker lock(&m_mutex);
        // Set on failure too, so that start() returns at once instead of using up its whole wait.
        m_ready = true;
        m_ok = ok;
    }
    exec();
    // Both objects are locals of this function and must be off the bus before they are destroyed.
    bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
}

QVector<SeenNotification> DesktopServices::notifications() const
{
    // Returns a copy made under the lock, so the caller can go through it while the service thread
    // adds more.
    QMutexLocker lock(&m_mutex);
    return m_notifications;
}

QStringList DesktopServices::registeredItems() const
{
    QMutexLocker lock(&m_mutex);
    return m_items;
}

void DesktopServices::recordNotification(const SeenNotification &notification)
{
    QMutexLocker lock(&m_mutex);
    m_notifications.append(notification);
}

void DesktopServices::recordItem(const QString &service)
{
    QMutexLocker lock(&m_mutex);
    m_items.append(service);
}

// Waits until the messages sent earlier on the shared session bus connection have been handled.
// The bus keeps the order between two connections, so once this call is answered, a Notify sent
// before it is already recorded. Messages sent on other connections are not covered.
void DesktopServices::barrier()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities")));
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning("barrier: %s", qPrintable(reply.errorMessage()));
}

// Sent as a plain message because the object itself is a local of run() on the other thread. The
// id should be one that Notify returned, as found in notifications().
void DesktopServices::invokeAction(uint id, const QString &key)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                   QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
    signal << id << key;
    QDBusConnection(ConnectionName).send(signal);
}

QDBusMessage DesktopServices::call(const QDBusMessage &message, int timeoutMs)
{
    // Asynchronous, so that the main thread keeps serving the program's own objects meanwhile.
    QDBusPendingCall pending = QDBusConnection(ConnectionName).asyncCall(message, timeoutMs);
    // Waits a second longer than the call's own limit, so D-Bus normally reports the timeout
    // itself: a limit of 5000 ms is given 6000. Failures come back as an error message, so callers
    // only have to check the reply's type.
    if (!QTest::qWaitFor([&]() { return pending.isFinished(); }, timeoutMs + 1000))
        return QDBusMessage::createError(QStringLiteral("org.horolan.Test.Timeout"), QStringLiteral("no answer"));
    return pending.reply();
}

QString MenuEntry::label() const
{
    return properties.value(QStringLiteral("label")).toString();
}

bool MenuEntry::enabled() const
{
    // The menu protocol leaves out properties that have their default value, so a missing one
    // means enabled.
    return properties.value(QStringLiteral("enabled"), true).toBool();
}

bool MenuEntry::separator() const
{
    return properties.value(QStringLiteral("type")).toString() == QLatin1String("separator");
}

MenuEntry menuLayout(DesktopServices &services, const QString &service, const QString &path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("com.canonical.dbusmenu"),
                                                       QStringLiteral("GetLayout"));
    // Asks from the root entry 0, down through all levels with -1, and for all properties with the
    // empty list.
    call << 0 << -1 << QStringList();
    const QDBusMessage reply = services.call(call);
    MenuEntry root;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) {
        qWarning("GetLayout: %s", qPrintable(reply.errorMessage()));
        return root;
    }
    // The reply holds the layout's revision first and the root entry second.
    readEntry(reply.arguments().at(1).value<QDBusArgument>(), root);
    return root;
}

// Returns an invalid QVariant when the call fails.
QVariant itemProperty(DesktopServices &services, const QString &service, const QString &name)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.kde.StatusNotifierItem") << name;
    const QDBusMessage reply = services.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qWarning("Get %s: %s", qPrintable(name), qPrintable(reply.errorMessage()));
        return QVariant();
    }
    return unwrap(reply.arguments().at(0));
}

namespace {

// Reads an array of (width, height, ARGB32 big-endian bytes) and keeps the largest well-formed image.
QImage readLargestPixmap(const QDBusArgument &argument)
{
    QImage largest;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0, height = 0;
        QByteArray data;
        argument.beginStructure();
        argument >> width >> height >> data;
        argument.endStructure();
        // The entry has been read to its end by now, so skipping it leaves the argument at the
        // next one. A 22 x 22 image needs exactly 22 * 22 * 4 = 1936 bytes. Of two images with the
        // same width the first is kept.
        if (width <= largest.width() || data.size() != width * height * 4)
            continue;
        QImage image(width, height, QImage::Format_ARGB32);
        const auto *pixels = reinterpret_cast<const quint32 *>(data.constData());
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            // Turns the bytes FF 10 20 30 into the number 0xFF102030, which is how Format_ARGB32
            // holds a pixel, on machines of either byte order.
            for (int x = 0; x < width; ++x)
                line[x] = qFromBigEndian(pixels[y * width + x]);
        }
        largest = image;
    }
    argument.endArray();
    return largest;
}

} // namespace

QString toolTipTitle(const QVariant &toolTip)
{
    const QDBusArgument argument = toolTip.value<QDBusArgument>();
    QString iconName, title, subTitle;
    argument.beginStructure();
    argument >> iconName;
    // The images are read only to move past them, since the title comes after them in the
    // structure.
    readLargestPixmap(argument);
    argument >> title >> subTitle;
    argument.endStructure();
    return title;
}

// Gives a null image if the list is empty or no entry is well-formed.
QImage largestPixmap(const QVariant &pixmaps)
{
    return readLargestPixmap(pixmaps.value<QDBusArgument>());
}

#include "desktopservices.moc"
