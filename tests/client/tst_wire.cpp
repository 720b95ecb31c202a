// The wire codec on its own: number encoding of dates and times, the form body, the JSON bodies and the
// answer decoders with their defaults and failure messages.

#include "wire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Runs the wire functions directly on literal values, with no server or network access involved.
// Qt Test calls each private slot as a test; a slot whose name ends in _data runs first, fills a
// table, and the slot it is named after then runs once per row, reading the columns with QFETCH.
// The tests share no members, so they do not depend on each other's order. Expected values are
// written out as literals, except where Qt's own date patterns or JSON parser supply them. Failure
// cases check the exact message text as well as the success flag, so changing a message in the
// codec means changing it here too.
class TestWire : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a table with its test by name alone. Renaming one slot without the other
    // leaves the test without rows, and its QFETCH calls then fail at run time, not at compile
    // time.
    void decodeTime_data();
    void decodeTime();
    void decodeDate_data();
    void decodeDate();
    void decodeAgreesWithPatterns();
    void encodeTimeAndDate_data();
    void encodeTimeAndDate();
    void formEncode_data();
    void formEncode();
    void loginBodyFillsPlaceholdersIndependently();
    void bookingBodies();
    void timeAssignmentBodies();
    void loginLocation_data();
    void loginLocation();
    void loginPage();
    void cutShort_data();
    void cutShort();
    void leadsToLoginPage_data();
    void leadsToLoginPage();
    void userInfo_data();
    void userInfo();
    void bookings_data();
    void bookings();
    void bookingElements();
    void timeAssignments_data();
    void timeAssignments();
    void entryNumber_data();
    void entryNumber();
    void projects_data();
    void projects();
    void projectElementsKeptAsSent();
    void fillUrlTakesArgumentsLiterally();
    void reportDocumentUrl_data();
    void reportDocumentUrl();
};

// Anything that does not parse to an object gives an empty one here, so a malformed body shows up
// in the callers as missing keys or a wrong key count.
static QJsonObject objectOf(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object();
}

// A time travels as the decimal number HHmmss with its leading zeros lost: 83000 stands for
// 083000, that is 08:30:00, and 500 for 000500, that is 00:05:00. An expected QTime() marks a
// number that must decode to an invalid time.
void TestWire::decodeTime_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QTime>("expected");
    QTest::newRow("five digits padded") << 83000 << QTime(8, 30, 0);
    QTest::newRow("six digits") << 235959 << QTime(23, 59, 59);
    QTest::newRow("zero") << 0 << QTime(0, 0, 0);
    QTest::newRow("minutes only") << 500 << QTime(0, 5, 0);
    QTest::newRow("hour 25") << 250000 << QTime();
    QTest::newRow("minute 60") << 86000 << QTime();
    // Just past the six-digit range: this must be refused, neither cut to six digits nor read as
    // hour 100.
    QTest::newRow("seven digits") << 1000000 << QTime();
    QTest::newRow("negative") << -5 << QTime();
}

void TestWire::decodeTime()
{
    QFETCH(int, number);
    QFETCH(QTime, expected);
    const QTime time = wire::decodeTime(number);
    // Validity is compared first, so a midnight result cannot pass for an invalid one; the value
    // itself matters only in rows that expect a real time.
    QCOMPARE(time.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(time, expected);
}

void TestWire::decodeDate_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("new year's eve") << 20171231 << QDate(2017, 12, 31);
    QTest::newRow("leap day") << 20240229 << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << 20230229 << QDate();
    // Zero is what a missing JSON number turns into, so it has to give an invalid date. For times
    // the same zero is midnight and valid.
    QTest::newRow("missing is zero") << 0 << QDate();
    QTest::newRow("month 13") << 20171301 << QDate();
    QTest::newRow("negative") << -20240304 << QDate();
    // Dates are not padded as times are: 10101 must not become 00010101, the first of January in
    // year 1.
    QTest::newRow("five digits") << 10101 << QDate();
}

