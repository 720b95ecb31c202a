#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What a start of the program asks for: a verb for the running instance, or nothing but the window.
struct Command
{
    enum class Verb
    {
        None,   // a plain start: the window comes forward
        Start,  // clock in or switch, to `project` when given
        Switch, // Start with a `project` that must be given
        End,
        Show,
        Status
    };
    Verb verb = Verb::None;
    QString project;
    bool json = false;      // --status as one JSON object
    bool minimized = false; // start in the tray, else minimized
    // False when nobody reads the caller's standard error (a launcher, a detached process): a refusal
    // then shows as a desktop notification too.
    bool terminal = true;
    // The desktop's token for bringing a window forward (Wayland's activation, X11's startup id).
    QString activationToken;

    bool operator==(const Command &other) const
    {
        return verb == other.verb && project == other.project && json == other.json && minimized == other.minimized &&
               terminal == other.terminal && activationToken == other.activationToken;
    }
};

// The exit codes of a command.
enum CommandExit
{
    ExitSuccess = 0,
    ExitFailure = 1,
    ExitUsage = 2,
    ExitNotRunning = 3
};

struct CommandLine
{
    enum class Outcome
    {
        Run,
        Help,
        Version,
        Error
    };
    Outcome outcome = Outcome::Run;
    Command command;
    // The help or version text, or the usage error.
    QString text;
};

// Reads the program's arguments (the first is the program itself). The texts are translated with the
// catalogues installed when it is called.
CommandLine parseCommandLine(const QStringList &arguments);

// False when the arguments ask for a command that never becomes the instance (help, version, a usage
// error, a press or the status): such a start needs no window system. Works before the application exists.
bool needsWindowSystem(const QStringList &arguments);

// What the running instance answers a command with.
struct CommandReply
{
    int exitCode = ExitSuccess;
    QString out; // for standard output, without the final line break
    QString err; // for standard error
};

// The messages between a second start and the running instance: one JSON object each, on one line.
QByteArray encodeCommand(const Command &command);
std::optional<Command> decodeCommand(const QByteArray &data);
QByteArray encodeReply(const CommandReply &reply);
std::optional<CommandReply> decodeReply(const QByteArray &data);
