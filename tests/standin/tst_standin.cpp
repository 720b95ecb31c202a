// The stand-in server over Qt's own network stack: the strict request checks, sign-in, ownership,
// scripted answers, session expiry, the report and the demo data.

#include "testsupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

using standin::Operation;

namespace {

// Snapshot of a reply that outlives the QNetworkReply it was read from. A status of 0 means that
// no HTTP status line arrived, for example after a refused connection or a client timeout; tests
// compare against that 0 and use error to tell the cause.
struct Reply
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray location;
    QByteArray setCookie;
};

// Form encoding as the client writes it.
QByteArray formEncode(const QString &value)
{
    QByteArray out;
    for (char c : value.toUtf8()) {
        // The cast comes before std::isalnum because a plain char may be negative for bytes above
        // 0x7F, and passing such a value is undefined behaviour. The test b < 0x80 keeps a locale
        // from treating such bytes as letters, so a two-byte UTF-8 character ends up as two
        // escapes, C3 BC as %C3%BC.
        auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) && b < 0x80)
            out += c;
        else if (c == '*' || c == '-' || c == '.' || c == '_')
            out += c;
        else if (c == ' ')
            out += '+';
        else
            out += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    }
    // Upper-case hex digits matter here, since formLogin_data expects the same bytes in lower-case
    // escapes to be refused. A literal plus becomes %2B, which keeps it apart from a space written
    // as a plus.
    return out;
}

QByteArray loginBody(const QString &user, const QString &password)
{
    return "j_username=" + formEncode(user) + "&j_password=" + formEncode(password) + "&login=Anmelden";
}

// Builds the JSON of a booking with date and time as plain whole numbers: 83000 is 8:30:00, with
// no leading zero because JSON forbids one. The extra text goes in just before the closing brace,
// so it must bring its own leading comma. Tests also derive broken bodies by replacing pieces of
// this text, spaces included, so a change of spacing or defaults here can turn such a replacement
// into a no-op.
QByteArray bookingBody(int persNr, int date = 20171231, int time = 83000, const QByteArray &extra = {})
{
    return "{\"persNr\": " + QByteArray::number(persNr) + ", \"bookingDate\": " + QByteArray::number(date) +
           ", \"bookingTime\": " + QByteArray::number(time) +
           ", \"bookingTimespan\": 0, \"bookingType\": \"K\", \"hourCategory\": \"\", \"empfEinh\": \"\", "
           "\"bewEinh\": \"\", \"text\": \"x\"" +
           extra + "}";
}

// The three-value list that the time assignment rows start from, with only the first value filled.
// Rows in strictChecks_data cut or alter its exact text, and the order test looks for P-1000 in
// the server's answer.
const QByteArray KoWerte = R"("koWertList": [{"value": "P-1000"}, {"value": ""}, {"value": ""}])";

// A small blocking client. Each object has its own QNetworkAccessManager and with it its own
// cookie jar, so two objects on one server act as two separate browsers with separate sessions.
class Http
{
public:
    explicit Http(QString base) : m_base(std::move(base)) {}

