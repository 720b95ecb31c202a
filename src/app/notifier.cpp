#include "notifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QSystemTrayIcon>

namespace {

const QString NotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationsPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

Notifier::Notifier(QObject *parent) : QObject(parent) {}

void Notifier::setFallback(QSystemTrayIcon *tray)
{
    m_tray = tray;
}

void Notifier::notify(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        showBalloon(summary, body);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(NotificationsService, NotificationsPath, NotificationsService,
                                                       QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("horolan")},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    call << QStringLiteral("Horolan") << uint(0) << QStringLiteral("horolan") << summary << body << QStringList()
         << hints << int(-1);
    // Asynchronous: a service that is started on demand must not stall the window.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, summary, body]() {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qInfo() << "no notification service:" << reply.error().name();
            showBalloon(summary, body);
        }
    });
}

void Notifier::showBalloon(const QString &summary, const QString &body)
{
    if (m_tray && m_tray->isVisible() && QSystemTrayIcon::supportsMessages()) {
        m_tray->showMessage(summary, body, QSystemTrayIcon::Information);
        return;
    }
    qInfo() << "reminder not shown, no notification service and no tray:" << summary;
}
