#pragma once

// Stand-ins for the services that tell about time away: logind on the private system bus (a session with
// its LockedHint, the manager's PrepareForSleep), and on the session bus the freedesktop and GNOME screen
// savers and GNOME's idle monitor. Each runs on a bus connection of its own on the test's thread; the
// program only calls them asynchronously, so it never waits for them.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class AwayServices : public QObject
{
    Q_OBJECT

public:
    AwayServices();
    ~AwayServices() override;

    // Registers the names given (of org.freedesktop.login1, org.freedesktop.ScreenSaver,
    // org.gnome.ScreenSaver, org.gnome.Mutter.IdleMonitor, and org.kde.screensaver, which makes the
    // freedesktop screen saver KDE's) and releases the others. False with a warning
    // when a bus or a name is not there.
    bool offer(const QStringList &names);

    void setLocked(bool locked);
    void sleep(bool sleeping);
    // ActiveChanged of the freedesktop screen saver, or of GNOME's.
    void screenSaver(bool active, bool gnome = false);
    // The idle time both idle calls answer.
    void setIdleMs(qint64 idleMs) { m_idleMs = idleMs; }
    qint64 idleMs() const { return m_idleMs; }
    // How often an idle time was asked for.
    int idleCalls() const { return m_idleCalls; }
    bool kde() const { return m_offered.contains(QStringLiteral("org.kde.screensaver")); }
    void countIdleCall() { ++m_idleCalls; }

    static const QString SessionPath;

private:
    QDBusConnection m_system;
    QDBusConnection m_session;
    QStringList m_offered;
    qint64 m_idleMs = 0;
    int m_idleCalls = 0;
};
