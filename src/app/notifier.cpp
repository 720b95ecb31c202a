/*
 * Sends notifications to the desktop's service over the session bus, without waiting for the
 * answer. A plain message falls back to the tray balloon or the log when the bus is missing or the
 * call fails, while a question reports through its callback whether it was shown. The id the
 * service returns for a question is kept in m_question, and later action and close signals are
 * matched against it, because they can also concern other programs' notifications.
 */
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
    // summary and body are captured by value because the reply arrives after notify() has
    // returned. With this as context, a Notifier destroyed in the meantime gets no call.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, summary, body]() {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qInfo() << "no notification service:" << reply.error().name();
            showBalloon(summary, body);
        }
    });
}

void Notifier::ask(const QString &summary, const QString &body, const QVector<QPair<QString, QString>> &actions,
                   std::function<void(const QString &)> chosen, std::function<void(bool)> shown)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (shown)
            shown(false);
        return;
    }
    // Subscribes on the first question, before Notify goes out, so that a quick answer is not
    // missed.
    if (!m_subscribed) {
        m_subscribed = true;
        bus.connect(NotificationsService, NotificationsPath, NotificationsService, QStringLiteral("ActionInvoked"),
                    this, SLOT(actionInvoked(uint, QString)));
        bus.connect(NotificationsService, NotificationsPath, NotificationsService, QStringLiteral("NotificationClosed"),
                    this, SLOT(notificationClosed(uint, uint)));
    }
    m_chosen = std::move(chosen);
    // Keys and labels alternate in one flat list: the pairs (a, A) and (b, B) become a, A, b, B.
    QStringList list;
    for (const auto &action : actions)
        list << action.first << action.second;
    QDBusMessage call = QDBusMessage::createMethodCall(NotificationsService, NotificationsPath, NotificationsService,
                                                       QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("horolan")},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
                            {QStringLiteral("resident"), true}};
    // Never expires: the question stays until it is answered.
    call << QStringLiteral("Horolan") << m_question << QStringLiteral("horolan") << summary << body << list << hints
         << int(0);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, shown]() {
        watcher->deleteLater();
        // Until this reply is in, m_question still holds 0 or the id of the question being
        // replaced; an error leaves it untouched.
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            qInfo() << "no notification service for a question:" << reply.error().name();
        else
            m_question = reply.value();
        if (shown)
            shown(!reply.isError());
    });
}

void Notifier::withdraw()
{
    // Dropped even when no id is known, so that an action arriving afterwards finds no callback to
    // run.
    m_chosen = nullptr;
    if (m_question == 0)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(NotificationsService, NotificationsPath, NotificationsService,
                                                       QStringLiteral("CloseNotification"));
    call << m_question;
    // Zeroed at once: the close signal that follows then changes nothing, and the next question
    // does not try to replace this one.
    m_question = 0;
    QDBusConnection::sessionBus().asyncCall(call);
}

void Notifier::actionInvoked(uint id, const QString &key)
{
    if (id == 0 || id != m_question || !m_chosen)
        return;
    // Moved out before the call, because the callback may itself call ask() or withdraw(), which
    // would otherwise overwrite the function while it runs. A second action on the same question
    // finds m_chosen empty.
    const auto chosen = std::move(m_chosen);
    m_chosen = nullptr;
    chosen(key);
}

void Notifier::notificationClosed(uint id, uint)
{
    // The next ask() then sends 0 and opens a new notification instead of replacing a closed one.
    if (id == m_question)
        m_question = 0;
}

void Notifier::showBalloon(const QString &summary, const QString &body)
{
    if (m_tray && m_tray->isVisible() && QSystemTrayIcon::supportsMessages()) {
        m_tray->showMessage(summary, body, QSystemTrayIcon::Information);
        return;
    }
    qInfo() << "reminder not shown, no notification service and no tray:" << summary;
}
