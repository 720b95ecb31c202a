// Every verb with the real program against the stand-in: what reached the server, the exit code and the
// output. The first command of a test starts the instance in the tray; each test ends it.
#include "desktopservices.h"
#include "programrun.h"

#include "horolansettings.h"
#include "passwordstore.h"

#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using cmdtest::Run;

class TestVerbs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startSwitchEnd();
    void unknownAndAmbiguousProject_data();
    void unknownAndAmbiguousProject();
    void refusedWhileAnotherPressRuns();
    void illegalDay();
    void refusalShownWithoutTerminal();
    void statusJson_data();
    void statusJson();

private:
    Run run(const QStringList &arguments) { return cmdtest::runProgram(m_env, arguments); }
    // An instance in the tray, signed in and with its first day loaded.
    void startInstance();
    // The date as a number in the form the server stores, so 5 March 2031 becomes 20310305. It
    // reads the real clock, as the program under test is another process.
    int today() const { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt(); }
    void addBooking(int time, const char *type);
    // A time assignment carries the day's assigned time before it, not a clock time.
    void addTimeAssignment(int assignedBefore, int timespan, const char *project);
    std::vector<standin::StoredBooking> bookings() { return m_standin->server().bookings(standin::DemoPersNr); }
    std::vector<standin::StoredTimeAssignment> timeAssignments()
    {
        return m_standin->server().timeAssignments(standin::DemoPersNr);
    }

    std::unique_ptr<DesktopServices> m_services;
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    // Exists only between init() and cleanup(); bookings(), timeAssignments() and the add helpers
    // dereference it without a check.
    std::unique_ptr<testsupport::Standin> m_standin;
    QProcessEnvironment m_env;
};

void TestVerbs::initTestCase()
{
    // A skip in initTestCase() skips all test functions, so without the private bus no test runs
    // and no command is started on the user's own session.
    if (qEnvironmentVariable("HOROLAN_DESKTOP_SESSION") != QLatin1String("1"))
        QSKIP("needs the private session bus of private-bus.sh");
    QVERIFY(InstanceServer::sessionTransport() == InstanceServer::Transport::Bus);
    // The program's identity, so the settings prepared here are the ones it reads.
    QCoreApplication::setOrganizationDomain(QStringLiteral("ostrel-software.example"));
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
    // The day's figures below count from 00:01; a test run right after midnight would find them ahead.
    if (QTime::currentTime() < QTime(0, 50))
        QSKIP("too close after midnight");
    // Started once, before any program runs. Since it outlives the single test, its list of
    // notifications can hold earlier ones, and a test has to count from the size it found.
    m_services = std::make_unique<DesktopServices>();
    QVERIFY(m_services->start());
}

void TestVerbs::init()
{
    // An instance left over from another test would answer the commands with its own settings and
    // server, so a test must not begin while one runs.
    QVERIFY(!instanceRunning());
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    const QString data = QDir(m_location->path()).filePath(QStringLiteral("data"));
    // The program finds the key where the settings say: its data folder.
    PasswordProtection::setCredentialStoreFactory({});
    // Has to come before setPassword() below, which protects the password with this key. The path
    // lies under the folder handed to the program as XDG_DATA_HOME, followed by the organization
    // and application names; if the two differed, the program could not read the password.
    PasswordProtection::setKeyFile(QDir(data).filePath(QStringLiteral("ostrel-software/horolan/password.key")));
    m_standin = std::make_unique<testsupport::Standin>();
    // The tests compare exact numbers of bookings and time assignments, so they start from a
    // server without entries.
    m_standin->server().clearEntries();
    m_standin->server().addProject("P-1001", "Kundenportal Relaunch");

    HorolanSettings settings;
    // The tests compare the program's sentences word by word in English, whatever the language of
    // the machine.
    settings.setValue(QStringLiteral("language"), int(QLocale::English));
    settings.setUrl(m_standin->baseUrl());
    settings.setUsername(QString::fromLatin1(standin::DemoUsername));
    QVERIFY(settings.setPassword(QString::fromLatin1(standin::DemoPassword)));
    settings.setValue(QStringLiteral("releasesUrl"), QString(m_standin->baseUrl()).replace("/evoApps/", "/releases"));
    settings.setValue(QStringLiteral("lastUpdateCheck"), QDate::currentDate());
    // The programs read the settings from the file, so the values must be written out before the
    // first command runs.
    settings.sync();

    // Starts from the whole environment because the programs need the session bus address in it.
    // Only the two folders are replaced, which leads them to the settings and the key prepared
    // above.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_location->path());
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), data);
}

