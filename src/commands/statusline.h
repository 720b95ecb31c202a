#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>

// Today's state as a panel shows it.
struct TodayStatus
{
    enum class State
    {
        NotRunning, // no instance answers
        NotSignedIn,
        Stopped,
        Running,
        Illegal
    };
    State state = State::NotSignedIn;
    // The server cannot be reached: presses wait until it can.
    bool offline = false;
    QTime since;     // the running time assignment's start
    QString project; // its project as the project box names it
    // Today's booked time up to now; negative when the day's bookings do not add up.
    int todayMinutes = -1;
    QString illegalMessage;
};

// "Clocked in since 08:02 on Kundenprojekt Alpha (2001) — today 5:57h" and its siblings.
QString statusLine(const TodayStatus &status);
// The object waybar's custom module reads (return-type json): text, tooltip, class, and the figures.
QByteArray statusJson(const TodayStatus &status);
// "5:57h": hours unpadded, as many as there are.
QString formatTodayMinutes(int minutes);
