// The command line, the protocol between two starts, the project matcher and the status line: plain
// functions, table by table.
#include "command.h"
#include "projectmatch.h"
#include "statusline.h"
#include "windowactivation.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

// Feeds tables of input to the argument parser, the window system check, the activation plan, the
// message codec, the project matcher and the status formatter, and compares what comes back. A
// slot whose name ends in _data fills the columns and rows; its namesake then runs once per row
// and reads them with QFETCH. Command, CommandLine::Outcome and TodayStatus are declared as
// metatypes because Qt Test keeps column values by metatype. The slots share the application name
// and version set at the start and otherwise build their own data. The last pair reads two
// documents from the source tree and holds them against the parser's own help text.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(CommandLine::Outcome)
Q_DECLARE_METATYPE(TodayStatus)

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase runs once before the tests, and a _data slot
    // runs before the slot it is named after. Rename a pair together, or the test loses its table
    // and QFETCH finds no columns.
    void initTestCase();
    void commandLine_data();
    void commandLine();
    void windowSystem_data();
    void windowSystem();
    void activationPlan_data();
    void activationPlan();
    void protocolRoundTrip_data();
    void protocolRoundTrip();
    // Has no _data partner: it loops over its few inputs itself, so the first failure ends the
    // whole slot.
    void unreadableMessages();
    void projectMatch_data();
    void projectMatch();
    void status_data();
    void status();
    void documentedOptions_data();
    void documentedOptions();
};

namespace {

// Builds a Command to expect or to send. Fields without a parameter here, such as terminal and
// activationToken, keep the defaults of Command; rows that need other values set them on the
// result.
Command command(Command::Verb verb, const QString &project = QString(), bool json = false, bool minimized = false)
{
    Command result;
    result.verb = verb;
    result.project = project;
    result.json = json;
    result.minimized = minimized;
    return result;
}

// Label and value pairs that the rows of projectMatch_data() depend on. The overlaps are
// deliberate test material: P-1000 and P-1001 share a prefix in label and value, P-2000 stands
// under two labels, and the last label holds an umlaut and a line break. A new entry can make a
// prefix ambiguous that now has one match.
QVector<ProjectChoice> demoProjects()
{
    return {{QStringLiteral("Kundenportal"), QStringLiteral("P-1000")},
            {QStringLiteral("Interne Verwaltung"), QStringLiteral("P-2000")},
            {QStringLiteral("Zeiterfassung Wartung"), QStringLiteral("P-3100")},
            {QStringLiteral("Kundenportal Relaunch"), QStringLiteral("P-1001")},
            {QStringLiteral("Schulung"), QStringLiteral("P-4200")},
            {QStringLiteral("Verwaltung (intern)"), QStringLiteral("P-2000")},
            {QString::fromUtf8("B\u00fcro\nAllgemein"), QStringLiteral("P-5000")}};
}

} // namespace

// The version row of commandLine_data() expects this name and version in the text. Without the
// call Qt would take the application name from the test's own executable.
void TestCommands::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HOROLAN_VERSION));
}