void TestVerbs::cleanup()
{
    // The order matters: the instance goes first, while its server and its settings folder still
    // exist, and the folder goes last. It is ended hard, so nothing it does on a normal exit can
    // disturb the next test.
    cmdtest::crashInstance();
    m_standin.reset();
    PasswordProtection::resetToDefaults();
    m_location.reset();
}

// Tests that need a running instance before their first command call this. Entries for the day
// must be added earlier, as the instance loads the day while starting. A failed check here leaves
// only this function: the test is marked as failed, but the caller carries on.
void TestVerbs::startInstance()
{
    QProcess instance;
    instance.setProgram(QStringLiteral(HOROLAN_PROGRAM));
    instance.setArguments({QStringLiteral("--minimized")});
    instance.setProcessEnvironment(m_env);
    instance.setStandardOutputFile(QProcess::nullDevice());
    // Detached, because the instance has to outlive the local QProcess, whose destructor would
    // kill a child started with start(). cleanup() ends it.
    QVERIFY(instance.startDetached());
    QTRY_VERIFY(instanceRunning());
    // Asks with a new --status process each time until the answer changes, since the instance can
    // be reached on the bus before its sign-in is done.
    QTRY_VERIFY(run({"--status"}).out != QLatin1String("Not signed in"));
}

// Puts the booking straight into the server's store, so it does not count as a received request
// and the checks for "nothing sent" stay valid. The time is HHmmss read as a number: 100 is
// 00:01:00 and 3100 is 00:31:00. "K" clocks in, "G" clocks out.
void TestVerbs::addBooking(int time, const char *type)
{
    standin::StoredBooking booking;
    booking.persNr = standin::DemoPersNr;
    booking.date = today();
    booking.time = time;
    booking.type = type;
    m_standin->server().addBooking(booking);
}

// Both figures are durations in HHmmss form, so 3000 is 30 minutes. A timespan of 0 stands for an
// assignment that is still running.
void TestVerbs::addTimeAssignment(int assignedBefore, int timespan, const char *project)
{
    standin::StoredTimeAssignment timeAssignment;
    timeAssignment.persNr = standin::DemoPersNr;
    timeAssignment.date = today();
    timeAssignment.time = assignedBefore;
    timeAssignment.timespan = timespan;
    timeAssignment.project = project;
    timeAssignment.subproject = "Backend";
    m_standin->server().addTimeAssignment(timeAssignment);
}

// Presses from outside take the current minute; the test waits for the clock to reach `minute`.
static void waitForMinute(const QTime &minute)
{
    // The callers wait for the start of a coming minute, at most about 60 seconds away; 90 seconds
    // leave room for a slow machine.
    QVERIFY(QTest::qWaitFor([&]() { return QTime::currentTime() >= minute; }, 90 * 1000));
}