    // Sends one request and waits for its end. A path with a leading slash is resolved against the
    // host root, as needed for /releases and for the report path the server hands out; any other
    // path is appended to the base text, which must therefore end in a slash. Empty sisAppName and
    // contentType arguments mean that the header is not set here.
    Reply call(const QByteArray &method, const QString &relative, const QByteArray &sisAppName = {},
               const QByteArray &body = {}, const QByteArray &contentType = {})
    {
        QUrl url(relative.startsWith('/') ? QUrl(m_base).resolved(QUrl(relative)).toString() : m_base + relative,
                 QUrl::TolerantMode);
        QNetworkRequest request(url);
        // Redirects stay unfollowed so that the 302 and its Location reach the test. Otherwise Qt
        // would fetch the target, and a good and a bad sign-in would both come back as the page
        // behind the redirect.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (!sisAppName.isEmpty())
            request.setRawHeader("sisAppName", sisAppName);
        if (!contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        // POST and PUT go through the overload with a body even when the body is empty; other
        // methods use it only when there is something to send.
        QNetworkReply *reply = body.isEmpty() && method != "POST" && method != "PUT"
                                   ? m_nam.sendCustomRequest(request, method)
                                   : m_nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The timer bounds the wait so a silent server cannot hang the test run. The loop is its
        // context object, so a timer still pending when call() returns goes away with the loop
        // instead of firing on a dead one. After a timeout take() reads a reply that is not
        // finished, which gives status 0 if no headers have come.
        QTimer::singleShot(testsupport::WaitMs, &loop, &QEventLoop::quit);
        loop.exec();
        return take(reply);
    }

    // Sends a GET and returns at once, for tests that need a request still open while they do
    // other things. The caller has to release the reply, with take() or deleteLater(), and nothing
    // arrives until an event loop runs.
    QNetworkReply *start(const QString &relative, const QByteArray &sisAppName)
    {
        QNetworkRequest request(QUrl(m_base + relative, QUrl::TolerantMode));
        request.setRawHeader("sisAppName", sisAppName);
        return m_nam.get(request);
    }

    // Copies what the tests need and then schedules the reply for deletion, so the caller must not
    // touch the pointer again. A missing status attribute converts to 0, which is where the 0 of
    // an unanswered request comes from.
    static Reply take(QNetworkReply *reply)
    {
        Reply r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.error = reply->error();
        r.body = reply->readAll();
        r.location = reply->rawHeader("Location");
        r.setCookie = reply->rawHeader("Set-Cookie");
        reply->deleteLater();
        return r;
    }

    // Loads the login page first so that the jar holds a session cookie when the form is posted.
    // The status cannot tell success from failure, because a wrong password is answered with 302
    // as well; the Location decides, home.jsp for success and login.jsp?error=user for a refusal.
    bool signIn(const QString &user = "demo", const QString &password = "demo")
    {
        call("GET", "pages/login.jsp");
        Reply r = call("POST", "pages/j_spring_security_check", {}, loginBody(user, password),
                       "application/x-www-form-urlencoded");
        return r.location == "/evoApps/pages/home.jsp";
    }

    // Affects requests sent after the call. Qt aborts a transfer on which nothing moves for this
    // long, so the reply ends with an error and, if no headers came, with status 0.
    void setTransferTimeout(int ms) { m_nam.setTransferTimeout(ms); }

    // Reads the id the jar would send to the base address, so it follows a change made by the
    // server's last Set-Cookie. It is empty while no such cookie is held.
    QString sessionId() const
    {
        for (const QNetworkCookie &c : m_nam.cookieJar()->cookiesForUrl(QUrl(m_base)))
            if (c.name() == "JSESSIONID")
                return QString::fromLatin1(c.value());
        return {};
    }

    void setSessionId(const QString &id)
    {
        QNetworkCookie cookie("JSESSIONID", id.toLatin1());
        // A jar tells cookies apart by name, domain and path. The new id replaces a held
        // JSESSIONID only if that one has the path /evoApps too; with differing paths both would
        // be kept and sent together.
        cookie.setPath("/evoApps");
        m_nam.cookieJar()->setCookiesFromUrl({cookie}, QUrl(m_base));
    }

private:
    QString m_base;
    QNetworkAccessManager m_nam;
};

QString thisMonthFirst()
{
    // The digits 0 and 1 are not format letters, so they pass through as they are: any day in July
    // 2024 gives 20240701.
    return QDate::currentDate().toString("yyyyMM01");
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared, and calls the slot with the
// suffix _data first to get its rows. The tests share no server: each test, and each row of a
// table, starts its own, so sessions, entries and queued overrides do not carry over.
class TestStandin : public QObject
{
    Q_OBJECT

private slots:
    void strictChecks_data();
    void strictChecks();
    void formLogin_data();
    void formLogin();
    void loginFlow();
    void passwordsAreHashed();
    void ownership();
    void entriesInServerOrder();
    void scriptedAnswers();
    void neverAnswerDoesNotHoldStop();
    void writesLandAfterTheClientGaveUp_data();
    void writesLandAfterTheClientGaveUp();
    void sessionExpiry();
    void sessionLimits_data();
    void sessionLimits();
    void report();
    void releases();
    void demoDaysAreConsistent();
    void program();
};

// Each row is one request sent by a signed-in user, with the status it must get. The values are
// streamed in the order of the columns above them. The reason is a fragment of the answer and is
// compared only for status 400, so rows with 200 or 404 leave it empty. Most refusals change one
// thing in a request that another row shows to be accepted, which ties the 400 to that one thing.
void TestStandin::strictChecks_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("sisAppName");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");

    const QByteArray bc = "bookingCalendar";
    const QByteArray js = "application/json";
    const QString day = QDate::currentDate().toString("yyyyMMdd");
    const QString get = "json/bookings?start=" + day + "&end=" + day + "&pnrLst=4711";
    const QByteArray taCreate = R"({"bookingNr": null, "persNr": 4711, "bookingDate": 20171231, "bookingTime": 0,
        "bookingTimespan": 10000, "text": "t", )" +
                                KoWerte + "}";
    // An update carries more members than a create: a bookingNr that must equal the number in the
    // URL, hence the 7 here and in the path, four members that are null, and einstuf with the
    // value 0.
    const QByteArray taUpdate = R"({"bookingNr": 7, "persNr": 4711, "bookingDate": 20171231, "bookingTime": 0,
        "bookingTimespan": 10000, "bookingType": null, "hourCategory": null, "bewEinh": null, "empfEinh": null,
        "einstuf": 0, "text": "t", )" +
                                KoWerte + "}";
    QByteArray taUpdateNoEinstuf = taUpdate;
    taUpdateNoEinstuf.replace("\"einstuf\": 0,", "");

    QTest::newRow("get bookings") << QByteArray("GET") << get << bc << QByteArray() << QByteArray() << 200 << "";
    QTest::newRow("create booking") << QByteArray("POST") << "json/booking" << bc << js << bookingBody(4711) << 200
                                    << "";
    QTest::newRow("create time assignment")
        << QByteArray("POST") << "json/azebooking" << bc << js << taCreate << 200 << "";
    QTest::newRow("projects") << QByteArray("GET")
                              << "json/combobox?persnr=4711&date=" + day +
                                     "&dqkey=KOST&kowert0=&kowert1=&kowert2=&term="
                              << bc << QByteArray() << QByteArray() << 200 << "";
    // The 404 shows the order of work: the request got through the form checks, and only the
    // lookup of the number failed. A request with a fault in its form gets 400 even when its
    // number is unknown too, as the delete of booking 5 without text= shows further down.
    QTest::newRow("checks pass, number unknown")
        << QByteArray("DELETE") << "json/booking/999999?text=" << bc << QByteArray() << QByteArray() << 404 << "";
    QTest::newRow("time assignment update, number unknown")
        << QByteArray("PUT") << "json/azebooking/7" << bc << js << taUpdate << 404 << "";

    QTest::newRow("wrong method") << QByteArray("GET") << "json/booking" << bc << QByteArray() << QByteArray() << 400
                                  << "method GET";
    QTest::newRow("missing sisAppName") << QByteArray("GET") << get << QByteArray() << QByteArray() << QByteArray()
                                        << 400 << "sisAppName";
    QTest::newRow("sisAppName of user info on bookings")
        << QByteArray("GET") << get << QByteArray("home") << QByteArray() << QByteArray() << 400 << "sisAppName";
    QTest::newRow("booking create with bookingNr")
        << QByteArray("POST") << "json/booking" << bc << js << bookingBody(4711, 20171231, 83000, ", \"bookingNr\": 1")
        << 400 << "bookingNr";
    QTest::newRow("booking create without text")
        << QByteArray("POST") << "json/booking" << bc << js << bookingBody(4711).replace(", \"text\": \"x\"", "") << 400
        << "lacks the member \"text\"";
    QTest::newRow("booking time as string") << QByteArray("POST") << "json/booking" << bc << js
                                            << bookingBody(4711).replace("83000", "\"083000\"") << 400 << "bookingTime";
    QTest::newRow("booking content type") << QByteArray("POST") << "json/booking" << bc << QByteArray("text/plain")
                                          << bookingBody(4711) << 400 << "Content-Type";
    QTest::newRow("invalid time 250000") << QByteArray("POST") << "json/booking" << bc << js
                                         << bookingBody(4711, 20171231, 250000) << 400 << "no valid time";
    QTest::newRow("invalid body date") << QByteArray("POST") << "json/booking" << bc << js
                                       << bookingBody(4711, 20170229) << 400 << "no valid date";
    QTest::newRow("duplicate member") << QByteArray("POST") << "json/booking" << bc << js
                                      << bookingBody(4711, 20171231, 83000, ", \"text\": \"y\"") << 400 << "duplicate";
    // What a lenient JSON reader would let through.
    QTest::newRow("byte order mark") << QByteArray("POST") << "json/booking" << bc << js
                                     << "\xEF\xBB\xBF" + bookingBody(4711) << 400 << "byte order mark";
    // The length 8 is given explicitly because the text starts with a NUL, at which a plain C
    // string would end; it counts the NUL and the seven letters. The row shows that bytes after a
    // complete JSON value are not dropped silently.
    QTest::newRow("NUL byte after the value") << QByteArray("POST") << "json/booking" << bc << js
                                              << bookingBody(4711) + QByteArray("\0garbage", 8) << 400 << "NUL";
    QTest::newRow("nesting too deep") << QByteArray("POST") << "json/booking" << bc << js
                                      << bookingBody(4711, 20171231, 83000,
                                                     ", \"x\": " + QByteArray(100, '[') + QByteArray(100, ']'))
                                      << 400 << "nesting too deep";
    // C3 opens a two-byte UTF-8 sequence, but 28 is an opening parenthesis and no continuation
    // byte, so the string is malformed although the JSON around it is fine.
    QTest::newRow("invalid UTF-8 in a string") << QByteArray("POST") << "json/booking" << bc << js
                                               << bookingBody(4711).replace("\"x\"", "\"\xC3\x28\"") << 400 << "UTF-8";
    QTest::newRow("fraction in a whole number")
        << QByteArray("POST") << "json/booking" << bc << js << bookingBody(4711).replace("83000", "83000.5") << 400
        << "whole 32-bit number";
    // 1e400 lies beyond the range of a double, which ends near 1.8e308, so the number already
    // fails on reading, with its own reason, before the check for a valid time can apply.
    QTest::newRow("number out of range") << QByteArray("POST") << "json/booking" << bc << js
                                         << bookingBody(4711).replace("83000", "1e400") << 400 << "overflow";
    // The value counts and not the notation: 83000.0 is whole and passes, while 83000.5 above is
    // refused.
    QTest::newRow("whole number written with a fraction part")
        << QByteArray("POST") << "json/booking" << bc << js << bookingBody(4711).replace("83000", "83000.0") << 200
        << "";
    QTest::newRow("time assignment update without einstuf")
        << QByteArray("PUT") << "json/azebooking/7" << bc << js << taUpdateNoEinstuf << 400 << "einstuf";
    QTest::newRow("time assignment update number differs from URL")
        << QByteArray("PUT") << "json/azebooking/8" << bc << js << taUpdate << 400 << "differs";
    // The search text includes the closing bracket, so it matches just the last of the two empty
    // values and leaves a list of two. The copy is needed because replace() edits in place and
    // taCreate is const and used by further rows.
    QTest::newRow("time assignment create with two koWertList values")
        << QByteArray("POST") << "json/azebooking" << bc << js
        << QByteArray(taCreate).replace(R"(, {"value": ""}])", "]") << 400 << "exactly three";
    QTest::newRow("time assignment create with a label in koWertList")
        << QByteArray("POST") << "json/azebooking" << bc << js
        << QByteArray(taCreate).replace(R"({"value": "P-1000"})", R"({"value": "P-1000", "label": "x"})") << 400
        << "koWertList[0]";
    QTest::newRow("wrong query member") << QByteArray("GET")
                                        << "json/bookings?start=" + day + "&end=" + day + "&pnr=4711" << bc
                                        << QByteArray() << QByteArray() << 400 << "pnr";
    QTest::newRow("extra query member") << QByteArray("GET") << get + "&x=1" << bc << QByteArray() << QByteArray()
                                        << 400 << "\"x\"";
    QTest::newRow("invalid date 20171332")
        << QByteArray("GET") << "json/bookings?start=20171332&end=20171231&pnrLst=4711" << bc << QByteArray()
        << QByteArray() << 400 << "20171332";
    QTest::newRow("booking delete without text=")
        << QByteArray("DELETE") << "json/booking/5" << bc << QByteArray() << QByteArray() << 400 << "missing query";
    QTest::newRow("time assignment delete with a query") << QByteArray("DELETE") << "json/azebooking/5?text=" << bc
                                                         << QByteArray() << QByteArray() << 400 << "unexpected query";
    QTest::newRow("projects without term")
        << QByteArray("GET") << "json/combobox?persnr=4711&date=" + day + "&dqkey=KOST&kowert0=&kowert1=&kowert2=" << bc
        << QByteArray() << QByteArray() << 400 << "term";
    // Each refused value at its edge, with the nearest value that passes.
    const auto booking = [&](const char *name, int date, int time, int status, const char *reason) {
        QTest::newRow(name) << QByteArray("POST") << "json/booking" << bc << js << bookingBody(4711, date, time)
                            << status << reason;
    };
    booking("time 23:59:59", 20171231, 235959, 200, "");
    booking("time 24:00:00", 20171231, 240000, 400, "\"bookingTime\" is no valid time");
    booking("time 00:00:00", 20171231, 0, 200, "");
    booking("time with 60 seconds", 20171231, 5960, 400, "no valid time");
    booking("time with 60 minutes", 20171231, 6000, 400, "no valid time");
    booking("time 00:59:59", 20171231, 5959, 200, "");
    booking("negative time", 20171231, -1, 400, "no valid time");
    booking("29 February of a leap year", 20240229, 83000, 200, "");
    booking("29 February of another year", 20230229, 83000, 400, "\"bookingDate\" is no valid date");
    // The century rule of the Gregorian calendar: 1900 divides by 100 but not by 400 and has no 29
    // February, while 2000 divides by 400 and has one.
    booking("29 February 1900", 19000229, 83000, 400, "no valid date");
    booking("29 February 2000", 20000229, 83000, 200, "");
    booking("31 November", 20171131, 83000, 400, "no valid date");
    booking("30 November", 20171130, 83000, 200, "");
    booking("31 December", 20171231, 83000, 200, "");
    booking("day 0", 20170100, 83000, 400, "no valid date");
    booking("month 0", 20170001, 83000, 400, "no valid date");
    booking("month 13", 20171301, 83000, 400, "no valid date");
    // Dates need exactly eight digits, which as numbers run from 10000101 to 99991231. 9991231
    // would be 31 December 999 and 100000101 would be 1 January 10000, real days that are refused
    // for their length.
    booking("first day of year 1000", 10000101, 83000, 200, "");
    booking("seven digits", 9991231, 83000, 400, "no valid date");
    booking("last day of year 9999", 99991231, 83000, 200, "");
    booking("nine digits", 100000101, 83000, 400, "no valid date");
    QTest::newRow("timespan 23:59:59") << QByteArray("POST") << "json/booking" << bc << js
                                       << bookingBody(4711).replace("\"bookingTimespan\": 0",
                                                                    "\"bookingTimespan\": 235959")
                                       << 200 << "";
    QTest::newRow("timespan with 60 minutes")
        << QByteArray("POST") << "json/booking" << bc << js
        << bookingBody(4711).replace("\"bookingTimespan\": 0", "\"bookingTimespan\": 6000") << 400
        << "\"bookingTimespan\" is no valid time";
    QTest::newRow("time assignment time 24:00:00")
        << QByteArray("POST") << "json/azebooking" << bc << js
        << QByteArray(taCreate).replace("\"bookingTime\": 0", "\"bookingTime\": 240000") << 400 << "bookingTime";
    QTest::newRow("time assignment date 31 April")
        << QByteArray("POST") << "json/azebooking" << bc << js << QByteArray(taCreate).replace("20171231", "20170431")
        << 400 << "bookingDate";
    QTest::newRow("empty booking type") << QByteArray("POST") << "json/booking" << bc << js
                                        << bookingBody(4711).replace("\"bookingType\": \"K\"", "\"bookingType\": \"\"")
                                        << 400 << "bookingType";
    // One row for each member that must be present but empty. The member's name serves as the
    // expected reason too, so the refusal has to say which of the three was filled.
    for (const char *member : {"hourCategory", "empfEinh", "bewEinh"})
        QTest::addRow("%s not empty", member) << QByteArray("POST") << "json/booking" << bc << js
                                              << bookingBody(4711).replace(QByteArray("\"") + member + "\": \"\"",
                                                                           QByteArray("\"") + member + "\": \"x\"")
                                              << 400 << member;
    QTest::newRow("time assignment update einstuf 1")
        << QByteArray("PUT") << "json/azebooking/7" << bc << js
        << QByteArray(taUpdate).replace("\"einstuf\": 0", "\"einstuf\": 1") << 400 << "einstuf";
    QTest::newRow("persNr as text") << QByteArray("POST") << "json/booking" << bc << js
                                    << bookingBody(4711).replace("4711", "\"4711\"") << 400 << "persNr";
    const QString bookingsOf = QStringLiteral("json/bookings?start=%1&end=%2&pnrLst=%3");
    const QByteArray none;
    QTest::newRow("query date, leap day")
        << QByteArray("GET") << bookingsOf.arg("20240229", "20240229", "4711") << bc << none << none << 200 << "";
    QTest::newRow("query end date 29 February of another year")
        << QByteArray("GET") << bookingsOf.arg("20230228", "20230229", "4711") << bc << none << none << 400 << "end";
    QTest::newRow("query date of seven digits")
        << QByteArray("GET") << bookingsOf.arg("2017123", "20171231", "4711") << bc << none << none << 400 << "start";
    // Query dates are judged as text and not by their numeric value. +2017123 has the right length
    // of eight characters but holds a sign, and 020171231 in the next row has the value of a valid
    // date but nine digits. A plain conversion to a number would accept the second as 20171231.
    QTest::newRow("query date with a sign")
        << QByteArray("GET") << bookingsOf.arg("+2017123", "20171231", "4711") << bc << none << none << 400 << "start";
    QTest::newRow("query date of nine digits")
        << QByteArray("GET") << bookingsOf.arg("020171231", "20171231", "4711") << bc << none << none << 400 << "start";
    QTest::newRow("personnel number not a number")
        << QByteArray("GET") << bookingsOf.arg("20171231", "20171231", "abc") << bc << none << none << 400 << "pnrLst";
    // The same strictness for personnel numbers: 04711 has the value of the user's own number, yet
    // the written form is refused with 400, before any question of ownership.
    QTest::newRow("personnel number with a leading zero")
        << QByteArray("GET") << bookingsOf.arg("20171231", "20171231", "04711") << bc << none << none << 400
        << "pnrLst";
    QTest::newRow("booking delete with a text")
        << QByteArray("DELETE") << "json/booking/5?text=x" << bc << none << none << 400 << "text";
    QTest::newRow("projects, another key")
        << QByteArray("GET")
        << "json/combobox?persnr=4711&date=" + day + "&dqkey=KOSTX&kowert0=&kowert1=&kowert2=&term=" << bc << none
        << none << 400 << "dqkey";
    QTest::newRow("projects, a value filled in")
        << QByteArray("GET")
        << "json/combobox?persnr=4711&date=" + day + "&dqkey=KOST&kowert0=P&kowert1=&kowert2=&term=" << bc << none
        << none << 400 << "kowert0";
    QTest::newRow("report date, 30 February") << QByteArray("GET") << "json/auswertung/month?persNr=4711&date=20170230"
                                              << bc << none << none << 400 << "date";
    QTest::newRow("report date with dashes") << QByteArray("GET") << "json/auswertung/month?persNr=4711&date=2017-12-01"
                                             << bc << QByteArray() << QByteArray() << 400 << "date";
}

