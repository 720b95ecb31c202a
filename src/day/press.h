#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// One press of Start (Switch while a time assignment runs) or End, from the window's buttons or from
// outside the window: the tray, a command, a prompt. Every one runs through DayEngine::press.
struct Press
{
    enum class Kind
    {
        Start,
        End
    };
    Kind kind = Kind::Start;
    // Null: today; the engine moves there and presses once the day is loaded.
    QDate date;
    // Null: the current minute, for a press from outside the window. It is refused while that minute lies
    // before the day's last entry plus one, so a minute that has not begun is never booked. A time below
    // that minimum is refused as well.
    QTime time;
    // The time is the clock's minute as the window's field showed it, not one the user chose. The field
    // never shows less than the day's minimum, so right after an entry it shows a minute that has not
    // begun; that minute is refused as it is for a press from outside, never booked ahead of the clock.
    bool timeFollowsClock = false;
    // Unset: what the entry line holds. The project is a project value, not its label.
    std::optional<QString> project;
    std::optional<QString> subproject;
    std::optional<QString> workpackage;
    std::optional<QString> text;
    // False: the caller does not want a failure shown in a message box, only handed to it. The engine
    // never shows anything; the window reads this for its own presses and the tray's.
    bool showWarnings = true;
    // While an edit dialog is open on the press's day: true waits until it is closed, false refuses.
    bool waitForDialogs = false;
};

struct PressOutcome
{
    // True when the press is recorded: the server has it, or it is kept (see `kept`). A caller must not
    // press again after a success, kept or not: that would make a second entry.
    bool success = false;
    // The warning of a failed or refused press: its sentence, and the sentence with the reason.
    QString sentence;
    QString message;
    // The server could not be reached (no answer at all) and the press is kept on disk, shown as not yet
    // sent and sent later by the engine itself, in press order. `success` is true then, and `sentence`
    // says that it waits for the server.
    bool kept = false;
    // Refused because another press is still being handled: never worth a box.
    bool alreadyRunning = false;
};

// The values of the entry line a press takes where it gives none of its own.
struct EntryLine
{
    QTime time;
    QString project;
    QString subproject;
    QString workpackage;
    QString text;
};

// The day a press is judged on, as its last check found it.
struct PressDay
{
    enum class State
    {
        Loading,
        Unknown,
        Ready,
        Running,
        Illegal
    };
    State state = State::Loading;
    QString errorMessage;
    // The earliest minute a press may take: one past the day's last entry.
    QTime minimumTime;
};

// Why `press` may not run on `day` now (empty when it may), and otherwise the minute it takes in `time`.
// `knownProject` says whether a project value is in the project list; `now` is the clock's time;
// `entryTime` is the entry line's time, taken by a press without one on a day other than today.
QString pressRefusal(const Press &press, const PressDay &day, bool knownProject, const QDateTime &now,
                     const QTime &entryTime, QTime *time);
