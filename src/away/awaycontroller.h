#pragma once

#include "awaydecision.h"

#include <QObject>

#include <functional>

class AwayWatcher;
class HorolanSettings;

// Turns the absences the watcher reports into one open question at a time and runs the presses of the
// answer chosen. It never presses by itself.
class AwayController : public QObject
{
    Q_OBJECT

public:
    using PressFunction = std::function<void(const Press &, std::function<void(const PressOutcome &)>)>;

    // `press` runs a press as the window's buttons do; `shown` gives the date the window shows.
    AwayController(HorolanSettings &settings, PressFunction press, std::function<QDate()> shown,
                   QObject *parent = nullptr);

    AwayWatcher *watcher() { return m_watcher; }

    // Today as the server last confirmed it; the sources are looked for once the day first runs.
    void dayChecked(const AwayDay &today);

    bool hasQuestion() const { return !m_question.isEmpty(); }
    const AwayQuestion &question() const { return m_question; }
    // Closes the question; the answer's presses run one after the other, each only after the one before
    // succeeded.
    void answer(AwayAnswer::Kind kind);

signals:
    // A question was asked, or extended by a further absence.
    void asked();
    // The open question is answered or gone.
    void closed();

private:
    void returned(const QDateTime &from, const QDateTime &to);
    void run(QVector<Press> presses);
    AwaySettings settings() const;

    HorolanSettings &m_settings;
    PressFunction m_press;
    std::function<QDate()> m_shown;
    AwayWatcher *m_watcher = nullptr;
    AwayDay m_today;
    AwayQuestion m_question;
};
