// The client against the stand-in over loopback: every operation's success path, the failure messages,
// the request bodies as the server received them, and the one-pending-call rule.

#include "operations.h"

#include "horolan.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

using clienttest::OperationRow;
using clienttest::operations;
using clienttest::waitForOne;

namespace {

// Sets only status, body and headers. Tests that need more, such as a content type or a delay, set
// it on the returned value before they push it.
standin::Override answer(int status, const std::string &body,
                         std::vector<std::pair<std::string, std::string>> headers = {})
{
    standin::Override o;
    o.status = status;
    o.body = body;
    o.headers = std::move(headers);
    return o;
}

// Asks Qt's own parser for the reason, so the expected message follows the wording of the Qt in
// use instead of a copy of it.
QString parseMessage(const QByteArray &body)
{
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    return "Parsing JSON failed: " + error.errorString();
}

// A body that is no JSON object comes back as an empty object. A check that a key is absent then
// passes by itself, so the tests pair it with checks of values that must be there.
QJsonObject bodyOf(const standin::ReceivedRequest &request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

// Looks an operation up by the name it has in the shared table. An unknown name ends the whole
// program through qFatal, which does not return, so a misspelt row cannot go unnoticed.
const OperationRow &row(const char *name)
{
    for (const OperationRow &r : operations())
        if (qstrcmp(r.name, name) == 0)
            return r;
    qFatal("no operation %s", name);
}

// A port that nobody listens on.
quint16 deadPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The number has to be read before close(), since a
    // server that does not listen reports port 0.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Expected where the server answers with a redirect to its login page: such an answer carries no
// network error whose code could be shown.
const QString SessionNotRenewed = QStringLiteral("The session has ended and could not be renewed.");

// Qt's message handler is a plain function without a context argument, so what it collects has to
// live at file level. Each test that installs it clears the list first.
QStringList captured;
// Stores messages instead of passing them on, so while it is installed the test log shows none of
// them. The tests put the previous handler back as soon as the answer is in.
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured.append(message);
}

} // namespace

// Calls an operation again from within the handling of its own answer.
class Reenterer : public QObject
{
    Q_OBJECT
public:
    // Client and row are held by reference and have to outlive this object; the entries are
    // copied.
    Reenterer(Horolan &client, const OperationRow &row, const clienttest::Entries &entries)
        : m_client(client), m_row(row), m_entries(entries)
    {
    }
    int calls = 0;
    // Starts as true, so a slot that never ran cannot look like a refused call.
    bool accepted = true;

public slots:
    // Takes no arguments, which lets a string-based connection attach it to the signal of every
    // operation, whatever that signal carries. The connection is direct, so the call happens while
    // the client is still emitting its answer.
    void reenter()
    {
        ++calls;
        accepted = m_row.call(m_client, m_entries);
    }

private:
    Horolan &m_client;
    const OperationRow &m_row;
    clienttest::Entries m_entries;
};

// A bare HTTP/1.1 server on loopback: answers each request with the next scripted answer, then 404s,
// and keeps the request lines as they arrived.
class ScriptedHttp : public QObject
{
    Q_OBJECT
public:
    // Listening begins here, so port() is usable right after construction, before the event loop
    // has run. The system chooses the port.
    explicit ScriptedHttp(QList<QByteArray> answers) : m_answers(std::move(answers))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &ScriptedHttp::accept);
    }
    quint16 port() const { return m_server.serverPort(); }
    // This list and the next one grow together: the same index in both belongs to the same
    // request.
    QList<QByteArray> requestLines;
    QList<bool> sisAppNames;

private:
    void accept()
    {
        // One newConnection signal may stand for several waiting connections, hence the loop.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // The request head may arrive in pieces. Each socket gets its own buffer, shared by
            // the two lambdas below and deleted when the connection ends.
            auto *buffer = new QByteArray;
            connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                delete buffer;
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // An empty line ends the head. Until it has come, the bytes stay in the buffer for
                // the next readyRead. A request body is not waited for, which is enough for the
                // GET requests of the report.
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end);
                buffer->clear();
                requestLines.append(head.left(head.indexOf("\r\n")));
                // Header names are not case-sensitive, so the search runs on a lower-case copy.
                // The leading line break makes it match only at the start of a header line.
                sisAppNames.append(head.toLower().contains("\r\nsisappname:"));
                // Once the scripted answers are used up, a 404 follows. That is how a test with a
                // single answer makes the second request fail without scripting it.
                socket->write(m_answers.isEmpty() ? QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                                               "Connection: close\r\n\r\n")
                                                  : m_answers.takeFirst());
                // Sends what is still waiting to be written and then closes, in line with the
                // "Connection: close" of the answers. The client therefore needs a new connection
                // for each request.
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer m_server;
    QList<QByteArray> m_answers;
};

class TestHorolan : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signInAndUserInfo();
    void headersOnTheWire();
    void loginPageWithoutTitle();
    void loginAnswers_data();
    void loginAnswers();
    void formEncodedCredentials_data();
    void formEncodedCredentials();
    void userInfoAnswers_data();
    void userInfoAnswers();

    void bookingLifecycle();
    void getBookingsAnswers_data();
    void getBookingsAnswers();
    void entryNumberAnswers_data();
    void entryNumberAnswers();
    void timeAssignmentLifecycle();
    void getTimeAssignmentsAnswers();
    void projects();
    void projectsAnswers_data();
    void projectsAnswers();

    void reportTwoSteps();
    void reportPathEdgeCases_data();
    void reportPathEdgeCases();
    void reportStep1NetworkError();
    void reportRefusedWhileStep2Waits();

    void refusedWhilePending_data();
    void refusedWhilePending();
    void rangeLaneBesideTheDay_data();
    void rangeLaneBesideTheDay();
    void reentrantCallRefused_data();
    void reentrantCallRefused();
    void refusedConnection();
    void silentServerTimesOut();
    void httpErrorCodes_data();
    void httpErrorCodes();
    void managerLeavesRedirectsToTheCaller();
    void setUrlNotifiesOnlyOnChange();

    void renewsEndedSession_data();
    void renewsEndedSession();
    void oneRenewalForSeveralOperations();
    void renewalRejected();
    void renewalAtMostOncePerRequest_data();
    void renewalAtMostOncePerRequest();
    void noRenewalWithoutSignIn_data();
    void noRenewalWithoutSignIn();

private:
    standin::Server &server() { return m_standin->server(); }
    // A failing QVERIFY returns from this helper only: the test counts as failed, but the lines
    // after the call still run.
    void signIn() { QVERIFY(clienttest::signIn(*m_client)); }

    // Declared before the client and so destroyed after it, the same order as in cleanup().
    std::unique_ptr<testsupport::Standin> m_standin;
    std::unique_ptr<Horolan> m_client;
    clienttest::Entries m_entries;
};

void TestHorolan::init()
{
    m_standin = std::make_unique<testsupport::Standin>();
    m_client = std::make_unique<Horolan>(m_standin->baseUrl());
    // Leaves the two entries added below as the only ones. Tests that check that nothing was
    // deleted rely on finding exactly one of each.
    server().clearEntries();
    standin::StoredBooking booking;
    booking.persNr = standin::DemoPersNr;
    booking.date = 20240304;
    // Times travel as whole numbers of the form HHMMSS: 80000 is 08:00:00.
    booking.time = 80000;
    booking.type = "K";
    // The server assigns the numbers. The operations that update or delete an entry take them from
    // m_entries.
    m_entries.bookingId = server().addBooking(booking);
    standin::StoredTimeAssignment entry;
    entry.persNr = standin::DemoPersNr;
    entry.date = 20240304;
    entry.timespan = 10000;
    entry.project = "P1";
    m_entries.timeAssignmentId = server().addTimeAssignment(entry);
}

