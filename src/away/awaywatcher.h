#pragma once

#include <QDBusObjectPath>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

// Notices time away from the computer. On Linux through the desktop's D-Bus services: logind's session
// lock and sleep on the system bus, the screen saver and the idle time on the session bus. On Windows
// through a hidden window of its own that hears of session lock and unlock (WTSRegisterSessionNotification)
// and of suspend and resume (WM_POWERBROADCAST), with the idle time from GetLastInputInfo. It remembers
// only when the current absence began and reports each absence once it is over.
class AwayWatcher : public QObject
{
    Q_OBJECT

public:
    explicit AwayWatcher(QObject *parent = nullptr);

    // Looks for the sources and subscribes to them; once only.
    void start();
    // The idle time is asked for only while polling is on (while clocked in).
    void setPolling(bool polling);
    bool isAway() const { return m_reasons != 0; }
    QDateTime awaySince() const { return m_since; }
    // The sources that answered so far, by D-Bus name (on Windows by the interface's name).
    QStringList sources() const { return m_sources; }
    // Windows: the window that receives the session and power messages (an HWND); 0 elsewhere.
    quintptr nativeWindow() const { return m_window; }

    // An idle time of at least this long counts as away.
    static constexpr int IdleAwayMs = 60 * 1000;

public slots:
    // Asks the idle time now instead of at the next poll.
    void pollIdle();

signals:
    // An absence from `from` to `to` is over.
    void returned(const QDateTime &from, const QDateTime &to);
    void sourcesChanged();

private slots:
    void sessionPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void prepareForSleep(bool sleeping);
    void screenSaverActiveChanged(bool active);
    void sessionLockChanged(bool locked);

private:
    enum Reason
    {
        SessionLocked = 1,
        ScreenSaverActive = 2,
        Sleeping = 4,
        Idle = 8
    };
    void watchLogin();
    void watchSession(const QDBusObjectPath &session);
    void watchScreenSaver();
    void idleAnswered(qint64 idleMs);
    void begin(Reason reason, const QDateTime &since);
    void end(int reasons, const QDateTime &at);
    void addSource(const QString &source);
    void lookedFor();
    void schedulePoll();

    int m_reasons = 0;
    QDateTime m_since;
    // The last wake from a sleep: no input can have come before it that the idle time would still count.
    QDateTime m_wokeAt;
    QStringList m_sources;
    QString m_idleService;
    bool m_idleInMs = false;
    bool m_started = false;
    bool m_polling = false;
    bool m_pollRunning = false;
    int m_lookingFor = 0;
    QTimer m_poll;
    quintptr m_window = 0;
};