void TestWire::decodeDate()
{
    QFETCH(int, number);
    QFETCH(QDate, expected);
    const QDate date = wire::decodeDate(number);
    QCOMPARE(date.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(date, expected);
}

// The decoders take a shortcut for the usual digit counts; it must read exactly as the text patterns do.
void TestWire::decodeAgreesWithPatterns()
{
    // Steps by one up to 1000 and again above 999000, where the digit count or sign changes, and
    // by 37 between to keep the run short. As 37 shares no factor with 100, the last two digits
    // still pass through every value from 00 to 99, including seconds of 60 and more.
    for (int number = -20; number <= 1000100; number += (number < 1000 || number > 999000) ? 1 : 37) {
        // Padding fills short numbers up to six characters but does not shorten longer ones, so
        // 1000000 keeps its seven digits and does not fit the pattern. A negative number keeps its
        // minus sign inside the padding: -5 becomes 0000-5.
        const QTime pattern =
            QTime::fromString(QString::number(number).rightJustified(6, QLatin1Char('0')), QStringLiteral("HHmmss"));
        const QTime decoded = wire::decodeTime(number);
        // Passes when both are invalid or both are valid and equal. The number goes into the
        // failure text because one test covers thousands of values.
        QVERIFY2(decoded.isValid() == pattern.isValid() && (!pattern.isValid() || decoded == pattern),
                 qPrintable(QString::number(number)));
    }
    // The years lie on both sides of the step to eight digits: 999 gives seven-digit numbers and
    // 1000 the first with eight. 2000 and 2024 are leap years and 2017 is not, so 0229 must be
    // accepted for some and refused for others.
    for (const int year : {0, 999, 1000, 1582, 2000, 2017, 2024, 9999}) {
        // Runs through each month and day pair from 0000 to 1300, real or not, so month 0, day 0,
        // day 32 and the start of month 13 are all tried. For 2024, monthDay 229 gives 20240229.
        for (int monthDay = 0; monthDay <= 1300; ++monthDay) {
            const int number = year * 10000 + monthDay;
            // No padding here, unlike the time pattern above: for year 0 the text has at most four
            // characters, and the decoder has to agree with how Qt reads that.
            const QDate pattern = QDate::fromString(QString::number(number), QStringLiteral("yyyyMMdd"));
            const QDate decoded = wire::decodeDate(number);
            QVERIFY2(decoded.isValid() == pattern.isValid() && (!pattern.isValid() || decoded == pattern),
                     qPrintable(QString::number(number)));
        }
    }
}

void TestWire::encodeTimeAndDate_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("encodedTime");
    QTest::newRow("08:30:00") << QTime(8, 30, 0) << 83000;
    QTest::newRow("00:05:00") << QTime(0, 5, 0) << 500;
    QTest::newRow("00:00:00") << QTime(0, 0, 0) << 0;
    QTest::newRow("23:59:59") << QTime(23, 59, 59) << 235959;
    // An invalid time is sent as 0, the same number as midnight, so the difference is lost on the
    // wire.
    QTest::newRow("invalid") << QTime() << 0;
}

void TestWire::encodeTimeAndDate()
{
    QFETCH(QTime, time);
    QFETCH(int, encodedTime);
    QCOMPARE(wire::encodeTime(time), encodedTime);
    // The way back is checked for valid times only: an invalid one encodes to 0, which decodes to
    // a valid 00:00:00.
    if (time.isValid())
        QCOMPARE(wire::decodeTime(encodedTime), time);
    // These date checks use no column and simply repeat with each row. An invalid date also
    // becomes 0, but decodeDate turns that back into an invalid date, so for dates nothing is
    // lost.
    QCOMPARE(wire::encodeDate(QDate(2017, 12, 31)), 20171231);
    QCOMPARE(wire::encodeDate(QDate(2024, 1, 5)), 20240105);
    QCOMPARE(wire::encodeDate(QDate()), 0);
}

void TestWire::formEncode_data()
{
    // Qt Test stores a plain string literal in a row as a QString, so values for the QByteArray
    // column have to be wrapped explicitly; a type that differs from the column's stops the test.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("unreserved kept") << "aZ09*-._" << QByteArray("aZ09*-._");
    QTest::newRow("space as plus") << "a b" << QByteArray("a+b");
    QTest::newRow("separators") << "a&b=c+d%e" << QByteArray("a%26b%3Dc%2Bd%25e");
    // The rules are those of HTML form encoding, not of URLs: QUrl::toPercentEncoding would leave
    // the tilde alone and escape the asterisk, the reverse of what is expected here and in the
    // first row.
    QTest::newRow("tilde and slash") << "~/" << QByteArray("%7E%2F");
    // Each UTF-8 byte gets its own escape: ü is the two bytes C3 BC and ß is C3 9F.
    QTest::newRow("umlaut as utf-8") << QString::fromUtf8("Jürgen ß") << QByteArray("J%C3%BCrgen+%C3%9F");
    QTest::newRow("line break") << "a\r\n" << QByteArray("a%0D%0A");
    QTest::newRow("empty") << "" << QByteArray("");
}