void TestHorolan::cleanup()
{
    // The client goes first, while the server it talks to still exists.
    m_client.reset();
    m_standin.reset();
}

void TestHorolan::signInAndUserInfo()
{
    signIn();
    // The spy is set up before the call, as in all the tests here, so that no answer can be
    // missed.
    QSignalSpy spy(m_client.get(), &Horolan::userInfoFinished);
    QVERIFY(m_client->doUserInfo());
    QVERIFY(waitForOne(spy));
    QVERIFY(spy.first().at(0).toBool());
    QCOMPARE(spy.first().at(1).toString(), QString());
    const auto info = spy.first().at(2).value<Horolan::UserInfo>();
    QCOMPARE(info.userId, standin::DemoPersNr);
    QCOMPARE(info.username, QString("demo"));
    QCOMPARE(info.text, QString("Erika Mustermann"));
    QVERIFY(!info.email.isEmpty());

    const auto login = server().received(standin::Operation::Login);
    QCOMPARE(login.size(), size_t(1));
    // The body is compared as a whole, which fixes the order of the fields as well. It is 46
    // characters long, the Content-Length that headersOnTheWire() expects.
    QCOMPARE(login.front().body, std::string("j_username=demo&j_password=demo&login=Anmelden"));
    QCOMPARE(login.front().headers.find("Content-Type")->second, std::string("application/x-www-form-urlencoded"));
    // The value depends on the kind of request: "home" here, "bookingCalendar" for the bookings.
    QCOMPARE(server().received(standin::Operation::UserInfo).front().headers.find("sisAppName")->second,
             std::string("home"));
}

// Every header of the sign-in requests, names and values as sent, the same from either Qt major. Only the
// list of encodings differs: Qt 6 offers zstd and br first and decodes them itself.
void TestHorolan::headersOnTheWire()
{
    signIn();
    QSignalSpy spy(m_client.get(), &Horolan::userInfoFinished);
    QVERIFY(m_client->doUserInfo());
    QVERIFY(waitForOne(spy));

    // All requests and headers go into one flat list, so a missing, additional or changed header
    // shows up in a single comparison.
    QStringList seen;
    for (const standin::ReceivedRequest &request : server().received()) {
        seen << QString::fromStdString(request.method + " " + request.path);
        for (const auto &[name, value] : request.headers) {
            if (name.rfind("LOCAL_", 0) == 0 || name.rfind("REMOTE_", 0) == 0) // the server's own notes
                continue;
            QString shown = QString::fromStdString(value);
            // The port and the session differ from run to run, so for these two headers only their
            // presence is compared.
            if (name == "Host" || name == "Cookie")
                shown = QStringLiteral("<%1>").arg(QString::fromStdString(name));
            else if (name == "Accept-Encoding" && shown.endsWith(QLatin1String("gzip, deflate")))
                shown = QStringLiteral("... gzip, deflate");
            seen << QStringLiteral("%1: %2").arg(QString::fromStdString(name), shown);
        }
    }
    const QStringList common{"Accept-Encoding: ... gzip, deflate", "Accept-Language: en,*", "Connection: Keep-Alive"};
    QStringList expected;
    // The first request has no cookie yet; the two after it must send one. Names are listed in
    // byte order, capitals before small letters, which puts sisAppName after User-Agent.
    expected << "GET /evoApps/pages/login.jsp" << common << "Host: <Host>"
             << "User-Agent: Mozilla/5.0";
    expected << "POST /evoApps/pages/j_spring_security_check" << common << "Content-Length: 46"
             << "Content-Type: application/x-www-form-urlencoded"
             << "Cookie: <Cookie>"
             << "Host: <Host>"
             << "User-Agent: Mozilla/5.0";
    expected << "GET /evoApps/json/evoAppsUserInfoDialogController/load-EvoAppsUserInfoTO" << common
             << "Cookie: <Cookie>"
             << "Host: <Host>"
             << "User-Agent: Mozilla/5.0"
             << "sisAppName: home";
    QCOMPARE(seen, expected);
}

// Status 200 is not enough for the login page: the client also looks for keywords in the body and
// reports failure when they are missing.
void TestHorolan::loginPageWithoutTitle()
{
    standin::Override page = answer(200, "<html><title>Welcome</title></html>");
    page.contentType = "text/html";
    server().pushOverride(standin::Operation::LoginPage, page);
    QSignalSpy spy(m_client.get(), &Horolan::loginPageFinished);
    QVERIFY(m_client->doLoginPage());
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), false);
    QCOMPARE(spy.first().at(1).toString(), QString("Could not find necessary keywords in login page!"));
}

// The client goes by the Location header alone. The exact path of the home page means success even
// with status 200, while the same page as an absolute URL or with a session suffix counts as a
// failure and is quoted in the message.
void TestHorolan::loginAnswers_data()
{
    QTest::addColumn<bool>("scripted");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("location"); // empty: no header
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << false << 0 << QString()
                                    << "Authentication failure. Please check username and password.";
    QTest::newRow("absolute home") << true << 302 << "http://127.0.0.1/evoApps/pages/home.jsp"
                                   << "An unknown authentication failure occured. Redirected to: "
                                      "http://127.0.0.1/evoApps/pages/home.jsp";
    QTest::newRow("session suffix") << true << 302 << "/evoApps/pages/home.jsp;jsessionid=AB12"
                                    << "An unknown authentication failure occured. Redirected to: "
                                       "/evoApps/pages/home.jsp;jsessionid=AB12";
    QTest::newRow("status 200 without Location")
        << true << 200 << QString() << "Request did not contain a Location header.";
    QTest::newRow("home with status 200") << true << 200 << "/evoApps/pages/home.jsp" << QString();
}

void TestHorolan::loginAnswers()
{
    QFETCH(bool, scripted);
    QFETCH(int, status);
    QFETCH(QString, location);
    QFETCH(QString, message);
    if (scripted) {
        // An empty location adds no header at all, which is a different case from a header without
        // a value.
        std::vector<std::pair<std::string, std::string>> headers;
        if (!location.isEmpty())
            headers.emplace_back("Location", location.toStdString());
        server().pushOverride(standin::Operation::Login, answer(status, "", headers));
    }
    QSignalSpy spy(m_client.get(), &Horolan::loginFinished);
    // Scripted rows send the right password, so their outcome rests on the scripted answer alone.
    QVERIFY(m_client->doLogin("demo", scripted ? "demo" : "wrong"));
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), message.isEmpty());
    QCOMPARE(spy.first().at(1).toString(), message);
    // The redirect itself is the answer: nothing followed it.
    QCOMPARE(server().received().size(), size_t(1));
}

