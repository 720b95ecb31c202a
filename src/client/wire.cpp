/*
 * Turns typed values into the request bodies and URLs the evoApps server takes, and its answers
 * back into records, judging failed requests on the way. Outgoing data runs through the date, time
 * and form encoders into one JSON object or form string. Incoming JSON is first parsed, then
 * checked for its outer shape, then read member by member with defaults for whatever is absent. A
 * wrong outer shape ends in a failure with a translated message, while a missing inner member does
 * not. The functions keep no state between calls, so they may be called in any order.
 */
#include "wire.h"

#include <QNetworkReply>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace wire {

namespace {

// toInt already gives 0 for anything that is no number or no whole 32-bit value.
int readInt(const QJsonValue &value)
{
    return value.toInt(0);
}

QString readString(const QJsonValue &value)
{
    // Text members get no conversion: a number, a null or an absent member gives an empty string,
    // so a numeric 42 in a text member is not read as "42".
    return value.toString();
}

// An invalid date goes out as the number 0, not as null or as a left-out member.
QJsonValue encodedDate(const QDate &date)
{
    return QJsonValue(encodeDate(date));
}
QJsonValue encodedTime(const QTime &time)
{
    return QJsonValue(encodeTime(time));
}

// The three levels have no names on the wire, just positions: project, subproject, work package.
// An unset level must still take its place as an empty value, or the later ones would move up and
// decodeTimeAssignments would put them in the wrong member.
QJsonArray koWertList(const QString &project, const QString &subproject, const QString &workpackage)
{
    QJsonArray list;
    for (const QString &value : {project, subproject, workpackage})
        list.append(QJsonObject{{QStringLiteral("value"), value}});
    return list;
}

// QJsonObject keeps its keys sorted, so the order in which the callers list members has no effect
// on the bytes sent.
QByteArray serialise(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Parses the body; on failure fills `message` with the parser's description.
bool parse(const QByteArray &body, QJsonDocument &document, QString &message)
{
    // An empty body is a parse error too, so the decoders need no separate test for it.
    QJsonParseError error;
    document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        message = QCoreApplication::translate("Horolan", "Parsing JSON failed: %0").arg(error.errorString());
        return false;
    }
    return true;
}

// The success flag keeps its default of false. The value defaults to an empty T; decodeEntryNumber
// passes -1 instead, since 0 is what readInt gives for an unreadable number.
template <typename T> Result<T> failure(const QString &message, T value = T{})
{
    Result<T> result;
    result.message = message;
    result.value = value;
    return result;
}

// Takes the value by copy so that callers holding a long list can move it in; the message stays
// empty.
template <typename T> Result<T> success(T value)
{
    Result<T> result;
    result.success = true;
    result.value = std::move(value);
    return result;
}

} // namespace

int encodeDate(const QDate &date)
{
    // QDate's text for an invalid date would be empty; 0 is sent for it explicitly. decodeDate
    // turns 0 back into an invalid date, so "no date" survives the round trip.
    if (!date.isValid())
        return 0;
    return date.toString(QStringLiteral("yyyyMMdd")).toInt();
}

int encodeTime(const QTime &time)
{
    // Midnight also encodes as 0, and decodeTime reads 0 as midnight. An invalid time therefore
    // comes back as 00:00:00, unlike an invalid date.
    if (!time.isValid())
        return 0;
    // The hour needs no padding because a number drops leading zeros anyway, but minute and second
    // must fill two places: 08:05:09 becomes "80509" and then 80509, where unpadded parts would
    // run together as 859.
    return QStringLiteral("%1%2%3")
        .arg(time.hour())
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .toInt();
}

// The definition is the text pattern; the arithmetic is the same for the usual digit counts and far cheaper
// than the pattern parser, which stays for everything else.
QDate decodeDate(int number)
{
    // Exactly the eight-digit numbers. 20240305 splits into 20240305 / 10000 = 2024, 202403 % 100
    // = 3 and 20240305 % 100 = 5.
    if (number >= 10000000 && number <= 99999999) {
        const int year = number / 10000;
        const int month = number / 100 % 100;
        const int day = number % 100;
        // The digits may still name no real day: 20230230 passes the range test and comes back as
        // an invalid date.
        return QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
    }
    // Qt 6's pattern parser reads a sign as a year before Christ; Qt 5's, like the server, knows none.
    if (number < 0)
        return QDate();
    // Numbers with fewer or more than eight digits arrive here, among them the 0 that stands for
    // no date; "0" does not fit the pattern and gives an invalid date.
    return QDate::fromString(QString::number(number), QStringLiteral("yyyyMMdd"));
}

