/*
 * Checks how release tags are compared, which addresses may be asked for the release list, and how
 * the update dialog behaves from its request to its closing. For each test run init() builds a new
 * server, access manager, parent window, URL handlers and settings, and stores the server's
 * address as releasesUrl. Most dialog tests go through check(), which sets the answer, creates the
 * dialog, waits for the reply and runs pending deletions; a null QPointer afterwards means the
 * dialog removed itself. Opened addresses and message boxes are collected for comparison, and the
 * stored check date is read back from the settings.
 */
#include "clock.h"
#include "horolansettings.h"
#include "operations.h"
#include "testsupport.h"
#include "updatedialog.h"
#include "versionrule.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testsupport::TempSettingsLocation;

namespace {

// Answers every request on loopback with one fixed HTTP response and keeps the request heads.
class ReleaseServer : public QObject
{
    Q_OBJECT

public:
    // Port 0 lets the system pick a free port, so the address is known only after listen() and
    // url() has to ask the server for it.
    ReleaseServer()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("release server cannot listen");
        // One newConnection signal can stand for several waiting connections, so the loop takes
        // them until none is left. Each socket becomes a child of this object and is deleted with
        // it at the latest.
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() { serve(socket); });
            }
        });
    }
    QString url(const QString &path = QStringLiteral("/releases")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void setAnswer(int status, const QByteArray &body)
    {
        m_status = status;
        m_body = body;
    }
    // Appended once per complete head, so its size is the number of requests that arrived.
    QList<QByteArray> requests;

private:
    void serve(QTcpSocket *socket)
    {
        // A head can arrive in several pieces, so the bytes are gathered per socket until the
        // blank line that ends it. The reference points into the hash and must not be used after
        // the remove() below.
        QByteArray &head = m_pending[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        requests.append(head);
        const QByteArray reason = m_status == 200 ? "OK" : "Error";
        // Content-Length is taken from the body actually sent, so the client can tell that the
        // answer is complete, whatever a row puts into it.
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reason +
                      "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
        // disconnectFromHost() closes after the written data has gone out; an abort here could cut
        // the answer short.
        socket->disconnectFromHost();
        m_pending.remove(socket);
    }

    QTcpServer m_server;
    // Request bytes by socket, kept only until that socket has been answered.
    QHash<QTcpSocket *, QByteArray> m_pending;
    int m_status = 200;
    QByteArray m_body;
};

// Stands in for the desktop's URL handlers, so nothing real is ever opened.
class UrlHandlers : public QObject
{
    Q_OBJECT

public:
    // Includes schemes that a release page must not open: a wrong attempt is then recorded in
    // `opened` and fails the test instead of starting a program.
    static QStringList schemes() { return {"https", "http", "file", "horolan-custom"}; }
    // The slot is found by its name at run time, so renaming open() or changing its QUrl parameter
    // would still compile.
    UrlHandlers()
    {
        for (const QString &scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Handlers are registered for the whole process. They are taken back here because cleanup()
    // deletes this object and the next init() registers another one.
    ~UrlHandlers() override
    {
        for (const QString &scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// A row is tag, page address, text. value() gives an empty string for a column that is left out,
// so short rows still make complete objects.
QByteArray releases(const QList<QStringList> &rows)
{
    QJsonArray array;
    for (const QStringList &row : rows)
        array.append(QJsonObject{{"tag_name", row.value(0)}, {"html_url", row.value(1)}, {"body", row.value(2)}});
    return QJsonDocument(array).toJson();
}

// Tag 1.3 is newer than the 1.2 set in initTestCase(), so an answer with this list leads to a
// notice whatever the page address is.
QByteArray oneRelease(const QString &htmlUrl)
{
    return releases({{"1.3", htmlUrl, "Release 1.3"}});
}

} // namespace

class TestUpdateDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionRule_data();
    void versionRule();
    void firstNewer_data();
    void firstNewer();

    void notice_data();
    void notice();
    void failures_data();
    void failures();
    void closing_data();
    void closing();
    void storedOnTheClocksDay_data();
    void storedOnTheClocksDay();
    void releasePage_data();
    void releasePage();
    void standinReleases();
    void releaseListAddress_data();
    void releaseListAddress();
    void releaseListNotAskedElsewhere();
    void releaseRequestCarriesNoSession();

private:
    // Creates the dialog and waits until its request has been answered and evaluated.
    QPointer<UpdateDialog> check(const QByteArray &body, int status = 200);

    TempSettingsLocation m_location;
    // init() creates these anew and cleanup() deletes them. failures() deletes the window itself
    // and sets the pointer to null, which the later delete accepts.
    ReleaseServer *m_server = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
    QWidget *m_window = nullptr;
    UrlHandlers *m_handlers = nullptr;
    HorolanSettings *m_settings = nullptr; // the dialog keeps a reference
};

void TestUpdateDialog::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2"));
    qRegisterMetaType<QNetworkReply *>();
}

// The settings are cleared first, so a check date stored by one row cannot reach the next. The
// address is written last because it needs the listening server.
void TestUpdateDialog::init()
{
    HorolanSettings().clear();
    m_server = new ReleaseServer;
    m_manager = new QNetworkAccessManager;
    m_window = new QWidget;
    m_handlers = new UrlHandlers;
    m_settings = new HorolanSettings;
    HorolanSettings().setValue(QStringLiteral("releasesUrl"), m_server->url());
}

void TestUpdateDialog::cleanup()
{
    // storedOnTheClocksDay() fixes the clock years away. The null value takes that back; otherwise
    // later tests that compare with QDate::currentDate() would see the wrong day.
    Clock::setFixed(QDateTime());
    // The window goes first because it deletes a dialog that is still its child, and that dialog
    // refers to the settings and may still use the manager.
    delete m_window;
    delete m_handlers;
    delete m_settings;
    delete m_manager;
    delete m_server;
}

QPointer<UpdateDialog> TestUpdateDialog::check(const QByteArray &body, int status)
{
    // Answer and spy are both in place before the dialog exists, so neither an early request nor
    // an early reply can be missed.
    m_server->setAnswer(status, body);
    QSignalSpy answered(m_manager, &QNetworkAccessManager::finished);
    QPointer<UpdateDialog> dialog = new UpdateDialog(*m_settings, m_manager, m_window);
    // The form waits for a notice to show: most checks find none.
    [&]() { QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("labelDescription"))); }();
    // QVERIFY returns without a value, which a function returning a QPointer cannot do, hence the
    // lambda. A failure is recorded, but check() itself goes on and the caller still gets the
    // pointer.
    [&]() { QVERIFY(answered.wait(testsupport::WaitMs)); }();
    // Lets a scheduled deletion happen.
    QTest::qWait(20);
    // Runs deleteLater() requests at once, without waiting for control to return to an event loop.
    // Only after this does the pointer tell whether the dialog has gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialog;
}

// Every tag is compared with 1.2, number by number: 1.10 is newer because 10 > 2, 1.2.0 because it
// goes on after an equal start, and 1 is not because it ends earlier. Text after the numbers does
// not count, and a tag that does not start with a number is never newer, not even v99.
void TestUpdateDialog::versionRule_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("newer");
    QTest::newRow("1.3") << "1.3" << true;
    QTest::newRow("same") << "1.2" << false;
    QTest::newRow("1.2.0 is longer") << "1.2.0" << true;
    QTest::newRow("1.2.1") << "1.2.1" << true;
    QTest::newRow("older") << "1.1.9" << false;
    QTest::newRow("1.10 is numeric") << "1.10" << true;
    QTest::newRow("2") << "2" << true;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("suffix ignored") << "1.3-beta" << true;
    QTest::newRow("suffix on same") << "1.2-rc1" << false;
    QTest::newRow("leading v") << "v1.3" << false;
    QTest::newRow("leading v, big") << "v99" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("word") << "latest" << false;
}