void TestWire::formEncode()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, encoded);
    QCOMPARE(wire::formEncode(value), encoded);
}

void TestWire::loginBodyFillsPlaceholdersIndependently()
{
    QCOMPARE(wire::loginBody("demo", "demo"), QByteArray("j_username=demo&j_password=demo&login=Anmelden"));
    // A user name holding a placeholder must not pull the password into its place.
    QCOMPARE(wire::loginBody("%1 x", "p%0"), QByteArray("j_username=%251+x&j_password=p%250&login=Anmelden"));
}

void TestWire::bookingBodies()
{
    const QJsonObject create = objectOf(
        wire::createBookingBody(4711, QDate(2024, 3, 1), QTime(8, 30), QTime(0, 0), "K", QString::fromUtf8("Grüße")));
    // keys() returns the names sorted, so the list must stay alphabetical; comparing it whole
    // catches an extra key as well as a missing one. The additional parentheses keep the commas in
    // the braces from splitting the macro's arguments.
    QCOMPARE(create.keys(), (QStringList{"bewEinh", "bookingDate", "bookingTime", "bookingTimespan", "bookingType",
                                         "empfEinh", "hourCategory", "persNr", "text"}));
    QCOMPARE(create.value("persNr").toInt(), 4711);
    QCOMPARE(create.value("bookingDate").toInt(), 20240301);
    QCOMPARE(create.value("bookingTime").toInt(), 83000);
    QCOMPARE(create.value("bookingTimespan").toInt(), 0);
    // toInt() also gives 0 for a missing key or a string, so only this check proves that a numeric
    // zero was written.
    QVERIFY(create.value("bookingTimespan").isDouble());
    QCOMPARE(create.value("bookingType").toString(), QString("K"));
    QCOMPARE(create.value("text").toString(), QString::fromUtf8("Grüße"));
    for (const char *empty : {"hourCategory", "empfEinh", "bewEinh"}) {
        // toString() is empty for null and for a missing key too; these three must be sent as real
        // empty strings. The time assignment update sends the same names as null.
        QVERIFY(create.value(empty).isString());
        QCOMPARE(create.value(empty).toString(), QString());
    }

    const QByteArray updateBytes =
        wire::updateBookingBody(42, 4711, QDate(2024, 3, 1), QTime(17, 0, 5), QTime(0, 5), "G", "x");
    QVERIFY(updateBytes.contains("\n    \"")); // indented
    const QJsonObject update = objectOf(updateBytes);
    // One more than the nine keys of a new booking; bookingNr, which says which booking to change,
    // is the addition.
    QCOMPARE(update.size(), 10);
    QCOMPARE(update.value("bookingNr").toInt(), 42);
    // 17:00:05 is 17 * 10000 + 0 * 100 + 5, so the zero minutes must keep their two places.
    QCOMPARE(update.value("bookingTime").toInt(), 170005);
    QCOMPARE(update.value("bookingTimespan").toInt(), 500);
    QCOMPARE(update.value("bookingType").toString(), QString("G"));
}

void TestWire::timeAssignmentBodies()
{
    const QJsonObject create =
        objectOf(wire::createTimeAssignmentBody(4711, QDate(2024, 3, 1), QTime(1, 0), QTime(0, 0), "P1", "", "", "t"));
    QCOMPARE(create.keys(), (QStringList{"bookingDate", "bookingNr", "bookingTime", "bookingTimespan", "koWertList",
                                         "persNr", "text"}));
    // A new entry sends bookingNr as an explicit null. A missing key would read as undefined, for
    // which isNull() is false.
    QVERIFY(create.value("bookingNr").isNull());
    QCOMPARE(create.value("bookingTime").toInt(), 10000);
    const QJsonArray list = create.value("koWertList").toArray();
    // The list holds three entries even if the later ones are empty, because position alone tells
    // project, subproject and work package apart when it is read back.
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).toObject(), (QJsonObject{{"value", "P1"}}));
    QVERIFY(list.at(1).toObject().value("value").isString());
    QCOMPARE(list.at(2).toObject().value("value").toString(), QString());

    const QJsonObject update = objectOf(
        wire::updateTimeAssignmentBody(7, 4711, QDate(2024, 3, 1), QTime(1, 0), QTime(2, 15), "P1", "S1", "W1", "t"));
    // The seven keys of a new time assignment, plus einstuf and the four null ones checked below.
    QCOMPARE(update.size(), 12);
    QCOMPARE(update.value("bookingNr").toInt(), 7);
    QVERIFY(update.value("einstuf").isDouble());
    QCOMPARE(update.value("einstuf").toInt(), 0);
    for (const char *null : {"bookingType", "hourCategory", "bewEinh", "empfEinh"}) {
        // Presence is checked separately from the null value, so a failure shows whether the key
        // was left out or sent with something else. The key name doubles as the failure text.
        QVERIFY2(update.contains(null), null);
        QVERIFY2(update.value(null).isNull(), null);
    }
    QCOMPARE(update.value("bookingTimespan").toInt(), 21500);
    QCOMPARE(update.value("koWertList").toArray().at(2).toObject().value("value").toString(), QString("W1"));
}

