/*
 * Connects the absence watcher, the rules for a question and the window's presses. dayChecked()
 * switches the polling and keeps the day that returned() later judges an absence by; a resulting
 * question waits in m_question until answer() clears it and starts its presses.
 */
#include "awaycontroller.h"

#include "awaywatcher.h"
#include "clock.h"
#include "horolansettings.h"

#include <QTimer>

AwayController::AwayController(HorolanSettings &settings, PressFunction press, std::function<QDate()> shown,
                               QObject *parent)
    : QObject(parent), m_settings(settings), m_press(std::move(press)), m_shown(std::move(shown))
{
    m_watcher = new AwayWatcher(this);
    connect(m_watcher, &AwayWatcher::returned, this, &AwayController::returned);
}

void AwayController::dayChecked(const AwayDay &today)
{
    m_today = today;
    // The date is compared as well, so a day left running yesterday does not count as today's.
    const bool running = today.state == AwayDay::State::Running && today.date == Clock::now().date();
    if (running && m_settings.awayAskEnabled())
        m_watcher->start();
    m_watcher->setPolling(running && m_settings.awayAskEnabled());
}

AwaySettings AwayController::settings() const
{
    return {m_settings.awayAskEnabled(), m_settings.awayAskAfter()};
}

void AwayController::returned(const QDateTime &from, const QDateTime &to)
{
    // A further absence before the first is answered makes one absence of both, however short it was.
    const AwayQuestion widened =
        hasQuestion() ? awayQuestion(m_question.from, to, m_today, m_shown(), settings()) : AwayQuestion();
    // With 10:00 to 10:20 still open, an absence from 10:25 to 10:27 is first tried as 10:00 to
    // 10:27, then on its own. If neither gives a question, the open one stays.
    const AwayQuestion next = widened.isEmpty() ? awayQuestion(from, to, m_today, m_shown(), settings()) : widened;
    if (next.isEmpty())
        return;
    m_question = next;
    emit asked();
}

void AwayController::answer(AwayAnswer::Kind kind)
{
    // `chosen` points into m_question, so its presses are copied before the question is cleared.
    const AwayAnswer *chosen = m_question.answer(kind);
    const QVector<Press> presses = chosen ? chosen->presses : QVector<Press>();
    m_question = AwayQuestion();
    emit closed();
    run(presses);
}

void AwayController::run(QVector<Press> presses)
{
    if (presses.isEmpty())
        return;
    const Press first = presses.takeFirst();
    // A failed press drops the rest: after a failed End no Start follows.
    m_press(first, [this, presses](const PressOutcome &outcome) {
        // Not inside the reload that delivers the outcome: the next press runs request loops of its own.
        if (outcome.success)
            QTimer::singleShot(0, this, [this, presses]() { run(presses); });
    });
}
