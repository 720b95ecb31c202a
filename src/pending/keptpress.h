#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// A write of a kept press whose answer was lost after the request left: the server may have carried it out,
// or may still be carrying it out. It is never sent again until a reload of the day, asked for after the
// server could have finished it, shows it missing.
struct LostWrite
{
    enum class Kind
    {
        None,
        CreateBooking,        // `type` at `time`
        FinishTimeAssignment, // time assignment `entry` given `timespan`
        CreateTimeAssignment  // the press's values at the assigned time `time`
    };
    Kind kind = Kind::None;
    // When the request left, on the wall clock (a restart has nothing else).
    QDateTime sentAt;
    QTime time;
    QString type;
    int entry = 0;
    QTime timespan;
};

// A press of Start (Switch) or End whose request got no answer, kept until the server has it. The values
// are those the press was made with; what it still has to send is worked out against the day as the
// server has it when it is sent.
struct KeptPress
{
    enum class Kind
    {
        Start,
        End
    };
    QString id;
    // Order of the presses: counts up with every press, whatever the wall clock did meanwhile.
    qint64 sequence = 0;
    Kind kind = Kind::Start;
    QDate date;
    QTime time;
    QString project;
    QString subproject;
    QString workpackage;
    QString text;
    // The wall-clock moment of the press, for the record only.
    QDateTime pressedAt;
    // Parked: the day on the server did not allow it; it waits for the user's decision.
    bool parked = false;
    QString parkedReason;
    // The user chose to send it as it is: the next attempt passes over the day check's objections.
    bool sendAnyway = false;
    // Set while one of its writes has an unknown outcome.
    LostWrite lost;
};
