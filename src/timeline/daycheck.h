#pragma once

#include "horolan.h"

#include <QString>
#include <QTime>
#include <QVector>

// The walk over one day's bookings and time assignments, free of widgets: it says what the timeline
// shows and in which state the entry line is left. MainWindow::validateEntries only applies it.
// Its sums of clock times only check the entries against each other, as the server keeps them; the day's
// booked and running time on the real clock is WorkingDay's (the Today label, the tray, the reminders).
struct DayCheck
{
    enum class State
    {
        Ready,
        Running,
        Illegal
    };

    struct Item
    {
        enum class Kind
        {
            BookingStrip,
            TimeAssignmentStrip,
            Label
        };
        Kind kind = Kind::Label;
        int index = -1;     // into the bookings or time assignments for strips
        QString text;       // for labels
        bool error = false; // a label that reports the inconsistency
    };

    QVector<Item> items;  // in timeline order, the closing "Strip rendering aborted due error." label included
    QString errorMessage; // empty for a consistent day
    State state = State::Ready;
    QTime assignedTime;
    // Null when the walk reached no start booking with a valid time.
    QTime lastTimeAssignmentStart;
    QTime minimumTime; // minimum of the time field

    // Texts are translated in the context "MainWindow".
    static DayCheck run(const QVector<Horolan::Booking> &bookings,
                        const QVector<Horolan::TimeAssignment> &timeAssignments);

    // "Assigned time: HH:mmh" for the status bar label.
    QString assignedTimeText() const;
};