QTime decodeTime(int number)
{
    // Covers up to six digits, so a missing leading zero needs no care: 80509 gives 8, 5 and 9,
    // and 45 gives 00:00:45. A part out of range, as in 126100 with its minute 61, gives an
    // invalid time.
    if (number >= 0 && number <= 999999) {
        const int hour = number / 10000;
        const int minute = number / 100 % 100;
        const int second = number % 100;
        return QTime::isValid(hour, minute, second) ? QTime(hour, minute, second) : QTime();
    }
    // Reached by negative numbers and those of seven digits or more. The padding does not cut
    // longer text, so surplus digits reach the pattern parser as they are.
    return QTime::fromString(QString::number(number).rightJustified(6, QLatin1Char('0')), QStringLiteral("HHmmss"));
}

// Works on bytes, not characters, so one character can become several escapes: "ü" is C3 BC in
// UTF-8 and leaves as "%C3%BC".
QByteArray formEncode(const QString &value)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = value.toUtf8();
    QByteArray encoded;
    // The worst case is three output bytes for each input byte, so the buffer does not have to
    // grow in the loop.
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // char may be signed. Without the cast a byte such as 0xC3 would be negative, and the
        // shift further down would index before the start of the hex table.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '*' || byte == '-' || byte == '.' || byte == '_') {
            encoded.append(c);
        } else if (byte == ' ') {
            // Since a space becomes "+", a real plus sign has to take the escape branch and leaves
            // as "%2B".
            encoded.append('+');
        } else {
            encoded.append('%');
            encoded.append(hex[byte >> 4]);
            encoded.append(hex[byte & 0x0f]);
        }
    }
    return encoded;
}

// Both values are encoded before they are joined; otherwise an "&" or "=" in a password would end
// the field early. The password "a&b" is sent as "a%26b".
QByteArray loginBody(const QString &username, const QString &password)
{
    return QByteArrayLiteral("j_username=") + formEncode(username) + QByteArrayLiteral("&j_password=") +
           formEncode(password) + QByteArrayLiteral("&login=Anmelden");
}

namespace {

// The booking members that create and update share.
QJsonObject bookingObject(int userId, const QDate &date, const QTime &time, const QTime &timespan, const QString &type,
                          const QString &text)
{
    // The three unit and category members are sent as empty strings here, whereas
    // updateTimeAssignmentBody sends null for the same names. Keep the two apart when sharing code
    // between them.
    return QJsonObject{
        {QStringLiteral("persNr"), userId},
        {QStringLiteral("bookingDate"), encodedDate(date)},
        {QStringLiteral("bookingTime"), encodedTime(time)},
        {QStringLiteral("bookingTimespan"), encodedTime(timespan)},
        {QStringLiteral("bookingType"), type},
        {QStringLiteral("hourCategory"), QString()},
        {QStringLiteral("empfEinh"), QString()},
        {QStringLiteral("bewEinh"), QString()},
        {QStringLiteral("text"), text},
    };
}

} // namespace

// A new booking carries no bookingNr at all; createTimeAssignmentBody, in contrast, sends that
// member as null.
QByteArray createBookingBody(int userId, const QDate &date, const QTime &time, const QTime &timespan,
                             const QString &type, const QString &text)
{
    return serialise(bookingObject(userId, date, time, timespan, type, text));
}

QByteArray updateBookingBody(int bookingId, int userId, const QDate &date, const QTime &time, const QTime &timespan,
                             const QString &type, const QString &text)
{
    QJsonObject object = bookingObject(userId, date, time, timespan, type, text);
    // The number is the one difference from the body of a create, so a member added to
    // bookingObject reaches both requests.
    object.insert(QStringLiteral("bookingNr"), bookingId);
    return serialise(object);
}

QByteArray createTimeAssignmentBody(int userId, const QDate &date, const QTime &time, const QTime &timespan,
                                    const QString &project, const QString &subproject, const QString &workpackage,
                                    const QString &text)
{
    // A time assignment has no bookingType on creation; the project, subproject and work package
    // in koWertList take that role in the body.
    return serialise(QJsonObject{
        {QStringLiteral("bookingNr"), QJsonValue::Null},
        {QStringLiteral("persNr"), userId},
        {QStringLiteral("bookingDate"), encodedDate(date)},
        {QStringLiteral("bookingTime"), encodedTime(time)},
        {QStringLiteral("bookingTimespan"), encodedTime(timespan)},
        {QStringLiteral("text"), text},
        {QStringLiteral("koWertList"), koWertList(project, subproject, workpackage)},
    });
}