// Runs one row against a fresh server. Signing in comes first so that a well-formed request is not
// answered 401 for want of a session, which would hide the status the row asks for.
void TestStandin::strictChecks()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, sisAppName);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, reason);

    testsupport::Standin standin;
    Http http(standin.baseUrl());
    QVERIFY(http.signIn());
    Reply r = http.call(method, path, sisAppName, body, contentType);
    QCOMPARE(r.status, status);
    if (status == 400) {
        QVERIFY2(QString::fromUtf8(r.body).contains(reason), r.body.constData());
        QVERIFY2(!r.body.contains('\n'), "the reason is one line");
    }
    auto received = standin->received();
    // The server's own record of the last request must agree with what the client saw, since other
    // tests rely on received() to tell how requests were answered.
    QCOMPARE(received.back().status, status);
}

// These rows assume the password that formLogin() sets before posting, which is why the usual demo
// password is the wrong one here. Encoded, the right one reads a%26b%3Dc%2Bd+%25e%C3%BC. The 400
// rows are about the form itself and give no Location, in contrast to the 302 of a well-formed
// form with a wrong password.
void TestStandin::formLogin_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("location");

    QTest::newRow("client encoding of hard characters")
        << loginBody("demo", "a&b=c+d %e\xc3\xbc") << 302 << QByteArray("/evoApps/pages/home.jsp");
    QTest::newRow("wrong password") << loginBody("demo", "demo") << 302
                                    << QByteArray("/evoApps/pages/login.jsp?error=user");
    // Unescaped, the ampersand ends the password after the a and leaves a stray b as a member of
    // its own, so the form no longer has the expected members.
    QTest::newRow("raw ampersand in the password")
        << QByteArray("j_username=demo&j_password=a&b&login=Anmelden") << 400 << QByteArray();
    QTest::newRow("lower-case escape") << QByteArray("j_username=demo&j_password=%c3%bc&login=Anmelden") << 400
                                       << QByteArray();
    QTest::newRow("raw at sign") << QByteArray("j_username=demo@x&j_password=x&login=Anmelden") << 400 << QByteArray();
    QTest::newRow("missing login member") << QByteArray("j_username=demo&j_password=demo") << 400 << QByteArray();
    QTest::newRow("login member not Anmelden")
        << QByteArray("j_username=demo&j_password=demo&login=Login") << 400 << QByteArray();
}

