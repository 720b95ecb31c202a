// The settings store: defaults of a fresh profile, the recent-values rule, conversions, and the password
// that is kept only in protected form.

#include <horolansettings.h>
#include <passwordstore.h>
#include <reminders.h>
#include <testsupport.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Distinctive, with characters that a careless encoding would keep readable.
const QString Password = QStringLiteral("Zebra-Quartz-9731!\u00e4");

// A credential store fake: answers at once, after a delay, or never; holds its value in memory.
class FakeCredentialStore : public WaitingPasswordStore
{
public:
    // The state lives outside the store because the factory from useFake() builds new store
    // objects, and the value has to survive them. A test also changes these fields between calls
    // to play an outage or a slow answer.
    struct Backend
    {
        bool available = true;
        int answerAfterMs = 0; // -1: never
        bool hasValue = false;
        QString value;
        // Counts the calls that are never answered as well, so a test can prove that a silent
        // store is not asked again.
        int calls = 0;
        int answers = 0; // handed back, late ones included
    };

    // Keeps only a reference, so the backend must outlive the store.
    explicit FakeCredentialStore(Backend &backend) : m_backend(backend) {}

protected:
    // Carries the operation out at once and fixes its status and answer here; only the handing
    // back is delayed. A late answer therefore shows the backend as it was at the call, not as the
    // test has changed it since. The ticket goes back unchanged with finish(), which lets the base
    // class tell an abandoned call from the current one.
    void start(Operation operation, const QString &password, int ticket) override
    {
        ++m_backend.calls;
        // A silent store leaves before it touches the value, so a write that is never answered is
        // not stored either.
        if (m_backend.answerAfterMs < 0)
            return;
        Status status = Status::Unavailable;
        QString answer;
        if (m_backend.available) {
            switch (operation) {
            case Operation::Read:
                status = m_backend.hasValue ? Status::Ok : Status::NotFound;
                answer = m_backend.value;
                break;
            case Operation::Write:
                m_backend.hasValue = true;
                m_backend.value = password;
                status = Status::Ok;
                break;
            case Operation::Remove:
                // Removing what is not there gives NotFound. Only hasValue is cleared; the old
                // text stays in value, so tests have to look at hasValue to learn whether an entry
                // exists.
                status = m_backend.hasValue ? Status::Ok : Status::NotFound;
                m_backend.hasValue = false;
                break;
            }
        }
        // The lambda may run long after start() has returned. It counts directly in the test's
        // backend, while status, answer and ticket are copied.
        Backend &backend = m_backend;
        const auto answerNow = [this, &backend, ticket, status, answer]() {
            ++backend.answers;
            finish(ticket, status, answer);
        };
        // With 0 the answer arrives before start() returns; otherwise the event loop delivers it.
        // The store is the timer's context object, so the answer is dropped if the store is
        // destroyed first.
        if (m_backend.answerAfterMs == 0)
            answerNow();
        else
            QTimer::singleShot(m_backend.answerAfterMs, this, answerNow);
    }

private:
    Backend &m_backend;
};

// A file that cannot be opened gives an empty array, in which no search finds anything. A test
// that wants to prove the absence of a text should first show that the file has content, as
// passwordNeverInClear() does.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// One value of every kind the settings hold: non-ASCII text, list separators, a leading "@", lists of
// one and of no items, a leap day.
void writeSample(HorolanSettings &settings)
{
    // The values must match compareWithSample() and the stored fixtures. Changing one here means
    // changing the other function and refreshing the fixture of each Qt build.
    settings.setLanguage(QLocale::German);
    settings.setUrl(QStringLiteral("https://zeit.example/evoApps/"));
    settings.setUsername(QStringLiteral("J\u00fcrgen Wei\u00df"));
    // The comma in the second item must not split it in two, and the leading @ of the third must
    // not be taken for the mark with which QSettings begins its typed values.
    settings.setProjects(
        {QStringLiteral("M\u00fcller GmbH"), QStringLiteral("Bau, Tiefbau"), QStringLiteral("@intern")});
    settings.setSubprojects({QStringLiteral("only one")});
    settings.setWorkpackages({});
    settings.setTexte({QStringLiteral("\u00dcberstunden \u20ac"), QStringLiteral("\"quoted\"")});
    settings.setTimeAssignmentBackgroundColor(QStringLiteral("#123456"));
    settings.setLastUpdateCheck(QDate(2024, 2, 29));
}

// A failing QCOMPARE returns from this function only, not from the test that called it. Callers
// that go on afterwards have to ask QTest::currentTestFailed().
void compareWithSample(const HorolanSettings &settings)
{
    QCOMPARE(settings.language(), QLocale::German);
    QCOMPARE(settings.url(), QStringLiteral("https://zeit.example/evoApps/"));
    QCOMPARE(settings.username(), QStringLiteral("J\u00fcrgen Wei\u00df"));
    QCOMPARE(settings.projects(), QStringList({QStringLiteral("M\u00fcller GmbH"), QStringLiteral("Bau, Tiefbau"),
                                               QStringLiteral("@intern")}));
    QCOMPARE(settings.subprojects(), QStringList({QStringLiteral("only one")}));
    QCOMPARE(settings.workpackages(), QStringList());
    QCOMPARE(settings.texte(), QStringList({QStringLiteral("\u00dcberstunden \u20ac"), QStringLiteral("\"quoted\"")}));
    QCOMPARE(settings.timeAssignmentBackgroundColor(), QStringLiteral("#123456"));
    QCOMPARE(settings.lastUpdateCheck(), QDate(2024, 2, 29));
}

QString settingsFixture(const QString &name)
{
    return qEnvironmentVariable("HOROLAN_TEST_DATA") + QStringLiteral("/settings/") + name;
}

} // namespace

