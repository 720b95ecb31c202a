// The password and the session cookie stay secret: a full sign-in with every debug category on, then
// every log line, the settings and every file the run wrote under the user's folders and the temporary
// folder are searched for them in each form they could take.

#include <horolan.h>
#include <horolansettings.h>
#include <startup.h>
#include <testsupport.h>

#include <QApplication>
#include <QDirIterator>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

Q_LOGGING_CATEGORY(lcSecretsProbe, "horolan.tests.secrets")

namespace {

// Ampersand, equals, plus and percent take part in the form encoding; the umlauts in the UTF-8 one.
const QString Password = QStringLiteral("S3cr3t-P\u00e4ssw\u00f6rd&=+%");

QStringList capturedLines;
QtMessageHandler previousHandler = nullptr;

// Stores the line as the message pattern formats it, then hands the raw message on, so the test's
// normal output still shows it.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    capturedLines.append(qFormatLogMessage(type, context, message));
    if (previousHandler)
        previousHandler(type, context, message);
}

struct Secret
{
    // Labels a leak in the failure message. hasSessionCookie also looks for the cookie's name in
    // it, so the name has to stay part of the label.
    QString form;
    QByteArray bytes;
};

// The search compares bytes, so each encoding needs its own entry: the letter ä is C3 A4 in UTF-8,
// E4 in Latin-1 and E4 00 in the UTF-16 built here. Hex is listed in both cases for the same
// reason.
QVector<Secret> passwordForms(const QString &password)
{
    const QByteArray utf8 = password.toUtf8();
    // Built by hand with the low byte first and no byte order mark, so the letter S gives 53 00.
    QByteArray utf16;
    for (const QChar c : password) {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    // The form-encoded entry turns the ampersand into %26 and would leave an asterisk as it is.
    // The eight bytes of the last entry end just before the first umlaut, so they are the same in
    // UTF-8 and Latin-1.
    return {
        {QStringLiteral("password (UTF-8)"), utf8},
        {QStringLiteral("password (Latin-1)"), password.toLatin1()},
        {QStringLiteral("password (UTF-16)"), utf16},
        {QStringLiteral("password (form-encoded)"), QUrl::toPercentEncoding(password, "*")},
        {QStringLiteral("password (base64)"), utf8.toBase64()},
        {QStringLiteral("password (hex)"), utf8.toHex()},
        {QStringLiteral("password (HEX)"), utf8.toHex().toUpper()},
        // Whatever escaping a writer uses for the rest, this part stays as it is.
        {QStringLiteral("password (its plain first part)"), utf8.left(8)},
    };
}

void addCookieValue(QVector<Secret> *secrets, const QByteArray &name, const QByteArray &value)
{
    // Short values could turn up by chance; a session identifier is long.
    if (value.size() < 8)
        return;
    // The same cookie comes from the jar and from many request headers. Keeping one entry per
    // value reports a leak once, under the label that was added first.
    for (const Secret &known : qAsConst(*secrets))
        if (known.bytes == value)
            return;
    secrets->append({QStringLiteral("session cookie %1").arg(QString::fromLatin1(name)), value});
}

// Every cookie the client sent, as the stand-in saw it.
void addReceivedCookies(QVector<Secret> *secrets, standin::Server &server)
{
    for (const standin::ReceivedRequest &request : server.received()) {
        for (const auto &header : request.headers) {
            // HTTP header names are not case-sensitive, hence the comparison in lower case.
            if (QByteArray::fromStdString(header.first).toLower() != "cookie")
                continue;
            // A header such as "a=12345678; b=x=y" is cut at the semicolons and then at the first
            // equals sign, so b keeps the value x=y; trimming removes the space after the
            // semicolon. A pair with no equals sign (-1) or no name (0) is skipped.
            for (const QByteArray &pair : QByteArray::fromStdString(header.second).split(';')) {
                const int equals = pair.indexOf('=');
                if (equals > 0)
                    addCookieValue(secrets, pair.left(equals).trimmed(), pair.mid(equals + 1).trimmed());
            }
        }
    }
}

// Takes only the cookies the jar would send to the client's own URL, and needs the client to be
// alive.
void addJarCookies(QVector<Secret> *secrets, Horolan &client)
{
    const QList<QNetworkCookie> cookies = client.manager()->cookieJar()->cookiesForUrl(QUrl(client.url()));
    for (const QNetworkCookie &cookie : cookies)
        addCookieValue(secrets, cookie.name(), cookie.value());
}

// Guards against a search that passes because it had no cookie to look for. A session cookie
// shorter than eight bytes was not added and so counts as missing here.
bool hasSessionCookie(const QVector<Secret> &secrets)
{
    for (const Secret &secret : secrets)
        if (secret.form.contains(QLatin1String("JSESSIONID")))
            return true;
    return false;
}

QStringList leaksIn(const QByteArray &content, const QString &place, const QVector<Secret> &secrets)
{
    QStringList leaks;
    // An empty byte array is contained in any content, so without the first test an empty secret
    // would be reported everywhere.
    for (const Secret &secret : secrets)
        if (!secret.bytes.isEmpty() && content.contains(secret.bytes))
            leaks.append(QStringLiteral("%1 in %2").arg(secret.form, place));
    return leaks;
}

// Searches files and whole folder trees. The roots may overlap: a file reached twice, directly or
// through a link, is read once. filesSeen receives the number of different files, including those
// that could not be opened.
QStringList leaksInFiles(const QStringList &roots, const QVector<Secret> &secrets, int *filesSeen)
{
    QStringList files;
    for (const QString &root : roots) {
        if (QFileInfo(root).isFile()) {
            files.append(root);
            continue;
        }
        // Hidden brings in names with a leading dot, such as .config and .cache, where programs on
        // Linux keep their files.
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
    }
    QStringList leaks;
    QStringList seen;
    for (const QString &found : qAsConst(files)) {
        const QString path = QFileInfo(found).canonicalFilePath();
        // The canonical path is empty when the file no longer exists, as with a dangling link or a
        // temporary file removed since the listing.
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.append(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // A file that cannot be searched fails the test instead of being passed over.
            leaks.append(QStringLiteral("unreadable file %1").arg(path));
            continue;
        }
        leaks += leaksIn(file.readAll(), path, secrets);
    }
    *filesSeen = seen.size();
    return leaks;
}

// A private home and temporary folder for one run, so everything the run writes can be searched.
class PrivateUserFolders
{
public:
    // m_root is created before this body runs, so it still lies in the real temporary folder;
    // later temporary files go below it.
    PrivateUserFolders()
    {
        QDir(m_root.path()).mkpath(QStringLiteral("home"));
        QDir(m_root.path()).mkpath(QStringLiteral("tmp"));
#ifdef Q_OS_WIN
        redirect("USERPROFILE", home());
        redirect("TMP", temp());
        redirect("TEMP", temp());
#else
        redirect("HOME", home());
        redirect("TMPDIR", temp());
#endif
    }
    ~PrivateUserFolders()
    {
        // A variable that was not set is removed again, since an empty one is not the same as
        // none. m_root deletes its folder after this body, when the environment no longer points
        // to it.
        for (const Saved &saved : qAsConst(m_saved)) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }
    bool isValid() const
    {
        // Proves that Qt picked up the redirection; otherwise temporary files would land where the
        // search does not look.
        return m_root.isValid() && QDir(QDir::tempPath()) == QDir(temp());
    }
    QString home() const
    {
        return m_root.filePath(QStringLiteral("home"));
    }
    QString temp() const
    {
        return m_root.filePath(QStringLiteral("tmp"));
    }

private:
    struct Saved
    {
        // Only the pointer is kept until the destructor runs, so redirect has to be given string
        // literals.
        const char *name;
        bool wasSet;
        QByteArray value;
    };

    void redirect(const char *name, const QString &path)
    {
        // The old value has to be saved before the next line overwrites it.
        m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, QDir::toNativeSeparators(path).toLocal8Bit());
    }

    QTemporaryDir m_root;
    QVector<Saved> m_saved;
};

} // namespace

class SecretsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clientOperations();
    void startupSequence();

private:
    void checkNoLeaks(const QVector<Secret> &secrets);
    void checkPasswordProtected();

    std::unique_ptr<PrivateUserFolders> m_folders;
    std::unique_ptr<testsupport::TempSettingsLocation> m_settingsLocation;
    std::unique_ptr<testsupport::Standin> m_standin;
};

void SecretsTest::initTestCase()
{
    // QSignalSpy can record signal arguments of these types only when they are registered.
    qRegisterMetaType<Horolan::UserInfo>();
    qRegisterMetaType<QVector<Horolan::Booking>>();
    // Qt derives the default place of the settings from these two names, so they are set before
    // any settings are opened.
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
}

void SecretsTest::init()
{
    // Comes first, so that whatever the following objects write to the home or temporary folder
    // lands where checkNoLeaks searches.
    m_folders = std::make_unique<PrivateUserFolders>();
    QVERIFY(m_folders->isValid());
    m_settingsLocation = std::make_unique<testsupport::TempSettingsLocation>();
    m_standin = std::make_unique<testsupport::Standin>();
    // The demo account gets the password with the special characters, so signing in works only if
    // the client encodes them correctly.
    m_standin->server().setPassword(standin::DemoUsername, Password.toStdString());
    m_standin->server().setReleases({});

    capturedLines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    previousHandler = qInstallMessageHandler(captureMessage);
}