// Each row holds characters that change the form body's meaning unless they are encoded before
// sending.
void TestHorolan::formEncodedCredentials_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    // Unencoded, "&" and "=" would split the fields and "+" would be read as a space.
    QTest::newRow("separators") << "a&b=c"
                                << "p&q=r+s";
    // Here "%41" is three characters of the password. Sent as it stands, it would be decoded to
    // "A".
    QTest::newRow("percent and plus") << "100%+1"
                                      << "%41%%";
    // The spaces at both ends belong to the password and must not be trimmed.
    QTest::newRow("spaces") << "Max Mustermann"
                            << " lead and trail ";
    QTest::newRow("non-ascii") << QString::fromUtf8("Jürgen Größ") << QString::fromUtf8("pässwörd€");
    // These look like the place markers of QString::arg: a body built by chained arg calls would
    // put one value inside the other. The "&login=x" would add a second login field.
    QTest::newRow("placeholders") << "%1%0"
                                  << "%0%1&login=x";
}

void TestHorolan::formEncodedCredentials()
{
    QFETCH(QString, username);
    QFETCH(QString, password);
    // The number 815 differs from the demo user's, so getting it back below proves that the server
    // read exactly these credentials.
    server().addUser(username.toStdString(), password.toStdString(), 815, "Other User", "o@example.org");
    captured.clear();
    QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    // Results are kept in variables and checked only after the handler is restored. A QVERIFY that
    // failed before that would return and leave the capturing handler installed for later tests.
    const bool signedIn = clienttest::signIn(*m_client, username, password);
    QSignalSpy spy(m_client.get(), &Horolan::userInfoFinished);
    m_client->doUserInfo();
    const bool answered = spy.wait(testsupport::WaitMs);
    qInstallMessageHandler(previous);
    QVERIFY(signedIn);
    QVERIFY(answered);
    const auto info = spy.first().at(2).value<Horolan::UserInfo>();
    QCOMPARE(info.userId, 815);
    QCOMPARE(info.username, username);
    // qAsConst keeps the loop from detaching the shared list.
    for (const QString &message : qAsConst(captured))
        QVERIFY2(!message.contains(password), "the password reached a diagnostic");
}

// An empty message column means success. On a failure the row expects user number 0, the same
// number a success without persNr gives, so only the flag tells the two apart.
void TestHorolan::userInfoAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("userId");
    QTest::newRow("array") << 200 << QByteArray("[]") << "JSON document is not an object!" << 0;
    QTest::newRow("no evoAppsUser") << 200 << QByteArray("{\"user\":{}}") << "JSON does not contain evoAppsUser!" << 0;
    QTest::newRow("evoAppsUser a string")
        << 200 << QByteArray("{\"evoAppsUser\":\"demo\"}") << "evoAppsUser is not an object!" << 0;
    QTest::newRow("empty body") << 200 << QByteArray() << parseMessage(QByteArray()) << 0;
    QTest::newRow("no persNr") << 200 << QByteArray("{\"evoAppsUser\":{\"text\":\"T\"}}") << QString() << 0;
    // The body is valid JSON, yet the HTTP error is what gets reported: the status is judged
    // before the content.
    QTest::newRow("server error") << 500 << QByteArray("{}") << "Request error occured: 401" << 0;
}

void TestHorolan::userInfoAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, userId);
    signIn();
    server().pushOverride(standin::Operation::UserInfo, answer(status, body.toStdString()));
    QSignalSpy spy(m_client.get(), &Horolan::userInfoFinished);
    QVERIFY(m_client->doUserInfo());
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), message.isEmpty());
    QCOMPARE(spy.first().at(1).toString(), message);
    QCOMPARE(spy.first().at(2).value<Horolan::UserInfo>().userId, userId);
    // A failed answer must also carry the operation's default payload, not remains of what was
    // read.
    if (!message.isEmpty())
        QVERIFY(clienttest::isFailureDefault(spy.first()));
}

void TestHorolan::bookingLifecycle()
{
    signIn();
    server().clearEntries();
    // Dates travel as YYYYMMDD, so this day is sent as 20171231.
    const QDate day(2017, 12, 31);

    QSignalSpy created(m_client.get(), &Horolan::createBookingFinished);
    QVERIFY(
        m_client->doCreateBooking(standin::DemoPersNr, day, QTime(8, 30), QTime(0, 0), "K", QString::fromUtf8("Grüß")));
    QVERIFY(waitForOne(created));
    QVERIFY(created.first().at(0).toBool());
    // The number given by the server is used for the update and the delete below.
    const int id = created.first().at(2).toInt();
    QVERIFY(id > 0);
    const auto create = server().received(standin::Operation::CreateBooking).back();
    QCOMPARE(create.headers.find("Content-Type")->second, std::string("application/json"));
    QCOMPARE(create.headers.find("sisAppName")->second, std::string("bookingCalendar"));
    const QJsonObject createBody = bodyOf(create);
    // A new booking leaves the number out altogether, unlike a new time assignment, which sends it
    // as null.
    QVERIFY(!createBody.contains("bookingNr"));
    // 08:30:00 as HHMMSS is 83000; the leading zero is lost because the value is a number.
    QCOMPARE(createBody.value("bookingTime").toInt(), 83000);
    QCOMPARE(createBody.value("bookingTimespan").toInt(), 0);
    QCOMPARE(createBody.value("bookingDate").toInt(), 20171231);

    // Delivered through a queued connection too, which needs the registered record types.
    QVector<Horolan::Booking> queued;
    connect(
        m_client.get(), &Horolan::getBookingsFinished, this,
        [&queued](bool, const QString &, const QVector<Horolan::Booking> &bookings) { queued = bookings; },
        Qt::QueuedConnection);
    // This spy is connected directly and sees the answer during the emit, before the queued lambda
    // above has run.
    QSignalSpy got(m_client.get(), &Horolan::getBookingsFinished);
    QVERIFY(m_client->doGetBookings(standin::DemoPersNr, day, day));
    QVERIFY(waitForOne(got));
    const auto get = server().received(standin::Operation::GetBookings).back();
    QCOMPARE(get.query, std::string("start=20171231&end=20171231&pnrLst=4711"));
    const auto bookings = got.first().at(2).value<QVector<Horolan::Booking>>();
    QCOMPARE(bookings.size(), 1);
    QCOMPARE(bookings.first().id, id);
    QCOMPARE(bookings.first().date, day);
    QCOMPARE(bookings.first().time, QTime(8, 30));
    QCOMPARE(bookings.first().timespan, QTime(0, 0));
    QCOMPARE(bookings.first().type, QString("K"));
    QCOMPARE(bookings.first().text, QString::fromUtf8("Grüß"));
    // The queued delivery needs another pass of the event loop, so this waits instead of comparing
    // at once.
    QTRY_COMPARE(queued.size(), 1);
    // The lambda writes to a local variable of this function, so the connection must not outlast
    // it.
    disconnect(m_client.get(), &Horolan::getBookingsFinished, this, nullptr);

    QSignalSpy updated(m_client.get(), &Horolan::updateBookingFinished);
    // The seconds must survive the way to the server: 17:00:05 becomes 170005.
    QVERIFY(m_client->doUpdateBooking(id, standin::DemoPersNr, day, QTime(17, 0, 5), QTime(0, 5), "G", "out"));
    QVERIFY(waitForOne(updated));
    QVERIFY(updated.first().at(0).toBool());
    QCOMPARE(updated.first().at(2).toInt(), id);
    const auto update = server().received(standin::Operation::UpdateBooking).back();
    QCOMPARE(update.method, std::string("PUT"));
    QCOMPARE(update.path, "/evoApps/json/booking/" + std::to_string(id));
    QCOMPARE(bodyOf(update).value("bookingNr").toInt(), id);
    QCOMPARE(bodyOf(update).value("bookingTime").toInt(), 170005);
    // Looks at the stored booking, as an answer with the right number alone would not prove that
    // anything changed.
    QCOMPARE(server().bookings(standin::DemoPersNr).front().type, std::string("G"));

    QSignalSpy deleted(m_client.get(), &Horolan::deleteBookingFinished);
    QVERIFY(m_client->doDeleteBooking(id));
    QVERIFY(waitForOne(deleted));
    QVERIFY(deleted.first().at(0).toBool());
    const auto del = server().received(standin::Operation::DeleteBooking).back();
    QCOMPARE(del.path, "/evoApps/json/booking/" + std::to_string(id));
    // Deleting a booking sends an empty text parameter; deleting a time assignment sends no query
    // at all.
    QCOMPARE(del.query, std::string("text="));
    QVERIFY(server().bookings(standin::DemoPersNr).empty());
}