// Every test starts in a temporary settings location with no credential store, so passwords go to
// the encrypted entry in the settings unless the test calls useFake(). Tests write through the
// setters, or through setValue() to play a file that was edited by hand or left by an earlier
// installation, and then read back through a new HorolanSettings or from the raw file. The
// password factory and the key file are set process-wide, so cleanup() has to reset them before
// the next test.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshProfileDefaults();
    void valuesPersistAcrossInstances();
    void forwardingConstructorUsesGivenFile();
    void prependItem_data();
    void prependItem();
    void blankPrependLeavesListUntouched();
    void emptyColourStaysEmpty();
    void languageConversion_data();
    void languageConversion();
    void lastUpdateCheck();
    void releasesUrl();
    void fileOfEitherQtBuild_data();
    void fileOfEitherQtBuild();
    void writesAsTheFixtureOfThisQtBuild();
    void reminderLimits_data();
    void reminderLimits();
    void dailyTargets_data();
    void dailyTargets();
    void reminderLimitsThatMakeNoSense_data();
    void reminderLimitsThatMakeNoSense();

    void passwordNeverInClear();
    void plainPasswordIsMigrated();
    void plainPasswordStaysWhenProtectionFails();
    void protectedPasswordWinsOverPlainEntry();
    void emptyPasswordIsPresent();
    void keyFileIsOwnerOnly();
    void lostKeyOrTamperedCiphertextReadsAbsent();
    void keychainWithoutSessionBusFailsFast();
    void credentialStoreKeepsPasswordOutOfSettings();
    void newestValueWinsAfterCredentialStoreOutage();
    void watchdogEndsSilentCredentialStore();
    void lateAnswerIsIgnored();

private:
    // The default timeout of one minute keeps the watchdog out of tests that are not about it.
    void useFake(FakeCredentialStore::Backend &backend, int timeoutMs = 60000);

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    QString m_keyFile;
};

void TestSettings::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
}

void TestSettings::init()
{
    // The location must exist before the key file path is built from it and before a
    // HorolanSettings is created, or the test would work on other settings than its own.
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    m_keyFile = QDir(m_location->path()).filePath(QStringLiteral("data/horolan/password.key"));
    // An empty factory means no credential store. The password then goes to the encrypted entry,
    // whose key is the file set in the next line.
    PasswordProtection::setCredentialStoreFactory({});
    PasswordProtection::setKeyFile(m_keyFile);
}

void TestSettings::cleanup()
{
    PasswordProtection::resetToDefaults();
    m_location.reset();
}

void TestSettings::useFake(FakeCredentialStore::Backend &backend, int timeoutMs)
{
    // The factory holds the backend by reference and may be called more than once; each store it
    // makes works on the same backend. Declare the backend before the HorolanSettings in a test,
    // so that it is destroyed after it.
    PasswordProtection::setCredentialStoreFactory([&backend, timeoutMs]() {
        auto store = std::make_unique<FakeCredentialStore>(backend);
        store->setTimeout(timeoutMs);
        return store;
    });
}

void TestSettings::freshProfileDefaults()
{
    HorolanSettings settings;
    QCOMPARE(settings.language(), QLocale::AnyLanguage);
    QCOMPARE(settings.url(), QStringLiteral("http://localhost:8080/evoApps/"));
    // Null, not just empty: for the password the difference tells a missing entry from an empty
    // one, as emptyPasswordIsPresent() shows.
    QVERIFY(settings.username().isNull());
    QVERIFY(settings.password().isNull());
    QVERIFY(settings.projects().isEmpty());
    QVERIFY(settings.subprojects().isEmpty());
    QVERIFY(settings.workpackages().isEmpty());
    QVERIFY(settings.texte().isEmpty());
    QCOMPARE(settings.bookingStartBackgroundColor(),
             QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #7FFF7F, stop:1 #6FBF6F)"));
    QCOMPARE(settings.bookingEndBackgroundColor(),
             QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #FF7F7F, stop:1 #BF6F6F)"));
    QCOMPARE(settings.bookingOtherBackgroundColor(),
             QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #FFFF7F, stop:1 #BFBF6F)"));
    QCOMPARE(settings.timeAssignmentBackgroundColor(),
             QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #7FFFFF, stop:1 #6FBFBF)"));
    QVERIFY(!settings.lastUpdateCheck().isValid());
    // Reading must not write anything.
    QVERIFY(settings.allKeys().isEmpty());
}

void TestSettings::reminderLimits_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored"); // invalid: absent
    QTest::addColumn<QTime>("expected");

    QTest::newRow("break after, default") << "reminderBreakAfter" << QVariant() << QTime(6, 0);
    QTest::newRow("break length, default") << "reminderBreakLength" << QVariant() << QTime(0, 30);
    QTest::newRow("shortest break part, default") << "reminderBreakShortestPart" << QVariant() << QTime(0, 15);
    // A stored value that differs from the default shows that the key is really read; the default
    // rows alone would pass without it.
    QTest::newRow("shortest break part, stored")
        << "reminderBreakShortestPart" << QVariant(QStringLiteral("00:10")) << QTime(0, 10);
    QTest::newRow("daily limit, default") << "reminderDailyLimit" << QVariant() << QTime(10, 0);
    QTest::newRow("warning, default") << "reminderDailyLimitWarning" << QVariant() << QTime(0, 30);
    QTest::newRow("clock out, default") << "reminderClockOutAt" << QVariant() << QTime(20, 0);
    QTest::newRow("clock in, default") << "reminderClockInAt" << QVariant() << QTime(9, 30);
    QTest::newRow("stored") << "reminderClockInAt" << QVariant(QStringLiteral("08:45")) << QTime(8, 45);
    QTest::newRow("not a time") << "reminderClockOutAt" << QVariant(QStringLiteral("late")) << QTime(20, 0);
    // 25:00 has the right shape but is no time of day, so it falls back just as a word does.
    QTest::newRow("out of range") << "reminderDailyLimit" << QVariant(QStringLiteral("25:00")) << QTime(10, 0);
    QTest::newRow("seconds are no format")
        << "reminderBreakAfter" << QVariant(QStringLiteral("05:00:00")) << QTime(6, 0);
}

// The limits are "HH:mm" texts; anything else reads as the default, so a reminder keeps working.
void TestSettings::reminderLimits()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QTime, expected);
    HorolanSettings settings;
    if (stored.isValid())
        settings.setValue(key, stored);
    // The warning is expected only when the text does not give the expected time. 25:00 parses to
    // an invalid time, which differs from 10:00, so a message must come; 08:45 parses to the
    // expected time, so none is announced. It has to be announced before the getter runs, and
    // QTest fails the row if it does not appear.
    if (stored.isValid() && expected != QTime::fromString(stored.toString(), QStringLiteral("HH:mm")))
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("%1=%2 is no time of the form HH:mm, using %3")
                                            .arg(key, stored.toString(), expected.toString(QStringLiteral("HH:mm")))));
    // Maps each key to its getter, so that one test body serves every row. A new limit needs an
    // entry here as well as its rows.
    const QMap<QString, QTime (HorolanSettings::*)() const> getters{
        {"reminderBreakAfter", &HorolanSettings::reminderBreakAfter},
        {"reminderBreakLength", &HorolanSettings::reminderBreakLength},
        {"reminderBreakShortestPart", &HorolanSettings::reminderBreakShortestPart},
        {"reminderDailyLimit", &HorolanSettings::reminderDailyLimit},
        {"reminderDailyLimitWarning", &HorolanSettings::reminderDailyLimitWarning},
        {"reminderClockOutAt", &HorolanSettings::reminderClockOutAt},
        {"reminderClockInAt", &HorolanSettings::reminderClockInAt}};
    // For an unknown key value() would return a null member pointer, and calling through it is
    // undefined.
    QVERIFY(getters.contains(key));
    QCOMPARE((settings.*getters.value(key))(), expected);

    // The switches default to on, the tray to off; nothing is written by reading.
    QVERIFY(settings.reminderBreakEnabled() && settings.reminderDailyLimitEnabled() &&
            settings.reminderDailyLimitWarningEnabled() && settings.reminderClockOutEnabled() &&
            settings.reminderClockInEnabled());
    QVERIFY(!settings.keepRunningInTray());
    // Only the key that the test wrote may be there; a default, or a correction of a bad text,
    // must not be saved by reading.
    QCOMPARE(settings.allKeys(), stored.isValid() ? QStringList{key} : QStringList());

    // Seconds are cut off, not rounded: 19:05:30 is stored as 19:05. With seconds in the text the
    // getter would reject it, as the row with 05:00:00 shows.
    settings.setReminderClockOutAt(QTime(19, 5, 30));
    QCOMPARE(settings.value(QStringLiteral("reminderClockOutAt")).toString(), QStringLiteral("19:05"));
}

