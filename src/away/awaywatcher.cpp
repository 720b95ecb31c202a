#include "awaywatcher.h"

#include "clock.h"

namespace {

const QString LoginSession = QStringLiteral("org.freedesktop.login1.Session");

// The idle time is asked for this often while nobody is away, and more often while someone is, so a return
// is noticed soon.
const int PollMs = 30 * 1000;
const int AwayPollMs = 5 * 1000;

} // namespace

AwayWatcher::AwayWatcher(QObject *parent) : QObject(parent)
{
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &AwayWatcher::pollIdle);
}

void AwayWatcher::setPolling(bool polling)
{
    m_polling = polling;
    if (polling)
        schedulePoll();
    else
        m_poll.stop();
}

void AwayWatcher::addSource(const QString &source)
{
    if (m_sources.contains(source))
        return;
    m_sources.append(source);
    emit sourcesChanged();
}

void AwayWatcher::schedulePoll()
{
    if (m_polling && !m_idleService.isEmpty())
        m_poll.start(m_reasons & Idle ? AwayPollMs : PollMs);
}

void AwayWatcher::idleAnswered(qint64 idleMs)
{
    const QDateTime now = Clock::now();
    QDateTime lastActive = now.addMSecs(-idleMs);
    // An idle time that reaches back before the wake counts the sleep, which was answered on waking: the
    // user is back from the wake on, not away since before it.
    if (m_wokeAt.isValid() && lastActive < m_wokeAt && m_wokeAt <= now) {
        lastActive = m_wokeAt;
        idleMs = lastActive.msecsTo(now);
    }
    if (idleMs >= IdleAwayMs)
        begin(Idle, lastActive);
    else if (m_reasons & Idle)
        end(Idle, lastActive);
}

void AwayWatcher::sessionPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    if (interface != LoginSession || !changed.contains(QStringLiteral("LockedHint")))
        return;
    sessionLockChanged(changed.value(QStringLiteral("LockedHint")).toBool());
}

void AwayWatcher::sessionLockChanged(bool locked)
{
    if (locked)
        begin(SessionLocked, Clock::now());
    else
        end(SessionLocked, Clock::now());
}

void AwayWatcher::prepareForSleep(bool sleeping)
{
    if (sleeping) {
        begin(Sleeping, Clock::now());
        return;
    }
    // Waking the machine is coming back, unless the screen is locked; the idle time may still count from
    // before the sleep.
    m_wokeAt = Clock::now();
    end(Sleeping | Idle, m_wokeAt);
}

void AwayWatcher::screenSaverActiveChanged(bool active)
{
    if (active)
        begin(ScreenSaverActive, Clock::now());
    else
        end(ScreenSaverActive, Clock::now());
}

void AwayWatcher::begin(Reason reason, const QDateTime &since)
{
    const bool first = m_reasons == 0;
    m_reasons |= reason;
    if (first || since < m_since)
        m_since = since;
    // A lock or a sleep usually follows a while without input: the absence began with it.
    if (reason != Idle)
        pollIdle();
    else
        schedulePoll();
}

void AwayWatcher::end(int reasons, const QDateTime &at)
{
    if (!(m_reasons & reasons))
        return;
    m_reasons &= ~reasons;
    if (m_reasons == Idle) {
        // Unlocked: the idle time says at once whether someone is back.
        pollIdle();
        return;
    }
    if (m_reasons != 0)
        return;
    const QDateTime since = m_since;
    m_since = QDateTime();
    emit returned(since, std::max(since, at));
    schedulePoll();
}