// One working day in sequence: each step needs the entries left by the one before, so the steps
// cannot be reordered or run alone. It takes up to two minutes, as it waits twice for the clock.
void TestVerbs::startSwitchEnd()
{
    // No instance yet: the press starts one and waits for it.
    Run start = run({"--start", "kundenportal"});
    QVERIFY(start.finished);
    // Compared before the exit code, so that a failure prints the program's own reason and not
    // just a number.
    QCOMPARE(start.err, QString());
    QCOMPARE(start.exitCode, 0);
    QVERIFY(instanceRunning());
    // A start makes two entries: the clock-in booking and a time assignment that runs, seen by its
    // timespan of 0.
    QCOMPARE(bookings().size(), size_t(1));
    QCOMPARE(bookings().front().type, std::string("K"));
    QCOMPARE(timeAssignments().size(), size_t(1));
    QCOMPARE(timeAssignments().front().project, std::string("P-1000"));
    QCOMPARE(timeAssignments().front().timespan, 0);

    // The stored number has lost its leading zeros, so it is filled up to six digits first: 90500
    // becomes "090500", which is 09:05.
    const QTime since = QTime::fromString(QString::number(bookings().front().time).rightJustified(6, '0'), "HHmmss");
    // The day's total is matched by its form alone, because it depends on when the test runs. The
    // brackets around the project number are escaped to be taken literally.
    const QRegularExpression running(
        QStringLiteral("^Clocked in since %1 on Kundenportal \\(P-1000\\) — today \\d+:\\d\\dh$")
            .arg(since.toString("HH:mm")));
    const Run status = run({"--status"});
    QCOMPARE(status.exitCode, 0);
    QVERIFY2(running.match(status.out).hasMatch(), qPrintable(status.out));

    // Within the minute of the clock-in the next minute has not begun: refused with the minute it can
    // take, nothing sent. Once that minute has come, the switch goes through.
    m_standin->server().clearReceived();
    const Run early = run({"--switch", "SCHUL"});
    QCOMPARE(early.exitCode, 1);
    // With a clock-in at 09:05 the refusal has to name 09:05 as the last entry and 09:06 as the
    // first minute that can be booked.
    const QTime next = since.addSecs(60);
    QCOMPARE(early.err.trimmed(), QStringLiteral("The last entry is at %1; the next press can be booked from %2.")
                                      .arg(since.toString("HH:mm"), next.toString("HH:mm")));
    // A switch has to close the running assignment with an update, so the lack of one shows that
    // the early press did not reach the server.
    QVERIFY(m_standin->server().received(standin::Operation::UpdateTimeAssignment).empty());
    waitForMinute(next);

    const Run switched = run({"--switch", "SCHUL"});
    QCOMPARE(switched.err, QString());
    QCOMPARE(switched.exitCode, 0);
    // A switch adds no booking. It gives the first assignment its timespan and opens a second one,
    // which is why only the number of assignments grows.
    QCOMPARE(bookings().size(), size_t(1));
    QCOMPARE(timeAssignments().size(), size_t(2));
    QVERIFY(timeAssignments().front().timespan > 0);
    QCOMPARE(timeAssignments().back().project, std::string("P-4200"));
    QVERIFY2(run({"--status"}).out.contains(QStringLiteral(" on Schulung (P-4200) — today ")),
             qPrintable(run({"--status"}).out));

    // The switch was booked in the minute `next`, so the same rule holds back the end until one
    // minute later: in at 09:05, switched at 09:06, out at 09:07.
    waitForMinute(next.addSecs(60));
    const Run end = run({"--end"});
    QCOMPARE(end.err, QString());
    QCOMPARE(end.exitCode, 0);
    QCOMPARE(bookings().size(), size_t(2));
    QCOMPARE(bookings().back().type, std::string("G"));
    QVERIFY(timeAssignments().back().timespan > 0);
    const Run stopped = run({"--status"});
    QVERIFY2(QRegularExpression(QStringLiteral("^Clocked out — today \\d+:\\d\\dh$")).match(stopped.out).hasMatch(),
             qPrintable(stopped.out));

    // Refused by the day: the warning's text, nothing sent.
    m_standin->server().clearReceived();
    const Run again = run({"--end"});
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(again.err.trimmed(), QStringLiteral("Not clocked in."));
    QCOMPARE(again.out, QString());
    QVERIFY(m_standin->server().received(standin::Operation::CreateBooking).empty());

    // The window came forward on --show; the program still answers afterwards.
    QCOMPARE(run({"--show"}).exitCode, 0);
    QCOMPARE(run({"--status"}).exitCode, 0);
}

void TestVerbs::unknownAndAmbiguousProject_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("named");
    // Lower case on purpose of the match: "kunden" fits the names of both projects, as "P-1" in
    // the next row fits both numbers, P-1000 and P-1001. The message must list both candidates.
    QTest::newRow("ambiguous start") << QStringList{"--start", "kunden"}
                                     << QStringList{"ambiguous", "Kundenportal (P-1000)",
                                                    "Kundenportal Relaunch (P-1001)"};
    QTest::newRow("ambiguous switch") << QStringList{"--switch", "P-1"}
                                      << QStringList{"ambiguous", "Kundenportal (P-1000)",
                                                     "Kundenportal Relaunch (P-1001)"};
    // Nothing fits this name, so the message must repeat it and offer the known projects.
    QTest::newRow("unknown") << QStringList{"--start", "Urlaub"}
                             << QStringList{"Unknown project \"Urlaub\"", "Schulung (P-4200)",
                                            "Kundenportal Relaunch (P-1001)"};
}