void SecretsTest::cleanup()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    QLoggingCategory::setFilterRules(QString());
    m_standin.reset();
    m_settingsLocation.reset();
    m_folders.reset();
}

void SecretsTest::checkPasswordProtected()
{
    // A new settings object has to give the password back unchanged. This shows that it really was
    // stored, without which finding no trace of it would mean little.
    HorolanSettings settings;
    QCOMPARE(settings.password(), Password);
    QVERIFY2(!settings.contains(QStringLiteral("password")), "a plain \"password\" entry is stored");
}

void SecretsTest::checkNoLeaks(const QVector<Secret> &secrets)
{
    // Debug output was on through the whole run, and the handler still sees it.
    qCDebug(lcSecretsProbe) << "probe after the run";
    QVERIFY(!capturedLines.isEmpty());
    QVERIFY(capturedLines.constLast().contains(QLatin1String("probe after the run")));

    // Leaks from the log and the files are gathered first and checked once at the end, so a single
    // failing run names them all.
    QStringList leaks;
    for (const QString &line : qAsConst(capturedLines))
        leaks += leaksIn(line.toUtf8(), QStringLiteral("the log line \"%1\"").arg(line.left(60)), secrets);

    // A missing file has size 0, so the check below also fails when the settings never reached the
    // disk and there was nothing to search.
    const QString settingsFile = m_settingsLocation->settingsFile();
#ifndef Q_OS_WIN
    // On Windows the native settings live in the registry, not in a file.
    QVERIFY2(QFileInfo(settingsFile).size() > 0, qPrintable(settingsFile));
#endif
    int filesSeen = 0;
    leaks += leaksInFiles({settingsFile, m_settingsLocation->path(), m_folders->home(), m_folders->temp()}, secrets,
                          &filesSeen);
    QVERIFY(filesSeen > 0);
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
}

// The client's own operations, including a refused sign-in with a wrong password that contains the real one.
void SecretsTest::clientOperations()
{
    {
        // The block ends before the client is made, because the settings object writes its pending
        // changes at the latest when it is destroyed.
        HorolanSettings settings;
        settings.setPassword(Password);
    }

    Horolan client(m_standin->baseUrl());
    // The operations are asynchronous: the call has to return true, then QTRY_COMPARE runs the
    // event loop until the finished signal arrives. Its first argument says whether it worked, its
    // second is printed on failure.
    QSignalSpy loginPage(&client, &Horolan::loginPageFinished);
    QVERIFY(client.doLoginPage());
    QTRY_COMPARE(loginPage.count(), 1);
    QVERIFY2(loginPage.at(0).at(0).toBool(), qPrintable(loginPage.at(0).at(1).toString()));

    QSignalSpy login(&client, &Horolan::loginFinished);
    // A plain trace of the refused password contains the real one, so the search finds it without
    // an entry of its own.
    QVERIFY(client.doLogin(QString::fromLatin1(standin::DemoUsername), Password + QStringLiteral(" wrong")));
    QTRY_COMPARE(login.count(), 1);
    QVERIFY(!login.at(0).at(0).toBool());

    // The accepted sign-in uses the password read back from the settings, so reading it is also
    // covered by the captured log.
    QString stored;
    {
        HorolanSettings settings;
        stored = settings.password();
    }
    QVERIFY(client.doLogin(QString::fromLatin1(standin::DemoUsername), stored));
    QTRY_COMPARE(login.count(), 2);
    QVERIFY2(login.at(1).at(0).toBool(), qPrintable(login.at(1).at(1).toString()));

    QSignalSpy userInfo(&client, &Horolan::userInfoFinished);
    QVERIFY(client.doUserInfo());
    QTRY_COMPARE(userInfo.count(), 1);
    QVERIFY2(userInfo.at(0).at(0).toBool(), qPrintable(userInfo.at(0).at(1).toString()));

    const QDate today = QDate::currentDate();
    QSignalSpy created(&client, &Horolan::createBookingFinished);
    QVERIFY(client.doCreateBooking(standin::DemoPersNr, today, QTime(8, 0), QTime(0, 0), QStringLiteral("K"),
                                   QStringLiteral("start")));
    QTRY_COMPARE(created.count(), 1);
    QVERIFY2(created.at(0).at(0).toBool(), qPrintable(created.at(0).at(1).toString()));

    QSignalSpy bookings(&client, &Horolan::getBookingsFinished);
    QVERIFY(client.doGetBookings(standin::DemoPersNr, today, today));
    QTRY_COMPARE(bookings.count(), 1);
    QVERIFY2(bookings.at(0).at(0).toBool(), qPrintable(bookings.at(0).at(1).toString()));

    QSignalSpy report(&client, &Horolan::getAuswertungFinished);
    QVERIFY(client.doGetAuswertung(standin::DemoPersNr, today));
    QTRY_COMPARE(report.count(), 1);
    QVERIFY2(report.at(0).at(0).toBool(), qPrintable(report.at(0).at(1).toString()));

    // Whether the client signs in again or gives up, an ended session must not make it talk either.
    m_standin->server().expireSessions();
    QVERIFY(client.doGetBookings(standin::DemoPersNr, today, today));
    QTRY_COMPARE(bookings.count(), 2);

    QVector<Secret> secrets = passwordForms(Password);
    addJarCookies(&secrets, client);
    addReceivedCookies(&secrets, m_standin->server());
    QVERIFY2(hasSessionCookie(secrets), "no session cookie to look for");
    checkNoLeaks(secrets);
    // A failed QVERIFY inside checkNoLeaks returns only from that function, so the caller has to
    // stop by itself.
    if (QTest::currentTestFailed())
        return;
    checkPasswordProtected();
}