// The body decides, as every row is answered with status 200. An empty array is a success with no
// bookings, while an object around the array is a failure.
void TestHorolan::getBookingsAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("count");
    QTest::newRow("empty array") << QByteArray("[]") << QString() << 0;
    QTest::newRow("object") << QByteArray("{\"bookings\":[]}") << "JSON document is not an array!" << 0;
    QTest::newRow("no json") << QByteArray("<html/>") << parseMessage("<html/>") << 0;
    // An element that is not an object, here the 5, is not skipped and does not fail the answer:
    // two elements give two bookings.
    QTest::newRow("odd elements") << QByteArray("[5,{\"bookingTime\":83000}]") << QString() << 2;
}

void TestHorolan::getBookingsAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, count);
    signIn();
    server().pushOverride(standin::Operation::GetBookings, answer(200, body.toStdString()));
    QSignalSpy spy(m_client.get(), &Horolan::getBookingsFinished);
    QVERIFY(m_client->doGetBookings(standin::DemoPersNr, clienttest::Day, clienttest::Day));
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), message.isEmpty());
    QCOMPARE(spy.first().at(1).toString(), message);
    QCOMPARE(spy.first().at(2).value<QVector<Horolan::Booking>>().size(), count);
}

void TestHorolan::entryNumberAnswers_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("number");
    // Four bodies for each of the four writes make 16 rows. A number that is present but not
    // numeric counts as success with 0; a missing key or an array is a failure with -1.
    for (const char *op : {"createBooking", "updateBooking", "createTimeAssignment", "updateTimeAssignment"}) {
        QTest::addRow("%s number", op) << op << QByteArray("{\"bookingNr\":123}") << QString() << 123;
        QTest::addRow("%s string", op) << op << QByteArray("{\"bookingNr\":\"123\"}") << QString() << 0;
        QTest::addRow("%s missing", op) << op << QByteArray("{\"success\":true}") << "JSON does not contain bookingNr!"
                                        << -1;
        QTest::addRow("%s array", op) << op << QByteArray("[{\"bookingNr\":1}]") << "JSON document is not an object!"
                                      << -1;
    }
}

void TestHorolan::entryNumberAnswers()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, number);
    // The temporary behind qPrintable lives until the end of this statement. That is long enough,
    // because row() returns an entry of the table and does not keep the name.
    const OperationRow &op = row(qPrintable(operation));
    signIn();
    server().pushOverride(op.served, answer(200, body.toStdString()));
    QSignalSpy spy(m_client.get(), op.signal);
    QVERIFY(op.call(*m_client, m_entries));
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), message.isEmpty());
    QCOMPARE(spy.first().at(1).toString(), message);
    QCOMPARE(spy.first().at(2).toInt(), number);
}

void TestHorolan::timeAssignmentLifecycle()
{
    signIn();
    server().clearEntries();
    const QDate day(2024, 3, 5);

    QSignalSpy created(m_client.get(), &Horolan::createTimeAssignmentFinished);
    QVERIFY(m_client->doCreateTimeAssignment(standin::DemoPersNr, day, QTime(1, 30), QTime(0, 0), "P1", "", "", "run"));
    QVERIFY(waitForOne(created));
    QVERIFY(created.first().at(0).toBool());
    const int id = created.first().at(2).toInt();
    const QJsonObject createBody = bodyOf(server().received(standin::Operation::CreateTimeAssignment).back());
    // A new time assignment must contain the key with the value null; leaving the key out would be
    // a different request.
    QVERIFY(createBody.contains("bookingNr"));
    QVERIFY(createBody.value("bookingNr").isNull());
    // These keys belong to the update only, where they are checked further down.
    QVERIFY(!createBody.contains("einstuf"));
    QVERIFY(!createBody.contains("bookingType"));
    const QJsonArray list = createBody.value("koWertList").toArray();
    // Three positions, for project, subproject and workpackage. Empty ones are sent as empty
    // strings, since dropping one would move the next into its place.
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(1).toObject().value("value"), QJsonValue(""));
    QCOMPARE(list.at(2).toObject().value("value"), QJsonValue(""));

    QSignalSpy updated(m_client.get(), &Horolan::updateTimeAssignmentFinished);
    QVERIFY(m_client->doUpdateTimeAssignment(id, standin::DemoPersNr, day, QTime(1, 30), QTime(2, 15), "P1", "S1", "W1",
                                             "done"));
    QVERIFY(waitForOne(updated));
    QVERIFY(updated.first().at(0).toBool());
    QCOMPARE(updated.first().at(2).toInt(), id);
    const auto update = server().received(standin::Operation::UpdateTimeAssignment).back();
    QCOMPARE(update.path, "/evoApps/json/azebooking/" + std::to_string(id));
    const QJsonObject updateBody = bodyOf(update);
    // Compared as a JSON value because toInt() would return 0 for a missing key as well.
    QCOMPARE(updateBody.value("einstuf"), QJsonValue(0));
    // The key name is passed as the failure text, so the log says which of the four is wrong. Each
    // has to be present and null.
    for (const char *null : {"bookingType", "hourCategory", "bewEinh", "empfEinh"})
        QVERIFY2(updateBody.contains(null) && updateBody.value(null).isNull(), null);
    QCOMPARE(updateBody.value("bookingNr").toInt(), id);

    QSignalSpy got(m_client.get(), &Horolan::getTimeAssignmentsFinished);
    QVERIFY(m_client->doGetTimeAssignments(standin::DemoPersNr, day, day));
    QVERIFY(waitForOne(got));
    const auto entries = got.first().at(2).value<QVector<Horolan::TimeAssignment>>();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().id, id);
    QCOMPARE(entries.first().date, day);
    QCOMPARE(entries.first().time, QTime(1, 30));
    QCOMPARE(entries.first().timespan, QTime(2, 15));
    QCOMPARE(entries.first().text, QString("done"));
    QCOMPARE(entries.first().project, QString("P1"));
    QCOMPARE(entries.first().subproject, QString("S1"));
    QCOMPARE(entries.first().workpackage, QString("W1"));

    // The number comes from the answer, not from the call.
    server().pushOverride(standin::Operation::UpdateTimeAssignment, answer(200, "{\"bookingNr\":99}"));
    // Forgets the first update, so that waitForOne() and first() refer to the second.
    updated.clear();
    QVERIFY(m_client->doUpdateTimeAssignment(id, standin::DemoPersNr, day, QTime(1, 30), QTime(2, 15), "P1", "S1", "W1",
                                             "done"));
    QVERIFY(waitForOne(updated));
    QCOMPARE(updated.first().at(2).toInt(), 99);

    QSignalSpy deleted(m_client.get(), &Horolan::deleteTimeAssignmentFinished);
    QVERIFY(m_client->doDeleteTimeAssignment(id));
    QVERIFY(waitForOne(deleted));
    QVERIFY(deleted.first().at(0).toBool());
    const auto del = server().received(standin::Operation::DeleteTimeAssignment).back();
    QCOMPARE(del.path, "/evoApps/json/azebooking/" + std::to_string(id));
    QCOMPARE(del.query, std::string());
    QVERIFY(server().timeAssignments(standin::DemoPersNr).empty());
}