void TestUpdateDialog::versionRule()
{
    QFETCH(QString, tag);
    QFETCH(bool, newer);
    QCOMPARE(isNewerVersion(tag, QStringLiteral("1.2")), newer);
}

// The index is a position in the array as received, counting elements that are skipped: after a
// string, a number and a null the release is at 3. The first newer release wins, not the highest,
// so 1.3 before 1.4 gives 0. With none the result is -1.
void TestUpdateDialog::firstNewer_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("index");
    QTest::newRow("empty") << QByteArray("[]") << -1;
    QTest::newRow("1.2 then 1.3") << QByteArray(R"([{"tag_name":"1.2"},{"tag_name":"1.3"}])") << 1;
    QTest::newRow("1.3 then 1.4") << QByteArray(R"([{"tag_name":"1.3"},{"tag_name":"1.4"}])") << 0;
    QTest::newRow("non-objects skipped") << QByteArray(R"(["1.5", 7, null, {"tag_name":"1.3"}])") << 3;
    // A JSON number is not a tag, even where its digits would read as a newer version.
    QTest::newRow("tag not a string") << QByteArray(R"([{"tag_name":1.3}])") << -1;
    QTest::newRow("no tag") << QByteArray(R"([{"name":"1.3"}])") << -1;
    QTest::newRow("only v tags") << QByteArray(R"([{"tag_name":"v1.4"},{"tag_name":"v1.3"}])") << -1;
}