// Login succeeds only if the header is exactly the home path. A host in front or a session suffix
// behind it already counts as an unknown failure, and the message then repeats the target. The
// present column keeps a missing header apart from one with an empty value, as the two give
// different messages.
void TestWire::loginLocation_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::newRow("home") << true << QByteArray("/evoApps/pages/home.jsp") << true << QString();
    QTest::newRow("user error") << true << QByteArray("/evoApps/pages/login.jsp?error=user") << false
                                << "Authentication failure. Please check username and password.";
    QTest::newRow("no header") << false << QByteArray() << false << "Request did not contain a Location header.";
    QTest::newRow("absolute home") << true << QByteArray("http://h/evoApps/pages/home.jsp") << false
                                   << "An unknown authentication failure occured. Redirected to: "
                                      "http://h/evoApps/pages/home.jsp";
    QTest::newRow("session suffix") << true << QByteArray("/evoApps/pages/home.jsp;jsessionid=1") << false
                                    << "An unknown authentication failure occured. Redirected to: "
                                       "/evoApps/pages/home.jsp;jsessionid=1";
    QTest::newRow("empty value") << true << QByteArray("") << false
                                 << "An unknown authentication failure occured. Redirected to: ";
    // The length of 5 is needed: without it QByteArray would stop at the zero byte itself, and the
    // function would never see the bytes behind it.
    QTest::newRow("zero byte cuts") << true << QByteArray("/x\0/y", 5) << false
                                    << "An unknown authentication failure occured. Redirected to: /x";
}

void TestWire::loginLocation()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, location);
    QFETCH(bool, success);
    QFETCH(QString, message);
    const wire::Status status = wire::decodeLoginLocation(present, location);
    QCOMPARE(status.success, success);
    QCOMPARE(status.message, message);
}

void TestWire::cutShort_data()
{
    QTest::addColumn<bool>("announced");
    // The counts are 64-bit, and a plain int in a row would not match the column type, hence the
    // qint64 casts.
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<bool>("cut");
    QTest::newRow("all of it") << true << qint64(120) << qint64(120) << false;
    QTest::newRow("one byte short") << true << qint64(120) << qint64(119) << true;
    QTest::newRow("nothing of it") << true << qint64(120) << qint64(0) << true;
    QTest::newRow("more than announced") << true << qint64(120) << qint64(121) << false;
    QTest::newRow("announced empty") << true << qint64(0) << qint64(0) << false;
    QTest::newRow("no length announced") << false << qint64(0) << qint64(0) << false;
    QTest::newRow("no length announced, some read") << false << qint64(0) << qint64(40) << false;
    // Without an announcement the length means nothing: 40 of 120 bytes would otherwise count as
    // cut.
    QTest::newRow("a length that was not announced") << false << qint64(120) << qint64(40) << false;
    // 4294967396 is 2^32 + 100. Squeezed into 32 bits it would become 100, and 200 received bytes
    // would wrongly look complete.
    QTest::newRow("beyond 32 bits") << true << qint64(4294967396) << qint64(200) << true;
}

// An answer that brought less than it announced has failed, whatever Qt made of the closed connection.
void TestWire::cutShort()
{
    QFETCH(bool, announced);
    QFETCH(qint64, length);
    QFETCH(qint64, received);
    QFETCH(bool, cut);
    QCOMPARE(wire::cutShort(announced, length, received), cut);
}