void TestSettings::dailyTargets_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("targets"); // Monday to Sunday in minutes

    // 7:42 is 7 * 60 + 42 = 462 minutes for Monday to Friday, and the weekend has no target.
    QTest::newRow("defaults") << QVariantMap() << "462 462 462 462 462 0 0";
    QTest::newRow("one for the weekdays") << QVariantMap{{"dailyTarget", "08:00"}} << "480 480 480 480 480 0 0";
    // The weekday keys count only in their mode; unset ones follow the single target, the weekend 00:00.
    QTest::newRow("weekday keys unused") << QVariantMap{{"dailyTargetFriday", "04:00"},
                                                        {"dailyTargetSaturday", "02:00"}}
                                         << "462 462 462 462 462 0 0";
    // Monday to Thursday have no key of their own and take 8:30, which is 510 minutes. Friday has
    // 240 and Saturday 120 from their keys, and Sunday stays at 0.
    QTest::newRow("per weekday") << QVariantMap{{"dailyTargetPerWeekday", true},
                                                {"dailyTarget", "08:30"},
                                                {"dailyTargetFriday", "04:00"},
                                                {"dailyTargetSaturday", "02:00"}}
                                 << "510 510 510 510 240 120 0";
    // Two fallbacks in a row: Monday's 25:00 gives way to the single target, and since that one is
    // not a time either, the built-in 462 minutes count.
    QTest::newRow("not a time") << QVariantMap{{"dailyTarget", "soon"},
                                               {"dailyTargetPerWeekday", true},
                                               {"dailyTargetMonday", "25:00"}}
                                << "462 462 462 462 462 0 0";
}

// The week view's target: one time Monday to Friday (7:42 as the server's report has it) or one per weekday.
void TestSettings::dailyTargets()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QString, targets);
    HorolanSettings settings;
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        settings.setValue(it.key(), it.value());
    QStringList got;
    // weekTargets() counts in seconds, Monday first. Dividing by 60 gives the minutes of the data
    // rows.
    for (qint64 secs : settings.weekTargets())
        got << QString::number(secs / 60);
    QCOMPARE(got.join(' '), targets);
    QCOMPARE(settings.allKeys().size(), stored.size());

    // Day 3 is Wednesday, as Qt numbers the weekdays from Monday = 1. The value goes to that day's
    // own key, again without its seconds.
    settings.setDailyTargetOn(3, QTime(6, 15, 20));
    QCOMPARE(settings.value(QStringLiteral("dailyTargetWednesday")).toString(), QStringLiteral("06:15"));
}