void TestHorolan::getTimeAssignmentsAnswers()
{
    signIn();
    // Overrides of one operation are used up in the order they were pushed: this one answers the
    // first call, the "{}" below the second.
    server().pushOverride(standin::Operation::GetTimeAssignments,
                          answer(200, R"([{"bookingNr":3,"koWertList":[{"value":"P"},"S",{"value":"W"}]},"x"])"));
    server().pushOverride(standin::Operation::GetTimeAssignments, answer(200, "{}"));
    QSignalSpy spy(m_client.get(), &Horolan::getTimeAssignmentsFinished);
    QVERIFY(m_client->doGetTimeAssignments(standin::DemoPersNr, clienttest::Day, clienttest::Day));
    QVERIFY(waitForOne(spy));
    const auto entries = spy.first().at(2).value<QVector<Horolan::TimeAssignment>>();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).project, QString("P"));
    // The second value in the list is a bare string and not an object, so the subproject stays
    // empty while the workpackage after it is still read from its own position.
    QCOMPARE(entries.at(0).subproject, QString());
    QCOMPARE(entries.at(0).workpackage, QString("W"));
    // The stray "x" in the array becomes an entry with number 0 and is not dropped.
    QCOMPARE(entries.at(1).id, 0);

    spy.clear();
    QVERIFY(m_client->doGetTimeAssignments(standin::DemoPersNr, clienttest::Day, clienttest::Day));
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(1).toString(), QString("JSON document is not an array!"));
}

void TestHorolan::projects()
{
    signIn();
    // Only the two projects added here remain, so the exact count and order can be checked.
    server().clearProjects();
    server().addProject("P-A", "Project A");
    server().addProject("P-B", "Project B");
    QSignalSpy spy(m_client.get(), &Horolan::getProjectsFinished);
    QVERIFY(m_client->doGetProjects(standin::DemoPersNr, QDate(2024, 3, 1)));
    QVERIFY(waitForOne(spy));
    QVERIFY(spy.first().at(0).toBool());
    const auto projects = spy.first().at(2).value<QVector<Horolan::Project>>();
    QCOMPARE(projects.size(), 2);
    // Joining the two values checks both of them and their order at once.
    QCOMPARE(projects.at(0).value + projects.at(1).value, QString("P-AP-B"));
    QCOMPARE(projects.at(0).label, QString("Project A"));
    // The parameters without a value are part of the expected request: they are sent empty, not
    // left out.
    QCOMPARE(server().received(standin::Operation::GetProjects).back().query,
             std::string("persnr=4711&date=20240301&dqkey=KOST&kowert0=&kowert1=&kowert2=&term="));
}

void TestHorolan::projectsAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("count");
    QTest::newRow("empty elements") << QByteArray("{\"elements\":[]}") << QString() << 0;
    // Two elements with the same value, one of them without a label, both reach the caller: the
    // client neither merges nor filters.
    QTest::newRow("duplicates kept") << QByteArray(R"({"elements":[{"value":"1"},{"label":"A","value":"1"}]})")
                                     << QString() << 2;
    // Three different wrong shapes give three different messages: elements of the wrong type, the
    // wrong top level, and no elements at all.
    QTest::newRow("elements an object") << QByteArray("{\"elements\":{}}") << "elements is not an array!" << 0;
    QTest::newRow("top-level array") << QByteArray("[]") << "JSON document is not an object!" << 0;
    QTest::newRow("no elements") << QByteArray("{\"rows\":[]}") << "JSON does not contain elements!" << 0;
}

void TestHorolan::projectsAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, count);
    signIn();
    server().pushOverride(standin::Operation::GetProjects, answer(200, body.toStdString()));
    QSignalSpy spy(m_client.get(), &Horolan::getProjectsFinished);
    QVERIFY(m_client->doGetProjects(standin::DemoPersNr, clienttest::Day));
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), message.isEmpty());
    QCOMPARE(spy.first().at(1).toString(), message);
    QCOMPARE(spy.first().at(2).value<QVector<Horolan::Project>>().size(), count);
}

// The first request returns the path of a document, the second loads it. The caller makes one call
// and gets one signal, with the bytes of the PDF.
void TestHorolan::reportTwoSteps()
{
    signIn();
    QSignalSpy spy(m_client.get(), &Horolan::getAuswertungFinished);
    QVERIFY(m_client->doGetAuswertung(standin::DemoPersNr, QDate(2024, 3, 1)));
    QVERIFY(waitForOne(spy, testsupport::WaitMs));
    QVERIFY(spy.first().at(0).toBool());
    QVERIFY(spy.first().at(2).toByteArray().startsWith("%PDF"));
    QCOMPARE(server().received(standin::Operation::ReportPath).back().query, std::string("persNr=4711&date=20240301"));
    const auto document = server().received(standin::Operation::ReportDocument);
    QCOMPARE(document.size(), size_t(1));
    // The document is requested without the sisAppName header.
    QCOMPARE(document.front().headers.count("sisAppName"), size_t(0));
}

void TestHorolan::reportPathEdgeCases_data()
{
    QTest::addColumn<QByteArray>("answer");      // PORT stands for a second listener's port
    QTest::addColumn<QByteArray>("requestLine"); // of the second step
    QTest::newRow("absolute path on the base host")
        << QByteArray("/elsewhere/doc.pdf") << QByteArray("GET /elsewhere/doc.pdf HTTP/1.1");
    // The answer is not trimmed, so the line break becomes part of the path and is sent as %0A.
    QTest::newRow("trailing line break kept") << QByteArray("/evoApps/pages/auswertung/x.pdf\n")
                                              << QByteArray("GET /evoApps/pages/auswertung/x.pdf%0A HTTP/1.1");
    QTest::newRow("empty body") << QByteArray() << QByteArray("GET / HTTP/1.1");
    // The path is taken as plain text: its "%" is encoded to "%25", so "%20" goes out as "%2520"
    // and is decoded on the other side to the original characters.
    QTest::newRow("percent sign stands for itself")
        << QByteArray("/a%20b.pdf") << QByteArray("GET /a%2520b.pdf HTTP/1.1");
    // Qt's HTTP layer folds the double slash; the host stays the base URL's.
    QTest::newRow("host in the path stays a path")
        << QByteArray("//127.0.0.1:PORT/doc.pdf") << QByteArray("GET /127.0.0.1:PORT/doc.pdf HTTP/1.1");
    // A relative path beside a host makes no valid URL; Qt then sends an empty target, still to the base host.
    QTest::newRow("a whole URL stays on the base host")
        << QByteArray("http://127.0.0.1:PORT/doc.pdf") << QByteArray("GET  HTTP/1.1");
}