// The target is judged by its path after being resolved against the request; host, query, fragment
// and a session suffix do not matter. The false rows rule out looser tests, such as searching the
// whole header for the page name or comparing only its ending.
void TestWire::leadsToLoginPage_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<bool>("login");
    QTest::newRow("absolute path") << QByteArray("/evoApps/pages/login.jsp") << true;
    QTest::newRow("with a query") << QByteArray("/evoApps/pages/login.jsp?error=expired") << true;
    QTest::newRow("with a session suffix") << QByteArray("/evoApps/pages/login.jsp;jsessionid=A1B2") << true;
    QTest::newRow("suffix and query") << QByteArray("/evoApps/pages/login.jsp;jsessionid=A1B2?x=1") << true;
    QTest::newRow("with a fragment") << QByteArray("/evoApps/pages/login.jsp#form") << true;
    QTest::newRow("absolute URL") << QByteArray("http://127.0.0.1:8080/evoApps/pages/login.jsp") << true;
    QTest::newRow("absolute URL, another host")
        << QByteArray("https://sso.example.com/evoApps/pages/login.jsp?next=%2F") << true;
    QTest::newRow("scheme-relative") << QByteArray("//127.0.0.1:8080/evoApps/pages/login.jsp") << true;
    // Resolved against /evoApps/rest/bookings this becomes /evoApps/pages/login.jsp. The bare
    // login.jsp further down becomes /evoApps/rest/login.jsp, which is a different page.
    QTest::newRow("relative to the request") << QByteArray("../pages/login.jsp") << true;
    QTest::newRow("relative, dot segments") << QByteArray("/evoApps/rest/../pages/./login.jsp") << true;
    QTest::newRow("a space in the query") << QByteArray("/evoApps/pages/login.jsp?error=a b") << true;
    QTest::newRow("home page") << QByteArray("/evoApps/pages/home.jsp") << false;
    QTest::newRow("relative, beside the request") << QByteArray("login.jsp") << false;
    QTest::newRow("another page ending alike") << QByteArray("/evoApps/pages/relogin.jsp") << false;
    QTest::newRow("longer name") << QByteArray("/evoApps/pages/login.jspx") << false;
    QTest::newRow("a directory of that name") << QByteArray("/evoApps/pages/login.jsp/") << false;
    QTest::newRow("login page only in the query")
        << QByteArray("/evoApps/pages/home.jsp?next=/evoApps/pages/login.jsp") << false;
    QTest::newRow("login page only in the fragment") << QByteArray("/evoApps/pages/home.jsp#/pages/login.jsp") << false;
    QTest::newRow("empty: the request itself") << QByteArray("") << false;
}

// A data request redirected to the login page means the session has ended; Location comes in many forms.
void TestWire::leadsToLoginPage()
{
    QFETCH(QByteArray, location);
    QFETCH(bool, login);
    // The directory /evoApps/rest/ is what the relative rows resolve against, so changing this
    // address changes their expected results.
    const QUrl request(QStringLiteral("http://127.0.0.1:8080/evoApps/rest/bookings?date=20261214"));
    QCOMPARE(wire::leadsToLoginPage(request, location), login);
}

// The two pages differ only in the word Anmeldung, so that word has to be among the keywords that
// decide.
void TestWire::loginPage()
{
    QVERIFY(wire::decodeLoginPage("<title>evoApps Anmeldung</title>").success);
    const wire::Status other = wire::decodeLoginPage("<title>evoApps</title>");
    QVERIFY(!other.success);
    QCOMPARE(other.message, QString("Could not find necessary keywords in login page!"));
}

// A broken structure fails with its own message, while a missing or wrongly typed field inside
// evoAppsUser still succeeds and falls back to 0 or an empty string. Unknown keys such as other
// and more are ignored.
void TestWire::userInfo_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<int>("userId");
    QTest::addColumn<QString>("text");
    QTest::newRow("full") << QByteArray(R"({"evoAppsUser":{"persNr":4711,"email":"d@x","longUsername":"Demo U",)"
                                        R"("text":"Demo User","username":"demo","other":1},"more":[]})")
                          << QString() << 4711 << "Demo User";
    QTest::newRow("missing persNr") << QByteArray(R"({"evoAppsUser":{"text":"T"}})") << QString() << 0 << "T";
    QTest::newRow("persNr as string") << QByteArray(R"({"evoAppsUser":{"persNr":"4711"}})") << QString() << 0 << "";
    QTest::newRow("text as number") << QByteArray(R"({"evoAppsUser":{"persNr":1,"text":5}})") << QString() << 1 << "";
    QTest::newRow("array") << QByteArray("[]") << "JSON document is not an object!" << 0 << "";
    QTest::newRow("missing evoAppsUser") << QByteArray(R"({"user":{}})") << "JSON does not contain evoAppsUser!" << 0
                                         << "";
    QTest::newRow("evoAppsUser string") << QByteArray(R"({"evoAppsUser":"demo"})") << "evoAppsUser is not an object!"
                                        << 0 << "";
    QTest::newRow("evoAppsUser null") << QByteArray(R"({"evoAppsUser":null})") << "evoAppsUser is not an object!" << 0
                                      << "";
}

