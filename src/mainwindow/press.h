#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// One press of Start (Switch while a time assignment runs) or End, from the window's buttons or from
// outside the window: the tray, a command, a prompt. Every one runs the same requests.
struct Press
{
    enum class Kind
    {
        Start,
        End
    };
    Kind kind = Kind::Start;
    // Null: today; the window moves there and presses once the day is loaded.
    QDate date;
    // Null: the current minute, never below the time field's minimum. A time below the minimum is refused.
    QTime time;
    // Unset: what the entry line holds. The project is a project value, not its label.
    std::optional<QString> project;
    std::optional<QString> subproject;
    std::optional<QString> workpackage;
    std::optional<QString> text;
    // False: a failure is not shown in a message box, only handed to the caller.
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
    // The server could not be reached (no answer at all) and the press is kept on disk, shown in the
    // window as not yet sent and sent later by the window itself, in press order. `success` is true then,
    // and `sentence` says that it waits for the server.
    bool kept = false;
};