void TestStandin::formLogin()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, location);

    testsupport::Standin standin;
    standin->setPassword("demo", "a&b=c+d %e\xc3\xbc");
    Http http(standin.baseUrl());
    http.call("GET", "pages/login.jsp");
    Reply r = http.call("POST", "pages/j_spring_security_check", {}, body, "application/x-www-form-urlencoded");
    QCOMPARE(r.status, status);
    QCOMPARE(r.location, location);
}

// Follows one client through the states of a session: no cookie, an anonymous session from the
// login page, and a signed-in one. The user info request is the probe, giving 401 in the first two
// states and 200 in the last.
void TestStandin::loginFlow()
{
    testsupport::Standin standin;
    Http http(standin.baseUrl());
    const QByteArray userInfo = "json/evoAppsUserInfoDialogController/load-EvoAppsUserInfoTO";

    QCOMPARE(http.call("GET", userInfo, "home").status, 401);
    Reply page = http.call("GET", "pages/login.jsp");
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("evoApps Anmeldung"));
    const QString anonymous = http.sessionId();
    QVERIFY(!anonymous.isEmpty());
    QCOMPARE(http.call("GET", userInfo, "home").status, 401);

    Reply ok = http.call("POST", "pages/j_spring_security_check", {}, loginBody("demo", "demo"),
                         "application/x-www-form-urlencoded");
    QCOMPARE(ok.status, 302);
    QCOMPARE(ok.location, QByteArray("/evoApps/pages/home.jsp"));
    const QString signedIn = http.sessionId();
    QVERIFY(!signedIn.isEmpty());
    // The id has to change on sign-in. If the anonymous id were simply upgraded, whoever knew it
    // beforehand would share the signed-in session; the last step of this test puts the old id
    // back to show that it stays without access.
    QVERIFY2(signedIn != anonymous, "a fresh session id on sign-in");

    Reply info = http.call("GET", userInfo, "home");
    QCOMPARE(info.status, 200);
    for (const char *member : {"\"persNr\":4711", "\"username\":\"demo\"",
                               "\"email\":", "\"longUsername\":", "\"text\":\"Erika Mustermann\""})
        QVERIFY2(info.body.contains(member), member);
    QVERIFY(info.body.startsWith("{\"evoAppsUser\":{"));
    // The session is valid at this point, so the 400 comes from the sisAppName alone: user info
    // wants home, while the booking requests want bookingCalendar.
    QCOMPARE(http.call("GET", userInfo, "bookingCalendar").status, 400);

    // The session id from before the sign-in gives no access.
    http.setSessionId(anonymous);
    QCOMPARE(http.call("GET", userInfo, "home").status, 401);
}