// Which columns count depends on the outcome: Run rows are judged by `expected` and leave `text`
// empty, while Help, Version and Error rows are judged by `text` and carry a default Command that
// is not compared.
void TestCommands::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Outcome>("outcome");
    QTest::addColumn<Command>("expected");
    QTest::addColumn<QString>("text"); // a part of the help, version or error text

    using O = CommandLine::Outcome;
    using V = Command::Verb;
    QTest::newRow("plain start") << QStringList{} << O::Run << command(V::None) << QString();
    QTest::newRow("minimized") << QStringList{"--minimized"} << O::Run << command(V::None, {}, false, true)
                               << QString();
    QTest::newRow("start") << QStringList{"--start"} << O::Run << command(V::Start) << QString();
    QTest::newRow("start project") << QStringList{"--start", "alpha"} << O::Run << command(V::Start, "alpha")
                                   << QString();
    // The project is a positional argument, so it may stand before the verb as well as after it.
    QTest::newRow("project before verb") << QStringList{"alpha", "--start"} << O::Run << command(V::Start, "alpha")
                                         << QString();
    QTest::newRow("switch") << QStringList{"--switch", "P-2000"} << O::Run << command(V::Switch, "P-2000") << QString();
    // The project of --switch is the option's own value, so the form with an equals sign has to
    // give the same result as two separate arguments.
    QTest::newRow("switch=") << QStringList{"--switch=Schul"} << O::Run << command(V::Switch, "Schul") << QString();
    QTest::newRow("end") << QStringList{"--end"} << O::Run << command(V::End) << QString();
    QTest::newRow("show") << QStringList{"--show"} << O::Run << command(V::Show) << QString();
    QTest::newRow("status") << QStringList{"--status"} << O::Run << command(V::Status) << QString();
    QTest::newRow("status json") << QStringList{"--status", "--json"} << O::Run << command(V::Status, {}, true)
                                 << QString();
    QTest::newRow("help") << QStringList{"--help"} << O::Help << Command() << QStringLiteral("--switch <PROJECT>");
    QTest::newRow("help short") << QStringList{"-h"} << O::Help << Command() << QStringLiteral("--status");
    QTest::newRow("version") << QStringList{"--version"} << O::Version << Command()
                             << QStringLiteral("horolan " HOROLAN_VERSION);
    QTest::newRow("two verbs") << QStringList{"--start", "--end"} << O::Error << Command()
                               << QStringLiteral("only one");
    QTest::newRow("switch without project")
        << QStringList{"--switch"} << O::Error << Command() << QStringLiteral("switch");
    // A project of blanks only counts as missing: the option has a value here, yet the outcome is
    // an error that says "empty".
    QTest::newRow("switch empty") << QStringList{"--switch", " "} << O::Error << Command() << QStringLiteral("empty");
    QTest::newRow("two projects") << QStringList{"--start", "a", "b"} << O::Error << Command()
                                  << QStringLiteral("at most one");
    QTest::newRow("project for end") << QStringList{"--end", "alpha"} << O::Error << Command()
                                     << QStringLiteral("\"alpha\"");
    // --json is accepted with --status above; alone or with --end it is an error that names the
    // option, not something silently ignored.
    QTest::newRow("json alone") << QStringList{"--json"} << O::Error << Command() << QStringLiteral("--json");
    QTest::newRow("json with end") << QStringList{"--end", "--json"} << O::Error << Command()
                                   << QStringLiteral("--json");
    QTest::newRow("minimized with verb") << QStringList{"--minimized", "--end"} << O::Error << Command()
                                         << QStringLiteral("--minimized");
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << O::Error << Command()
                                    << QStringLiteral("frobnicate");
}

// Puts a program name in front, because the parser takes the full argument list with the program
// first; without it the first real argument would be in that place. For outcomes other than Run a
// fragment of the text is enough, so the rest of the wording may change without breaking a row.
void TestCommands::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Outcome, outcome);
    QFETCH(Command, expected);
    QFETCH(QString, text);

    const CommandLine parsed = parseCommandLine(QStringList{QStringLiteral("horolan")} + arguments);
    QCOMPARE(parsed.outcome, outcome);
    if (outcome == CommandLine::Outcome::Run)
        QVERIFY(parsed.command == expected);
    else
        QVERIFY2(parsed.text.contains(text), qPrintable(parsed.text));
}

// True for a plain start, --minimized and --show, false for the other commands and for help and
// version.
void TestCommands::windowSystem_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("needed");
    QTest::newRow("plain start") << QStringList{} << true;
    QTest::newRow("minimized") << QStringList{"--minimized"} << true;
    QTest::newRow("show") << QStringList{"--show"} << true;
    QTest::newRow("status") << QStringList{"--status", "--json"} << false;
    QTest::newRow("start") << QStringList{"--start", "x"} << false;
    QTest::newRow("switch") << QStringList{"--switch", "x"} << false;
    QTest::newRow("end") << QStringList{"--end"} << false;
    QTest::newRow("help") << QStringList{"--help"} << false;
    QTest::newRow("version") << QStringList{"--version"} << false;
    // The error decides before the verb does: --show alone needs a window system, but --show
    // together with --end is refused, so nothing would be shown.
    QTest::newRow("usage error") << QStringList{"--show", "--end"} << false;
}

// The commands a panel or a shortcut runs start no window system.
void TestCommands::windowSystem()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, needed);
    QCOMPARE(needsWindowSystem(QStringList{QStringLiteral("horolan")} + arguments), needed);
}