void TestUpdateDialog::firstNewer()
{
    QFETCH(QByteArray, json);
    QFETCH(int, index);
    QCOMPARE(firstNewerRelease(QJsonDocument::fromJson(json).array(), QStringLiteral("1.2")), index);
}

// The same choice as in firstNewer_data(), seen from outside: the description shown must be the
// text of the release that was picked. An empty description stands for a dialog that deletes
// itself.
void TestUpdateDialog::notice_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("description"); // empty: no notice, the dialog goes away

    QTest::newRow("1.2 then 1.3") << releases({{"1.2", "https://example.org/1.2", "Release 1.2"},
                                               {"1.3", "https://example.org/1.3", "Release 1.3"}})
                                  << "Release 1.3";
    QTest::newRow("1.3 then 1.4") << releases({{"1.3", "https://example.org/1.3", "Release 1.3"},
                                               {"1.4", "https://example.org/1.4", "Release 1.4"}})
                                  << "Release 1.3";
    QTest::newRow("1.2.0") << releases({{"1.2.0", "https://example.org/1.2.0", "Release 1.2.0"}}) << "Release 1.2.0";
    QTest::newRow("v1.3") << releases({{"v1.3", "https://example.org/v1.3", "Release v1.3"}}) << "";
    QTest::newRow("only older") << releases({{"1.2", "", "a"}, {"1.1", "", "b"}}) << "";
    QTest::newRow("empty list") << QByteArray("[]") << "";
    QTest::newRow("markup shown as text")
        << releases({{"1.3", "https://example.org/1.3", "<b>bold</b>"}}) << "<b>bold</b>";
}

void TestUpdateDialog::notice()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, description);

    const QPointer<UpdateDialog> dialog = check(body);
    // One dialog makes one request; a repeated or redirected one would show up here.
    QCOMPARE(m_server->requests.size(), 1);
    const QByteArray request = m_server->requests.first();
    QVERIFY2(request.startsWith("GET /releases HTTP/1.1\r\n"), request.constData());
    QVERIFY(!request.toLower().contains("\r\nauthorization:"));
    QVERIFY(!request.toLower().contains("\r\ncookie:"));

    if (description.isEmpty()) {
        // With nothing newer the dialog does not just stay hidden, it is deleted without anybody
        // closing it.
        QVERIFY(dialog.isNull());
    } else {
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // The notice must not block the main window, as it appears on its own while the user may
        // be working.
        QVERIFY(!dialog->isModal());
        auto *label = dialog->findChild<QLabel *>("labelDescription");
        QCOMPARE(label->text(), description);
        // The release text comes from the server: never read as markup, whatever it looks like.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // The box starts unticked, so storing the date takes a deliberate tick by the user.
        QVERIFY(!dialog->findChild<QCheckBox *>("checkBoxDontShow")->isChecked());
    }
    // Asking and showing the notice store nothing; the date is written on closing, see closing().
    QVERIFY(!HorolanSettings().contains(QStringLiteral("lastUpdateCheck")));
}

// The 404 and 500 rows carry a valid list with a newer release, so a dialog that ignored the
// status would show a notice and fail. The warning column is a regular expression, anchored at the
// start of the message.
void TestUpdateDialog::failures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("warning");

    QTest::newRow("not found") << 404 << oneRelease("https://example.org/1.3")
                               << "^request error ContentNotFoundError ";
    QTest::newRow("server error") << 500 << oneRelease("https://example.org/1.3")
                                  << "^request error InternalServerError ";
    QTest::newRow("invalid json") << 200 << QByteArray("[{\"tag_name\": \"1.3\"") << "^parse error ";
    QTest::newRow("html") << 200 << QByteArray("<html>rate limited</html>") << "^parse error ";
    // This is valid JSON, so it gets past the parser and is stopped by the check for an array.
    QTest::newRow("object") << 200 << QByteArray(R"({"tag_name": "1.3"})") << "^document is not an array!$";
}

