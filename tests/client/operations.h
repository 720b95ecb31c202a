#pragma once

// The thirteen client operations as rows, for tests that treat them alike: how to call one, which
// stand-in request answers it first, what its answer is read as, and its failure defaults.

#include "horolan.h"
#include "testsupport.h"

#include <standin/server.h>

#include <QDate>
#include <QSignalSpy>
#include <QTest>
#include <QTime>
#include <QVariant>

#include <functional>
#include <memory>

namespace clienttest {

// Entries that exist on the stand-in, so updates and deletes have something to work on.
struct Entries
{
    // The zeros are placeholders for rows that ignore the ids; the update and delete rows need the
    // values returned when the entries were added to the server.
    int bookingId = 0;
    int timeAssignmentId = 0;
};

// Tells how the client consumes an answer. Tests choose from it both the faulty body to serve and
// the message to expect.
enum class Reads
{
    Keyword,  // login page: searched for the title
    Location, // login: the Location header decides
    Nothing,  // deletes: the body is not read
    Object,   // JSON object expected
    Array,    // JSON array expected
    Path,     // report step 1: the body is a path
};

// The rows are brace-initialised, so the order of the fields has to match the order in
// operations(). wrongShapeMessage is null for the deletes and the report, so check it before using
// it as text.
struct OperationRow
{
    const char *name; // as in the refusal text
    // A scripted answer has to be attached to this request. Single-day and range queries share one
    // value, and the report names only its first step.
    standin::Operation served;
    Reads reads;
    bool needsSignIn;
    // The string form made by SIGNAL() lets signals with different argument lists share one field.
    // A misspelt signature still compiles and shows up only at run time.
    const char *signal; // for QSignalSpy
    // The return value says only whether the call was started; its outcome arrives later through
    // the signal.
    std::function<bool(Horolan &, const Entries &)> call;
    // The message for an answer of the wrong shape (see wrongShapeBody).
    const char *wrongShapeMessage;
};

inline const QDate Day(2024, 3, 4);

// Array readers get an object, the others an array. Both bodies are valid JSON, so parsing
// succeeds and only the check of the shape can reject them.
inline QByteArray wrongShapeBody(Reads reads)
{
    return reads == Reads::Array ? "{\"x\":1}" : "[{\"x\":1}]";
}

inline const QVector<OperationRow> &operations()
{
    // Built on the first call and kept until the program ends, so references to single rows stay
    // valid.
    static const QVector<OperationRow> rows = {
        {"loginPage", standin::Operation::LoginPage, Reads::Keyword, false, SIGNAL(loginPageFinished(bool, QString)),
         [](Horolan &c, const Entries &) { return c.doLoginPage(); },
         "Could not find necessary keywords in login page!"},
        {"login", standin::Operation::Login, Reads::Location, false, SIGNAL(loginFinished(bool, QString)),
         [](Horolan &c, const Entries &) { return c.doLogin(standin::DemoUsername, standin::DemoPassword); },
         "Request did not contain a Location header."},
        {"userInfo", standin::Operation::UserInfo, Reads::Object, true,
         SIGNAL(userInfoFinished(bool, QString, Horolan::UserInfo)),
         [](Horolan &c, const Entries &) { return c.doUserInfo(); }, "JSON document is not an object!"},
        {"getBookings", standin::Operation::GetBookings, Reads::Array, true,
         SIGNAL(getBookingsFinished(bool, QString, QVector<Horolan::Booking>)),
         [](Horolan &c, const Entries &) { return c.doGetBookings(standin::DemoPersNr, Day, Day); },
         "JSON document is not an array!"},
        {"getRangeBookings", standin::Operation::GetBookings, Reads::Array, true,
         SIGNAL(getRangeBookingsFinished(bool, QString, QVector<Horolan::Booking>)),
         [](Horolan &c, const Entries &) { return c.doGetRangeBookings(standin::DemoPersNr, Day, Day.addDays(6)); },
         "JSON document is not an array!"},
        {"createBooking", standin::Operation::CreateBooking, Reads::Object, true,
         SIGNAL(createBookingFinished(bool, QString, int)),
         [](Horolan &c, const Entries &) {
             return c.doCreateBooking(standin::DemoPersNr, Day, QTime(8, 30), QTime(0, 0), "K", "in");
         },
         "JSON document is not an object!"},
        {"updateBooking", standin::Operation::UpdateBooking, Reads::Object, true,
         SIGNAL(updateBookingFinished(bool, QString, int)),
         [](Horolan &c, const Entries &e) {
             // Works on a booking that has to exist already, hence the id from Entries.
             return c.doUpdateBooking(e.bookingId, standin::DemoPersNr, Day, QTime(9, 0), QTime(0, 0), "K", "later");
         },
         "JSON document is not an object!"},
        {"deleteBooking", standin::Operation::DeleteBooking, Reads::Nothing, true,
         SIGNAL(deleteBookingFinished(bool, QString)),
         [](Horolan &c, const Entries &e) { return c.doDeleteBooking(e.bookingId); }, nullptr},
        {"getTimeAssignments", standin::Operation::GetTimeAssignments, Reads::Array, true,
         SIGNAL(getTimeAssignmentsFinished(bool, QString, QVector<Horolan::TimeAssignment>)),
         [](Horolan &c, const Entries &) { return c.doGetTimeAssignments(standin::DemoPersNr, Day, Day); },
         "JSON document is not an array!"},
        {"getRangeTimeAssignments", standin::Operation::GetTimeAssignments, Reads::Array, true,
         SIGNAL(getRangeTimeAssignmentsFinished(bool, QString, QVector<Horolan::TimeAssignment>)),
         [](Horolan &c, const Entries &) {
             // The range runs from 4 to 10 March 2024. It is served like the single-day query but
             // answered by a signal of its own.
             return c.doGetRangeTimeAssignments(standin::DemoPersNr, Day, Day.addDays(6));
         },
         "JSON document is not an array!"},
        {"createTimeAssignment", standin::Operation::CreateTimeAssignment, Reads::Object, true,
         SIGNAL(createTimeAssignmentFinished(bool, QString, int)),
         [](Horolan &c, const Entries &) {
             // Subproject and workpackage are empty here, while the update row below fills both.
             return c.doCreateTimeAssignment(standin::DemoPersNr, Day, QTime(0, 0), QTime(0, 0), "P1", "", "", "t");
         },
         "JSON document is not an object!"},
        {"updateTimeAssignment", standin::Operation::UpdateTimeAssignment, Reads::Object, true,
         SIGNAL(updateTimeAssignmentFinished(bool, QString, int)),
         [](Horolan &c, const Entries &e) {
             return c.doUpdateTimeAssignment(e.timeAssignmentId, standin::DemoPersNr, Day, QTime(0, 0), QTime(1, 0),
                                             "P1", "S1", "W1", "t");
         },
         "JSON document is not an object!"},
        {"deleteTimeAssignment", standin::Operation::DeleteTimeAssignment, Reads::Nothing, true,
         SIGNAL(deleteTimeAssignmentFinished(bool, QString)),
         [](Horolan &c, const Entries &e) { return c.doDeleteTimeAssignment(e.timeAssignmentId); }, nullptr},
        {"getProjects", standin::Operation::GetProjects, Reads::Object, true,
         SIGNAL(getProjectsFinished(bool, QString, QVector<Horolan::Project>)),
         [](Horolan &c, const Entries &) { return c.doGetProjects(standin::DemoPersNr, Day); },
         "JSON document is not an object!"},
        {"getAuswertung", standin::Operation::ReportPath, Reads::Path, true,
         SIGNAL(getAuswertungFinished(bool, QString, QByteArray)),
         [](Horolan &c, const Entries &) { return c.doGetAuswertung(standin::DemoPersNr, Day); }, nullptr},
    };
    return rows;
}

// The third argument of a failed answer: -1, an empty vector or record, or empty bytes.
inline bool isFailureDefault(const QList<QVariant> &arguments)
{
    // Login page, login and deletes signal only a flag and a message, so there is no result to
    // check.
    if (arguments.size() < 3)
        return true;
    const QVariant &value = arguments.at(2);
    // The exact type is compared because canConvert would also accept a QByteArray as an int.
    if (value.userType() == QMetaType::Int)
        return value.toInt() == -1;
    if (value.userType() == QMetaType::QByteArray)
        return value.toByteArray().isEmpty();
    if (value.canConvert<Horolan::UserInfo>()) {
        const auto info = value.value<Horolan::UserInfo>();
        // An empty record has the user id 0, unlike the -1 of a plain id result.
        return info.userId == 0 && info.email.isEmpty() && info.longUsername.isEmpty() && info.text.isEmpty() &&
               info.username.isEmpty();
    }
    if (value.canConvert<QVector<Horolan::Booking>>())
        return value.value<QVector<Horolan::Booking>>().isEmpty();
    if (value.canConvert<QVector<Horolan::TimeAssignment>>())
        return value.value<QVector<Horolan::TimeAssignment>>().isEmpty();
    if (value.canConvert<QVector<Horolan::Project>>())
        return value.value<QVector<Horolan::Project>>().isEmpty();
    // A result type without a branch above counts as wrong, so a signal with a new type needs its
    // own check here.
    return false;
}

} // namespace clienttest

