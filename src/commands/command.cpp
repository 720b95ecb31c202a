/*
 * Parses the program's arguments into one command, and turns commands and their replies into
 * compact JSON and back, so that a second start can hand its command to the running program.
 * Parsing ends in one of four outcomes: run, help, version or error; the command counts for the
 * first alone. The encode and decode functions are pairs that must agree on member names. One
 * table of verb names serves both directions.
 */
#include "command.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The callers mark each literal with QT_TRANSLATE_NOOP because the translation tools cannot see
// text passed through a variable. Before the application object exists the text comes back
// untranslated.
QString trCommands(const char *text)
{
    return QCoreApplication::translate("Commands", text);
}

struct VerbName
{
    Command::Verb verb;
    const char *name;
};

// These names are the encoded form of the verbs, so both programs must agree on them. A verb added
// to the enumeration needs an entry here, or decodeCommand refuses what encodeCommand wrote for
// it.
const VerbName verbNames[] = {{Command::Verb::None, "none"},     {Command::Verb::Start, "start"},
                              {Command::Verb::Switch, "switch"}, {Command::Verb::End, "end"},
                              {Command::Verb::Show, "show"},     {Command::Verb::Status, "status"}};

QString verbName(Command::Verb verb)
{
    for (const VerbName &entry : verbNames)
        if (entry.verb == verb)
            return QLatin1String(entry.name);
    // A verb without an entry is encoded as an empty name, which verbFromName does not find.
    return QString();
}

// The match is exact and case-sensitive; an absent or unknown name gives no verb, not Verb::None,
// so a damaged message is not mistaken for a plain start.
std::optional<Command::Verb> verbFromName(const QString &name)
{
    for (const VerbName &entry : verbNames)
        if (name == QLatin1String(entry.name))
            return entry.verb;
    return std::nullopt;
}

CommandLine usageError(const QString &text)
{
    CommandLine result;
    result.outcome = CommandLine::Outcome::Error;
    result.text = text;
    return result;
}

} // namespace

// Works without an application object, as needsWindowSystem may ask before one is created. The
// checks run in a fixed order, and the first that fails supplies the text.
CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(trCommands(QT_TRANSLATE_NOOP(
        "Commands", "Time recording for evoApps. A second start hands its command to the running program.")));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  trCommands(QT_TRANSLATE_NOOP("Commands", "Show this help and exit.")));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     trCommands(QT_TRANSLATE_NOOP("Commands", "Show the version and exit.")));
    // A plain flag: an option with a value would require one, yet --start may stand alone. Its
    // project is therefore read from the positional arguments.
    const QCommandLineOption start(
        QStringLiteral("start"),
        trCommands(QT_TRANSLATE_NOOP("Commands", "Clock in (switch while clocked in), to PROJECT when given.")));
    // The third argument, the value's name, is what makes the option demand a project; "--switch"
    // at the end of the line is already a parse error.
    const QCommandLineOption switchTo(
        QStringLiteral("switch"),
        trCommands(QT_TRANSLATE_NOOP("Commands", "Switch to PROJECT (clock in to it while clocked out).")),
        trCommands(QT_TRANSLATE_NOOP("Commands", "PROJECT")));
    const QCommandLineOption end(QStringLiteral("end"), trCommands(QT_TRANSLATE_NOOP("Commands", "Clock out.")));
    const QCommandLineOption show(QStringLiteral("show"),
                                  trCommands(QT_TRANSLATE_NOOP("Commands", "Bring the window forward.")));
    const QCommandLineOption status(QStringLiteral("status"),
                                    trCommands(QT_TRANSLATE_NOOP("Commands", "Print today's state in one line.")));
    const QCommandLineOption json(QStringLiteral("json"),
                                  trCommands(QT_TRANSLATE_NOOP("Commands", "With --status: print it as JSON.")));
    const QCommandLineOption minimized(
        QStringLiteral("minimized"),
        trCommands(QT_TRANSLATE_NOOP("Commands", "Start in the tray (where there is none: minimized).")));
    // The parser stores copies and later looks options up by name, so the local objects still
    // serve for isSet and value.
    for (const QCommandLineOption &option : {help, version, start, switchTo, end, show, status, json, minimized})
        parser.addOption(option);
    parser.addPositionalArgument(
        trCommands(QT_TRANSLATE_NOOP("Commands", "PROJECT")),
        trCommands(QT_TRANSLATE_NOOP("Commands", "With --start: a project's name or number, or the start of it.")),
        trCommands(QT_TRANSLATE_NOOP("Commands", "[PROJECT]")));

    // parse, unlike process, neither prints nor exits, which leaves the reaction to the caller. It
    // skips the first entry as the program's name, so the list has to include it.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Help comes before the rules on combining options, so "--help --start --end" shows help. An
    // unknown option has already been refused above.
    if (parser.isSet(help)) {
        CommandLine result;
        result.outcome = CommandLine::Outcome::Help;
        // The help names the program as started: only once the application exists.
        if (QCoreApplication::instance())
            result.text = parser.helpText();
        return result;
    }
    // Tested after help, which wins when both are given.
    if (parser.isSet(version)) {
        CommandLine result;
        result.outcome = CommandLine::Outcome::Version;
        result.text = QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
        return result;
    }

    CommandLine result;
    Command &command = result.command;
    int verbs = 0;
    // Points at the local options above, which outlive the loop. A new verb option has to be added
    // here as well as to the parser, or it is accepted without effect.
    const QPair<const QCommandLineOption *, Command::Verb> verbOptions[] = {{&start, Command::Verb::Start},
                                                                            {&switchTo, Command::Verb::Switch},
                                                                            {&end, Command::Verb::End},
                                                                            {&show, Command::Verb::Show},
                                                                            {&status, Command::Verb::Status}};
    // Counts different verbs, not occurrences: "--end --end" counts once, "--start --end" twice.
    // With several the last in the table would stay in the command, hence the check that follows.
    for (const auto &entry : verbOptions) {
        if (parser.isSet(*entry.first)) {
            command.verb = entry.second;
            ++verbs;
        }
    }
    if (verbs > 1)
        return usageError(trCommands(
            QT_TRANSLATE_NOOP("Commands", "Give only one of --start, --switch, --end, --show and --status.")));

    const QStringList positional = parser.positionalArguments();
    if (command.verb == Command::Verb::Start) {
        if (positional.size() > 1)
            return usageError(trCommands(QT_TRANSLATE_NOOP("Commands", "--start takes at most one project.")));
        // No project is fine for --start, but a blank one is an error: "--start ' '" trims to
        // nothing and would otherwise pass as a start without a project.
        if (!positional.isEmpty()) {
            command.project = positional.constFirst().trimmed();
            if (command.project.isEmpty())
                return usageError(trCommands(QT_TRANSLATE_NOOP("Commands", "The project is empty.")));
        }
    } else if (!positional.isEmpty()) {
        // Applies to --switch too, whose project is the option's value: in "--switch A B" the B is
        // left over and refused.
        return usageError(
            trCommands(QT_TRANSLATE_NOOP("Commands", "Unexpected argument \"%1\".")).arg(positional.constFirst()));
    }
    if (command.verb == Command::Verb::Switch) {
        // The option may be present with a blank value, as in "--switch=", so presence alone does
        // not prove there is a project.
        command.project = parser.value(switchTo).trimmed();
        if (command.project.isEmpty())
            return usageError(trCommands(QT_TRANSLATE_NOOP("Commands", "The project is empty.")));
    }
    command.json = parser.isSet(json);
    if (command.json && command.verb != Command::Verb::Status)
        return usageError(trCommands(QT_TRANSLATE_NOOP("Commands", "--json goes with --status only.")));
    // Concerns how the window first appears, so it fits just the plain start, where the verb is
    // still None.
    command.minimized = parser.isSet(minimized);
    if (command.minimized && command.verb != Command::Verb::None)
        return usageError(trCommands(QT_TRANSLATE_NOOP("Commands", "--minimized goes without any other option.")));
    return result;
}

