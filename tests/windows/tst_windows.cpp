// What only the Windows program has, read back through Windows' own interfaces under Wine: the settings in
// the registry, the version record and the icon in the executable, the Run key, the named pipe of the one
// instance, and the session and power messages of the time-away watcher.
#include "autostart.h"
#include "awaywatcher.h"
#include "horolansettings.h"
#include "instance.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <windows.h>

#include <wtsapi32.h>

namespace {

const QString SettingsKey = QStringLiteral("HKCU\\Software\\ostrel-software\\horolan");
const QString RunKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

QString program()
{
    return QDir::toNativeSeparators(QStringLiteral(HOROLAN_PROGRAM));
}

// What `reg` prints for a key (and its value names), through Windows' own registry tool.
QString reg(const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("reg"), arguments);
    if (!process.waitForFinished(testsupport::WaitMs))
        qWarning() << "reg did not finish" << arguments;
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

struct RegValue
{
    QString type;
    QString data;
};

// The values of a key as `reg query` lists them, by name; `subkeys` gets the keys below it.
QMap<QString, RegValue> regValues(const QString &key, QStringList *subkeys = nullptr)
{
    QMap<QString, RegValue> values;
    const QStringList lines = reg({QStringLiteral("query"), key}).split(QRegularExpression(QStringLiteral("\r?\n")));
    static const QRegularExpression valueLine(QStringLiteral("^    (.+?)    (REG_\\w+)    ?(.*)$"));
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = valueLine.match(line);
        if (match.hasMatch())
            values.insert(match.captured(1), {match.captured(2), match.captured(3)});
        else if (subkeys && line.startsWith(QLatin1String("HKEY_")) && line.compare(key, Qt::CaseInsensitive) &&
                 !line.endsWith(key.mid(4), Qt::CaseInsensitive))
            subkeys->append(line);
    }
    return values;
}

QString versionString(const QByteArray &record, const char *name)
{
    void *value = nullptr;
    UINT length = 0;
    const QString path = QStringLiteral("\\StringFileInfo\\040904b0\\%1").arg(QLatin1String(name));
    if (!VerQueryValueW(record.constData(), reinterpret_cast<LPCWSTR>(path.utf16()), &value, &length) || !length)
        return QString();
    return QString::fromWCharArray(static_cast<const wchar_t *>(value)).trimmed();
}

bool underWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void settingsInTheRegistry();
    void versionRecord();
    void icon();
    void runKey();
    void pipeRefusesASecondInstance();
    void pipeTakenOverAfterAKilledInstance();
    void sessionAndPowerMessages_data();
    void sessionAndPowerMessages();
};

void TestWindows::initTestCase()
{
    // These tests write the user's own settings and Run key: only in a throwaway Wine prefix.
    if (!underWine())
        QSKIP("writes the user's own registry branch: runs under Wine only");
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
    reg({QStringLiteral("delete"), SettingsKey, QStringLiteral("/f")});
}

void TestWindows::cleanupTestCase()
{
    reg({QStringLiteral("delete"), SettingsKey, QStringLiteral("/f")});
    reg({QStringLiteral("delete"), RunKey, QStringLiteral("/v"), Autostart::runValue(), QStringLiteral("/f")});
}