// The platform name and Qt's major version are passed in as values, so one build covers both Qt 5
// and Qt 6 rows. The token is used when three things meet: a Wayland platform, Qt 6 and a token at
// hand. In the other rows the plan falls back to an alert, so useToken and alert are opposites
// throughout the table.
void TestCommands::activationPlan_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("qtMajor");
    QTest::addColumn<bool>("hasToken");
    QTest::addColumn<bool>("useToken");
    QTest::addColumn<bool>("alert");
    QTest::newRow("Wayland, Qt 6, a token") << "wayland" << 6 << true << true << false;
    // The platform name is not compared with "wayland" alone: this variant has to be treated the
    // same way.
    QTest::newRow("Wayland with EGL, Qt 6, a token") << "wayland-egl" << 6 << true << true << false;
    QTest::newRow("Wayland, Qt 6, no token") << "wayland" << 6 << false << false << true;
    QTest::newRow("Wayland, Qt 5, a token") << "wayland" << 5 << true << false << true;
    // A token is present here, but outside Wayland it is not used and the alert stands in for it.
    QTest::newRow("X11, a startup id") << "xcb" << 6 << true << false << true;
    QTest::newRow("Windows") << "windows" << 6 << false << false << true;
}

void TestCommands::activationPlan()
{
    QFETCH(QString, platform);
    QFETCH(int, qtMajor);
    QFETCH(bool, hasToken);
    QFETCH(bool, useToken);
    QFETCH(bool, alert);
    const ActivationPlan plan = planActivation(platform, qtMajor, hasToken);
    QCOMPARE(plan.useToken, useToken);
    QCOMPARE(plan.alert, alert);
}

void TestCommands::protocolRoundTrip_data()
{
    QTest::addColumn<Command>("sent");
    QTest::newRow("none") << command(Command::Verb::None);
    QTest::newRow("minimized") << command(Command::Verb::None, {}, false, true);
    // The umlaut and the quotation marks have to survive encoding and escaping unchanged.
    QTest::newRow("start") << command(Command::Verb::Start, QStringLiteral("Kundenpörtal \"x\""));
    QTest::newRow("switch") << command(Command::Verb::Switch, QStringLiteral("P-2000"));
    QTest::newRow("end") << command(Command::Verb::End);
    QTest::newRow("show") << command(Command::Verb::Show);
    QTest::newRow("status json") << command(Command::Verb::Status, {}, true);
    // command() has no parameter for this field or for the activation token below, so both rows
    // change a finished Command. They show that these fields travel in the message too.
    Command unattended = command(Command::Verb::End);
    unattended.terminal = false;
    QTest::newRow("without a terminal") << unattended;
    Command activated = command(Command::Verb::Show);
    activated.activationToken = QStringLiteral("kwin-4242_TIME1234");
    QTest::newRow("with an activation token") << activated;
}

// Encodes and decodes a command and expects an equal one back. QVERIFY leaves the slot when it
// fails, so the optional is dereferenced only when it holds a value.
void TestCommands::protocolRoundTrip()
{
    QFETCH(Command, sent);
    const QByteArray data = encodeCommand(sent);
    // One line each: the socket frames messages by line.
    QVERIFY(!data.contains('\n'));
    const std::optional<Command> received = decodeCommand(data);
    QVERIFY(received);
    QVERIFY(*received == sent);

    // This reply is the same for each row. Its error text holds a blank line, so the check for
    // '\n' below passes only if line breaks are escaped in the encoded form, and the comparison at
    // the end only if they are restored.
    const CommandReply reply{ExitFailure, QStringLiteral("Clocked out — today 8:30h"),
                             QStringLiteral("Could not create booking!\n\nserver said no")};
    const QByteArray replyData = encodeReply(reply);
    QVERIFY(!replyData.contains('\n'));
    const std::optional<CommandReply> back = decodeReply(replyData);
    QVERIFY(back);
    QCOMPARE(back->exitCode, reply.exitCode);
    QCOMPARE(back->out, reply.out);
    QCOMPARE(back->err, reply.err);
}

void TestCommands::unreadableMessages()
{
    // In turn: nothing at all, JSON that is no object, a verb that does not exist, an array
    // instead of an object, and an object cut off in the middle. Each has to give an empty
    // optional rather than a Command with default values, which would pass for a plain start.
    for (const QByteArray &data : {QByteArray(), QByteArray("null"), QByteArray("{\"verb\":\"dance\"}"),
                                   QByteArray("[\"start\"]"), QByteArray("{\"verb\":")})
        QVERIFY2(!decodeCommand(data), data.constData());
    // A reply without an exit code is refused, and so is one whose code is the string "0" instead
    // of a number.
    for (const QByteArray &data : {QByteArray(), QByteArray("{\"out\":\"x\"}"), QByteArray("{\"exit\":\"0\"}")})
        QVERIFY2(!decodeReply(data), data.constData());
}

