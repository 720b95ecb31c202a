#pragma once

// Stand-ins for the desktop's services on a private session bus: a notification service and a
// StatusNotifierWatcher, run on a thread and a bus connection of their own, so the program under test
// (on the main thread) talks to them over the real bus and may block on them as it does on a desktop.

#include "testsupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

struct SeenNotification
{
    QString appName;
    QString summary;
    QString body;
    // Keys and labels in turn, as Notify takes them.
    QStringList actions;
    uint id = 0;
    uint replaces = 0;
};

class DesktopServices : public QThread
{
    Q_OBJECT

public:
    DesktopServices();
    ~DesktopServices() override;

    // False (with a warning) when the services could not be registered.
    bool start();

    QVector<SeenNotification> notifications() const;
    // The services that asked the watcher to show their item.
    QStringList registeredItems() const;

    // Returns once everything the program sent on its session bus connection so far has reached the
    // services: messages of one connection arrive in order.
    void barrier();

    // The user chose the action `key` of the notification `id`.
    void invokeAction(uint id, const QString &key);

    // Calls a method over the services' own connection and waits, processing events, for the answer.
    QDBusMessage call(const QDBusMessage &message, int timeoutMs = testsupport::WaitMs);

    // Recorders; called on the services' thread.
    void recordNotification(const SeenNotification &notification);
    void recordItem(const QString &service);

protected:
    void run() override;

private:
    mutable QMutex m_mutex;
    QVector<SeenNotification> m_notifications;
    QStringList m_items;
    bool m_ready = false;
    bool m_ok = false;
};

// What a com.canonical.dbusmenu layout holds: an item with its properties and children.
struct MenuEntry
{
    int id = 0;
    QVariantMap properties;
    QVector<MenuEntry> children;

    QString label() const;
    bool enabled() const;
    bool separator() const;
};

MenuEntry menuLayout(DesktopServices &services, const QString &service, const QString &path);
QVariant itemProperty(DesktopServices &services, const QString &service, const QString &name);
// Title of an item's ToolTip (the struct (sa(iiay)ss)).
QString toolTipTitle(const QVariant &toolTip);
// The largest picture of an IconPixmap (a(iiay), ARGB32 in network byte order).
QImage largestPixmap(const QVariant &pixmaps);