void TestStandin::passwordsAreHashed()
{
    QTemporaryDir dir;
    standin::Options options;
    options.dbPath = dir.filePath("standin.db").toStdString();
    size_t demoBookings = 0;
    {
        // The inner block ends this server's life before the file is read and opened again.
        // Without it the bytes might not all be on disk yet, and two servers would hold the same
        // database.
        testsupport::Standin standin(options);
        standin->addUser("other", "Geheimnis-123", 815, "Max Muster", "max@example.com");
        Http http(standin.baseUrl());
        QVERIFY(!http.signIn("other", "Geheimnis-12"));
        QVERIFY(http.signIn("other", "Geheimnis-123"));
        QVERIFY(http.signIn("demo", "demo"));
        demoBookings = standin->bookings(standin::DemoPersNr).size();
    }
    QFile file(dir.filePath("standin.db"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // The address is found as plain text, which shows that the file can be searched this way.
    // Without this check, the absence of the password on the next line would prove little.
    QVERIFY(bytes.contains("max@example.com"));
    QVERIFY(!bytes.contains("Geheimnis-123"));
    QVERIFY(bytes.contains("$argon2id$"));

    // Opened again, the database keeps its users and adds no second set of demo days.
    testsupport::Standin again(options);
    Http http(again.baseUrl());
    QVERIFY(http.signIn("other", "Geheimnis-123"));
    QCOMPARE(again->bookings(standin::DemoPersNr).size(), demoBookings);
}

// Checks that user 4711 can neither read, create, change nor delete entries of 815. A foreign
// entry gives 403 and a number that does not exist gives 404; the entry counts after the attempts
// show that the refusals left the data alone.
void TestStandin::ownership()
{
    testsupport::Standin standin;
    standin->addUser("other", "secret", 815, "Max Muster", "max@example.com");
    standin::StoredBooking foreign;
    foreign.persNr = 815;
    foreign.date = 20171231;
    foreign.time = 80000;
    foreign.type = "K";
    const int foreignId = standin->addBooking(foreign);
    standin::StoredTimeAssignment foreignTa;
    foreignTa.persNr = 815;
    foreignTa.date = 20171231;
    foreignTa.timespan = 10000;
    const int foreignTaId = standin->addTimeAssignment(foreignTa);

    Http http(standin.baseUrl());
    QVERIFY(http.signIn());
    const QByteArray bc = "bookingCalendar";
    const QString id = QString::number(foreignId);
    QCOMPARE(http.call("GET", "json/bookings?start=20171231&end=20171231&pnrLst=815", bc).status, 403);
    QCOMPARE(http.call("POST", "json/booking", bc, bookingBody(815), "application/json").status, 403);
    // The body names the caller's own personnel number, but the booking in the URL belongs to 815.
    // The 403 shows that the owner is taken from the stored entry; trusting the body would let a
    // user take over a foreign booking.
    QCOMPARE(http.call("PUT", "json/booking/" + id, bc,
                       bookingBody(4711, 20171231, 83000, ", \"bookingNr\": " + id.toLatin1()), "application/json")
                 .status,
             403);
    QCOMPARE(http.call("DELETE", "json/booking/" + id + "?text=", bc).status, 403);
    QCOMPARE(http.call("DELETE", "json/azebooking/" + QString::number(foreignTaId), bc).status, 403);
    // A booking's number does not name a time assignment, nor the other way round.
    QCOMPARE(http.call("DELETE", "json/azebooking/" + id, bc).status, 404);
    QCOMPARE(http.call("DELETE", "json/booking/" + QString::number(foreignTaId) + "?text=", bc).status, 404);
    QCOMPARE(standin->bookings(815).size(), size_t(1));
    QCOMPARE(standin->timeAssignments(815).size(), size_t(1));
    QVERIFY(http.call("GET", "json/bookings?start=20171231&end=20171231&pnrLst=4711", bc).body == "[]");

    // The owner may change and delete it.
    Http owner(standin.baseUrl());
    QVERIFY(owner.signIn("other", "secret"));
    Reply updated =
        owner.call("PUT", "json/booking/" + id, bc,
                   bookingBody(815, 20171231, 90000, ", \"bookingNr\": " + id.toLatin1()), "application/json");
    QCOMPARE(updated.status, 200);
    QVERIFY(updated.body.contains("\"bookingNr\":" + id.toLatin1()));
    QCOMPARE(standin->bookings(815).front().time, 90000);
    QCOMPARE(owner.call("DELETE", "json/booking/" + id + "?text=", bc).status, 200);
    QVERIFY(standin->bookings(815).empty());
    QCOMPARE(owner.call("DELETE", "json/booking/" + id + "?text=", bc).status, 404);
}

// Entries are created out of order and must come back sorted by date, then time, then number. The
// demo data is off so that the created entries are the only ones, and the test therefore adds its
// user itself.
void TestStandin::entriesInServerOrder()
{
    standin::Options options;
    options.demoData = false;
    testsupport::Standin standin(options);
    standin->addUser("demo", "demo", 4711, "Erika Mustermann", "e@example.com");
    Http http(standin.baseUrl());
    QVERIFY(http.signIn());
    const QByteArray bc = "bookingCalendar";
    // Returns the number the server gave the new booking. If the answer holds no bookingNr, the
    // capture is empty and converts to 0, which the check of late > 0 below catches for the first
    // booking, and the rising order for the next two.
    auto create = [&](int date, int time) {
        Reply r = http.call("POST", "json/booking", bc, bookingBody(4711, date, time), "application/json");
        QRegularExpression number("\"bookingNr\":(\\d+)");
        return number.match(QString::fromUtf8(r.body)).captured(1).toInt();
    };
    const int late = create(20171231, 163000);
    const int early = create(20171231, 80000);
    const int sameTime = create(20171231, 80000);
    const int dayBefore = create(20171230, 120000);
    // Lies one day after the end of the query and must be missing from the list. The bookings of
    // the 31st are in it, so the end date is inclusive.
    create(20180101, 80000);
    QVERIFY(late > 0 && early > late && sameTime > early);

    Reply list = http.call("GET", "json/bookings?start=20171230&end=20171231&pnrLst=4711", bc);
    QRegularExpression numbers("\"bookingNr\":(\\d+)");
    QList<int> order;
    for (auto it = numbers.globalMatch(QString::fromUtf8(list.body)); it.hasNext();)
        order << it.next().captured(1).toInt();
    // early and sameTime are both at 8:00, so their order comes from the lower number first; late
    // has the lowest number but the latest time and goes last. The parentheses keep the macro from
    // splitting the list at its commas.
    QCOMPARE(order, (QList<int>{dayBefore, early, sameTime, late}));

    // Time assignments: created at the axis times 1:00 and 0:00, answered by time.
    auto ta = [](int time, const char *text) {
        return R"({"bookingNr": null, "persNr": 4711, "bookingDate": 20171231, "bookingTime": )" +
               QByteArray::number(time) + R"(, "bookingTimespan": 10000, "text": ")" + text + "\", " + KoWerte + "}";
    };
    QCOMPARE(http.call("POST", "json/azebooking", bc, ta(10000, "second"), "application/json").status, 200);
    QCOMPARE(http.call("POST", "json/azebooking", bc, ta(0, "first"), "application/json").status, 200);
    Reply tas = http.call("GET", "json/azebooking?start=20171231&end=20171231&pnrLst=4711", bc);
    QVERIFY(tas.body.indexOf("\"first\"") < tas.body.indexOf("\"second\""));
    QVERIFY(tas.body.contains(R"("koWertList":[{"value":"P-1000")"));
}

// Overrides queue up for each operation, and a request of that operation takes one from the queue.
// The calls to GetBookings are all recorded, so their order in this test is fixed by the list of
// statuses checked near the end; an added call there has to be added to that list.
void TestStandin::scriptedAnswers()
{
    testsupport::Standin standin;
    Http http(standin.baseUrl());
    const QString get = "json/bookings?start=20171231&end=20171231&pnrLst=4711";

    // Scripted answers need no session: they replace what the server would say.
    standin::Override teapot;
    teapot.status = 418;
    teapot.body = "{}";
    teapot.headers = {{"X-Scripted", "yes"}};
    standin->pushOverride(Operation::GetBookings, teapot);
    Reply r = http.call("GET", get, "bookingCalendar");
    QCOMPARE(r.status, 418);
    QCOMPARE(r.body, QByteArray("{}"));
    QCOMPARE(http.call("GET", get, "bookingCalendar").status, 401); // one override, one request

    standin::Override drop;
    // The body is given a known length so that the cut can be seen: fewer than 400 bytes arrive,
    // and Qt reports an error although a status was sent. The record further down shows 200 for
    // this request.
    drop.body = std::string(400, 'x');
    drop.dropMidBody = true;
    standin->pushOverride(Operation::GetBookings, drop);
    r = http.call("GET", get, "bookingCalendar");
    QVERIFY(r.error != QNetworkReply::NoError);
    QVERIFY(r.body.size() < 400);

    standin::Override refuse;
    refuse.refuseConnection = true;
    standin->pushOverride(Operation::LoginPage, refuse);
    r = http.call("GET", "pages/login.jsp");
    QCOMPARE(r.status, 0);
    QCOMPARE(r.error, QNetworkReply::RemoteHostClosedError); // also Qt's own re-sends were refused
    QTest::qWait(600); // an identical request sooner would count as one of Qt's re-sends
    QCOMPARE(http.call("GET", "pages/login.jsp").status, 200); // the server goes on
    auto pages = standin->received(Operation::LoginPage);
    // At least two and not exactly two, because Qt may send a refused request again by itself, and
    // such a repeat can be recorded as well. The first entry has status 0, as no answer went out,
    // and the last is the normal page.
    QVERIFY(pages.size() >= 2);
    QCOMPARE(pages.front().status, 0);
    QCOMPARE(pages.back().status, 200);

    // A request that breaks the rules is answered 400 and leaves the override queued.
    standin->pushOverride(Operation::GetBookings, teapot);
    QCOMPARE(http.call("GET", get).status, 400);
    QCOMPARE(http.call("GET", get, "bookingCalendar").status, 418);

    auto bookings = standin->received(Operation::GetBookings);
    std::vector<int> statuses;
    for (const auto &b : bookings)
        statuses.push_back(b.status);
    // In order: the scripted answer, the request without a session, the dropped body, the request
    // without sisAppName, and the override which that refusal had left in the queue.
    QCOMPARE(statuses, (std::vector<int>{418, 401, 200, 400, 418}));
    QCOMPARE(bookings[0].path, std::string("/evoApps/json/bookings"));
    QCOMPARE(bookings[0].query, std::string("start=20171231&end=20171231&pnrLst=4711"));
    auto sis = bookings[0].headers.find("sisAppName");
    QVERIFY(sis != bookings[0].headers.end());
    QCOMPARE(sis->second, std::string("bookingCalendar"));
}

void TestStandin::writesLandAfterTheClientGaveUp_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("applied late, answered") << "applyLate";
    QTest::newRow("applied late, connection dropped") << "dropAfterApply";
    QTest::newRow("every write delayed") << "writeDelay";
}