QByteArray updateTimeAssignmentBody(int timeAssignmentId, int userId, const QDate &date, const QTime &time,
                                    const QTime &timespan, const QString &project, const QString &subproject,
                                    const QString &workpackage, const QString &text)
{
    // An update spells out the booking members that do not apply as null, and einstuf as 0, where
    // the create body leaves them out.
    return serialise(QJsonObject{
        {QStringLiteral("bookingNr"), timeAssignmentId},
        {QStringLiteral("persNr"), userId},
        {QStringLiteral("bookingDate"), encodedDate(date)},
        {QStringLiteral("bookingTime"), encodedTime(time)},
        {QStringLiteral("bookingTimespan"), encodedTime(timespan)},
        {QStringLiteral("bookingType"), QJsonValue::Null},
        {QStringLiteral("hourCategory"), QJsonValue::Null},
        {QStringLiteral("bewEinh"), QJsonValue::Null},
        {QStringLiteral("empfEinh"), QJsonValue::Null},
        {QStringLiteral("einstuf"), 0},
        {QStringLiteral("text"), text},
        {QStringLiteral("koWertList"), koWertList(project, subproject, workpackage)},
    });
}

// Copies the pattern character by character and looks for placeholders in the pattern alone, not
// in text already inserted. With the arguments "a%1" and "b", the pattern "x/%0/%1" gives
// "x/a%1/b".
QUrl fillUrl(const QString &pattern, const QStringList &arguments)
{
    QString text;
    text.reserve(pattern.size() + 64);
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // One digit is read, so "%10" means argument 1 followed by a literal 0. A percent escape
        // in the pattern that begins with a digit looks the same: "%20" is taken as argument 2
        // once three arguments are given.
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            const int index = pattern.at(i + 1).digitValue();
            // A placeholder with no matching argument stays in the text unchanged.
            if (index < arguments.size()) {
                text += arguments.at(index);
                // Skips the digit; the loop's own step has already accounted for the percent sign.
                ++i;
                continue;
            }
        }
        text += c;
    }
    return QUrl(text, QUrl::TolerantMode);
}

// Yields text for a URL, so an invalid date becomes an empty string and not the "0" that
// encodeDate would put into a body.
QString dateArgument(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString networkErrorMessage(int code)
{
    return QCoreApplication::translate("Horolan", "Request error occured: %0").arg(code);
}

bool unanswered(int networkError, int httpStatus)
{
    // A proxy's answers for a server it could not reach or that is restarting.
    if (httpStatus == 502 || httpStatus == 503 || httpStatus == 504)
        return true;
    // Any other status, 404 and 500 included, counts as the server's own answer, whatever network
    // error Qt reports beside it.
    if (httpStatus != 0)
        return false;
    // No status line arrived, so the kind of network error has to decide.
    switch (networkError) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer limit
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError: // network unreachable among others
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    // Errors not listed, such as a failed TLS handshake, and the absence of an error do not count
    // as unanswered.
    default:
        return false;
    }
}

bool mayHaveArrived(int networkError, int httpStatus)
{
    // False here means that the question does not arise, not that the request was lost. Callers
    // have to read the result together with unanswered().
    if (!unanswered(networkError, httpStatus))
        return false;
    // A proxy that says the server is unavailable has not handed the request on.
    if (httpStatus == 503)
        return false;
    // Just 502 and 504 get this far: the proxy took the request, and the server may have acted on
    // it before the proxy gave up.
    if (httpStatus != 0)
        return true;
    switch (networkError) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return false;
    // What remains of the unanswered errors is a connection closed, timed out or cancelled,
    // directly or at the proxy. The request may already have been sent by then, so repeating a
    // create could enter it twice.
    default:
        return true;
    }
}

Status decodeLoginPage(const QByteArray &body)
{
    // A plain byte search for the page's title words, with no HTML parsing; a change of case or
    // spacing in them makes the check fail.
    if (body.contains("evoApps Anmeldung"))
        return {true, QString()};
    return {false, QCoreApplication::translate("Horolan", "Could not find necessary keywords in login page!")};
}