// The first step's answer comes from a plain socket server, so that the second step's request line is seen
// exactly as sent, before any server reads it.
void TestHorolan::reportPathEdgeCases()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, requestLine);
    // Stands for the foreign host that some answers name. It must never be contacted.
    QTcpServer elsewhere;
    QVERIFY(elsewhere.listen(QHostAddress::LocalHost, 0));
    const QByteArray port = QByteArray::number(elsewhere.serverPort());
    // The port is known only at run time. It is put into both the answer and the expected request
    // line, before the length of the answer is taken below.
    answer.replace("PORT", port);
    requestLine.replace("PORT", port);

    ScriptedHttp base({"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                       QByteArray::number(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer});
    // No sign-in is needed here, because this small server does not check sessions.
    m_client->setUrl(QString("http://127.0.0.1:%1/evoApps/").arg(base.port()));
    QSignalSpy spy(m_client.get(), &Horolan::getAuswertungFinished);
    QVERIFY(m_client->doGetAuswertung(standin::DemoPersNr, QDate(2024, 3, 1)));
    QVERIFY(waitForOne(spy));
    // Only the first step has a scripted answer. The second meets the 404, so the report fails in
    // every row; what matters is the request line it sent.
    QCOMPARE(spy.first().at(0).toBool(), false);
    QVERIFY(spy.first().at(1).toString().startsWith("Request error occured: "));

    // value(0) returns an empty line when nothing arrived, so the comparison fails cleanly where
    // at(0) would assert.
    QCOMPARE(base.requestLines.value(0),
             QByteArray("GET /evoApps/json/auswertung/month?persNr=4711&date=20240301 HTTP/1.1"));
    QCOMPARE(base.requestLines.size(), 2);
    QCOMPARE(base.requestLines.at(1), requestLine);
    QVERIFY(!base.sisAppNames.at(1));
    QVERIFY(!elsewhere.hasPendingConnections());
    // Waits another 50 ms for a late connection before taking it as proven that nobody called.
    QVERIFY(!elsewhere.waitForNewConnection(50));
}

void TestHorolan::reportStep1NetworkError()
{
    signIn();
    server().pushOverride(standin::Operation::ReportPath, answer(500, "broken"));
    const OperationRow &op = row("getAuswertung");
    // Connected before the spy and so called before it. While the failure is being signalled the
    // operation still counts as pending, and the call made from there must be refused.
    Reenterer again(*m_client, op, m_entries);
    connect(m_client.get(), SIGNAL(getAuswertungFinished(bool, QString, QByteArray)), &again, SLOT(reenter()));
    QSignalSpy spy(m_client.get(), &Horolan::getAuswertungFinished);
    // Has to be announced before the warning appears. QTest also fails the test if the message
    // never comes, so this checks the refusal too.
    QTest::ignoreMessage(QtWarningMsg, "another getAuswertung already processing!");
    QVERIFY(m_client->doGetAuswertung(standin::DemoPersNr, QDate(2024, 3, 1)));
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), false);
    QCOMPARE(spy.first().at(1).toString(), QString("Request error occured: 401"));
    QVERIFY(spy.first().at(2).toByteArray().isEmpty());
    QCOMPARE(again.calls, 1);
    QVERIFY(!again.accepted);
    // A failed first step must not lead to a request for a document.
    QVERIFY(server().received(standin::Operation::ReportDocument).empty());

    // Without this the next answer would set off another call from within its handling.
    disconnect(m_client.get(), nullptr, &again, nullptr);
    QVERIFY(m_client->doGetAuswertung(standin::DemoPersNr, QDate(2024, 3, 1)));
    QTRY_COMPARE(spy.size(), 2);
    QVERIFY(spy.last().at(0).toBool());
}

void TestHorolan::reportRefusedWhileStep2Waits()
{
    signIn();
    standin::Override slow;
    // Delays only the document, which keeps the report pending in its second step.
    slow.delayMs = 300;
    server().pushOverride(standin::Operation::ReportDocument, slow);
    QSignalSpy spy(m_client.get(), &Horolan::getAuswertungFinished);
    QVERIFY(m_client->doGetAuswertung(standin::DemoPersNr, QDate(2024, 3, 1)));
    // Waits until the server has the second request, so the refused call below certainly falls
    // into step two and not into step one.
    QTRY_VERIFY(!server().received(standin::Operation::ReportDocument).empty());
    QTest::ignoreMessage(QtWarningMsg, "another getAuswertung already processing!");
    QVERIFY(!m_client->doGetAuswertung(standin::DemoPersNr, QDate(2024, 3, 1)));
    QVERIFY(waitForOne(spy));
    // The refused call sent nothing: the path was asked for once.
    QCOMPARE(server().received(standin::Operation::ReportPath).size(), size_t(1));
}

// Rows carry the index and not the OperationRow itself, which would need a metatype. A new entry
// in the table is covered without any change here.
void TestHorolan::refusedWhilePending_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < operations().size(); ++i)
        QTest::newRow(operations().at(i).name) << i;
}

void TestHorolan::refusedWhilePending()
{
    QFETCH(int, index);
    const OperationRow &op = operations().at(index);
    if (op.needsSignIn)
        signIn();
    // For some operations "{}" is a wrong shape and the answer a failure. That does not matter
    // here, where only the number of answers and requests counts.
    standin::Override slow = answer(200, "{}");
    slow.delayMs = 300;
    server().pushOverride(op.served, slow);
    QSignalSpy spy(m_client.get(), op.signal);
    QVERIFY(op.call(*m_client, m_entries));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("another %1 already processing!").arg(op.name)));
    QVERIFY(!op.call(*m_client, m_entries));
    QVERIFY(waitForOne(spy));
    // Longer than the delay of 300 ms, so a second answer that should not exist would have time to
    // arrive.
    QTest::qWait(350);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(server().received(op.served).size(), size_t(1));
}

void TestHorolan::rangeLaneBesideTheDay_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("range");
    QTest::newRow("bookings") << "getBookings"
                              << "getRangeBookings";
    QTest::newRow("time assignments") << "getTimeAssignments"
                                      << "getRangeTimeAssignments";
}

// A range load of the same kind as the day's pending load is taken, and each answers its own requester once.
void TestHorolan::rangeLaneBesideTheDay()
{
    QFETCH(QString, day);
    QFETCH(QString, range);
    signIn();
    const OperationRow &dayOp = row(day.toLatin1().constData());
    const OperationRow &rangeOp = row(range.toLatin1().constData());
    // Slows the first request only, so the range load starts while the day's load is still
    // waiting.
    standin::Override slow = answer(200, "[]");
    slow.delayMs = 300;
    server().pushOverride(dayOp.served, slow);
    QSignalSpy daySpy(m_client.get(), dayOp.signal);
    QSignalSpy rangeSpy(m_client.get(), rangeOp.signal);
    QVERIFY(dayOp.call(*m_client, m_entries));
    QVERIFY(rangeOp.call(*m_client, m_entries));
    QTRY_COMPARE(daySpy.size(), 1);
    QTRY_COMPARE(rangeSpy.size(), 1);
    QVERIFY(daySpy.at(0).at(0).toBool());
    QVERIFY(rangeSpy.at(0).at(0).toBool());
    // Both operations use the same server call, so its count is two: neither request was dropped
    // or merged into the other.
    QCOMPARE(server().received(dayOp.served).size(), size_t(2));
}