// An empty `value` means that no project may be chosen; `named` then lists what the error has to
// mention. Rows with a match leave `named` empty.
void TestCommands::projectMatch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("named"); // in the error, for no match

    QTest::newRow("value") << "P-4200"
                           << "P-4200" << QStringList();
    QTest::newRow("value, other case") << "p-4200"
                                       << "P-4200" << QStringList();
    QTest::newRow("label") << "Schulung"
                           << "P-4200" << QStringList();
    QTest::newRow("label prefix, other case") << "zeit"
                                              << "P-3100" << QStringList();
    QTest::newRow("value prefix") << "p-3"
                                  << "P-3100" << QStringList();
    QTest::newRow("surrounding blanks") << "  schul "
                                        << "P-4200" << QStringList();
    // An exact label wins over a prefix: "kundenportal" also begins "Kundenportal Relaunch", but
    // equals the first label without regard to case, so the answer is P-1000 and not an ambiguity.
    QTest::newRow("full name before longer ones") << "kundenportal"
                                                  << "P-1000" << QStringList();
    // What counts is the number of different values, not of entries: "P-2" fits two entries, but
    // both carry P-2000, so the match is clear.
    QTest::newRow("one value under two labels") << "P-2"
                                                << "P-2000" << QStringList();
    QTest::newRow("second label") << "verw"
                                  << "P-2000" << QStringList();
    // Two labels begin with "kunden" and their values differ, so nothing is chosen and the error
    // lists both candidates as label and value.
    QTest::newRow("ambiguous prefix") << "kunden" << QString()
                                      << QStringList{"Kundenportal (P-1000)", "Kundenportal Relaunch (P-1001)"};
    QTest::newRow("ambiguous value prefix")
        << "P-1" << QString() << QStringList{"Kundenportal (P-1000)", "Kundenportal Relaunch (P-1001)"};
    QTest::newRow("unknown") << "Urlaub" << QString()
                             << QStringList{"Urlaub", "Kundenportal (P-1000)", "Schulung (P-4200)"};
    // "wartung" is the second word of "Zeiterfassung Wartung". A prefix counts from the start of
    // the label, not from the start of a word.
    QTest::newRow("inner part is no prefix") << "wartung" << QString() << QStringList{"wartung"};
    // An empty query does not match as a prefix of everything. The error offers the projects, with
    // the line break in the last label shown as a blank.
    QTest::newRow("empty") << "" << QString() << QStringList{"Schulung (P-4200)", "Büro Allgemein (P-5000)"};
    // What the ambiguous answer lists is accepted as it stands.
    QTest::newRow("a listed candidate") << "Kundenportal (P-1000)"
                                        << "P-1000" << QStringList();
    QTest::newRow("another listed candidate") << "kundenportal relaunch (p-1001)"
                                              << "P-1001" << QStringList();
    // Here the umlaut is a plain u followed by a combining mark, while the label holds it as one
    // character; both spellings have to compare equal.
    QTest::newRow("decomposed umlaut") << QString::fromUtf8("bu\u0308ro") << "P-5000" << QStringList();
    QTest::newRow("a line break typed as a blank")
        << QString::fromUtf8("B\u00fcro  Allgemein") << "P-5000" << QStringList();
}

// A result holds either a value or an error, never both and never neither; the second comparison
// checks that for each row.
void TestCommands::projectMatch()
{
    QFETCH(QString, query);
    QFETCH(QString, value);
    QFETCH(QStringList, named);

    const ProjectMatch match = matchProject(query, demoProjects());
    QCOMPARE(match.value, value);
    QCOMPARE(match.error.isEmpty(), !value.isEmpty());
    for (const QString &name : named)
        QVERIFY2(match.error.contains(name), qPrintable(match.error));
    // Three names occur only in the "unknown" row, so this picks it out: an unknown project must
    // not be reported as ambiguous. A new row without a match and with three names would fall
    // under this check as well.
    if (value.isEmpty() && named.size() == 3)
        QVERIFY2(!match.error.contains(QStringLiteral("ambiguous")), qPrintable(match.error));
    // Chosen by the row's name, so renaming an "ambiguous" row drops the check. The error has to
    // list the matching projects only, and "Schulung" is not one of them.
    if (QByteArray(QTest::currentDataTag()).startsWith("ambiguous"))
        QVERIFY2(!match.error.contains(QStringLiteral("Schulung")), qPrintable(match.error));
    // The answer is one line, whatever the labels hold.
    QVERIFY2(!match.error.contains(QLatin1Char('\n')), qPrintable(match.error));
}