// Every setting lands as a value of the one key, none in a key below it.
void TestWindows::settingsInTheRegistry()
{
    {
        HorolanSettings settings;
        settings.setUrl(QStringLiteral("https://zeit.example/evoApps/"));
        settings.setUsername(QStringLiteral("Jürgen Weiß"));
        settings.setLanguage(QLocale::German);
        settings.setProjects({QStringLiteral("P1"), QStringLiteral("P2")});
        settings.setRemindersShown(QDate(2026, 3, 2), {QStringLiteral("break")});
        settings.setDailyTargetOn(Qt::Monday, QTime(8, 0));
        settings.setAwayAskAfter(QTime(0, 20));
        settings.setStartAtLogin(false);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    QStringList subkeys;
    const QMap<QString, RegValue> values = regValues(SettingsKey, &subkeys);
    QCOMPARE(subkeys, QStringList());
    for (const char *name : {"url", "username", "language", "projects", "dailyTargetMonday", "awayAskAfter"})
        QVERIFY2(values.contains(QLatin1String(name)), name);
    QCOMPARE(values.value(QStringLiteral("url")).type, QStringLiteral("REG_SZ"));
    QCOMPARE(values.value(QStringLiteral("url")).data, QStringLiteral("https://zeit.example/evoApps/"));
    QCOMPARE(HorolanSettings().username(), QStringLiteral("Jürgen Weiß"));
}

// The record Explorer shows: the program's names, every numeric version field zero.
void TestWindows::versionRecord()
{
    const std::wstring path = program().toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    QVERIFY2(size > 0, "no version record");
    QByteArray record(int(size), '\0');
    QVERIFY(GetFileVersionInfoW(path.c_str(), 0, size, record.data()));
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    QVERIFY(VerQueryValueW(record.constData(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    QCOMPARE(fixed->dwSignature, DWORD(0xFEEF04BD));
    QCOMPARE(fixed->dwFileVersionMS, DWORD(0));
    QCOMPARE(fixed->dwFileVersionLS, DWORD(0));
    QCOMPARE(fixed->dwProductVersionMS, DWORD(0));
    QCOMPARE(fixed->dwProductVersionLS, DWORD(0));
    QCOMPARE(versionString(record, "ProductName"), QStringLiteral("Horolan"));
    QCOMPARE(versionString(record, "FileName"), QStringLiteral("horolan.exe"));
    QCOMPARE(versionString(record, "OriginalFilename"), QStringLiteral("horolan.exe"));
}

// The executable's first icon group is the program's icon file, every size of it.
void TestWindows::icon()
{
    QFile ico(QStringLiteral(HOROLAN_SOURCE_DIR "/resources/horolan.ico"));
    QVERIFY(ico.open(QIODevice::ReadOnly));
    const QByteArray header = ico.read(6);
    const int sizes = quint8(header.at(4)) | quint8(header.at(5)) << 8;
    QVERIFY(sizes > 1);

    const std::wstring path = program().toStdWString();
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    QVERIFY(module);
    // A name is valid during the enumeration only: kept as text, or as the number it is.
    std::wstring first;
    EnumResourceNamesW(
        module, RT_GROUP_ICON,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            auto &kept = *reinterpret_cast<std::wstring *>(found);
            kept = IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<quintptr>(name)) : name;
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&first));
    HRSRC group = first.empty() ? nullptr : FindResourceW(module, first.c_str(), RT_GROUP_ICON);
    const auto *directory = group ? static_cast<const quint8 *>(LockResource(LoadResource(module, group))) : nullptr;
    const int entries = directory ? directory[4] | directory[5] << 8 : 0;
    FreeLibrary(module);
    QCOMPARE(entries, sizes);
    UINT icons = ExtractIconExW(path.c_str(), -1, nullptr, nullptr, 0);
    QVERIFY(icons >= 1);
}

// The Run key's value is written and removed when the setting is switched, and left alone otherwise.
void TestWindows::runKey()
{
    const QString command =
        QStringLiteral("\"%1\" --minimized").arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    QVERIFY(Autostart::apply(true, true));
    QCOMPARE(regValues(RunKey).value(Autostart::runValue()).data, command);

    // Edited by hand while the setting stays on: kept as the user left it.
    reg({QStringLiteral("add"), RunKey, QStringLiteral("/v"), Autostart::runValue(), QStringLiteral("/d"),
         QStringLiteral("edited"), QStringLiteral("/f")});
    QVERIFY(Autostart::apply(true, false));
    QCOMPARE(regValues(RunKey).value(Autostart::runValue()).data, QStringLiteral("edited"));

    QVERIFY(Autostart::apply(false, true));
    QVERIFY(!regValues(RunKey).contains(Autostart::runValue()));
    QVERIFY(Autostart::apply(false, false));
    QVERIFY(!regValues(RunKey).contains(Autostart::runValue()));
}

void TestWindows::pipeRefusesASecondInstance()
{
    InstanceServer first;
    QVERIFY(first.listen());
    first.setHandler([](const QByteArray &request, const InstanceServer::Reply &reply) { reply("got " + request); });
    InstanceServer second;
    QVERIFY(!second.listen());
    QVERIFY(instanceRunning());
    const std::optional<QByteArray> answer = sendToInstance("hello", testsupport::WaitMs);
    QVERIFY(answer);
    QCOMPARE(*answer, QByteArray("got hello"));
}

// A program killed while it is the instance leaves its lock file behind: the next start takes over.
void TestWindows::pipeTakenOverAfterAKilledInstance()
{
    // No settings: the program waits at the language question, the instance all the same.
    reg({QStringLiteral("delete"), SettingsKey, QStringLiteral("/f")});
    QProcess running;
    running.setProgram(program());
    running.setArguments({QStringLiteral("--minimized")});
    running.start();
    QVERIFY(running.waitForStarted());
    QTRY_VERIFY(instanceRunning());
    {
        InstanceServer refused;
        QVERIFY(!refused.listen());
    }
    running.kill();
    QVERIFY(running.waitForFinished(testsupport::WaitMs));
    QVERIFY(QFile::exists(InstanceServer::lockFileName()));
    InstanceServer next;
    const bool tookOver = next.listen();
    QVERIFY(tookOver);
    QVERIFY(instanceRunning());
}

void TestWindows::sessionAndPowerMessages_data()
{
    QTest::addColumn<uint>("message");
    QTest::addColumn<quintptr>("away");
    QTest::addColumn<quintptr>("back");
    QTest::addColumn<quintptr>("other");
    QTest::newRow("session lock") << uint(WM_WTSSESSION_CHANGE) << quintptr(WTS_SESSION_LOCK)
                                  << quintptr(WTS_SESSION_UNLOCK) << quintptr(WTS_SESSION_LOGON);
    QTest::newRow("suspend, resume by the user")
        << uint(WM_POWERBROADCAST) << quintptr(PBT_APMSUSPEND) << quintptr(PBT_APMRESUMESUSPEND)
        << quintptr(PBT_APMPOWERSTATUSCHANGE);
    QTest::newRow("suspend, automatic resume") << uint(WM_POWERBROADCAST) << quintptr(PBT_APMSUSPEND)
                                               << quintptr(PBT_APMRESUMEAUTOMATIC) << quintptr(PBT_POWERSETTINGCHANGE);
}

// Messages sent to the watcher's window begin and end an absence; others leave it alone.
void TestWindows::sessionAndPowerMessages()
{
    QFETCH(uint, message);
    QFETCH(quintptr, away);
    QFETCH(quintptr, back);
    QFETCH(quintptr, other);
    AwayWatcher watcher;
    watcher.start();
    const auto window = reinterpret_cast<HWND>(watcher.nativeWindow());
    QVERIFY(window);
    QVERIFY(watcher.sources().contains(QStringLiteral("WM_POWERBROADCAST")));
    QSignalSpy returned(&watcher, &AwayWatcher::returned);
    SendMessageW(window, message, other, 0);
    QVERIFY(!watcher.isAway());
    SendMessageW(window, message, away, 0);
    QVERIFY(watcher.isAway());
    QVERIFY(watcher.awaySince().isValid());
    SendMessageW(window, message, other, 0);
    QVERIFY(watcher.isAway());
    QCOMPARE(returned.count(), 0);
    // Whoever unlocks or wakes the machine touches it: no input since Wine started counts as idle.
    INPUT touch{};
    touch.type = INPUT_MOUSE;
    touch.mi.dwFlags = MOUSEEVENTF_MOVE;
    QCOMPARE(SendInput(1, &touch, sizeof touch), UINT(1));
    SendMessageW(window, message, back, 0);
    QVERIFY(!watcher.isAway());
    QCOMPARE(returned.count(), 1);
    QVERIFY(returned.at(0).at(0).toDateTime() <= returned.at(0).at(1).toDateTime());
}

QTEST_GUILESS_MAIN(TestWindows)
#include "tst_windows.moc"