void TestVerbs::unknownAndAmbiguousProject()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, named);
    const Run failed = run(arguments);
    QVERIFY(failed.finished);
    // Code 2 means the command could not be understood as given; a press refused by the day or by
    // another press ends with 1.
    QCOMPARE(failed.exitCode, 2);
    QCOMPARE(failed.out, QString());
    for (const QString &name : named)
        QVERIFY2(failed.err.contains(name), qPrintable(failed.err));
    // No clearReceived() is needed before this, as init() makes a new server for every data row.
    QVERIFY(m_standin->server().received(standin::Operation::CreateBooking).empty());
    QVERIFY(m_standin->server().received(standin::Operation::CreateTimeAssignment).empty());
    QVERIFY(bookings().empty());
}

void TestVerbs::refusedWhileAnotherPressRuns()
{
    startInstance();
    standin::Override held;
    // The server takes the booking request but stays silent, which keeps the first press in
    // progress for as long as the test needs.
    held.neverAnswer = true;
    m_standin->server().pushOverride(standin::Operation::CreateBooking, held);

    // Started by hand, since run() waits for the program to end and this one hangs until the
    // server stops.
    QProcess first;
    first.setProcessEnvironment(m_env);
    first.start(QStringLiteral(HOROLAN_PROGRAM), {QStringLiteral("--start"), QStringLiteral("Schulung")});
    // Before the first press begins --end is refused by the day, while it runs by the press.
    QTRY_COMPARE(run({"--end"}).err.trimmed(), QStringLiteral("Another press is still being handled."));
    QVERIFY(first.waitForStarted(testsupport::WaitMs));
    const Run second = run({"--start", "Kundenportal"});
    QCOMPARE(second.exitCode, 1);
    QCOMPARE(second.err.trimmed(), QStringLiteral("Another press is still being handled."));
    // Shows that the second command was refused while the first was still waiting, and did not end
    // or replace it.
    QCOMPARE(first.state(), QProcess::Running);

    // The held request gets no answer once the server is gone: the press is kept, and the first command
    // says so and succeeds, since the window sends it later.
    m_standin->server().stop();
    QVERIFY(first.waitForFinished(testsupport::WaitMs));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(first.readAllStandardOutput()).trimmed(),
             QStringLiteral("Not yet sent: the server could not be reached."));
}

void TestVerbs::illegalDay()
{
    // Two clock-ins, at 00:01 and 00:05, without a clock-out between them make the day illegal.
    // They are stored before the first command starts the instance, so they are part of the day it
    // loads.
    addBooking(100, "K");
    addBooking(500, "K");
    const Run end = run({"--end"});
    QCOMPARE(end.exitCode, 1);
    QVERIFY2(end.err.startsWith(QStringLiteral("Illegal state!")), qPrintable(end.err));
    QVERIFY(m_standin->server().received(standin::Operation::CreateBooking).empty());
    const Run status = run({"--status"});
    QCOMPARE(status.exitCode, 0);
    QVERIFY2(status.out.startsWith(QStringLiteral("Illegal day: ")), qPrintable(status.out));
    // A reason has to follow the prefix; the bare words "Illegal day: " would not do.
    QVERIFY(status.out.size() > QStringLiteral("Illegal day: ").size());
}

void TestVerbs::refusalShownWithoutTerminal()
{
    startInstance();
    // Taken before the terminal run, so that the count of exactly one further down also proves
    // that this run raised no notification.
    const int before = m_services->notifications().size();
    // From a terminal the reason is on standard error, and nowhere else.
    QProcess terminal;
    terminal.setProcessEnvironment(m_env);
    // `script` gives the program a pseudo-terminal, which makes its standard error a terminal.
    // With -e it passes on the program's exit code, so the 1 checked below is the program's; the
    // recording goes to /dev/null.
    terminal.start(QStringLiteral("script"),
                   {QStringLiteral("-qec"), QStringLiteral(HOROLAN_PROGRAM " --end"), QStringLiteral("/dev/null")});
    QVERIFY(terminal.waitForFinished(testsupport::WaitMs));
    QCOMPARE(terminal.exitCode(), 1);
    // Read from standard output, because the pseudo-terminal joins both of the program's streams
    // and `script` prints them there.
    QVERIFY(terminal.readAllStandardOutput().contains("Not clocked in."));

    // A detached caller's (standard error not a terminal) also reaches the desktop.
    const Run detached = run({"--end"});
    QCOMPARE(detached.exitCode, 1);
    QCOMPARE(detached.err.trimmed(), QStringLiteral("Not clocked in."));
    // The notification travels over the bus apart from the command's answer, so it may arrive
    // after the command has ended.
    QTRY_VERIFY(m_services->notifications().size() > before);
    QVector<SeenNotification> seen = m_services->notifications().mid(before);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().summary, QStringLiteral("End refused"));
    QCOMPARE(seen.front().body, QStringLiteral("Not clocked in."));

    // So does a launcher's action, which gets no answer at all.
    QDBusMessage action = QDBusMessage::createMethodCall(
        QLatin1String(InstanceServer::ServiceName), QLatin1String(InstanceServer::ObjectPath),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
    // The arguments ActivateAction requires: the action's name, its parameters and the platform
    // data. The last two are empty but must be there with these types for the call to match.
    action << QStringLiteral("end") << QVariantList() << QVariantMap();
    // The reply is a normal one although the end is refused, so the launcher cannot learn of the
    // refusal from it.
    QCOMPARE(QDBusConnection::sessionBus().call(action).type(), QDBusMessage::ReplyMessage);
    // One notification from the detached command and one from this action.
    QTRY_COMPARE(m_services->notifications().size(), before + 2);
    QCOMPARE(m_services->notifications().constLast().body, QStringLiteral("Not clocked in."));
    QVERIFY(m_standin->server().received(standin::Operation::CreateBooking).empty());
}