// Errors leave the notice hidden; it stays until the main window goes.
void TestUpdateDialog::failures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, warning);

    // Announced before the request is made. A message that never comes also fails the test, so
    // this checks the warning as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    const QPointer<UpdateDialog> dialog = check(body, status);
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!HorolanSettings().contains(QStringLiteral("lastUpdateCheck")));
    // The hidden dialog is a child of the window and must go with it. The pointer is set to null
    // because cleanup() deletes the window again.
    delete m_window;
    m_window = nullptr;
    QVERIFY(dialog.isNull());
}

// The tick counts only together with a button: OK and Cancel store the date when the box is
// ticked, while the close button and Escape store nothing even then. Only OK opens the page,
// ticked or not.
void TestUpdateDialog::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("opened");

    QTest::newRow("OK, checked") << "ok" << true << true << 1;
    QTest::newRow("OK, unchecked") << "ok" << false << false << 1;
    QTest::newRow("Cancel, checked") << "cancel" << true << true << 0;
    QTest::newRow("Cancel, unchecked") << "cancel" << false << false << 0;
    QTest::newRow("close button, checked") << "close" << true << false << 0;
    QTest::newRow("Escape, checked") << "escape" << true << false << 0;
}

void TestUpdateDialog::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, checked);
    QFETCH(bool, stored);
    QFETCH(int, opened);

    const QPointer<UpdateDialog> dialog = check(oneRelease("https://example.org/releases/1.3"));
    QVERIFY(dialog && dialog->isVisible());
    dialog->findChild<QCheckBox *>("checkBoxDontShow")->setChecked(checked);
    auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox");

    // Has to exist before the click, since a box could open during it. No row here expects one,
    // because the address is acceptable.
    testsupport::MessageBoxes boxes;
    if (how == "ok")
        buttons->button(QDialogButtonBox::Ok)->click();
    else if (how == "cancel")
        buttons->button(QDialogButtonBox::Cancel)->click();
    else if (how == "close")
        dialog->close();
    else
        QTest::keyClick(dialog.data(), Qt::Key_Escape);
    // The dialog deletes itself after closing by a posted event, which must run before the pointer
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(dialog.isNull());
    HorolanSettings settings;
    // The key must be missing altogether when nothing is stored; an empty date under it would also
    // be a failure.
    QCOMPARE(settings.contains(QStringLiteral("lastUpdateCheck")), stored);
    if (stored)
        QCOMPARE(settings.lastUpdateCheck(), QDate::currentDate());
    QCOMPARE(m_handlers->opened.size(), opened);
    if (opened)
        QCOMPARE(m_handlers->opened.first(), QUrl("https://example.org/releases/1.3"));
    QVERIFY(boxes.seen.isEmpty());
}

// Five years either way keeps the fixed day apart from the machine's date, so a dialog that used
// the system date could not pass by chance.
void TestUpdateDialog::storedOnTheClocksDay_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QDate>("day");
    QTest::newRow("OK, a day years ahead") << true << QDate::currentDate().addYears(5);
    QTest::newRow("Cancel, a day years back") << false << QDate::currentDate().addYears(-5);
}

// "Don't show again" stores the day the program's clock says, not the machine's: a test or a session with
// another date set never finds a check made on a day it has not reached.
void TestUpdateDialog::storedOnTheClocksDay()
{
    QFETCH(bool, ok);
    QFETCH(QDate, day);
    // Set before the dialog is created, so request, notice and closing all happen on the fixed
    // day; cleanup() releases it.
    Clock::setFixed(QDateTime(day, QTime(10, 0)));
    const QPointer<UpdateDialog> dialog = check(oneRelease("https://example.org/releases/1.3"));
    QVERIFY(dialog && dialog->isVisible());
    dialog->findChild<QCheckBox *>("checkBoxDontShow")->setChecked(true);
    testsupport::MessageBoxes boxes;
    dialog->findChild<QDialogButtonBox *>("buttonBox")
        ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
        ->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog.isNull());
    QCOMPARE(HorolanSettings().lastUpdateCheck(), day);
}