Status decodeLoginLocation(bool hasLocation, const QByteArray &location)
{
    if (!hasLocation)
        return {false, QCoreApplication::translate("Horolan", "Request did not contain a Location header.")};
    // Both known targets are compared byte for byte. The same page written as an absolute URL
    // falls through to the last message, which shows the target; leadsToLoginPage is the tolerant
    // comparison.
    if (location == "/evoApps/pages/home.jsp")
        return {true, QString()};
    if (location == "/evoApps/pages/login.jsp?error=user")
        return {false,
                QCoreApplication::translate("Horolan", "Authentication failure. Please check username and password.")};
    // Qt 5 ends the conversion of a byte array at a NUL and Qt 6 keeps it, so the explicit cut
    // gives the same text on both.
    const int zero = location.indexOf('\0');
    const QString shown = QString::fromUtf8(zero < 0 ? location : location.left(zero));
    return {false,
            QCoreApplication::translate("Horolan", "An unknown authentication failure occured. Redirected to: %0")
                .arg(shown)};
}

Result<Horolan::UserInfo> decodeUserInfo(const QByteArray &body)
{
    QJsonDocument document;
    QString message;
    if (!parse(body, document, message))
        return failure<Horolan::UserInfo>(message);
    if (!document.isObject())
        return failure<Horolan::UserInfo>(QCoreApplication::translate("Horolan", "JSON document is not an object!"));
    const QJsonObject object = document.object();
    // Looks the member up by iterator so that a missing evoAppsUser and one of the wrong type get
    // different messages.
    const auto member = object.constFind(QLatin1String("evoAppsUser"));
    if (member == object.constEnd())
        return failure<Horolan::UserInfo>(QCoreApplication::translate("Horolan", "JSON does not contain evoAppsUser!"));
    if (!member->isObject())
        return failure<Horolan::UserInfo>(QCoreApplication::translate("Horolan", "evoAppsUser is not an object!"));
    const QJsonObject user = member->toObject();
    Horolan::UserInfo info;
    // From here on nothing fails: an absent persNr becomes user number 0 and absent texts become
    // empty, still reported as success.
    info.userId = readInt(user.value(QLatin1String("persNr")));
    info.email = readString(user.value(QLatin1String("email")));
    info.longUsername = readString(user.value(QLatin1String("longUsername")));
    info.text = readString(user.value(QLatin1String("text")));
    info.username = readString(user.value(QLatin1String("username")));
    return success(info);
}

namespace {

// Both list answers: a JSON array whose elements, each taken as an object (anything else counts as an
// empty one), become records in the server's order.
template <typename Record, typename Read> Result<QVector<Record>> decodeList(const QByteArray &body, Read read)
{
    QJsonDocument document;
    QString message;
    if (!parse(body, document, message))
        return failure<QVector<Record>>(message);
    if (!document.isArray())
        return failure<QVector<Record>>(QCoreApplication::translate("Horolan", "JSON document is not an array!"));
    const QJsonArray array = document.array();
    QVector<Record> records;
    records.reserve(array.size());
    // Taken by value because the array's iterators hand out a temporary, not a reference to a
    // stored element. An element that is no object still yields a record, so the list keeps the
    // array's length.
    for (const QJsonValue element : array)
        records.append(read(element.toObject()));
    return success(std::move(records));
}

} // namespace

Result<QVector<Horolan::Booking>> decodeBookings(const QByteArray &body)
{
    // A missing or unreadable number passes through readInt as 0, which gives an invalid date but,
    // for time and timespan, 00:00:00.
    return decodeList<Horolan::Booking>(body, [](const QJsonObject &object) {
        Horolan::Booking booking;
        booking.id = readInt(object.value(QLatin1String("bookingNr")));
        booking.date = decodeDate(readInt(object.value(QLatin1String("bookingDate"))));
        booking.time = decodeTime(readInt(object.value(QLatin1String("bookingTime"))));
        booking.timespan = decodeTime(readInt(object.value(QLatin1String("bookingTimespan"))));
        booking.type = readString(object.value(QLatin1String("bookingType")));
        booking.text = readString(object.value(QLatin1String("text")));
        return booking;
    });
}

