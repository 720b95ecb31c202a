#pragma once

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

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

    // A notification with actions (key and label); `chosen` gets the key of the action the user chose. A
    // further question replaces the one still shown. Without a notification service nothing is shown:
    // false then comes to `shown`.
    void ask(const QString &summary, const QString &body, const QVector<QPair<QString, QString>> &actions,
             std::function<void(const QString &)> chosen, std::function<void(bool)> shown = {});
    // Takes the question back from the screen.
    void withdraw();

private slots:
    void actionInvoked(uint id, const QString &key);
    void notificationClosed(uint id, uint reason);

private:
    void showBalloon(const QString &summary, const QString &body);

    QPointer<QSystemTrayIcon> m_tray;
    uint m_question = 0;
    std::function<void(const QString &)> m_chosen;
    bool m_subscribed = false;
};