// The program's own start-up with stored settings, up to a loaded main window.
void SecretsTest::startupSequence()
{
    const QString base = m_standin->baseUrl();
    {
        HorolanSettings settings;
        settings.setLanguage(QLocale::English);
        settings.setUrl(base);
        settings.setUsername(QString::fromLatin1(standin::DemoUsername));
        settings.setPassword(Password);
        // A last check dated 30 days ahead is meant to leave no update check due.
        settings.setLastUpdateCheck(QDate::currentDate().addDays(30));
        // Should the check run after all, it asks the stand-in, not the internet.
        settings.setValue(QStringLiteral("releasesUrl"),
                          QUrl(base).resolved(QUrl(QStringLiteral("/releases"))).toString());
    }

    QVector<Secret> secrets = passwordForms(Password);
    QStringList unexpectedDialogs;
    bool windowClosed = false;
    QElapsedTimer clock;
    clock.start();
    // horolanStartup returns only when the program ends, so this timer watches and closes it from
    // within its event loops.
    QTimer watcher;
    watcher.setInterval(50);
    connect(&watcher, &QTimer::timeout, this, [&]() {
        // All settings are stored, so no prompt is expected. A modal dialog would hold up the
        // start, so it is noted and closed, and the next tick looks again.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            const auto *box = qobject_cast<QMessageBox *>(modal);
            unexpectedDialogs.append(modal->windowTitle() + (box ? QStringLiteral(": ") + box->text() : QString()));
            modal->close();
            return;
        }
        QMainWindow *window = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *mainWindow = qobject_cast<QMainWindow *>(widget); mainWindow && mainWindow->isVisible())
                window = mainWindow;
        standin::Server &server = m_standin->server();
        const bool loaded = !server.received(standin::Operation::GetBookings).empty() &&
                            !server.received(standin::Operation::GetTimeAssignments).empty() &&
                            !server.received(standin::Operation::ReportDocument).empty();
        // Close only from the application's own loop: a close while the splash screen still waits for the
        // window to appear would come before exec() and leave it running.
        const bool inApplicationLoop = QThread::currentThread()->loopLevel() >= 1;
        // When loading takes longer than WaitMs, the window is closed all the same so that the
        // test can end.
        if (window && inApplicationLoop && !windowClosed && (loaded || clock.elapsed() > testsupport::WaitMs)) {
            // Read now, since the client may be gone once the start-up returns.
            if (auto *client = qApp->findChild<Horolan *>())
                addJarCookies(&secrets, *client);
            // Set before closing, so that a tick during close does not close the window a second
            // time.
            windowClosed = true;
            window->close();
        } else if (clock.elapsed() > 4 * testsupport::WaitMs) {
            // The last resort after four times WaitMs: it ends the program with a code other than
            // the expected 0, so the test fails instead of hanging.
            unexpectedDialogs.append(QStringLiteral("start-up did not finish"));
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *widget : windows)
                widget->close();
            QCoreApplication::exit(99);
        }
    });
    watcher.start();
    // Uses the application object that QTEST_MAIN made, because a process can have only one.
    const int exitCode = horolanStartup(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    watcher.stop();

    QVERIFY2(unexpectedDialogs.isEmpty(), qPrintable(unexpectedDialogs.join(QLatin1Char('\n'))));
    QVERIFY(windowClosed);
    QCOMPARE(exitCode, 0);
    // Without a sign-in request the stored password would not have been used, and the search would
    // prove little.
    QVERIFY(!m_standin->server().received(standin::Operation::Login).empty());

    addReceivedCookies(&secrets, m_standin->server());
    QVERIFY2(hasSessionCookie(secrets), "no session cookie to look for");
    checkNoLeaks(secrets);
    if (QTest::currentTestFailed())
        return;
    checkPasswordProtected();
}

QTEST_MAIN(SecretsTest)
#include "tst_secrets.moc"