void TestSettings::reminderLimitsThatMakeNoSense_data()
{
    QTest::addColumn<QStringList>("stored");   // key=value
    QTest::addColumn<QString>("logged");       // empty: nothing logged, the stored values count
    QTest::addColumn<QStringList>("expected"); // breakAfter, breakLength, breakShortestPart, dailyLimit, warning

    // The expected log lines name the texts as stored, so a key that is absent has nothing after
    // its equals sign. With a break length of 00:00 alone the line reads reminderBreakAfter=
    // reminderBreakLength=00:00 reminderBreakShortestPart= and nothing more.
    const QString breakKeys =
        QStringLiteral("reminderBreakAfter=%1 reminderBreakLength=%2 reminderBreakShortestPart=%3");
    const QString limitKeys = QStringLiteral("reminderDailyLimit=%1 reminderDailyLimitWarning=%2");
    const QStringList defaults{"06:00", "00:30", "00:15", "10:00", "00:30"};

    QTest::newRow("sound values count") << QStringList{"reminderBreakAfter=05:00", "reminderBreakShortestPart=00:10",
                                                       "reminderDailyLimitWarning=00:45"}
                                        << QString() << QStringList{"05:00", "00:30", "00:10", "10:00", "00:45"};
    // The three break values fall back together: 00:10 would be fine by itself, but it is replaced
    // by 00:15 because the group it belongs to is rejected.
    QTest::newRow("break after 00:00") << QStringList{"reminderBreakAfter=00:00", "reminderBreakShortestPart=00:10"}
                                       << breakKeys.arg("00:00", "", "00:10") << defaults;
    // The two groups are judged apart. The break returns to its defaults while the daily limit of
    // 09:00 counts.
    QTest::newRow("break 00:00") << QStringList{"reminderBreakLength=00:00", "reminderDailyLimit=09:00"}
                                 << breakKeys.arg("", "00:00", "")
                                 << QStringList{"06:00", "00:30", "00:15", "09:00", "00:30"};
    QTest::newRow("part longer than the break")
        << QStringList{"reminderBreakLength=00:20", "reminderBreakShortestPart=00:25"}
        << breakKeys.arg("", "00:20", "00:25") << defaults;
    QTest::newRow("daily limit 00:00") << QStringList{"reminderDailyLimit=00:00", "reminderBreakAfter=05:30"}
                                       << limitKeys.arg("00:00", "")
                                       << QStringList{"05:30", "00:30", "00:15", "10:00", "00:30"};
    // A warning 8:30 before a limit of 8:00 would be due before work starts, so both values return
    // to 10:00 and 00:30.
    QTest::newRow("warning longer than the limit")
        << QStringList{"reminderDailyLimit=08:00", "reminderDailyLimitWarning=08:30"} << limitKeys.arg("08:00", "08:30")
        << defaults;
    // The check works on the values in effect, not only on stored ones: the limit of 00:20 is
    // shorter than the default warning of 00:30, although no warning is stored.
    QTest::newRow("limit shorter than the default warning")
        << QStringList{"reminderDailyLimit=00:20"} << limitKeys.arg("00:20", "") << defaults;
    // A warning that is switched off cannot remind at once, so 11:00 is passed on although it
    // exceeds the limit of 10:00.
    QTest::newRow("warning longer, but switched off")
        << QStringList{"reminderDailyLimitWarning=11:00", "reminderDailyLimitWarningEnabled=false"} << QString()
        << QStringList{"06:00", "00:30", "00:15", "10:00", "11:00"};
}

// Limits that would remind at once fall back to their reminder's defaults, with a line in the log.
void TestSettings::reminderLimitsThatMakeNoSense()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, logged);
    QFETCH(QStringList, expected);

    HorolanSettings settings;
    // Splits at the first equals sign into key and text. The values go in as text, which is also
    // how an INI file hands them back.
    for (const QString &entry : stored)
        settings.setValue(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    if (!logged.isEmpty())
        QTest::ignoreMessage(
            QtWarningMsg,
            qPrintable(QStringLiteral("the reminder limits %1 make no sense, using the defaults").arg(logged)));
    // The single getters judge one text at a time; here the limits are judged against each other,
    // which takes reminderSettings().
    const ReminderSettings read = settings.reminderSettings();
    const QStringList values{
        read.breakAfter.toString(QStringLiteral("HH:mm")), read.breakLength.toString(QStringLiteral("HH:mm")),
        read.breakShortestPart.toString(QStringLiteral("HH:mm")), read.dailyLimit.toString(QStringLiteral("HH:mm")),
        read.dailyLimitWarning.toString(QStringLiteral("HH:mm"))};
    QCOMPARE(values, expected);
    // The file is left as it is: the user's values stay for the settings dialog to show and mend.
    QCOMPARE(settings.allKeys().size(), stored.size());
}

void TestSettings::valuesPersistAcrossInstances()
{
    {
        HorolanSettings settings;
        settings.setLanguage(QLocale::German);
        settings.setUrl(QStringLiteral("http://127.0.0.1:9/evoApps/"));
        // The spaces at both ends must survive, so the user name is stored untrimmed.
        settings.setUsername(QStringLiteral(" demo "));
        settings.setPassword(Password);
        settings.setProjects({QStringLiteral("P1"), QStringLiteral("P2")});
        settings.setTexte({QStringLiteral("only one")});
        settings.setTimeAssignmentBackgroundColor(QStringLiteral("#123456"));
        settings.setLastUpdateCheck(QDate(2024, 2, 29));
    }
    HorolanSettings settings;
    QCOMPARE(settings.language(), QLocale::German);
    // The file keeps 42 for German. The numbers of QLocale::Language differ between Qt 5 and Qt 6,
    // so storing or reading the bare enum value would change the language when the other build
    // opens the file.
    QCOMPARE(settings.value(QStringLiteral("language")).toInt(), 42);
    QCOMPARE(settings.url(), QStringLiteral("http://127.0.0.1:9/evoApps/"));
    QCOMPARE(settings.username(), QStringLiteral(" demo "));
    QCOMPARE(settings.password(), Password);
    QCOMPARE(settings.projects(), QStringList({QStringLiteral("P1"), QStringLiteral("P2")}));
    QCOMPARE(settings.texte(), QStringList({QStringLiteral("only one")}));
    QCOMPARE(settings.timeAssignmentBackgroundColor(), QStringLiteral("#123456"));
    QCOMPARE(settings.lastUpdateCheck(), QDate(2024, 2, 29));
}