void TestWire::userInfo()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, userId);
    QFETCH(QString, text);
    const auto result = wire::decodeUserInfo(body);
    QCOMPARE(result.success, message.isEmpty());
    QCOMPARE(result.message, message);
    QCOMPARE(result.value.userId, userId);
    QCOMPARE(result.value.text, text);
    if (!result.success) {
        // Together with the number and text compared above, this makes sure a failed answer
        // carries no partly filled user.
        QVERIFY(result.value.email.isEmpty() && result.value.longUsername.isEmpty() && result.value.username.isEmpty());
    } else if (userId == 4711) {
        // Only the first row sends these fields and yields 4711, so the number picks it out. The
        // row with "4711" as a string decodes to 0 and does not get here.
        QCOMPARE(result.value.email, QString("d@x"));
        QCOMPARE(result.value.longUsername, QString("Demo U"));
        QCOMPARE(result.value.username, QString("demo"));
    }
}

// The parse failure names the parser's own description, whatever it is.
static QString parseMessage(const QByteArray &body)
{
    QJsonParseError error;
    // The same Qt parser runs over the same bytes, so the expected text follows the library's
    // wording. This only makes sense for a body that really fails to parse.
    QJsonDocument::fromJson(body, &error);
    return "Parsing JSON failed: " + error.errorString();
}

void TestWire::bookings_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("count");
    QTest::newRow("empty array") << QByteArray("[]") << QString() << 0;
    QTest::newRow("object") << QByteArray("{}") << "JSON document is not an array!" << 0;
    // An empty body is a parse failure and must not be taken for an empty list.
    QTest::newRow("empty body") << QByteArray() << parseMessage(QByteArray()) << 0;
    QTest::newRow("truncated") << QByteArray("[{\"bookingNr\":1") << parseMessage("[{\"bookingNr\":1") << 0;
    // An element that is no object still gives an entry, so the result has as many entries as the
    // array sent.
    QTest::newRow("mixed elements") << QByteArray(R"([1,"x",null,[],{}])") << QString() << 5;
}

void TestWire::bookings()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, count);
    const auto result = wire::decodeBookings(body);
    QCOMPARE(result.success, message.isEmpty());
    QCOMPARE(result.message, message);
    QCOMPARE(result.value.size(), count);
}

void TestWire::bookingElements()
{
    const auto result = wire::decodeBookings(
        R"([{"bookingNr":12,"bookingDate":20171231,"bookingTime":83000,"bookingTimespan":500,"bookingType":"K",)"
        R"("text":"in","x":true},
            {"bookingNr":"13","bookingTime":250000,"bookingType":7},
            5,
            {"bookingNr":14.5,"bookingDate":3000000000,"bookingTime":0}])");
    QVERIFY(result.success);
    QCOMPARE(result.value.size(), 4);

    const Horolan::Booking &full = result.value.at(0);
    QCOMPARE(full.id, 12);
    QCOMPARE(full.date, QDate(2017, 12, 31));
    QCOMPARE(full.time, QTime(8, 30));
    QCOMPARE(full.timespan, QTime(0, 5));
    QCOMPARE(full.type, QString("K"));
    QCOMPARE(full.text, QString("in"));

    const Horolan::Booking &odd = result.value.at(1);
    QCOMPARE(odd.id, 0); // a string is no number
    QVERIFY(!odd.date.isValid());
    QVERIFY(!odd.time.isValid());
    // A missing timespan reads as 0 and gives a valid 00:00, whereas the missing date above gives
    // an invalid one. The time is invalid for another reason: 250000 has hour 25.
    QCOMPARE(odd.timespan, QTime(0, 0));
    QCOMPARE(odd.type, QString());

    // The bare 5 is treated like an object without keys, so each field takes its default.
    const Horolan::Booking &number = result.value.at(2);
    QCOMPARE(number.id, 0);
    QVERIFY(!number.date.isValid());
    QCOMPARE(number.time, QTime(0, 0));
    QCOMPARE(number.timespan, QTime(0, 0));
    QVERIFY(number.type.isEmpty() && number.text.isEmpty());

    const Horolan::Booking &outOfRange = result.value.at(3);
    QCOMPARE(outOfRange.id, 0); // no whole number
    // 3000000000 is above the int limit of 2147483647, so it reads as 0 instead of wrapping round,
    // and 0 is no date.
    QVERIFY(!outOfRange.date.isValid());
    QCOMPARE(outOfRange.time, QTime(0, 0));
}

