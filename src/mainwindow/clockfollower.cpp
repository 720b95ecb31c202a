#include "clockfollower.h"

#include "clock.h"

#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QTimeEdit>

ClockFollower::ClockFollower(QTimeEdit *time, QDateEdit *date, QObject *parent)
    : QObject(parent), m_time(time), m_date(date)
{
    m_ticker = new MinuteTicker(this);
    connect(m_ticker, &MinuteTicker::minuteChanged, this, &ClockFollower::follow);

    // Any change of the time field that this class did not make is the user's.
    connect(time, &QTimeEdit::timeChanged, this, [this]() {
        if (!m_settingTime)
            m_following = false;
    });
    // Typing that does not (yet) make a valid time changes no value, but it is the user's all the same.
    if (auto *edit = time->findChild<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, [this]() { m_typed = true; });
    time->installEventFilter(this);
}

void ClockFollower::pause()
{
    m_following = false;
}

void ClockFollower::resume()
{
    m_following = m_date->date() == Clock::now().date();
    follow();
}

bool ClockFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_time) {
        if (event->type() == QEvent::FocusIn) {
            m_typed = false;
        } else if (event->type() == QEvent::FocusOut) {
            // Seen before the field tidies its text: a valid typed time is the user's, anything else
            // falls back and the field follows on.
            if (m_typed && m_time->hasAcceptableInput())
                m_following = false;
            m_typed = false;
            QMetaObject::invokeMethod(this, &ClockFollower::follow, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

// The current minute, never below the field's minimum (past the day's last booking or the running time
// assignment's start).
void ClockFollower::follow()
{
    if (m_following && m_date->date() != Clock::now().date())
        m_following = false;
    if (!m_following || m_time->hasFocus())
        return;
    const QTime now = Clock::now().time();
    const QTime minute(now.hour(), now.minute());
    m_settingTime = true;
    m_time->setTime(qMax(minute, m_time->minimumTime()));
    m_settingTime = false;
}
