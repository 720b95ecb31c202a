#pragma once

// The wire format of the evoApps server as plain functions: encoding of dates, times, form and JSON bodies,
// and one decoder per answer. No network code here, so tests, fuzzers and benchmarks call them directly.

#include "horolan.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUrl>
#include <QVector>

namespace wire {

// The outcome of reading one answer: on failure `message` says why and `value` holds the operation's default.
template <typename T> struct Result
{
    bool success = false;
    QString message;
    T value{};
};

struct Status
{
    bool success = false;
    QString message;
};

// Dates travel as the number yyyyMMdd, times and durations as hhmmss without leading zeros.
int encodeDate(const QDate &date);
int encodeTime(const QTime &time);
QDate decodeDate(int number);
QTime decodeTime(int number);

// application/x-www-form-urlencoded of the value's UTF-8 bytes.
QByteArray formEncode(const QString &value);
QByteArray loginBody(const QString &username, const QString &password);

QByteArray createBookingBody(int userId, const QDate &date, const QTime &time, const QTime &timespan,
                             const QString &type, const QString &text);
QByteArray updateBookingBody(int bookingId, int userId, const QDate &date, const QTime &time, const QTime &timespan,
                             const QString &type, const QString &text);
QByteArray createTimeAssignmentBody(int userId, const QDate &date, const QTime &time, const QTime &timespan,
                                    const QString &project, const QString &subproject, const QString &workpackage,
                                    const QString &text);
QByteArray updateTimeAssignmentBody(int timeAssignmentId, int userId, const QDate &date, const QTime &time,
                                    const QTime &timespan, const QString &project, const QString &subproject,
                                    const QString &workpackage, const QString &text);

// Fills "%0".."%9" of `pattern` in one pass, so a percent sign inside an argument is never taken for a
// placeholder, and parses the text in tolerant mode.
QUrl fillUrl(const QString &pattern, const QStringList &arguments);
QString dateArgument(const QDate &date);

QString networkErrorMessage(int code);
// Whether a failed request got no answer from the server itself: `networkError` is the reply's
// QNetworkReply::NetworkError, `httpStatus` its status code (0: no status line arrived).
bool unanswered(int networkError, int httpStatus);
// Whether an unanswered request may still have reached the server and be carried out there: false only
// when it surely never left (no connection was made, no proxy took it).
bool mayHaveArrived(int networkError, int httpStatus);

Status decodeLoginPage(const QByteArray &body);
Status decodeLoginLocation(bool hasLocation, const QByteArray &location);
Result<Horolan::UserInfo> decodeUserInfo(const QByteArray &body);
Result<QVector<Horolan::Booking>> decodeBookings(const QByteArray &body);
Result<QVector<Horolan::TimeAssignment>> decodeTimeAssignments(const QByteArray &body);
// The answer of a create or update of a booking or time assignment; -1 on failure.
Result<int> decodeEntryNumber(const QByteArray &body);
Result<QVector<Horolan::Project>> decodeProjects(const QByteArray &body);

// Qt may finish an answer whose connection closed mid-body as if it were complete (it takes the close for
// the end of an answer of unknown length): true when the answer announced a length (`announced`) and
// `received` falls short of it.
bool cutShort(bool announced, qint64 announcedLength, qint64 received);
// True when a redirect from `requestUrl` with this Location value leads to the login page, however the
// Location is written (absolute, relative, with a query or a path parameter): the session has ended.
bool leadsToLoginPage(const QUrl &requestUrl, const QByteArray &location);

// The monthly report's document: the base URL with its path replaced by the step-1 answer.
QUrl reportDocumentUrl(const QString &baseUrl, const QByteArray &pathAnswer);

} // namespace wire