void TestWire::timeAssignments_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QStringList>("values"); // project, subproject, workpackage
    QTest::newRow("three") << QByteArray(R"({"koWertList":[{"value":"P"},{"value":"S"},{"value":"W"}]})")
                           << QStringList{"P", "S", "W"};
    QTest::newRow("four, extra ignored")
        << QByteArray(R"({"koWertList":[{"value":"P"},{"value":"S"},{"value":"W"},{"value":"X"}]})")
        << QStringList{"P", "S", "W"};
    QTest::newRow("two") << QByteArray(R"({"koWertList":[{"value":"P"},{"value":"S"}]})") << QStringList{"P", "S", ""};
    QTest::newRow("missing") << QByteArray("{}") << QStringList{"", "", ""};
    QTest::newRow("string") << QByteArray(R"({"koWertList":"P"})") << QStringList{"", "", ""};
    // A bad entry empties only its own place; the ones behind it must not move up, or S would
    // become the project.
    QTest::newRow("element a string") << QByteArray(R"({"koWertList":["P",{"value":"S"},{"value":"W"}]})")
                                      << QStringList{"", "S", "W"};
    QTest::newRow("value not a string") << QByteArray(R"({"koWertList":[{"value":1},{},{"value":"W"}]})")
                                        << QStringList{"", "", "W"};
    QTest::newRow("element a number") << QByteArray("3") << QStringList{"", "", ""};
}

void TestWire::timeAssignments()
{
    QFETCH(QByteArray, element);
    QFETCH(QStringList, values);
    // Each row holds a single element, so the brackets turn it into the array the decoder expects.
    const auto result = wire::decodeTimeAssignments("[" + element + "]");
    QVERIFY(result.success);
    QCOMPARE(result.value.size(), 1);
    const Horolan::TimeAssignment &entry = result.value.first();
    QCOMPARE((QStringList{entry.project, entry.subproject, entry.workpackage}), values);

    // From here on the checks do not use the row and repeat with each one. 13000 is padded to
    // 013000, that is 01:30.
    const auto full = wire::decodeTimeAssignments(
        R"([{"bookingNr":9,"bookingDate":20240301,"bookingTime":13000,"bookingTimespan":0,"text":"t"}])");
    QCOMPARE(full.value.first().id, 9);
    QCOMPARE(full.value.first().date, QDate(2024, 3, 1));
    QCOMPARE(full.value.first().time, QTime(1, 30));
    QCOMPARE(full.value.first().timespan, QTime(0, 0));
    QCOMPARE(full.value.first().text, QString("t"));

    const auto object = wire::decodeTimeAssignments("{}");
    QVERIFY(!object.success);
    QCOMPARE(object.message, QString("JSON document is not an array!"));
}

// Two kinds of bad answer are kept apart: a bookingNr that is present but not a number succeeds
// with 0, while a missing key, a wrong top level or unparsable text fails with -1. The value alone
// therefore does not tell whether an entry number was received.
void TestWire::entryNumber_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("number");
    QTest::newRow("number") << QByteArray(R"({"bookingNr":123})") << QString() << 123;
    QTest::newRow("string") << QByteArray(R"({"bookingNr":"123"})") << QString() << 0;
    QTest::newRow("null") << QByteArray(R"({"bookingNr":null})") << QString() << 0;
    QTest::newRow("missing") << QByteArray(R"({"id":1})") << "JSON does not contain bookingNr!" << -1;
    QTest::newRow("array") << QByteArray(R"([{"bookingNr":1}])") << "JSON document is not an object!" << -1;
    QTest::newRow("no json") << QByteArray("OK") << parseMessage("OK") << -1;
}

void TestWire::entryNumber()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, number);
    const auto result = wire::decodeEntryNumber(body);
    QCOMPARE(result.success, message.isEmpty());
    QCOMPARE(result.message, message);
    QCOMPARE(result.value, number);
}