// A write the server carries out after the client's limit: the client sees no answer, the entry lands
// anyway, and a second request of the operation meanwhile is on the record as overlapping.
void TestStandin::writesLandAfterTheClientGaveUp()
{
    QFETCH(QString, how);
    // The delay is far longer than the client's limit of 100 ms. Both requests give up after about
    // 200 ms together, which leaves ample time to see that nothing has been written before the
    // first one lands at about 2000 ms.
    const int delayMs = 2000;
    standin::Options options;
    // This row delays writes through the server's options and queues no override, so both requests
    // are slowed. In the other two rows the single override goes to the first request.
    if (how == "writeDelay")
        options.writeDelayMs = delayMs;
    testsupport::Standin standin(options);
    // Removes the demo days, so that an empty list of bookings below means that the request has
    // not been carried out yet.
    standin->clearEntries();
    standin::Override late;
    late.delayMs = delayMs;
    late.applyLate = how == "applyLate";
    late.dropAfterApply = how == "dropAfterApply";
    if (how != "writeDelay")
        standin->pushOverride(Operation::CreateBooking, late);
    Http http(standin.baseUrl());
    QVERIFY(http.signIn());
    // Set after the sign-in on purpose. Signing in has to complete, and under a limit of 100 ms a
    // slow machine could cut it off.
    http.setTransferTimeout(100);

    const Reply first =
        http.call("POST", "json/booking", "bookingCalendar", bookingBody(4711, 20171231, 83000), "application/json");
    QCOMPARE(first.status, 0);
    QVERIFY(first.error != QNetworkReply::NoError);
    QVERIFY(standin->bookings(4711).empty());
    QCOMPARE(standin->overlapping(Operation::CreateBooking), 0);

    // Sent while the first is still being carried out.
    http.call("POST", "json/booking", "bookingCalendar", bookingBody(4711, 20171231, 90000), "application/json");
    QCOMPARE(standin->overlapping(Operation::CreateBooking), 1);
    // Looks for the first booking by its time of 8:30. A count would not do, because the second
    // booking at 9:00 may already be stored while the first is still waiting.
    const auto landed = [&]() {
        for (const auto &b : standin->bookings(4711))
            if (b.time == 83000)
                return true;
        return false;
    };
    QVERIFY(!landed());
    // Keeps the event loop running and tries again until the delayed write shows up. Qt's default
    // limit of five seconds leaves room beyond the delay of two.
    QTRY_VERIFY(landed());
    // Exactly two, so neither the client nor Qt repeated a write after its timeout; a repeat would
    // have created a second booking.
    QCOMPARE(standin->received(Operation::CreateBooking).size(), size_t(2));
}