void TestUpdateDialog::releasePage_data()
{
    QTest::addColumn<QString>("htmlUrl");
    QTest::addColumn<bool>("opens");

    QTest::newRow("https") << "https://example.org/horolan/releases/tag/1.3" << true;
    QTest::newRow("http") << "http://example.org/horolan/releases/tag/1.3" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("custom scheme") << "horolan-custom://run?x=1" << false;
    QTest::newRow("relative") << "horolan/releases/1.3" << false;
    QTest::newRow("absolute path") << "/tmp/setup.exe" << false;
    QTest::newRow("https without host") << "https:///etc/passwd" << false;
    QTest::newRow("https, upper case scheme") << "HTTPS://example.org/1.3" << true;
    QTest::newRow("missing") << "" << false;
}

// The page address comes from the network: anything but an absolute https URL ends as if no
// browser could be opened.
void TestUpdateDialog::releasePage()
{
    QFETCH(QString, htmlUrl);
    QFETCH(bool, opens);

    const QPointer<UpdateDialog> dialog = check(oneRelease(htmlUrl));
    QVERIFY(dialog && dialog->isVisible());
    // Ticked in every row: the date must be stored even when the page is refused, so a bad address
    // does not bring the notice back the same day.
    dialog->findChild<QCheckBox *>("checkBoxDontShow")->setChecked(true);

    testsupport::MessageBoxes boxes;
    dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(dialog.isNull());
    QCOMPARE(HorolanSettings().lastUpdateCheck(), QDate::currentDate());
    if (opens) {
        QCOMPARE(m_handlers->opened.size(), 1);
        QCOMPARE(m_handlers->opened.first().scheme(), QStringLiteral("https"));
        QVERIFY(boxes.seen.isEmpty());
    } else {
        // Nothing may reach the handlers, including those registered for http, file and the custom
        // scheme; the user gets one message box instead.
        QVERIFY(m_handlers->opened.isEmpty());
        const QList<QPair<QString, QString>> expected{{QStringLiteral("Could not open default webbrowser!"),
                                                       QStringLiteral("Could not open default webbrowser!")}};
        QCOMPARE(boxes.seen, expected);
    }
}

// The stand-in's release list, as the demo program serves it.
void TestUpdateDialog::standinReleases()
{
    testsupport::Standin standin;
    // 1.2 equals the running version and is passed over. 1.3-beta counts as 1.3, since the suffix
    // is ignored, so the second entry is the one shown.
    standin->setReleases({{"1.2", "https://example.org/1.2", "Release 1.2"},
                          {"1.3-beta", "https://example.org/1.3-beta", "Release 1.3 beta"}});
    // Replaces the address init() stored. check() cannot be used here, as it sets its answer on
    // m_server, which this dialog does not ask.
    m_settings->setValue(QStringLiteral("releasesUrl"),
                         QStringLiteral("http://127.0.0.1:%1/releases").arg(standin->port()));

    QSignalSpy answered(m_manager, &QNetworkAccessManager::finished);
    const QPointer<UpdateDialog> dialog = new UpdateDialog(*m_settings, m_manager, m_window);
    QVERIFY(answered.wait(testsupport::WaitMs));
    // Polls, because the finished signal can reach the spy before the dialog has evaluated the
    // reply.
    QTRY_VERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->findChild<QLabel *>("labelDescription")->text(), QStringLiteral("Release 1.3 beta"));
    const auto requests = standin->received(standin::Operation::Releases);
    QCOMPARE(int(requests.size()), 1);
    QCOMPARE(requests.front().method, std::string("GET"));
    QCOMPARE(requests.front().headers.count("Authorization"), size_t(0));
    QCOMPARE(requests.front().headers.count("Cookie"), size_t(0));
}