Result<QVector<Horolan::TimeAssignment>> decodeTimeAssignments(const QByteArray &body)
{
    return decodeList<Horolan::TimeAssignment>(body, [](const QJsonObject &object) {
        Horolan::TimeAssignment entry;
        entry.id = readInt(object.value(QLatin1String("bookingNr")));
        entry.date = decodeDate(readInt(object.value(QLatin1String("bookingDate"))));
        entry.time = decodeTime(readInt(object.value(QLatin1String("bookingTime"))));
        entry.timespan = decodeTime(readInt(object.value(QLatin1String("bookingTimespan"))));
        entry.text = readString(object.value(QLatin1String("text")));
        // Gives an empty array when the member is missing or is no array, and the three texts then
        // stay empty.
        const QJsonArray list = object.value(QLatin1String("koWertList")).toArray();
        // The order must match the one koWertList writes, since position is all that tells the
        // levels apart.
        QString *const targets[] = {&entry.project, &entry.subproject, &entry.workpackage};
        // A shorter list leaves the remaining levels empty; entries after the third are ignored.
        const int count = qMin(3, list.size());
        for (int i = 0; i < count; ++i)
            *targets[i] = readString(list.at(i).toObject().value(QLatin1String("value")));
        return entry;
    });
}

Result<int> decodeEntryNumber(const QByteArray &body)
{
    QJsonDocument document;
    QString message;
    if (!parse(body, document, message))
        return failure<int>(message, -1);
    // An array or other shape cannot carry the number; -1 keeps the failure distinct from the 0 of
    // an unreadable one.
    if (!document.isObject())
        return failure<int>(QCoreApplication::translate("Horolan", "JSON document is not an object!"), -1);
    const QJsonObject object = document.object();
    const auto member = object.constFind(QLatin1String("bookingNr"));
    if (member == object.constEnd())
        return failure<int>(QCoreApplication::translate("Horolan", "JSON does not contain bookingNr!"), -1);
    // The member being present is enough for success: a null or non-numeric bookingNr is returned
    // as 0.
    return success(readInt(*member));
}

// Unlike bookings and time assignments, projects come wrapped in an object under "elements", so
// decodeList, which expects a bare array, does not fit.
Result<QVector<Horolan::Project>> decodeProjects(const QByteArray &body)
{
    using Projects = QVector<Horolan::Project>;
    QJsonDocument document;
    QString message;
    if (!parse(body, document, message))
        return failure<Projects>(message);
    if (!document.isObject())
        return failure<Projects>(QCoreApplication::translate("Horolan", "JSON document is not an object!"));
    const QJsonObject object = document.object();
    const auto member = object.constFind(QLatin1String("elements"));
    if (member == object.constEnd())
        return failure<Projects>(QCoreApplication::translate("Horolan", "JSON does not contain elements!"));
    if (!member->isArray())
        return failure<Projects>(QCoreApplication::translate("Horolan", "elements is not an array!"));
    const QJsonArray elements = member->toArray();
    Projects projects;
    projects.reserve(elements.size());
    for (const QJsonValue element : elements) {
        const QJsonObject project = element.toObject();
        // The braces fill the project by position, label first and value second; reordering the
        // members of Horolan::Project would swap them silently.
        projects.append(
            {readString(project.value(QLatin1String("label"))), readString(project.value(QLatin1String("value")))});
    }
    return success(std::move(projects));
}

QUrl reportDocumentUrl(const QString &baseUrl, const QByteArray &pathAnswer)
{
    QUrl url(baseUrl, QUrl::TolerantMode);
    const int zero = pathAnswer.indexOf('\0');
    // Decoded mode takes the answer literally: a "%" or "?" in it is part of the path and gets
    // escaped. Scheme, host and any query of the base URL stay, and with a host present the path
    // has to begin with a slash for the URL to be valid.
    url.setPath(QString::fromUtf8(zero < 0 ? pathAnswer : pathAnswer.left(zero)), QUrl::DecodedMode);
    return url;
}

bool cutShort(bool announced, qint64 announcedLength, qint64 received)
{
    // With no announced length there is nothing to compare, so the answer passes as complete. 600
    // bytes of an announced 1000 are cut short; receiving more than announced is not.
    return announced && received < announcedLength;
}

bool leadsToLoginPage(const QUrl &requestUrl, const QByteArray &location)
{
    // Resolving first makes all forms comparable: from /evoApps/api/x, "../pages/login.jsp"
    // becomes /evoApps/pages/login.jsp. The path leaves out any query, and the test on its end
    // accepts whatever prefix the application is installed under.
    const QUrl target = requestUrl.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
    // A servlet container may add ";jsessionid=…" to the path.
    return target.path().section(QLatin1Char(';'), 0, 0).endsWith(QLatin1String("/pages/login.jsp"));
}

} // namespace wire