void TestStandin::neverAnswerDoesNotHoldStop()
{
    testsupport::Standin standin;
    Http http(standin.baseUrl());
    standin::Override hold;
    hold.neverAnswer = true;
    // No sign-in is needed, since a scripted answer is taken before the session is looked at.
    standin->pushOverride(Operation::GetProjects, hold);
    QNetworkReply *held = http.start(
        "json/combobox?persnr=4711&date=20171231&dqkey=KOST&kowert0=&kowert1=&kowert2=&term=", "bookingCalendar");
    // Waits until the server has the request on record. Without this, stop() could run before the
    // request arrives, and the test would no longer show that a held request is ended.
    QTRY_COMPARE(standin->received(Operation::GetProjects).size(), size_t(1));

    // Other requests are served meanwhile.
    QCOMPARE(http.call("GET", "pages/login.jsp").status, 200);
    QVERIFY(!held->isFinished());

    QElapsedTimer clock;
    clock.start();
    standin->stop();
    QVERIFY2(clock.elapsed() < testsupport::WaitMs, "stop() must end a held request");
    // The client learns of the closed connection only through its event loop, so the state is
    // polled and not checked once.
    QTRY_VERIFY(held->isFinished());
    QVERIFY(held->error() != QNetworkReply::NoError);
    held->deleteLater();

    // Started again, the stand-in listens on the same port.
    QVERIFY(standin->start());
    // The client still uses the base address from before the stop, so this answer proves that the
    // port did not change.
    QCOMPARE(http.call("GET", "pages/login.jsp").status, 200);
}

// Covers the ways a session can end on the real clock: by command, by idle time, and by idle time
// with a redirect to the login page in place of the 401. Each needs a new sign-in first, as an
// ended session is not revived. The wait of 1300 ms exceeds the limit of one second with some
// margin; exact limits are tested in sessionLimits() with a fixed clock.
void TestStandin::sessionExpiry()
{
    testsupport::Standin standin;
    Http http(standin.baseUrl());
    const QByteArray userInfo = "json/evoAppsUserInfoDialogController/load-EvoAppsUserInfoTO";
    QVERIFY(http.signIn());
    QCOMPARE(http.call("GET", userInfo, "home").status, 200);
    standin->expireSessions();
    QCOMPARE(http.call("GET", userInfo, "home").status, 401);

    standin->setSessionIdleSeconds(1);
    QVERIFY(http.signIn());
    QCOMPARE(http.call("GET", userInfo, "home").status, 200);
    QTest::qWait(1300);
    QCOMPARE(http.call("GET", userInfo, "home").status, 401);

    standin->setExpiredSessionRedirects(true);
    QVERIFY(http.signIn());
    QTest::qWait(1300);
    Reply r = http.call("GET", userInfo, "home");
    QCOMPARE(r.status, 302);
    QCOMPARE(r.location, QByteArray("/evoApps/pages/login.jsp"));
}

void TestStandin::sessionLimits_data()
{
    QTest::addColumn<int>("idleSeconds");
    QTest::addColumn<QVector<qint64>>("uses"); // milliseconds after the sign-in
    QTest::addColumn<QVector<int>>("statuses");

    QTest::newRow("unused, at the limit") << 60 << QVector<qint64>{60000} << QVector<int>{200};
    QTest::newRow("unused, a millisecond past it") << 60 << QVector<qint64>{60001} << QVector<int>{401};
    QTest::newRow("another limit, at it") << 5 << QVector<qint64>{5000} << QVector<int>{200};
    QTest::newRow("another limit, past it") << 5 << QVector<qint64>{5001} << QVector<int>{401};
    // The times count from the sign-in and not from the previous use. The gaps are 59000, 60000,
    // 60000 and 60001 ms, so the first three uses stay within 60 seconds and the last is one
    // millisecond over.
    QTest::newRow("each use starts the count afresh")
        << 60 << QVector<qint64>{59000, 119000, 179000, 239001} << QVector<int>{200, 200, 200, 401};
    // The second use comes one millisecond after the first, yet it is refused too: a request
    // answered 401 does not count as a use that restarts the idle time.
    QTest::newRow("an expired session stays expired") << 60 << QVector<qint64>{60001, 60002} << QVector<int>{401, 401};
    // An idle time of 0 turns the limit off, shown with a use ten years of 365 days later. The LL
    // suffix is needed because the product, 315360000000 ms, does not fit a 32-bit int.
    QTest::newRow("no limit") << 0 << QVector<qint64>{10LL * 365 * 24 * 3600 * 1000} << QVector<int>{200};
}

// A session lives exactly its idle time after its last use (the sign-in is its first), on the server's clock.
void TestStandin::sessionLimits()
{
    QFETCH(int, idleSeconds);
    QFETCH(QVector<qint64>, uses);
    QFETCH(QVector<int>, statuses);

    testsupport::Standin standin;
    Http http(standin.baseUrl());
    const QByteArray userInfo = "json/evoAppsUserInfoDialogController/load-EvoAppsUserInfoTO";
    const qint64 signedInAt = 1800000000000LL;
    standin->setSessionIdleSeconds(idleSeconds);
    // The clock must be fixed before the sign-in, because that is the first use the offsets refer
    // to. After it the clock moves only by the calls in the loop, so the result does not depend on
    // how long the requests take.
    standin->setFixedTimeMs(signedInAt);
    QVERIFY(http.signIn());
    QVector<int> got;
    for (qint64 use : uses) {
        standin->setFixedTimeMs(signedInAt + use);
        got << http.call("GET", userInfo, "home").status;
    }
    QCOMPARE(got, statuses);
}