void TestSettings::forwardingConstructorUsesGivenFile()
{
    const QString path = QDir(m_location->path()).filePath(QStringLiteral("explicit.ini"));
    {
        HorolanSettings settings(path, QSettings::IniFormat);
        settings.setUrl(QStringLiteral("http://example.invalid/evoApps/"));
    }
    QVERIFY(fileBytes(path).contains("example.invalid"));
    // The default settings must not see the value that was written to the explicit file.
    QVERIFY(HorolanSettings().url() != QStringLiteral("http://example.invalid/evoApps/"));
    QCOMPARE(HorolanSettings(path, QSettings::IniFormat).url(), QStringLiteral("http://example.invalid/evoApps/"));
}

void TestSettings::prependItem_data()
{
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<QStringList>("prepended");
    QTest::addColumn<QStringList>("expected");

    // The list goes from A to B, A and then to A, B: the second A moves to the front instead of
    // being added again.
    QTest::newRow("A, B, A gives A, B") << QStringList() << QStringList({"A", "B", "A"}) << QStringList({"A", "B"});
    QTest::newRow("moves to the front") << QStringList({"A", "B", "C"}) << QStringList({"C"})
                                        << QStringList({"C", "A", "B"});
    // Both old entries of A are removed before the new one goes in front; removing just the first
    // match would leave A, B, A... with A still twice in the list.
    QTest::newRow("removes every duplicate")
        << QStringList({"A", "B", "A"}) << QStringList({"A"}) << QStringList({"A", "B"});
    QTest::newRow("empty ignored") << QStringList({"A"}) << QStringList({""}) << QStringList({"A"});
    QTest::newRow("blank ignored") << QStringList({"A"}) << QStringList({"  \t "}) << QStringList({"A"});
    // The blank check ignores spaces, but the comparison and the stored text do not, so an item
    // with a leading space is a different item.
    QTest::newRow("leading space kept separately")
        << QStringList({"A"}) << QStringList({" A"}) << QStringList({" A", "A"});
    QTest::newRow("case-sensitive") << QStringList({"a"}) << QStringList({"A"}) << QStringList({"A", "a"});
    QTest::newRow("no maximum length") << QStringList() << QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"})
                                       << QStringList({"9", "8", "7", "6", "5", "4", "3", "2", "1"});
}

void TestSettings::prependItem()
{
    QFETCH(QStringList, initial);
    QFETCH(QStringList, prepended);
    QFETCH(QStringList, expected);

    using Setter = void (HorolanSettings::*)(const QStringList &);
    using Prepend = void (HorolanSettings::*)(const QString &);
    using Getter = QStringList (HorolanSettings::*)() const;
    // The four lists share one rule, so each data row runs against all of them. The key is
    // included to check the name under which the list is stored.
    const struct
    {
        const char *key;
        Setter set;
        Prepend prepend;
        Getter get;
    } lists[] = {
        {"projects", &HorolanSettings::setProjects, &HorolanSettings::prependProject, &HorolanSettings::projects},
        {"subprojects", &HorolanSettings::setSubprojects, &HorolanSettings::prependSubproject,
         &HorolanSettings::subprojects},
        {"workpackages", &HorolanSettings::setWorkpackages, &HorolanSettings::prependWorkpackage,
         &HorolanSettings::workpackages},
        {"texte", &HorolanSettings::setTexte, &HorolanSettings::prependText, &HorolanSettings::texte},
    };
    for (const auto &list : lists) {
        {
            HorolanSettings settings;
            // Removing the empty key clears the whole settings, so nothing written for the
            // previous list is left over.
            settings.remove(QString());
            // An empty initial list is not written at all, so these rows also cover prepending to
            // a key that does not exist yet.
            if (!initial.isEmpty())
                (settings.*list.set)(initial);
            for (const QString &value : prepended)
                (settings.*list.prepend)(value);
        }
        // A new instance reads what was written, under the key's own name.
        HorolanSettings settings;
        QCOMPARE((settings.*list.get)(), expected);
        QCOMPARE(settings.value(QLatin1String(list.key)).toStringList(), expected);
    }
}

void TestSettings::blankPrependLeavesListUntouched()
{
    HorolanSettings settings;
    settings.prependProject(QString());
    settings.prependSubproject(QStringLiteral(" "));
    settings.prependWorkpackage(QStringLiteral("\n"));
    settings.prependText(QStringLiteral(""));
    // A blank item must not even create the key with an empty list. The four calls use null,
    // space, newline and empty text.
    QVERIFY(settings.allKeys().isEmpty());
}

void TestSettings::emptyColourStaysEmpty()
{
    // A colour set to empty is a stored choice and not a missing value, so the getter must not put
    // the default gradient in its place.
    HorolanSettings settings;
    settings.setBookingStartBackgroundColor(QString());
    settings.setBookingEndBackgroundColor(QString());
    settings.setBookingOtherBackgroundColor(QString());
    settings.setTimeAssignmentBackgroundColor(QString());
    settings.sync();

    HorolanSettings reread;
    QCOMPARE(reread.bookingStartBackgroundColor(), QString());
    QCOMPARE(reread.bookingEndBackgroundColor(), QString());
    QCOMPARE(reread.bookingOtherBackgroundColor(), QString());
    QCOMPARE(reread.timeAssignmentBackgroundColor(), QString());
}

void TestSettings::languageConversion_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");

    QTest::newRow("English") << QVariant(31) << int(QLocale::English);
    QTest::newRow("German") << QVariant(42) << int(QLocale::German);
    // An INI file gives numbers back as text, so this is the usual form after a restart.
    QTest::newRow("number as text") << QVariant(QStringLiteral("42")) << int(QLocale::German);
    // What cannot be understood becomes 0, QLocale::AnyLanguage, the same value as in a fresh
    // profile.
    QTest::newRow("not a number") << QVariant(QStringLiteral("Deutsch")) << 0;
    QTest::newRow("negative") << QVariant(-3) << 0;
    QTest::newRow("beyond the last language") << QVariant(100000) << 0;
    QTest::newRow("a list") << QVariant(QStringList({"31", "42"})) << 0;
}