// `cls` is expected under both "class" and "alt" in the JSON. In the three QVariant columns an
// invalid QVariant stands for a JSON null, not for a key left out.
void TestCommands::status_data()
{
    QTest::addColumn<TodayStatus>("status");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QVariant>("minutes");
    QTest::addColumn<QVariant>("since");
    QTest::addColumn<QVariant>("project");

    TodayStatus running;
    running.state = TodayStatus::State::Running;
    running.since = QTime(8, 2);
    running.project = QStringLiteral("Kundenprojekt Alpha (2001)");
    running.todayMinutes = 5 * 60 + 57;
    QTest::newRow("running") << running << "Clocked in since 08:02 on Kundenprojekt Alpha (2001) — today 5:57h"
                             << "running" << QVariant(357) << QVariant("08:02")
                             << QVariant("Kundenprojekt Alpha (2001)");
    // Plain text for every reader: a panel that takes markup is told to escape it (the README's module).
    TodayStatus markup = running;
    // The line replaces the break with a blank to stay on one line, while the JSON's project field
    // keeps the label as it is.
    markup.project = QStringLiteral("R&D <intern>\nBerlin (2002)");
    QTest::newRow("markup and a line break in the label")
        << markup << "Clocked in since 08:02 on R&D <intern> Berlin (2002) — today 5:57h"
        << "running" << QVariant(357) << QVariant("08:02") << QVariant("R&D <intern>\nBerlin (2002)");
    // Hours do not wrap at midnight: 25 * 60 + 5 = 1505 minutes reads 25:05h, not 1:05h.
    TodayStatus longDay = running;
    longDay.todayMinutes = 25 * 60 + 5;
    QTest::newRow("past a day") << longDay << "Clocked in since 08:02 on Kundenprojekt Alpha (2001) — today 25:05h"
                                << "running" << QVariant(1505) << QVariant("08:02")
                                << QVariant("Kundenprojekt Alpha (2001)");
    // The project is set although the state is Stopped; it may appear neither in the line nor in
    // the JSON, where it has to be null.
    TodayStatus stopped;
    stopped.state = TodayStatus::State::Stopped;
    stopped.todayMinutes = 8 * 60 + 30;
    stopped.project = QStringLiteral("left over");
    QTest::newRow("stopped") << stopped << "Clocked out — today 8:30h"
                             << "stopped" << QVariant(510) << QVariant() << QVariant();
    // Zero minutes is a known amount, so the JSON holds 0 here, unlike the null of the states
    // below that have no total.
    TodayStatus nothing = stopped;
    nothing.todayMinutes = 0;
    QTest::newRow("nothing booked") << nothing << "Clocked out — today 0:00h"
                                    << "stopped" << QVariant(0) << QVariant() << QVariant();
    TodayStatus illegal;
    illegal.state = TodayStatus::State::Illegal;
    illegal.illegalMessage = QStringLiteral("Two START bookings\nin a row.");
    QTest::newRow("illegal") << illegal << "Illegal day: Two START bookings in a row."
                             << "illegal" << QVariant() << QVariant() << QVariant();
    // The 12 minutes must not show up: without a running instance the total is given as null,
    // whatever the field holds.
    TodayStatus notRunning;
    notRunning.state = TodayStatus::State::NotRunning;
    notRunning.todayMinutes = 12;
    QTest::newRow("not running") << notRunning << "not running"
                                 << "offline" << QVariant() << QVariant() << QVariant();
    // A default TodayStatus stands for this state, so changing its initial state breaks this row.
    QTest::newRow("not signed in") << TodayStatus() << "Not signed in"
                                   << "offline" << QVariant() << QVariant() << QVariant();
    // Offline is a flag on top of the state: the line gets a prefix and the class turns from
    // "running" to "offline", but minutes, time and project are still given.
    TodayStatus offline = running;
    offline.offline = true;
    QTest::newRow("offline") << offline << "Offline: Clocked in since 08:02 on Kundenprojekt Alpha (2001) — today 5:57h"
                             << "offline" << QVariant(357) << QVariant("08:02")
                             << QVariant("Kundenprojekt Alpha (2001)");
}