void TestHorolan::reentrantCallRefused_data()
{
    // Uses the same rows, one for each operation.
    refusedWhilePending_data();
}

void TestHorolan::reentrantCallRefused()
{
    QFETCH(int, index);
    const OperationRow &op = operations().at(index);
    if (op.needsSignIn)
        signIn();
    Reenterer again(*m_client, op, m_entries);
    // The table stores signals as strings, so the slot has to be given as a string too.
    connect(m_client.get(), op.signal, &again, SLOT(reenter()));
    QSignalSpy spy(m_client.get(), op.signal);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("another %1 already processing!").arg(op.name)));
    QVERIFY(op.call(*m_client, m_entries));
    QVERIFY(waitForOne(spy, testsupport::WaitMs));
    QCOMPARE(again.calls, 1);
    QVERIFY(!again.accepted);

    // From here on the answer is handled normally. The call below must be accepted, which shows
    // that the operation is idle after the emit.
    disconnect(m_client.get(), nullptr, &again, nullptr);
    QVERIFY(op.call(*m_client, m_entries));
    QTRY_COMPARE(spy.size(), 2);
}

void TestHorolan::refusedConnection()
{
    m_client->setUrl(QString("http://127.0.0.1:%1/evoApps/").arg(deadPort()));
    QSignalSpy spy(m_client.get(), &Horolan::loginPageFinished);
    QVERIFY(m_client->doLoginPage());
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), false);
    // The 1 is Qt's ConnectionRefusedError.
    QCOMPARE(spy.first().at(1).toString(), QString("Request error occured: 1"));
}

void TestHorolan::silentServerTimesOut()
{
    // The cast gives both sides the type int, which QCOMPARE needs.
    QCOMPARE(m_client->transferTimeout(), int(Horolan::DefaultTransferTimeout));
    standin::Override silent;
    silent.neverAnswer = true;
    server().pushOverride(standin::Operation::LoginPage, silent);
    m_client->setTransferTimeout(300);
    QSignalSpy spy(m_client.get(), &Horolan::loginPageFinished);
    QVERIFY(m_client->doLoginPage());
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), false);
    // The 5 is Qt's OperationCanceledError: when the transfer timeout runs out, Qt aborts the
    // request.
    QCOMPARE(spy.first().at(1).toString(), QString("Request error occured: 5"));
    m_client->setTransferTimeout(Horolan::DefaultTransferTimeout);
    QVERIFY(m_client->doLoginPage());
    QTRY_COMPARE(spy.size(), 2);
    QVERIFY(spy.last().at(0).toBool());
}

// The code in the message is the framework's network error for the answer's HTTP status; these are the
// numbers users see, the same whichever Qt major the program is built with.
void TestHorolan::httpErrorCodes_data()
{
    // Status and code are easily confused: status 401 gives code 204, while code 401 stands for
    // status 500. Statuses without an error of their own get the catch-all of their group, so 422
    // gives 299, and 502 and 504 both give 499.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");
    QTest::newRow("400") << 400 << 302;
    QTest::newRow("401") << 401 << 204;
    QTest::newRow("403") << 403 << 201;
    QTest::newRow("404") << 404 << 203;
    QTest::newRow("405") << 405 << 202;
    QTest::newRow("407") << 407 << 105;
    QTest::newRow("409") << 409 << 206;
    QTest::newRow("410") << 410 << 207;
    QTest::newRow("418") << 418 << 302;
    QTest::newRow("422") << 422 << 299;
    QTest::newRow("500") << 500 << 401;
    QTest::newRow("501") << 501 << 402;
    QTest::newRow("502") << 502 << 499;
    QTest::newRow("503") << 503 << 403;
    QTest::newRow("504") << 504 << 499;
}

void TestHorolan::httpErrorCodes()
{
    QFETCH(int, status);
    QFETCH(int, code);
    // This local hides the helper function of the same name for the rest of the method.
    standin::Override answer;
    answer.status = status;
    answer.body = "refused";
    answer.contentType = "text/plain";
    server().pushOverride(standin::Operation::LoginPage, answer);
    QSignalSpy spy(m_client.get(), &Horolan::loginPageFinished);
    QVERIFY(m_client->doLoginPage());
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(1).toString(), QString("Request error occured: %1").arg(code));
}

// A request of its own through the client's access object sees a redirect as it is: Qt 6 would follow it.
void TestHorolan::managerLeavesRedirectsToTheCaller()
{
    standin::Override redirect;
    redirect.status = 302;
    redirect.headers = {{"Location", "/evoApps/pages/home.jsp"}};
    redirect.contentType = "text/html";
    server().pushOverride(standin::Operation::LoginPage, redirect);
    // Whoever calls get() has to delete the reply; the unique_ptr does so even when a check below
    // fails and returns early.
    std::unique_ptr<QNetworkReply> reply(
        m_client->manager()->get(QNetworkRequest(QUrl(m_standin->baseUrl() + "pages/login.jsp"))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(waitForOne(finished));
    // A redirect that is not followed is no network error, so callers must look at the status or
    // the Location header themselves.
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
    QCOMPARE(reply->rawHeader("Location"), QByteArray("/evoApps/pages/home.jsp"));
}

void TestHorolan::setUrlNotifiesOnlyOnChange()
{
    QSignalSpy spy(m_client.get(), &Horolan::urlChanged);
    const QString url = m_client->url();
    // Setting the same address again must stay silent.
    m_client->setUrl(url);
    QCOMPARE(spy.size(), 0);
    m_client->setUrl("http://127.0.0.1:1/other/");
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).toString(), QString("http://127.0.0.1:1/other/"));
    // Reads the address through the property system, which works only while url is declared as a
    // property.
    QCOMPARE(m_client->property("url").toString(), QString("http://127.0.0.1:1/other/"));
}

void TestHorolan::renewsEndedSession_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("ending"); // how the session ends
    QTest::addColumn<bool>("redirects"); // the server answers with a redirect to its login page, else 401
    // One read and one write, each with both ways in which a server reports an ended session.
    for (const char *op : {"getBookings", "createBooking"}) {
        QTest::addRow("%s, expired, 401", op) << op << "expire" << false;
        QTest::addRow("%s, expired, redirect", op) << op << "expire" << true;
    }
    QTest::newRow("getBookings, idle, 401") << "getBookings"
                                            << "idle" << false;
    QTest::newRow("getAuswertung, expired, redirect") << "getAuswertung"
                                                      << "expire" << true;
}

