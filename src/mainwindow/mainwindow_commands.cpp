/*
 * Gives callers outside the window a copy of today's state and the known projects, brings the
 * window up or leaves it in the tray, and signals once day and projects have both answered.
 */
#include "mainwindow.h"

#include "clock.h"
#include "todayglance.h"
#include "trayindicator.h"

TodayStatus MainWindow::todayStatus() const
{
    const TodayGlance::Summary today = m_glance->summary(Clock::now());
    TodayStatus status;
    status.offline = offline;
    status.state = TodayStatus::State::Stopped;
    if (!today.known)
        return status;
    // Whole minutes, rounded down: 119 seconds give 1. A negative sum becomes -1 before the
    // division, because -30 / 60 would come out as 0 and pass for a real total.
    status.todayMinutes = today.bookedSecs < 0 ? -1 : int(today.bookedSecs / 60);
    switch (today.state) {
    case DayCheck::State::Running:
        status.state = TodayStatus::State::Running;
        status.project = today.project;
        status.since = today.since;
        break;
    case DayCheck::State::Illegal:
        status.state = TodayStatus::State::Illegal;
        status.illegalMessage = today.errorMessage;
        break;
    case DayCheck::State::Ready:
        break;
    }
    return status;
}

QVector<ProjectChoice> MainWindow::projectChoices() const
{
    QVector<ProjectChoice> choices;
    for (auto it = projectLabels.constBegin(); it != projectLabels.constEnd(); ++it)
        choices.append({it.value(), it.key()});
    return choices;
}

void MainWindow::showFromOutside()
{
    m_glance->tray()->showWindow();
}

void MainWindow::showInTray()
{
    if (!startInTray())
        showMinimized();
}

void MainWindow::noteCommandsReady(bool day, bool projects)
{
    // Compared before and after, so the signal goes out only from the call that completes
    // readiness.
    const bool before = isReadyForCommands();
    m_dayAnswered = m_dayAnswered || day;
    m_projectsAnswered = m_projectsAnswered || projects;
    if (!before && isReadyForCommands())
        emit readyForCommands();
}