void TestCommands::status()
{
    QFETCH(TodayStatus, status);
    QFETCH(QString, line);
    QFETCH(QString, cls);
    QFETCH(QVariant, minutes);
    QFETCH(QVariant, since);
    QFETCH(QVariant, project);

    QCOMPARE(statusLine(status), line);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(statusJson(status), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isObject());
    const QJsonObject object = document.object();
    QCOMPARE(object.value("text").toString(), line);
    QVERIFY(object.value("tooltip").isString());
    QVERIFY(!object.value("tooltip").toString().isEmpty());
    QCOMPARE(object.value("class").toString(), cls);
    QCOMPARE(object.value("alt").toString(), cls);
    // The key has to be present even when its value is null, hence the test for undefined first. A
    // failing check returns from the lambda only, so the remaining keys are still compared. The
    // default of -1 for toInt() keeps a value of the wrong type from passing as the 0 that the
    // "nothing booked" row expects.
    const auto compareNullable = [&](const char *key, const QVariant &expected) {
        const QJsonValue value = object.value(QLatin1String(key));
        QVERIFY2(!value.isUndefined(), key);
        if (!expected.isValid())
            QVERIFY2(value.isNull(), key);
        else if (expected.userType() == QMetaType::Int)
            QCOMPARE(value.toInt(-1), expected.toInt());
        else
            QCOMPARE(value.toString(), expected.toString());
    };
    compareNullable("today_minutes", minutes);
    compareNullable("since", since);
    compareNullable("project", project);
}

namespace {

// The options ("--start", "-h") that `pattern` finds in the part of `text` after `from` and before `to`.
QStringList optionsIn(const QString &text, const QString &from, const QString &to, const QString &pattern)
{
    const int begin = text.indexOf(from);
    const int end = text.indexOf(to, begin + 1);
    // A missing marker gives a list with this message as its one entry, so the comparison in
    // documentedOptions() fails and names the markers instead of showing an empty list.
    if (begin < 0 || end < 0)
        return {QStringLiteral("(no section between \"%1\" and \"%2\")").arg(from, to)};
    QStringList found;
    // The pattern needs one capture group around the option itself, since captured(1) is what gets
    // collected. The section begins with the `from` marker and ends just before `to`.
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text.mid(begin, end - begin));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // The man page writes hyphens with a backslash, so \-\-start becomes --start and compares
        // equal to the parser's spelling.
        found << match.captured(1).remove(QLatin1Char('\\'));
    }
    // An option may be mentioned several times and in a different order in each text; after this
    // the lists can be compared directly.
    found.removeDuplicates();
    found.sort();
    return found;
}

// Gives an empty string when the file cannot be opened; documentedOptions() checks for that before
// it searches the text.
QString sourceFile(const QString &path)
{
    QFile file(QStringLiteral(HOROLAN_SOURCE_DIR "/") + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The patterns look ahead to the character after an option without consuming it. One blank can
// therefore end an option and introduce the next, as in "-h --help"; consuming it would skip the
// second. The section markers are literal text from the documents, so a reworded heading there has
// to be changed here too.
void TestCommands::documentedOptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("pattern");

    // Options in the man page's OPTIONS section: \-\-name and \-x in the requests' lines.
    QTest::newRow("man page") << sourceFile(QStringLiteral("packaging/debian/horolan.1")) << ".SH OPTIONS"
                              << ".SH EXIT STATUS"
                              << R"((?m)(?:^|[ "])(\\-\\-[a-z]+|\\-[a-z])(?=[ ",]|$))";
    // Options in the README's table of commands, in backticks.
    QTest::newRow("README") << sourceFile(QStringLiteral("README.md")) << "| Command | What it does |"
                            << "PROJECT is matched"
                            << R"([` ](--[a-z]+|-[a-z])(?=[ `)]))";
}

// The man page and the README name exactly the options the parser knows, no more, no fewer.
void TestCommands::documentedOptions()
{
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, pattern);
    QVERIFY(!text.isEmpty());
    const CommandLine help = parseCommandLine({QStringLiteral("horolan"), QStringLiteral("--help")});
    // The expected list comes from the real help text, so a new option fails the test until both
    // documents name it. The pattern allows a comma after an option, for entries that give a short
    // and a long form.
    const QStringList parser = optionsIn(help.text, QStringLiteral("Options:"), QStringLiteral("Arguments:"),
                                         QStringLiteral(R"((?m)(?:^|[ ,])(--[a-z]+|-[a-z])(?=[ ,]|$))"));
    // Guards the comparison below: if the pattern found nothing in the help text, two empty lists
    // would count as equal.
    QVERIFY(parser.contains(QStringLiteral("--switch")));
    QCOMPARE(optionsIn(text, from, to, pattern), parser);
}

// Creates a QCoreApplication only, so the test needs no display. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
