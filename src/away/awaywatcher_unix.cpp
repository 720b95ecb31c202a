/*
 * Finds the D-Bus services that tell of locking, sleeping, the screen saver and the idle time, and
 * leads their signals to the watcher's slots. start() begins two searches, and each ends in one
 * call of lookedFor(), at once or when logind has answered. Lock, sleep and screen saver arrive as
 * signals, while the idle time has to be asked for: pollIdle() sends the call, and its answer goes
 * to idleAnswered() and sets the next poll. An empty m_idleService means that there is nobody to
 * ask, and the polling rests.
 */
#include "awaywatcher.h"

#include "clock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDebug>

namespace {

const QString Login = QStringLiteral("org.freedesktop.login1");
const QString LoginPath = QStringLiteral("/org/freedesktop/login1");
const QString LoginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString ScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString GnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString IdleMonitor = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString IdleMonitorPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");

} // namespace

void AwayWatcher::start()
{
    if (m_started)
        return;
    m_started = true;
    // Two answers are awaited: logind's session and the session bus's services.
    m_lookingFor = 2;
    // The count has to stand before these calls: without logind watchLogin() calls lookedFor()
    // before it returns, and watchScreenSaver() does so in any case.
    watchLogin();
    watchScreenSaver();
}

// Sleep is signalled by logind's manager and can be subscribed to at once. The lock belongs to a
// session object whose path has to be asked for first, so that subscription waits for the answer.
void AwayWatcher::watchLogin()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(Login)) {
        lookedFor();
        return;
    }
    bus.connect(Login, LoginPath, LoginManager, QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    // The session the program runs in; started outside one (a user service), the desktop's session id.
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    QDBusMessage call;
    if (sessionId.isEmpty()) {
        call = QDBusMessage::createMethodCall(Login, LoginPath, LoginManager, QStringLiteral("GetSessionByPID"));
        // The method takes an unsigned 32-bit number; the qint64 of applicationPid() would go out
        // as another D-Bus type.
        call << uint(QCoreApplication::applicationPid());
    } else {
        call = QDBusMessage::createMethodCall(Login, LoginPath, LoginManager, QStringLiteral("GetSession"));
        call << sessionId;
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher]() {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError())
            qInfo() << "no logind session:" << reply.error().message();
        else
            watchSession(reply.value());
        // Sleep is noticed without a session, too.
        addSource(Login);
        // Comes after addSource(), since the last lookedFor() reports the sources found.
        lookedFor();
    });
}

void AwayWatcher::watchSession(const QDBusObjectPath &session)
{
    // The signal tells of any property of the session; sessionPropertiesChanged() picks out the
    // lock. The slot's parameters have to match the signal's types, or nothing is delivered.
    QDBusConnection::systemBus().connect(Login, session.path(), Properties, QStringLiteral("PropertiesChanged"), this,
                                         SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
}

// The signals are subscribed to whether or not their service is running, so a screen saver that
// starts later is heard as well. The service for the idle time is chosen here once.
void AwayWatcher::watchScreenSaver()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        lookedFor();
        return;
    }
    QDBusConnectionInterface *names = bus.interface();
    // KDE registers the freedesktop screen saver under two paths.
    for (const QString &path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")})
        bus.connect(ScreenSaver, path, ScreenSaver, QStringLiteral("ActiveChanged"), this,
                    SLOT(screenSaverActiveChanged(bool)));
    bus.connect(GnomeScreenSaver, QStringLiteral("/org/gnome/ScreenSaver"), GnomeScreenSaver,
                QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    for (const QString &name : {ScreenSaver, GnomeScreenSaver}) {
        if (names->isServiceRegistered(name))
            addSource(name);
    }
    // GNOME's idle monitor where there is one: GNOME's freedesktop screen saver does not tell the idle time.
    if (names->isServiceRegistered(IdleMonitor)) {
        m_idleService = IdleMonitor;
        addSource(IdleMonitor);
    } else if (names->isServiceRegistered(ScreenSaver)) {
        m_idleService = ScreenSaver;
        // KDE's screen locker answers in milliseconds although the interface says seconds.
        m_idleInMs = names->isServiceRegistered(QStringLiteral("org.kde.screensaver"));
    }
    lookedFor();
}

void AwayWatcher::lookedFor()
{
    if (--m_lookingFor > 0)
        return;
    if (m_sources.isEmpty())
        qInfo().noquote() << "time away is not noticed: none of" << Login << "(system bus)," << ScreenSaver << ","
                          << GnomeScreenSaver << "and" << IdleMonitor
                          << "(session bus) answers; the X screen saver extension is not used";
    else
        qDebug() << "time away noticed through" << m_sources;
    // Polling switched on before the idle service was known started no timer, so it is made up for
    // here.
    if (m_polling)
        schedulePoll();
}

void AwayWatcher::pollIdle()
{
    // begin() and end() ask out of turn, too; while a call is out, its answer serves them as well.
    if (m_idleService.isEmpty() || m_pollRunning)
        return;
    const bool mutter = m_idleService == IdleMonitor;
    const QDBusMessage call =
        mutter
            ? QDBusMessage::createMethodCall(IdleMonitor, IdleMonitorPath, IdleMonitor, QStringLiteral("GetIdletime"))
            : QDBusMessage::createMethodCall(ScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), ScreenSaver,
                                             QStringLiteral("GetSessionIdleTime"));
    m_pollRunning = true;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, mutter]() {
        watcher->deleteLater();
        m_pollRunning = false;
        const QDBusMessage reply = watcher->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            // A screen saver that does not implement the call (GNOME's) is not asked again.
            qInfo() << "no idle time from" << m_idleService << ":" << reply.errorMessage();
            // Cleared before end(), whose schedulePoll() then starts no timer. With no more idle
            // answers to come, an absence that counts as idle is ended now.
            m_idleService.clear();
            if (m_reasons & Idle)
                end(Idle, Clock::now());
            return;
        }
        addSource(m_idleService);
        // Mutter counts milliseconds, the freedesktop screen saver seconds (KDE's: see watchScreenSaver).
        const qint64 value = reply.arguments().constFirst().toLongLong();
        // A screen saver's 90 seconds become 90000 ms, which is over IdleAwayMs: away since 90
        // seconds ago.
        idleAnswered(mutter || m_idleInMs ? value : value * 1000);
        schedulePoll();
    });
}