// Tells from the arguments alone whether a window can be wanted: for a plain start or --show.
// Help, version, usage errors and the other verbs give false.
bool needsWindowSystem(const QStringList &arguments)
{
    const CommandLine commandLine = parseCommandLine(arguments);
    return commandLine.outcome == CommandLine::Outcome::Run &&
           (commandLine.command.verb == Command::Verb::None || commandLine.command.verb == Command::Verb::Show);
}

// Writes every member except the activation token, which is left out when empty; the decoder reads
// its absence as empty again.
QByteArray encodeCommand(const Command &command)
{
    QJsonObject object;
    object.insert(QStringLiteral("verb"), verbName(command.verb));
    object.insert(QStringLiteral("project"), command.project);
    object.insert(QStringLiteral("json"), command.json);
    object.insert(QStringLiteral("minimized"), command.minimized);
    object.insert(QStringLiteral("terminal"), command.terminal);
    if (!command.activationToken.isEmpty())
        object.insert(QStringLiteral("activation"), command.activationToken);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<Command> decodeCommand(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // Broken JSON gives a null document, which is no object either, so one test covers both.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // The verb is the one member that must be present and known; the others fall back to defaults.
    const std::optional<Command::Verb> verb = verbFromName(object.value(QStringLiteral("verb")).toString());
    if (!verb)
        return std::nullopt;
    Command command;
    command.verb = *verb;
    command.project = object.value(QStringLiteral("project")).toString();
    command.json = object.value(QStringLiteral("json")).toBool();
    command.minimized = object.value(QStringLiteral("minimized")).toBool();
    // A message without this member counts as coming from a terminal, while the flags above are
    // false when absent.
    command.terminal = object.value(QStringLiteral("terminal")).toBool(true);
    command.activationToken = object.value(QStringLiteral("activation")).toString();
    return command;
}

// The exit code and both output texts are written even when empty, so the receiver can tell a
// silent reply from a damaged one.
QByteArray encodeReply(const CommandReply &reply)
{
    QJsonObject object;
    object.insert(QStringLiteral("exit"), reply.exitCode);
    object.insert(QStringLiteral("out"), reply.out);
    object.insert(QStringLiteral("err"), reply.err);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<CommandReply> decodeReply(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue exitCode = object.value(QStringLiteral("exit"));
    // Without a numeric exit code the reply is refused. Falling back to toInt's 0 would report a
    // damaged reply as success.
    if (!exitCode.isDouble())
        return std::nullopt;
    CommandReply reply;
    reply.exitCode = exitCode.toInt();
    // Absent texts become empty and do not invalidate the reply.
    reply.out = object.value(QStringLiteral("out")).toString();
    reply.err = object.value(QStringLiteral("err")).toString();
    return reply;
}