void TestWire::projects_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("count");
    QTest::newRow("empty elements") << QByteArray(R"({"elements":[]})") << QString() << 0;
    QTest::newRow("elements object") << QByteArray(R"({"elements":{}})") << "elements is not an array!" << 0;
    QTest::newRow("no elements") << QByteArray(R"({"rows":[]})") << "JSON does not contain elements!" << 0;
    // The top level is checked before the key, so the elements inside the array are not found and
    // the message names the document.
    QTest::newRow("top-level array") << QByteArray(R"([{"elements":[]}])") << "JSON document is not an object!" << 0;
    QTest::newRow("empty body") << QByteArray() << parseMessage(QByteArray()) << 0;
}

void TestWire::projects()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, count);
    const auto result = wire::decodeProjects(body);
    QCOMPARE(result.success, message.isEmpty());
    QCOMPARE(result.message, message);
    QCOMPARE(result.value.size(), count);
}

void TestWire::projectElementsKeptAsSent()
{
    // Five elements go in and five must come out in the same order: one without a label, a
    // repeated one, a bare number and one with empty strings. Nothing is dropped, merged or
    // sorted.
    const auto result = wire::decodeProjects(
        R"({"elements":[{"label":"A","value":"1"},{"value":"2"},{"label":"A","value":"1"},7,{"label":"","value":""}]})");
    QVERIFY(result.success);
    QCOMPARE(result.value.size(), 5);
    QCOMPARE(result.value.at(0).label, QString("A"));
    QCOMPARE(result.value.at(0).value, QString("1"));
    QCOMPARE(result.value.at(1).label, QString());
    QCOMPARE(result.value.at(1).value, QString("2"));
    QCOMPARE(result.value.at(2).value, QString("1")); // duplicate kept
    QVERIFY(result.value.at(3).label.isEmpty() && result.value.at(3).value.isEmpty());
}

void TestWire::fillUrlTakesArgumentsLiterally()
{
    // Placeholders count from 0, and the base address is argument 0. Its %20 must be neither taken
    // for a placeholder nor escaped a second time.
    const QUrl url = wire::fillUrl("%0json/booking/%1?text=", {"http://h:8/a%20b/", "42"});
    QCOMPARE(url.toString(QUrl::FullyEncoded), QString("http://h:8/a%20b/json/booking/42?text="));
    // The base holds %2, which is also the template's placeholder for the end date. It must stay
    // as it is and not turn into 20240302; since it is no complete escape, the percent sign comes
    // out as %25.
    const QUrl bookings =
        wire::fillUrl("%0json/bookings?start=%1&end=%2&pnrLst=%3", {"http://h/x%2/", "20240301", "20240302", "4711"});
    QCOMPARE(bookings.toString(QUrl::FullyEncoded),
             QString("http://h/x%252/json/bookings?start=20240301&end=20240302&pnrLst=4711"));
}

// The answer is taken as a plain, decoded path that replaces the whole path of the base; scheme,
// host, port and query stay. So a percent sign in it is escaped again, a trailing line break is
// kept as %0A, and an empty answer leaves no path at all.
void TestWire::reportDocumentUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute path replaces base path")
        << "http://127.0.0.1:8080/evoApps/" << QByteArray("/reports/4711/202403.pdf")
        << "http://127.0.0.1:8080/reports/4711/202403.pdf";
    QTest::newRow("line break kept") << "http://h/evoApps/" << QByteArray("/r.pdf\n") << "http://h/r.pdf%0A";
    QTest::newRow("empty body") << "http://h:81/evoApps/" << QByteArray() << "http://h:81";
    QTest::newRow("percent stands for itself")
        << "http://h/evoApps/" << QByteArray("/a%20b.pdf") << "http://h/a%2520b.pdf";
    QTest::newRow("query stays") << "http://h/evoApps/?tenant=1" << QByteArray("/r.pdf") << "http://h/r.pdf?tenant=1";
    // The length 11 is the 6 characters of /r.pdf, the zero byte and the 4 of junk; it makes sure
    // the bytes after the zero really reach the function.
    QTest::newRow("zero byte ends") << "http://h/evoApps/" << QByteArray("/r.pdf\0junk", 11) << "http://h/r.pdf";
    QTest::newRow("utf-8") << "http://h/evoApps/" << QByteArray("/B\xc3\xa4r.pdf") << "http://h/B%C3%A4r.pdf";
}

void TestWire::reportDocumentUrl()
{
    QFETCH(QString, base);
    QFETCH(QByteArray, answer);
    QFETCH(QString, expected);
    const QUrl url = wire::reportDocumentUrl(base, answer);
    QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
    // The answer may choose the path but not the server, so the host has to be that of the base in
    // each row.
    QCOMPARE(url.host(), QUrl(base).host());
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWire)
#include "tst_wire.moc"
