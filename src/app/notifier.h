#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QSystemTrayIcon;

// Desktop notifications: the desktop's notification service (org.freedesktop.Notifications) where the
// session bus has one, else the tray icon's balloon, else only the log.
class Notifier : public QObject
{
    Q_OBJECT

public:
    explicit Notifier(QObject *parent = nullptr);

    // The balloon to fall back on; a hidden icon shows none.
    void setFallback(QSystemTrayIcon *tray);

    // Summary and body are plain text.
    void notify(const QString &summary, const QString &body);

private:
    void showBalloon(const QString &summary, const QString &body);

    QPointer<QSystemTrayIcon> m_tray;
};