void TestSettings::languageConversion()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    {
        HorolanSettings settings;
        // Written with setValue() because the setter takes only a QLocale::Language and could not
        // produce these values.
        settings.setValue(QStringLiteral("language"), stored);
    }
    QCOMPARE(int(HorolanSettings().language()), expected);
}

void TestSettings::lastUpdateCheck()
{
    HorolanSettings settings;
    QVERIFY(!settings.lastUpdateCheck().isValid());
    // A text that is no date reads like a check that has never been made, as an invalid date.
    settings.setValue(QStringLiteral("lastUpdateCheck"), QStringLiteral("yesterday"));
    QVERIFY(!settings.lastUpdateCheck().isValid());
    settings.setLastUpdateCheck(QDate(2023, 12, 31));
    settings.sync();
    QCOMPARE(HorolanSettings().lastUpdateCheck(), QDate(2023, 12, 31));
}

void TestSettings::releasesUrl()
{
    HorolanSettings settings;
    const QString builtIn = settings.releasesUrl();
    // Only the scheme is checked, so the built-in address can change without breaking the test. A
    // stored address takes its place until the key is removed.
    QVERIFY(builtIn.startsWith(QStringLiteral("http")));
    QVERIFY(!settings.contains(QStringLiteral("releasesUrl")));
    settings.setValue(QStringLiteral("releasesUrl"), QStringLiteral("http://127.0.0.1:1234/releases"));
    QCOMPARE(settings.releasesUrl(), QStringLiteral("http://127.0.0.1:1234/releases"));
    settings.remove(QStringLiteral("releasesUrl"));
    QCOMPARE(settings.releasesUrl(), builtIn);
}

// Files written by the Qt 5 and the Qt 6 build (and by the Qt 5 build before it wrote UTF-8), read by this
// one, then written back and read again.
void TestSettings::fileOfEitherQtBuild_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("Qt 5, escaped text") << QStringLiteral("qt5-escaped.conf");
    QTest::newRow("Qt 5") << QStringLiteral("qt5.conf");
    QTest::newRow("Qt 6") << QStringLiteral("qt6.conf");
}

void TestSettings::fileOfEitherQtBuild()
{
    QFETCH(QString, fixture);
    const QString path = QDir(m_location->path()).filePath(fixture);
    QVERIFY(QFile::copy(settingsFixture(fixture), path));
    // QFile::copy() takes over the permissions of the source, and a read-only fixture would make
    // the writing below fail.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    {
        HorolanSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        compareWithSample(settings);
        // The helper's failure does not end this function; without the check a wrong reading would
        // be overwritten by the sample and then read back correctly.
        if (QTest::currentTestFailed())
            return;
        writeSample(settings);
    }
    // By now the file has been rewritten by this build over the old content, so this covers keys
    // replaced in a file of another build.
    compareWithSample(HorolanSettings(path, QSettings::IniFormat));
}

// The fixture of this build is what it writes, byte for byte; HOROLAN_WRITE_SETTINGS_FIXTURE=<file> keeps a
// copy to refresh it.
void TestSettings::writesAsTheFixtureOfThisQtBuild()
{
    const QString path = QDir(m_location->path()).filePath(QStringLiteral("written.conf"));
    {
        HorolanSettings settings(path, QSettings::IniFormat);
        writeSample(settings);
    }
    const QString keep = qEnvironmentVariable("HOROLAN_WRITE_SETTINGS_FIXTURE");
    if (!keep.isEmpty()) {
        // QFile::copy() does not overwrite, so an older copy has to go first. The copy is made
        // before the comparison, so a fixture can be refreshed even while the test fails.
        QFile::remove(keep);
        QVERIFY(QFile::copy(path, keep));
    }
    // The major version picks the fixture, qt5.conf or qt6.conf. The escaped Qt 5 file is only
    // read, never expected as output.
    QCOMPARE(fileBytes(path), fileBytes(settingsFixture(QStringLiteral("qt%1.conf").arg(QT_VERSION_MAJOR))));
}

void TestSettings::passwordNeverInClear()
{
    {
        HorolanSettings settings;
        settings.setUsername(QStringLiteral("demo"));
        settings.setPassword(Password);
    }
    const QByteArray bytes = fileBytes(m_location->settingsFile());
    QVERIFY(!bytes.isEmpty());
    QVERIFY(bytes.contains("demo"));
    // The ASCII part is searched for separately because an INI file may escape the last letter;
    // the complete password would then not be found although most of it were readable.
    for (const QByteArray &form : {Password.toUtf8(), Password.toLatin1(), QByteArray("Zebra-Quartz"),
                                   Password.toUtf8().toBase64(), QUrl::toPercentEncoding(Password)})
        QVERIFY2(!bytes.contains(form), form.constData());

    HorolanSettings settings;
    QVERIFY(!settings.contains(QStringLiteral("password")));
    QVERIFY(settings.contains(QLatin1String(EncryptedPasswordStore::SettingsKey)));
    QCOMPARE(settings.password(), Password);
    // Two encryptions of one password differ: the nonce is fresh each time.
    const QString first = settings.value(QLatin1String(EncryptedPasswordStore::SettingsKey)).toString();
    settings.setPassword(Password);
    QVERIFY(settings.value(QLatin1String(EncryptedPasswordStore::SettingsKey)).toString() != first);
}

void TestSettings::plainPasswordIsMigrated()
{
    {
        HorolanSettings settings;
        settings.setValue(QStringLiteral("password"), Password);
    }
    // Shows that the plain text really reached the disk; otherwise its absence after the migration
    // would prove nothing.
    QVERIFY(fileBytes(m_location->settingsFile()).contains("Zebra-Quartz"));

    {
        HorolanSettings settings;
        QCOMPARE(settings.password(), Password);
        QVERIFY(!settings.contains(QStringLiteral("password")));
    }
    QVERIFY(!fileBytes(m_location->settingsFile()).contains("Zebra-Quartz"));
    QCOMPARE(HorolanSettings().password(), Password);

    // setPassword removes a plain entry too.
    {
        HorolanSettings settings;
        settings.setValue(QStringLiteral("password"), QStringLiteral("old plain"));
        settings.setPassword(QStringLiteral("new"));
        QVERIFY(!settings.contains(QStringLiteral("password")));
        QCOMPARE(settings.password(), QStringLiteral("new"));
    }
}