void TestVerbs::statusJson_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("stopped") << "stopped";
    QTest::newRow("running") << "running";
    QTest::newRow("illegal") << "illegal";
}

void TestVerbs::statusJson()
{
    QFETCH(QString, state);
    if (state == QLatin1String("stopped")) {
        // In at 00:01, 30 minutes assigned, out at 00:31: hence the 30 minutes and "0:30h"
        // expected below. The limit of 00:50 in initTestCase() keeps all of this in the past.
        addBooking(100, "K");
        addTimeAssignment(0, 3000, "P-4200");
        addBooking(3100, "G");
    } else if (state == QLatin1String("running")) {
        addBooking(100, "K");
        addTimeAssignment(0, 0, "P-1000");
    } else {
        addBooking(100, "K");
        addBooking(500, "K");
    }
    startInstance();
    // The minutes worked grow with the clock, so the times before and after the command bound the
    // figure it may report.
    const QDateTime before = QDateTime::currentDateTime();
    const Run status = run({"--status", "--json"});
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(status.exitCode, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(status.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject object = document.object();
    QCOMPARE(object.value("class").toString(), state);
    QVERIFY(object.value("tooltip").isString());
    const QString text = object.value("text").toString();
    // The line of --status.
    QCOMPARE(text, run({"--status"}).out);

    const QTime start(0, 1);
    if (state == QLatin1String("stopped")) {
        QCOMPARE(text, QStringLiteral("Clocked out — today 0:30h"));
        // The default of -1 keeps a missing or non-numeric value from passing as zero minutes.
        QCOMPARE(object.value("today_minutes").toInt(-1), 30);
        // The key has to be present with a JSON null: a missing key gives an undefined value, for
        // which isNull() is false.
        QVERIFY(object.value("since").isNull());
        QVERIFY(object.value("project").isNull());
    } else if (state == QLatin1String("running")) {
        const int minutes = object.value("today_minutes").toInt(-1);
        // Counted from 00:01, with one minute of slack below. For a command run from 09:00:30 to
        // 09:01:05 the bounds are 539 - 1 = 538 and 540.
        QVERIFY2(minutes >= start.secsTo(before.time()) / 60 - 1 && minutes <= start.secsTo(after.time()) / 60,
                 qPrintable(QString::number(minutes)));
        QCOMPARE(object.value("since").toString(), QStringLiteral("00:01"));
        QCOMPARE(object.value("project").toString(), QStringLiteral("Kundenportal (P-1000)"));
        QVERIFY2(text.startsWith(QStringLiteral("Clocked in since 00:01 on Kundenportal (P-1000) — today ")),
                 qPrintable(text));
    } else {
        QVERIFY2(text.startsWith(QStringLiteral("Illegal day: ")), qPrintable(text));
        QVERIFY(object.value("today_minutes").isNull());
        QVERIFY(object.value("since").isNull());
        QVERIFY(object.value("project").isNull());
    }
}

// No GUI application is needed here, as the windows belong to the program in its own process.
QTEST_GUILESS_MAIN(TestVerbs)
#include "tst_verbs.moc"
