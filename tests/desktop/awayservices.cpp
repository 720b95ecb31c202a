/*
 * Imitates the login manager, the screen savers and the idle monitor on D-Bus, so a test can play
 * a locked screen, a sleeping machine or an idle user. The constructor puts the objects on two bus
 * connections, and offer() then decides which service names are visible, so it has to succeed
 * before the other calls make sense. The idle calls read their value back from AwayServices and
 * count themselves there. Lock, sleep and screen saver changes go out as hand-built signal
 * messages instead of being emitted by the objects.
 */
#include "awayservices.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDebug>
#include <QVariantMap>

namespace {

// Connections with names of their own stay apart from the shared QDBusConnection::sessionBus() and
// systemBus(), so they can be closed here without touching those.
const QString SystemConnection = QStringLiteral("horolan-test-away-system");
const QString SessionConnection = QStringLiteral("horolan-test-away-session");
const QString Login = QStringLiteral("org.freedesktop.login1");
const QString ScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString GnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString IdleMonitor = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString KdeScreenSaver = QStringLiteral("org.kde.screensaver");

// Both lookups ignore their argument and lead to the one session object, so whichever way a client
// asks, it ends up at SessionPath.
class LoginManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public slots:
    QDBusObjectPath GetSession(const QString &) { return QDBusObjectPath(AwayServices::SessionPath); }
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(AwayServices::SessionPath); }

signals:
    void PrepareForSleep(bool start);
};

// QtDBus answers property reads from the member, but sends no PropertiesChanged when it is
// written. setLocked() does that itself.
class LoginSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint MEMBER locked)

public:
    bool locked = false;
};

class FreedesktopScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FreedesktopScreenSaver(AwayServices &services) : m_services(services) {}

public slots:
    // Seconds, as the interface says; milliseconds when it is KDE's.
    uint GetSessionIdleTime()
    {
        m_services.countIdleCall();
        return uint(m_services.kde() ? m_services.idleMs() : m_services.idleMs() / 1000);
    }
    // Stays false even after screenSaver(true); the active state is told by the signal alone.
    bool GetActive() { return false; }

signals:
    void ActiveChanged(bool active);

private:
    AwayServices &m_services;
};

class GnomeScreenSaverObject : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.ScreenSaver")

public slots:
    bool GetActive() { return false; }

signals:
    void ActiveChanged(bool active);
};

class Mutter : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")

public:
    explicit Mutter(AwayServices &services) : m_services(services) {}

public slots:
    // Milliseconds.
    qulonglong GetIdletime()
    {
        // Adds to the same counter as the freedesktop call, so idleCalls() does not tell which of
        // the two was asked.
        m_services.countIdleCall();
        return qulonglong(m_services.idleMs());
    }

private:
    AwayServices &m_services;
};

} // namespace

const QString AwayServices::SessionPath = QStringLiteral("/org/freedesktop/login1/session/_31");

// The objects are registered whatever offer() is given later; only the names come and go. They
// have no parent and are deleted in the destructor, which finds them again by path.
AwayServices::AwayServices()
    : m_system(QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"), SystemConnection)),
      m_session(QDBusConnection::connectToBus(QDBusConnection::SessionBus, SessionConnection))
{
    const auto flags =
        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties;
    m_system.registerObject(QStringLiteral("/org/freedesktop/login1"), new LoginManager, flags);
    m_system.registerObject(SessionPath, new LoginSession, flags);
    m_session.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), new FreedesktopScreenSaver(*this), flags);
    m_session.registerObject(QStringLiteral("/org/gnome/ScreenSaver"), new GnomeScreenSaverObject, flags);
    m_session.registerObject(QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), new Mutter(*this), flags);
}

// The objects have to go while this one still exists, because two of them hold a reference to it.
// The paths must match those of the constructor. The connection members keep both connections open
// until they are destroyed right after this body.
AwayServices::~AwayServices()
{
    for (const QString &path : {QStringLiteral("/org/freedesktop/login1"), SessionPath}) {
        delete m_system.objectRegisteredAt(path);
        m_system.unregisterObject(path);
    }
    for (const QString &path :
         {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
          QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core")}) {
        delete m_session.objectRegisteredAt(path);
        m_session.unregisterObject(path);
    }
    QDBusConnection::disconnectFromBus(SystemConnection);
    QDBusConnection::disconnectFromBus(SessionConnection);
}

bool AwayServices::offer(const QStringList &names)
{
    if (!m_system.isConnected() || !m_session.isConnected()) {
        qWarning() << "no private buses:" << m_system.lastError().message() << m_session.lastError().message();
        return false;
    }
    // Goes through the known names rather than the given ones, so names from an earlier call that
    // are no longer wanted are released. A name that another connection owns makes
    // registerService() fail.
    for (const QString &name : {Login, ScreenSaver, GnomeScreenSaver, IdleMonitor, KdeScreenSaver}) {
        QDBusConnection &bus = name == Login ? m_system : m_session;
        const bool wanted = names.contains(name);
        if (wanted && !bus.registerService(name)) {
            qWarning() << "cannot own" << name << bus.lastError().message();
            return false;
        }
        if (!wanted)
            bus.unregisterService(name);
    }
    // Set only after each name went through, and read by kde(): offering the freedesktop name
    // alone gives seconds, adding KDE's gives milliseconds.
    m_offered = names;
    return true;
}

// Needs a connected system bus, since the session object is looked up there. The value is stored
// before the signal goes out, so a client that reads the property in response gets the new one.
void AwayServices::setLocked(bool locked)
{
    static_cast<LoginSession *>(m_system.objectRegisteredAt(SessionPath))->locked = locked;
    QDBusMessage changed = QDBusMessage::createSignal(SessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"));
    // The arguments of PropertiesChanged in their fixed order: the interface, the changed values,
    // and the names of properties that are invalid without a new value, here none.
    changed << QStringLiteral("org.freedesktop.login1.Session") << QVariantMap{{QStringLiteral("LockedHint"), locked}}
            << QStringList();
    m_system.send(changed);
}

// As with logind, true announces the sleep and false the waking up.
void AwayServices::sleep(bool sleeping)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    m_system.send(signal);
}

void AwayServices::screenSaver(bool active, bool gnome)
{
    // Path and interface change together, since a client listens for one pair or the other. The
    // signal is sent whether or not the matching name is offered.
    QDBusMessage signal = gnome ? QDBusMessage::createSignal(QStringLiteral("/org/gnome/ScreenSaver"), GnomeScreenSaver,
                                                             QStringLiteral("ActiveChanged"))
                                : QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                             ScreenSaver, QStringLiteral("ActiveChanged"));
    signal << active;
    m_session.send(signal);
}

#include "awayservices.moc"