// No credential store and no key file: a plain entry of an earlier installation is the only copy, so it
// stays until a protected form exists; a new value is then not stored at all, and the old one goes.
void TestSettings::plainPasswordStaysWhenProtectionFails()
{
    FakeCredentialStore::Backend backend;
    backend.available = false;
    useFake(backend);
    // A regular file stands where the key's directory would have to be, so the key file cannot be
    // created. With the backend unavailable too, both ways of protecting the password fail.
    const QString blocker = QDir(m_location->path()).filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    PasswordProtection::setKeyFile(blocker + QStringLiteral("/password.key"));

    HorolanSettings settings;
    settings.setValue(QStringLiteral("password"), Password);
    // Reading still returns the plain password, but it must not delete the entry, because no
    // protected copy could be made.
    QCOMPARE(settings.password(), Password);
    QCOMPARE(settings.value(QStringLiteral("password")).toString(), Password);
    QCOMPARE(HorolanSettings().password(), Password);

    // The false result is the caller's only sign that the new password was not kept. The next
    // lines show that neither form is stored and that the password reads as absent.
    QVERIFY(!settings.setPassword(QStringLiteral("typed anew")));
    QVERIFY(!settings.contains(QStringLiteral("password")));
    QVERIFY(!settings.contains(QLatin1String(EncryptedPasswordStore::SettingsKey)));
    QVERIFY(settings.password().isNull());

    // Once protection works again, the migration completes.
    settings.setValue(QStringLiteral("password"), Password);
    backend.available = true;
    QVERIFY(settings.setPassword(Password));
    QVERIFY(!settings.contains(QStringLiteral("password")));
    QCOMPARE(backend.value, Password);
}

void TestSettings::protectedPasswordWinsOverPlainEntry()
{
    HorolanSettings settings;
    settings.setPassword(Password);
    settings.setValue(QStringLiteral("password"), QStringLiteral("left by an old version"));
    // The protected value counts, and reading also clears away the stale plain entry so that it
    // cannot come back later.
    QCOMPARE(settings.password(), Password);
    QVERIFY(!settings.contains(QStringLiteral("password")));
}

void TestSettings::emptyPasswordIsPresent()
{
    {
        HorolanSettings settings;
        QVERIFY(settings.password().isNull());
        settings.setPassword(QString());
    }
    {
        HorolanSettings settings;
        const QString password = settings.password();
        QVERIFY(!password.isNull());
        QVERIFY(password.isEmpty());
    }
    // An empty plain entry of an earlier installation is present as well.
    HorolanSettings settings;
    // The protected entry wins over a plain one, so it has to go before the plain one is looked
    // at.
    settings.remove(QLatin1String(EncryptedPasswordStore::SettingsKey));
    settings.setValue(QStringLiteral("password"), QString(""));
    const QString migrated = settings.password();
    QVERIFY(!migrated.isNull());
    QVERIFY(migrated.isEmpty());
    QVERIFY(!settings.contains(QStringLiteral("password")));
}