void TestHorolan::renewsEndedSession()
{
    QFETCH(QString, operation);
    QFETCH(QString, ending);
    QFETCH(bool, redirects);
    const OperationRow &op = row(qPrintable(operation));
    signIn();
    server().setExpiredSessionRedirects(redirects);
    if (ending == "idle") {
        // The limit is one second, and the wait of 1.5 seconds lets the session run out by itself.
        server().setSessionIdleSeconds(1);
        QTest::qWait(1500);
    } else {
        server().expireSessions();
    }
    const size_t bookingsBefore = server().bookings(standin::DemoPersNr).size();
    captured.clear();
    QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    QSignalSpy spy(m_client.get(), op.signal);
    QVERIFY(op.call(*m_client, m_entries));
    const bool answered = waitForOne(spy, testsupport::WaitMs);
    qInstallMessageHandler(previous);
    QVERIFY(answered);
    QCOMPARE(spy.first().at(1).toString(), QString());
    QVERIFY(spy.first().at(0).toBool());
    // One login page and one login come from signIn(), the others from the renewal. The operation
    // itself arrives twice: first refused, then repeated.
    QCOMPARE(server().received(standin::Operation::LoginPage).size(), size_t(2));
    QCOMPARE(server().received(standin::Operation::Login).size(), size_t(2));
    QCOMPARE(server().received(op.served).size(), size_t(2));
    // The refused first attempt must not have stored anything, so the repeated write adds exactly
    // one booking.
    if (operation == "createBooking")
        QCOMPARE(server().bookings(standin::DemoPersNr).size(), bookingsBefore + 1);
    // Looks for pieces of the form body, "demo&" and the name of the password field, as the
    // renewal sends the credentials again without the caller's doing.
    for (const QString &message : qAsConst(captured))
        QVERIFY2(!message.contains("demo&") && !message.contains("j_password"), qPrintable(message));

    // The operation is idle again, on the renewed session.
    QVERIFY(op.call(*m_client, m_entries));
    QTRY_COMPARE(spy.size(), 2);
    QVERIFY(spy.last().at(0).toBool());
}

void TestHorolan::oneRenewalForSeveralOperations()
{
    signIn();
    server().expireSessions();
    QSignalSpy bookings(m_client.get(), &Horolan::getBookingsFinished);
    QSignalSpy entries(m_client.get(), &Horolan::getTimeAssignmentsFinished);
    // Both calls go out before the event loop runs, so both requests meet the expired session.
    QVERIFY(m_client->doGetBookings(standin::DemoPersNr, clienttest::Day, clienttest::Day));
    QVERIFY(m_client->doGetTimeAssignments(standin::DemoPersNr, clienttest::Day, clienttest::Day));
    QVERIFY(waitForOne(bookings));
    QVERIFY(waitForOne(entries));
    QVERIFY(bookings.first().at(0).toBool());
    QVERIFY(entries.first().at(0).toBool());
    // One login from signIn() and one renewal that serves both operations.
    QCOMPARE(server().received(standin::Operation::Login).size(), size_t(2));
}

void TestHorolan::renewalRejected()
{
    signIn();
    // The credentials the client remembers are now wrong, so the renewal is rejected.
    server().setPassword(standin::DemoUsername, "changed");
    server().expireSessions();
    QSignalSpy spy(m_client.get(), &Horolan::getBookingsFinished);
    QVERIFY(m_client->doGetBookings(standin::DemoPersNr, clienttest::Day, clienttest::Day));
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), false);
    QCOMPARE(spy.first().at(1).toString(), QString("Authentication failure. Please check username and password."));
    QVERIFY(clienttest::isFailureDefault(spy.first()));
    // After a failed renewal the request is not repeated.
    QCOMPARE(server().received(standin::Operation::GetBookings).size(), size_t(1));
    // Callers know that a sign-in comes first now.
    QVERIFY(m_client->sessionRefused());

    // A sign-in that the server now accepts is what later renewals use.
    QVERIFY(clienttest::signIn(*m_client, standin::DemoUsername, "changed"));
    QVERIFY(!m_client->sessionRefused());
    // Ends the new session as well. The call after it succeeds only if the renewal uses the
    // changed password.
    server().expireSessions();
    QVERIFY(m_client->doGetBookings(standin::DemoPersNr, clienttest::Day, clienttest::Day));
    QTRY_COMPARE(spy.size(), 2);
    QVERIFY(spy.last().at(0).toBool());
}

void TestHorolan::renewalAtMostOncePerRequest_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("redirects");
    QTest::addColumn<QString>("message");
    // With 401 the network error of the repeated request is reported, 204; with a redirect the
    // client has to supply a message of its own.
    QTest::newRow("getBookings, 401") << "getBookings" << false << "Request error occured: 204";
    // A redirect carries no network error: without the check a delete that did not happen reads as done.
    for (const char *op : {"getBookings", "deleteBooking", "deleteTimeAssignment"})
        QTest::addRow("%s, redirect to the login page", op) << op << true << SessionNotRenewed;
}

void TestHorolan::renewalAtMostOncePerRequest()
{
    QFETCH(QString, operation);
    QFETCH(bool, redirects);
    QFETCH(QString, message);
    const OperationRow &op = row(qPrintable(operation));
    signIn();
    // The query behind the path checks that the login page is recognized even when its address
    // carries parameters.
    const standin::Override ended =
        redirects ? answer(302, "", {{"Location", "/evoApps/pages/login.jsp?x=1"}}) : answer(401, "not signed in");
    server().pushOverride(op.served, ended);
    // Pushed twice: once for the original request and once for its repeat after the renewal.
    server().pushOverride(op.served, ended);
    QSignalSpy spy(m_client.get(), op.signal);
    QVERIFY(op.call(*m_client, m_entries));
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), false);
    QCOMPARE(spy.first().at(1).toString(), message);
    QVERIFY(clienttest::isFailureDefault(spy.first()));
    // Two requests and two logins, the first login being that of signIn(): a second refusal ends
    // the operation instead of starting another round.
    QCOMPARE(server().received(op.served).size(), size_t(2));
    QCOMPARE(server().received(standin::Operation::Login).size(), size_t(2));
    // Nothing was deleted.
    QCOMPARE(server().bookings(standin::DemoPersNr).size(), size_t(1));
    QCOMPARE(server().timeAssignments(standin::DemoPersNr).size(), size_t(1));

    // The operation is idle again and works once the server keeps the session.
    QVERIFY(op.call(*m_client, m_entries));
    // Uses the longer limit of the test support instead of the macro's default.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, testsupport::WaitMs);
    QVERIFY(spy.last().at(0).toBool());
}

void TestHorolan::noRenewalWithoutSignIn_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("redirects");
    QTest::addColumn<QString>("message");
    QTest::newRow("getBookings, 401") << "getBookings" << false << "Request error occured: 204";
    QTest::newRow("deleteBooking, redirect to the login page") << "deleteBooking" << true << SessionNotRenewed;
}

// signIn() is deliberately not called, so the client has no accepted credentials to renew a
// session with and must report the refusal as it comes.
void TestHorolan::noRenewalWithoutSignIn()
{
    QFETCH(QString, operation);
    QFETCH(bool, redirects);
    QFETCH(QString, message);
    const OperationRow &op = row(qPrintable(operation));
    server().setExpiredSessionRedirects(redirects);
    QSignalSpy spy(m_client.get(), op.signal);
    QVERIFY(op.call(*m_client, m_entries));
    QVERIFY(waitForOne(spy));
    QCOMPARE(spy.first().at(0).toBool(), false);
    QCOMPARE(spy.first().at(1).toString(), message);
    // No attempt to log in was made, not even with empty credentials.
    QVERIFY(server().received(standin::Operation::Login).empty());
    // The booking from init() is still there, so the redirected delete was rightly reported as
    // failed.
    QCOMPARE(server().bookings(standin::DemoPersNr).size(), size_t(1));
}

QTEST_GUILESS_MAIN(TestHorolan)
#include "tst_horolan.moc"
