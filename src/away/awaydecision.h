#pragma once

#include "press.h"

#include <QDateTime>
#include <QVector>

struct AwaySettings
{
    bool ask = true;
    // The shortest absence that is asked about.
    QTime after = QTime(0, 15);
};

// Today as the window checked it last: what an answer may press.
struct AwayDay
{
    enum class State
    {
        Unknown,
        Ready,
        Running,
        Illegal
    };
    QDate date;
    State state = State::Unknown;
    // The earliest minute an End may take: one past the running time assignment's start.
    QTime minimumTime;
    // The running time assignment, which a break continues.
    QString project;
    QString subproject;
    QString workpackage;
    QString text;
};

struct AwayAnswer
{
    enum class Kind
    {
        Keep,
        Break,
        ClockedOut
    };
    Kind kind = Kind::Keep;
    // Run one after the other, each only once the one before has succeeded.
    QVector<Press> presses;
};

struct AwayQuestion
{
    // Whole minutes; `from` is never before the running time assignment began.
    QDateTime from;
    QDateTime to;
    // Empty: nothing to ask.
    QVector<AwayAnswer> answers;

    bool isEmpty() const { return answers.isEmpty(); }
    bool offers(AwayAnswer::Kind kind) const;
    const AwayAnswer *answer(AwayAnswer::Kind kind) const;

    // "You were away from 12:03 to 12:41 (0:38h)."
    QString text() const;
    QString label(AwayAnswer::Kind kind) const;
};

// What to ask about an absence from `from` to `to`, given the day as last checked and the date the window
// shows. Only an absence that began on a running day and lasted at least the set length is asked about;
// one across midnight or on a day the window does not show may only be kept or end the day where it began.
AwayQuestion awayQuestion(const QDateTime &from, const QDateTime &to, const AwayDay &day, const QDate &shown,
                          const AwaySettings &settings);