void TestSettings::keyFileIsOwnerOnly()
{
    // The key is made when a password is first encrypted, not when the settings are opened.
    QVERIFY(!QFile::exists(m_keyFile));
    HorolanSettings().setPassword(Password);
    QFileInfo key(m_keyFile);
    QVERIFY(key.exists());
    QCOMPARE(key.size(), qint64(32));
#ifdef Q_OS_UNIX
    struct stat status;
    QCOMPARE(::stat(QFile::encodeName(m_keyFile).constData(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: reading and writing for the
    // owner, nothing for others.
    QCOMPARE(status.st_mode & 0777, mode_t(0600));
    // A key file opened up by someone is narrowed again on the next use.
    QFile::setPermissions(m_keyFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    QCOMPARE(HorolanSettings().password(), Password);
    QCOMPARE(::stat(QFile::encodeName(m_keyFile).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, mode_t(0600));
#endif
    // The key stays the same across passwords.
    const QByteArray keyBytes = fileBytes(m_keyFile);
    HorolanSettings().setPassword(QStringLiteral("another"));
    QCOMPARE(fileBytes(m_keyFile), keyBytes);
}

void TestSettings::lostKeyOrTamperedCiphertextReadsAbsent()
{
    HorolanSettings settings;
    settings.setPassword(Password);

    QTest::ignoreMessage(QtWarningMsg, "cannot decrypt the stored password");
    // Flips one bit in the last byte. Length and Base64 stay valid, so only the integrity check of
    // the decryption can notice it, and the result must be null rather than a garbled password.
    QString sealed = settings.value(QLatin1String(EncryptedPasswordStore::SettingsKey)).toString();
    QByteArray raw = QByteArray::fromBase64(sealed.toLatin1());
    raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
    settings.setValue(QLatin1String(EncryptedPasswordStore::SettingsKey), QString::fromLatin1(raw.toBase64()));
    QVERIFY(settings.password().isNull());

    // Seals the password afresh, so the next failure comes from the missing key alone and not from
    // the flipped bit.
    settings.setPassword(Password);
    QVERIFY(QFile::remove(m_keyFile));
    QTest::ignoreMessage(QtWarningMsg, "cannot decrypt the stored password");
    QVERIFY(settings.password().isNull());

    // Storing again makes a new key and works.
    settings.setPassword(QStringLiteral("fresh"));
    QVERIFY(QFile::exists(m_keyFile));
    QCOMPARE(settings.password(), QStringLiteral("fresh"));
}

void TestSettings::keychainWithoutSessionBusFailsFast()
{
    // With a working session bus the calls below could reach a real keyring, and the expected
    // Unavailable would not come.
    if (qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") != QLatin1String("disabled:"))
        QSKIP("needs DBUS_SESSION_BUS_ADDRESS=disabled: (set by ctest)");

    KeychainPasswordStore store(QStringLiteral("ostrel-software/horolan-test"), QStringLiteral("password"));
    // Far longer than an answer should take: if the store hung, the test would wait a full minute
    // and timedOut() would report it.
    store.setTimeout(60000);
    QString password;
    QCOMPARE(store.read(&password), PasswordStore::Status::Unavailable);
    QCOMPARE(store.write(Password), PasswordStore::Status::Unavailable);
    // It answered by itself; the watchdog did not have to end it.
    QVERIFY(!store.timedOut());

    // Through the settings store, with the real credential store: the password lands encrypted.
    PasswordProtection::setCredentialStoreFactory(&KeychainPasswordStore::forApplication);
    HorolanSettings settings;
    settings.setPassword(Password);
    QVERIFY(settings.contains(QLatin1String(EncryptedPasswordStore::SettingsKey)));
    QCOMPARE(settings.password(), Password);
    QVERIFY(!fileBytes(m_location->settingsFile()).contains("Zebra-Quartz"));
}

void TestSettings::credentialStoreKeepsPasswordOutOfSettings()
{
    FakeCredentialStore::Backend backend;
    useFake(backend);
    {
        HorolanSettings settings;
        settings.setValue(QStringLiteral("password"), Password);
        // The same migration as without a credential store, but the value ends up in the backend.
        // Neither an encrypted entry nor a key file may appear, since the fallback was not needed.
        QCOMPARE(settings.password(), Password);
    }
    QVERIFY(backend.hasValue);
    QCOMPARE(backend.value, Password);
    HorolanSettings settings;
    QVERIFY(!settings.contains(QStringLiteral("password")));
    QVERIFY(!settings.contains(QLatin1String(EncryptedPasswordStore::SettingsKey)));
    QVERIFY(!QFile::exists(m_keyFile));
    QCOMPARE(settings.password(), Password);

    // Setting an empty password stores an empty value and does not remove the entry, so it still
    // reads as present.
    settings.setPassword(QString());
    QVERIFY(backend.hasValue);
    QVERIFY(!settings.password().isNull());
    QVERIFY(settings.password().isEmpty());
}

void TestSettings::newestValueWinsAfterCredentialStoreOutage()
{
    FakeCredentialStore::Backend backend;
    useFake(backend);
    HorolanSettings settings;
    settings.setPassword(QStringLiteral("first"));
    QCOMPARE(backend.value, QStringLiteral("first"));

    // The keyring is away while the user types a new password: it goes to the encrypted fallback.
    backend.available = false;
    settings.setPassword(QStringLiteral("second"));
    QVERIFY(settings.contains(QLatin1String(EncryptedPasswordStore::SettingsKey)));
    QCOMPARE(settings.password(), QStringLiteral("second"));

    // Back again, the keyring still holds the older value; the newer one must be read.
    backend.available = true;
    QCOMPARE(settings.password(), QStringLiteral("second"));

    // Writing while the keyring answers moves the value there and drops the fallback.
    settings.setPassword(QStringLiteral("third"));
    QVERIFY(!settings.contains(QLatin1String(EncryptedPasswordStore::SettingsKey)));
    QCOMPARE(backend.value, QStringLiteral("third"));
    QCOMPARE(settings.password(), QStringLiteral("third"));
}

void TestSettings::watchdogEndsSilentCredentialStore()
{
    {
        FakeCredentialStore::Backend silent;
        silent.answerAfterMs = -1;
        FakeCredentialStore store(silent);
        store.setTimeout(200);
        QString password;
        QTest::ignoreMessage(QtWarningMsg, "credential store did not answer within 200 ms");
        // The call returns after 200 ms with Unavailable, the same status as for a store that is
        // absent, so callers need no extra case. Only timedOut() tells the two apart.
        QCOMPARE(store.read(&password), PasswordStore::Status::Unavailable);
        QVERIFY(store.timedOut());
        QVERIFY(password.isNull());
    }

    // Through the settings store: one wait, then the fallback for the rest of the run.
    FakeCredentialStore::Backend silent;
    silent.answerAfterMs = -1;
    useFake(silent, 200);
    HorolanSettings settings;
    QTest::ignoreMessage(QtWarningMsg, "credential store did not answer within 200 ms");
    settings.setPassword(Password);
    // One call was made and timed out, and the password went to the encrypted entry. The count
    // must still be 1 after the two reads and the write of another setting below; otherwise each
    // access would cost the user another wait.
    QCOMPARE(silent.calls, 1);
    QCOMPARE(settings.password(), Password);
    settings.setUsername(QStringLiteral("demo"));
    QCOMPARE(settings.password(), Password);
    QCOMPARE(silent.calls, 1);
}

void TestSettings::lateAnswerIsIgnored()
{
    FakeCredentialStore::Backend slow;
    // Far beyond the watchdog: both must never fall due in the same pass of a stalled event loop.
    slow.answerAfterMs = 5000;
    slow.hasValue = true;
    slow.value = QStringLiteral("late");
    FakeCredentialStore store(slow);
    store.setTimeout(50);
    QString password;
    QTest::ignoreMessage(QtWarningMsg, "credential store did not answer within 50 ms");
    QCOMPARE(store.read(&password), PasswordStore::Status::Unavailable);

    // The next call gets its own answer, not the late one of the abandoned call.
    slow.answerAfterMs = 0;
    slow.hasValue = false;
    // This answer comes at once and brings the count to 1, while the first call is still pending.
    // NotFound shows that the new call got its own status.
    QCOMPARE(store.read(&password), PasswordStore::Status::NotFound);
    QTRY_COMPARE(slow.answers, 2); // the late answer has come in meanwhile
    // Once the late answer has arrived, a further read must return the present value, so the old
    // ticket left nothing behind in the store.
    slow.hasValue = true;
    slow.value = QStringLiteral("current");
    QCOMPARE(store.read(&password), PasswordStore::Status::Ok);
    QCOMPARE(password, QStringLiteral("current"));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