// https may go to any host, plain http only to this machine: 127.x.x.x, ::1 or localhost. The host
// has to match as a whole, so 127.0.0.1.example.org is refused although it begins like a loopback
// address. Other schemes are refused even on loopback.
void TestUpdateDialog::releaseListAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("asked");

    QTest::newRow("https") << "https://api.example.org/repos/horolan/releases" << true;
    QTest::newRow("https, upper case scheme") << "HTTPS://api.example.org/releases" << true;
    QTest::newRow("http, loopback") << "http://127.0.0.1:8080/releases" << true;
    QTest::newRow("http, other loopback address") << "http://127.0.0.2/releases" << true;
    QTest::newRow("http, IPv6 loopback") << "http://[::1]:8080/releases" << true;
    QTest::newRow("http, localhost") << "http://localhost:8080/releases" << true;
    QTest::newRow("http, other host") << "http://api.example.org/releases" << false;
    QTest::newRow("http, private address") << "http://10.0.0.1/releases" << false;
    QTest::newRow("http, name that starts like loopback") << "http://127.0.0.1.example.org/releases" << false;
    QTest::newRow("http, name that starts like localhost") << "http://localhost.example.org/releases" << false;
    QTest::newRow("file") << "file:///tmp/releases.json" << false;
    QTest::newRow("ftp, loopback") << "ftp://127.0.0.1/releases" << false;
    QTest::newRow("https without host") << "https:///releases" << false;
    QTest::newRow("relative") << "releases" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUpdateDialog::releaseListAddress()
{
    QFETCH(QString, url);
    QFETCH(bool, asked);
    // Only the address is judged here, without a dialog or a request, so the hosts in the rows are
    // not contacted.
    QCOMPARE(isCheckableReleaseList(QUrl(url)), asked);
}

// A local file holding a newer release is what the access manager would read for a file address.
void TestUpdateDialog::releaseListNotAskedElsewhere()
{
    // The file is real and readable and holds a newer release. If the address were accepted, the
    // dialog would show a notice instead of going away.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("releases.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(oneRelease("https://example.org/1.3"));
    // Closing writes the buffered bytes out, so a reader would find the whole list.
    file.close();
    const QString url = QUrl::fromLocalFile(file.fileName()).toString();
    m_settings->setValue(QStringLiteral("releasesUrl"), url);

    // Must come before the dialog is created, as the refusal may be logged from its constructor.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^release list address not accepted, no update check: ")));
    const QPointer<UpdateDialog> dialog = new UpdateDialog(*m_settings, m_manager, m_window);
    // No request means no finished signal, so this polls for the deletion; check() would wait in
    // vain. Unlike after a failed request, the dialog does not stay around hidden.
    QTRY_VERIFY(dialog.isNull());
}

// The notice asks through the client's own access manager. After a real sign-in its jar holds the
// session cookie, which must stay behind even where its host and path would match the release list.
void TestUpdateDialog::releaseRequestCarriesNoSession()
{
    testsupport::Standin standin;
    Horolan client(standin.baseUrl());
    QVERIFY(clienttest::signIn(client));
    const QUrl url(m_server->url(QStringLiteral("/evoApps/releases")));
    // Guards the test itself: without a cookie that matches the address, the check for a missing
    // Cookie header would pass for the wrong reason.
    QVERIFY2(!client.manager()->cookieJar()->cookiesForUrl(url).isEmpty(), "no session cookie that could leak");
    m_settings->setValue(QStringLiteral("releasesUrl"), url.toString());
    m_server->setAnswer(200, oneRelease(QStringLiteral("https://example.org/1.3")));

    QSignalSpy answered(client.manager(), &QNetworkAccessManager::finished);
    // Uses the signed-in client's manager instead of m_manager, since its jar holds the cookie in
    // question.
    const QPointer<UpdateDialog> dialog = new UpdateDialog(*m_settings, client.manager(), m_window);
    QVERIFY(answered.wait(testsupport::WaitMs));
    QTRY_VERIFY(dialog && dialog->isVisible());
    QCOMPARE(m_server->requests.size(), 1);
    // Header names may come in any case, so the whole request is put into lower case; that is why
    // the request line is compared in lower case too.
    const QByteArray request = m_server->requests.first().toLower();
    QVERIFY2(request.startsWith("get /evoapps/releases http/1.1\r\n"), request.constData());
    QVERIFY2(!request.contains("\r\ncookie:"), request.constData());
    QVERIFY2(!request.contains("\r\nauthorization:"), request.constData());
}

// The dialog tests create widgets, so the macro that sets up a QApplication is needed, not the
// guiless one.
QTEST_MAIN(TestUpdateDialog)
#include "tst_updatedialog.moc"