namespace clienttest {

// Login page, then form login, as start-up does; true when both succeeded.
inline bool signIn(Horolan &client, const QString &username = standin::DemoUsername,
                   const QString &password = standin::DemoPassword)
{
    // The spy exists before the call, so no signal can be missed. The conditions are ordered:
    // first() is reached only after wait() has seen a signal, as it must not be called on an empty
    // list.
    QSignalSpy page(&client, &Horolan::loginPageFinished);
    if (!client.doLoginPage() || !page.wait(testsupport::WaitMs) || !page.first().at(0).toBool())
        return false;
    QSignalSpy login(&client, &Horolan::loginFinished);
    if (!client.doLogin(username, password) || !login.wait(testsupport::WaitMs))
        return false;
    return login.first().at(0).toBool();
}

// Waits for the one answer of a call and gives a moment for a second, wrong one to show up.
inline bool waitForOne(QSignalSpy &spy, int timeoutMs = testsupport::WaitMs)
{
    // wait() reacts only to a new signal, so an answer that has already arrived must be noticed
    // first or the wait would time out.
    if (spy.isEmpty() && !spy.wait(timeoutMs))
        return false;
    // The event loop runs during these 50 ms, so a duplicate answer raises the count to 2 and
    // fails the check. The count covers the spy's whole life, so pass one that has recorded
    // nothing from earlier calls.
    QTest::qWait(50);
    return spy.size() == 1;
}

} // namespace clienttest