// Checks the month report through the text in the PDF. The server leaves its streams uncompressed
// at first, so the strings can be searched directly; once compression is switched on, the same
// words can no longer be found.
void TestStandin::report()
{
    testsupport::Standin standin;
    standin->clearEntries();
    standin->setHolidays(standin::DemoPersNr, 30, 12.5);
    // March 2024 lies wholly in the past: 21 weekdays owe 7:42 each; one day of 9:00 is booked.
    for (auto [time, type] : {std::pair<int, const char *>{80000, "K"}, {170000, "G"}}) {
        standin::StoredBooking b;
        b.persNr = standin::DemoPersNr;
        b.date = 20240304;
        b.time = time;
        b.type = type;
        standin->addBooking(b);
    }
    Http http(standin.baseUrl());
    QVERIFY(http.signIn());

    // A report takes two requests: the first answers with the path of the document as bare text,
    // without a line break, and the second fetches that path from the host root. On failure the
    // result is a message that does not begin with %PDF-, so the check on the caller's side fails
    // and can show it.
    auto fetch = [&](const QString &date) {
        Reply path = http.call("GET", "json/auswertung/month?persNr=4711&date=" + date, "bookingCalendar");
        if (path.status != 200 || !path.body.startsWith("/evoApps/") || path.body.endsWith('\n'))
            return QByteArray("bad path: ") + path.body;
        Reply document = http.call("GET", QString::fromUtf8(path.body));
        return document.status == 200 ? document.body : QByteArray("bad document");
    };

    QByteArray pdf = fetch("20240301");
    QVERIFY2(pdf.startsWith("%PDF-"), pdf.left(40).constData());
    // In minutes: 630 carried over, plus 540 booked, minus 21 * 462 = 9702 owed, gives -8532,
    // printed as 142:12 with the minus behind the number.
    QVERIFY2(pdf.contains("(Gleitzeit 10:30 142:12-) Tj"), "previous 10:30, then 10:30 + 9:00 - 21 * 7:42");
    QVERIFY(pdf.contains("(Urlaubsanspruch 30.0 12.5) Tj"));
    QVERIFY(pdf.contains("Erika Mustermann"));
    // The report document needs the session but no sisAppName.
    QCOMPARE(standin->received(Operation::ReportDocument).back().headers.count("sisAppName"), size_t(0));

    // The carried balance is in minutes, so -75 appears as 1:15-. The month then ends at -75 + 540
    // - 9702 = -9237, which is 153:57-. The date is the 15th this time, and the report still
    // covers the whole month.
    standin->setCarriedBalance(standin::DemoPersNr, -75);
    QVERIFY(fetch("20240315").contains("(Gleitzeit 1:15- 153:57-) Tj"));

    standin->setCompressReport(true);
    pdf = fetch("20240301");
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(!pdf.contains("Gleitzeit"));
    QVERIFY(pdf.contains("/FlateDecode"));

    // Another user cannot fetch it, and unknown documents are not found.
    Reply path = http.call("GET", "json/auswertung/month?persNr=4711&date=20240301", "bookingCalendar");
    standin->addUser("other", "secret", 815, "Max Muster", "max@example.com");
    Http other(standin.baseUrl());
    QVERIFY(other.signIn("other", "secret"));
    // The path is real and the other user is signed in, so the 403 is about ownership; knowing the
    // path is not enough. The last check sends the owner's own request with a sisAppName, which
    // this operation refuses with 400.
    QCOMPARE(other.call("GET", QString::fromUtf8(path.body)).status, 403);
    QCOMPARE(http.call("GET", "/evoApps/pages/auswertung/0000.pdf").status, 404);
    QCOMPARE(http.call("GET", QString::fromUtf8(path.body), "bookingCalendar").status, 400);
}

void TestStandin::releases()
{
    testsupport::Standin standin;
    Http http(standin.baseUrl());
    // The release list lies at the host root outside /evoApps and needs no sign-in.
    // HOROLAN_VERSION must be a string literal, because the expected text joins it to its
    // neighbours at compile time.
    Reply r = http.call("GET", "/releases");
    QCOMPARE(r.status, 200);
    QVERIFY(r.body.startsWith("[{\"tag_name\":\"" HOROLAN_VERSION "\""));
    QVERIFY(r.body.contains("\"html_url\":") && r.body.contains("\"body\":"));

    standin->setReleases({{"1.3", "https://example.com/1.3", "Fixes \"quotes\"\nand lines"}});
    r = http.call("GET", "/releases");
    QVERIFY(r.body.contains(R"("tag_name":"1.3")"));
    // The quotes and the line break of the release text must arrive escaped, as a raw line break
    // is not allowed inside a JSON string. setReleasesRaw() below goes round this encoding and
    // sends its text as it is, even if it is not JSON.
    QVERIFY(r.body.contains("\"body\":\"Fixes \\\"quotes\\\"\\nand lines\""));
    standin->setReleasesRaw("not json");
    QCOMPARE(http.call("GET", "/releases").body, QByteArray("not json"));
}

// Checks the generated days against each other, as they depend on the current date: four bookings
// on each weekday of this month before today, and time assignments that fill the booked time
// exactly. On the first of a month there are no such days, and the expected count is 0.
void TestStandin::demoDaysAreConsistent()
{
    testsupport::Standin standin;
    const int today = QDate::currentDate().toString("yyyyMMdd").toInt();
    auto bookings = standin->bookings(standin::DemoPersNr);
    auto assignments = standin->timeAssignments(standin::DemoPersNr);
    // Turns HHMMSS digits into seconds, since such numbers cannot be subtracted directly: 83015
    // gives 8 * 3600 + 30 * 60 + 15 = 30615.
    auto seconds = [](int t) { return t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100; };

    int weekdaysBefore = 0;
    // Goes back to the first of the month: on the 17th, addDays(1 - 17) steps back 16 days. Days 1
    // to 5 are Monday to Friday, and the comparison adds 1 for each of them.
    for (QDate d = QDate::currentDate().addDays(1 - QDate::currentDate().day()); d < QDate::currentDate();
         d = d.addDays(1))
        weekdaysBefore += d.dayOfWeek() <= 5;
    QCOMPARE(bookings.size(), size_t(weekdaysBefore * 4));

    // Counting the date up as a number works because both ends lie in the same month, so only the
    // last two digits change.
    for (int date = thisMonthFirst().toInt(); date < today; ++date) {
        int booked = 0, start = -1, count = 0;
        for (const auto &b : bookings) {
            if (b.date != date)
                continue;
            ++count;
            // Expects K and G to alternate, with K first, which relies on bookings() giving a
            // day's entries in the order of time. Each G closes the span opened by the K before
            // it, so a day of four bookings adds up two spans and leaves out the break between
            // them.
            QCOMPARE(b.type, std::string(count % 2 ? "K" : "G"));
            if (b.type == "K")
                start = b.time;
            else
                booked += seconds(b.time) - seconds(start);
        }
        int assigned = 0;
        for (const auto &t : assignments) {
            if (t.date != date)
                continue;
            QCOMPARE(seconds(t.time), assigned); // end to end on the axis of assigned time
            QVERIFY(t.timespan > 0);
            QVERIFY(!t.project.empty() && !t.text.empty());
            assigned += seconds(t.timespan);
        }
        // Holds for days without entries as well, where both sums are 0; the range of seven to ten
        // hours is therefore checked only where there are bookings.
        QCOMPARE(assigned, booked);
        if (count) {
            QVERIFY(booked > 7 * 3600 && booked < 10 * 3600);
        }
    }
    for (const auto &b : bookings)
        QVERIFY(b.date < today);
}

// Runs the real executable, in contrast to the other tests, which hold the server in their own
// process. Port 0 lets the system choose a free port, so the test has to read the real one from
// the first line of output before it can connect.
void TestStandin::program()
{
    QProcess process;
    process.start(HOROLAN_STANDIN_PROGRAM, {"--port", "0", "--quiet", "--latency", "1"});
    QVERIFY(process.waitForStarted());
    QVERIFY(process.waitForReadyRead(testsupport::WaitMs));
    const QString line = QString::fromUtf8(process.readLine()).trimmed();
    QRegularExpression listening("^listening on 127\\.0\\.0\\.1:(\\d+)$");
    auto match = listening.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    Http http("http://127.0.0.1:" + match.captured(1) + "/evoApps/");
    QVERIFY(http.signIn());
    process.terminate();
    QVERIFY(process.waitForFinished(testsupport::WaitMs));
    // The program must react to the request to terminate by ending on its own with code 0. A
    // process killed by the signal would be reported as a crash exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// Supplies a main() with an event loop but no GUI, so the tests run without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestStandin)
#include "tst_standin.moc"
