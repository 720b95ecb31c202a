// One cohesive thing, longer than the rest: the client of every server operation, each request and
// the handling of its answer, around the one reply slot per operation that keeps requests apart.

#include "horolan.h"

#include "wire.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <utility>

namespace {

// The name of a request header and the value that most data requests send in it. The user info
// sends "home" instead; the sign-in and the report document send no such header.
const QByteArray SisAppName = QByteArrayLiteral("sisAppName");
const QByteArray BookingCalendar = QByteArrayLiteral("bookingCalendar");
const QByteArray JsonType = QByteArrayLiteral("application/json");
const QByteArray FormType = QByteArrayLiteral("application/x-www-form-urlencoded");

const QByteArray Get = QByteArrayLiteral("GET");
const QByteArray Post = QByteArrayLiteral("POST");
const QByteArray Put = QByteArrayLiteral("PUT");
const QByteArray Delete = QByteArrayLiteral("DELETE");

// An answer shorter than the length it announced has failed as a broken connection does. Asked before the
// body is read.
QNetworkReply::NetworkError replyError(const QNetworkReply *reply)
{
    // A network error takes precedence over the length check, so its own message is kept.
    if (reply->error() != QNetworkReply::NoError)
        return reply->error();
    bool announced = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
    // bytesAvailable() counts only what is still unread: after a body of 500 bytes has been read,
    // 500 would be compared with 0. Without a length header `announced` is false.
    if (wire::cutShort(announced, length, reply->bytesAvailable()))
        return QNetworkReply::RemoteHostClosedError;
    return QNetworkReply::NoError;
}

// The value is a parameter for the sake of the create and update operations, which report -1 as
// the entry number of a failure; T{} would give 0.
template <typename T> wire::Result<T> networkFailure(const QNetworkReply *reply, T value = T{})
{
    wire::Result<T> result;
    result.message = wire::networkErrorMessage(replyError(reply));
    result.value = value;
    return result;
}

bool failed(const QNetworkReply *reply)
{
    return replyError(reply) != QNetworkReply::NoError;
}

// The status is 0 when the connection failed before a response head came, as an invalid QVariant
// converts to 0.
bool unanswered(const QNetworkReply *reply)
{
    return failed(reply) &&
           wire::unanswered(replyError(reply), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

bool mayHaveArrived(const QNetworkReply *reply)
{
    return failed(reply) &&
           wire::mayHaveArrived(replyError(reply), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

// Decides in noteAnswer() whether a lost answer blocks the operation for a while. A new operation
// that changes data on the server belongs in this list, or it could be sent again while the first
// one is still running.
bool isWrite(Horolan::Operation operation)
{
    switch (operation) {
    case Horolan::Operation::CreateBooking:
    case Horolan::Operation::UpdateBooking:
    case Horolan::Operation::DeleteBooking:
    case Horolan::Operation::CreateTimeAssignment:
    case Horolan::Operation::UpdateTimeAssignment:
    case Horolan::Operation::DeleteTimeAssignment:
        return true;
    default:
        return false;
    }
}

// The server says that the session has ended with a 401, or by sending the request to its login page.
bool sessionEnded(const QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 401)
        return true;
    // A redirect is seen here only because makeRequest() forbids Qt to follow it. Other redirects,
    // or one without a Location, do not count as an ended session.
    if (status < 300 || status > 399 || !reply->hasRawHeader("Location"))
        return false;
    return wire::leadsToLoginPage(reply->url(), reply->rawHeader("Location"));
}

// The outcome of a login page answer and of a form login answer, for the operations and for a renewal alike.
wire::Status loginPageStatus(QNetworkReply *reply)
{
    return failed(reply) ? wire::Status{false, wire::networkErrorMessage(replyError(reply))}
                         : wire::decodeLoginPage(reply->readAll());
}

wire::Status loginStatus(QNetworkReply *reply)
{
    // The form login is judged by where it redirects to, not by a body. Whether the header is
    // there is passed on its own, since rawHeader() returns an empty array for a missing one, too.
    return failed(reply) ? wire::Status{false, wire::networkErrorMessage(replyError(reply))}
                         : wire::decodeLoginLocation(reply->hasRawHeader("Location"), reply->rawHeader("Location"));
}

// The path is appended as it is, so the base address has to end in a slash. The same goes for the
// other addresses built in this client.
QUrl loginPageUrl(const QString &baseUrl)
{
    return QUrl(baseUrl + QStringLiteral("pages/login.jsp"), QUrl::TolerantMode);
}

QUrl loginUrl(const QString &baseUrl)
{
    return QUrl(baseUrl + QStringLiteral("pages/j_spring_security_check"), QUrl::TolerantMode);
}

} // namespace

// What a pending operation needs to repeat its request after a renewed sign-in.
struct Horolan::Session
{
    // The last request of one operation, written by send() and read again when a renewal has
    // signed in. The slot is kept so that the repeated request ends in the same handler;
    // `repeated` limits each request to one repetition.
    struct Sent
    {
        QByteArray method;
        QNetworkRequest request;
        QByteArray body;
        ReplySlot slot = nullptr;
        bool repeated = false;
    };
    // Indexed by the operation's numeric value, as `lost` is below.
    Sent sent[OperationCount];
    // The report's second step asks the host that the first step was sent to, even after a setUrl.
    QString reportBaseUrl;

    // The credentials of the last accepted sign-in, in memory only, for renewing an ended session.
    bool hasCredentials = false;
    QString username;
    QString password;
    // The credentials of a sign-in under way. They replace the ones above only once the server has
    // accepted them, so a mistyped password does not spoil the renewal.
    QString triedUsername;
    QString triedPassword;

    // The two steps of a renewal, one after the other: the login page, then the form login. If
    // either is set, a renewal is running and further operations just join `waiting`.
    QNetworkReply *renewalPage = nullptr;
    QNetworkReply *renewalLogin = nullptr;
    QVector<Operation> waiting; // operations whose request is repeated once the renewal has signed in

    // Whether the request whose Finished signal is on its way got no answer at all, and whether it may
    // have reached the server all the same.
    bool unanswered = false;
    bool mayHaveArrived = false;

    // Writes whose answer was lost: since when each may still be running on the server.
    QElapsedTimer lost[OperationCount];
    bool refused = false; // the server refused a renewal's sign-in

    // In milliseconds: how long a write whose answer was lost keeps the next one of its kind from
    // being sent, see isFree().
    int serverWorkingTime = DefaultServerWorkingTime;
};

Horolan::Horolan(const QString &url, QObject *parent)
    : QObject(parent), m_url(url), m_manager(new QNetworkAccessManager(this)), m_session(new Session)
{
    // Queued connections need these types to be known to the meta-type system at run time.
    qRegisterMetaType<Horolan::UserInfo>("Horolan::UserInfo");
    qRegisterMetaType<Horolan::Booking>("Horolan::Booking");
    qRegisterMetaType<Horolan::TimeAssignment>("Horolan::TimeAssignment");
    qRegisterMetaType<Horolan::Project>("Horolan::Project");
    qRegisterMetaType<QVector<Horolan::Booking>>("QVector<Horolan::Booking>");
    qRegisterMetaType<QVector<Horolan::TimeAssignment>>("QVector<Horolan::TimeAssignment>");
    qRegisterMetaType<QVector<Horolan::Project>>("QVector<Horolan::Project>");
    // Set on the access object, so every request through manager(), the update check's too, ends within it.
    m_manager->setTransferTimeout(DefaultTransferTimeout);
    // Qt 6 follows redirects unless told otherwise; every request sets its own policy as well.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

Horolan::~Horolan()
{
    // Replies still in flight die with the access object; none of them may reach a slot of a half-destroyed client.
    const auto replies = m_manager->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        disconnect(reply, nullptr, this, nullptr);
    // Deleted here and not left to the QObject base class, which would delete it as a child only
    // after this class's members are gone.
    delete m_manager;
    m_manager = nullptr;
}

QString Horolan::url() const
{
    return m_url;
}

void Horolan::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    // Requests already sent keep the address they were built with, also when they are repeated
    // after a renewal; only requests built from now on use the new one.
    m_url = url;
    emit urlChanged(m_url);
}

QNetworkAccessManager *Horolan::manager() const
{
    return m_manager;
}

bool Horolan::lastRequestUnanswered() const
{
    return m_session->unanswered;
}

bool Horolan::lastRequestMayHaveArrived() const
{
    return m_session->mayHaveArrived;
}

// Called by the handlers before they emit their signal, so that a receiver can ask
// lastRequestUnanswered() and lastRequestMayHaveArrived() about the very request it is being told
// of.
void Horolan::noteAnswer(Operation operation, const QNetworkReply *reply)
{
    m_session->unanswered = unanswered(reply);
    m_session->mayHaveArrived = mayHaveArrived(reply);
    QElapsedTimer &lost = m_session->lost[static_cast<int>(operation)];
    // Three cases: a write that may have arrived starts the clock, an answered request stops it,
    // and a request that failed without arriving leaves it alone, because an earlier one may still
    // be running.
    if (m_session->mayHaveArrived && isWrite(operation))
        lost.start();
    else if (!failed(reply))
        lost.invalidate(); // the server answered a later request of it: it is done with the earlier one
}

// An operation is free when none of its requests is pending and no lost write of it can still be
// at work on the server.
bool Horolan::isFree(Operation operation) const
{
    if (pending(operation))
        return false;
    // With a working time of 30000, a create lost 29999 ms ago still blocks the next one, and at
    // 30000 ms it no longer does. Validity is checked first, as an invalid timer has no meaningful
    // elapsed time.
    const QElapsedTimer &lost = m_session->lost[static_cast<int>(operation)];
    return !lost.isValid() || lost.elapsed() >= m_session->serverWorkingTime;
}

// Only checks and warns; nothing is reserved. The operation counts as taken once send() has stored
// the reply, so callers go straight on to send().
bool Horolan::claim(Operation operation, const char *name) const
{
    if (isFree(operation))
        return true;
    if (pending(operation))
        qWarning("another %s already processing!", name);
    else
        qWarning("an earlier %s may still be running on the server", name);
    return false;
}

bool Horolan::sessionRefused() const
{
    return m_session->refused;
}

int Horolan::serverWorkingTime() const
{
    return m_session->serverWorkingTime;
}

void Horolan::setServerWorkingTime(int milliseconds)
{
    // isFree() reads the value at each check, so a change also applies to writes that are already
    // lost.
    m_session->serverWorkingTime = milliseconds;
}

int Horolan::transferTimeout() const
{
    return m_manager->transferTimeout();
}

void Horolan::setTransferTimeout(int milliseconds)
{
    // Applies to requests started from now on, including a repetition after a renewal; one already
    // running keeps its limit.
    m_manager->setTransferTimeout(milliseconds);
}

// Returns a reference to the member, so that send() and the renewal can put a reply into the slot
// and release() can empty it. Each operation has a slot of its own, and that lets different
// operations run side by side.
QNetworkReply *&Horolan::pending(Operation operation)
{
    switch (operation) {
    case Operation::LoginPage:
        return m_loginPageReply;
    case Operation::Login:
        return m_loginReply;
    case Operation::UserInfo:
        return m_userInfoReply;
    case Operation::GetBookings:
        return m_getBookingsReply;
    case Operation::CreateBooking:
        return m_createBookingReply;
    case Operation::UpdateBooking:
        return m_updateBookingReply;
    case Operation::DeleteBooking:
        return m_deleteBookingReply;
    case Operation::GetTimeAssignments:
        return m_getTimeAssignmentsReply;
    case Operation::CreateTimeAssignment:
        return m_createTimeAssignmentReply;
    case Operation::UpdateTimeAssignment:
        return m_updateTimeAssignmentReply;
    case Operation::DeleteTimeAssignment:
        return m_deleteTimeAssignmentReply;
    case Operation::GetProjects:
        return m_getProjectsReply;
    case Operation::GetRangeBookings:
        return m_getRangeBookingsReply;
    case Operation::GetRangeTimeAssignments:
        return m_getRangeTimeAssignmentsReply;
    // Leaves the switch so that the function ends in a return. There is no default on purpose of
    // the check: a compiler can warn when an operation is added without a case.
    case Operation::GetAuswertung:
        break;
    }
    return m_getAuswertungReply;
}

// An empty sisAppName or contentType leaves that header out of the request.
QNetworkRequest Horolan::makeRequest(const QUrl &url, const QByteArray &sisAppName, const QByteArray &contentType) const
{
    QNetworkRequest request(url);
    // Redirects arrive as they are: the login reads its Location, data requests see a redirect to the login page.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(0);
    // HTTP/1.1 as with Qt 5: Qt 6 would offer HTTP/2 to a TLS server.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!sisAppName.isEmpty())
        request.setRawHeader(SisAppName, sisAppName);
    return request;
}

// Shared by send() and the repetition after a renewal, so both go out in the same way. The body is
// ignored for GET and DELETE.
QNetworkReply *Horolan::transmit(const QByteArray &method, const QNetworkRequest &request, const QByteArray &body)
{
    if (method == Get)
        return m_manager->get(request);
    if (method == Post)
        return m_manager->post(request, body);
    if (method == Put)
        return m_manager->put(request, body);
    if (method == Delete)
        return m_manager->deleteResource(request);
    return m_manager->sendCustomRequest(request, method, body);
}

// Overwrites the operation's slot without looking at the reply in it. The slot has to be free, or
// its reply already given up for deletion as between the two steps of the report.
void Horolan::send(Operation operation, const QByteArray &method, const QNetworkRequest &request,
                   const QByteArray &body, ReplySlot slot)
{
    Session::Sent &sent = m_session->sent[static_cast<int>(operation)];
    sent.method = method;
    sent.request = request;
    sent.body = body;
    sent.slot = slot;
    // Each new request may be repeated once, the second step of the report included.
    sent.repeated = false;
    QNetworkReply *reply = transmit(method, request, body);
    pending(operation) = reply;
    connect(reply, &QNetworkReply::finished, this, slot);
}

// Ends an operation. The handlers call it after emitting their finished signal, so a receiver of
// that signal still finds the operation pending, and starting the same one from there is refused.
void Horolan::release(Operation operation)
{
    QNetworkReply *&reply = pending(operation);
    // Deleted later, because this usually runs inside the reply's own finished signal.
    if (reply)
        reply->deleteLater();
    reply = nullptr;
    // A body is not needed once its answer is in, and the login body holds the password.
    m_session->sent[static_cast<int>(operation)].body.clear();
    // The slot is already empty here, so a receiver can start the next load at once.
    if (operation == Operation::GetBookings || operation == Operation::GetTimeAssignments ||
        operation == Operation::GetRangeBookings || operation == Operation::GetRangeTimeAssignments)
        emit loadReleased();
}

bool Horolan::dayLoadsPending() const
{
    // A load that waits for a renewal counts as pending, too: its expired reply stays in the slot
    // until the repetition replaces it.
    return m_getBookingsReply || m_getTimeAssignmentsReply;
}

bool Horolan::rangeLoadsPending() const
{
    return m_getRangeBookingsReply || m_getRangeTimeAssignmentsReply;
}

// Tells of a failure with the operation's own signal and an empty value, -1 where an entry number
// is expected. It does not free the slot; the callers do that afterwards with release().
void Horolan::emitFailure(Operation operation, const QString &message)
{
    switch (operation) {
    case Operation::LoginPage:
        emit loginPageFinished(false, message);
        break;
    case Operation::Login:
        emit loginFinished(false, message);
        break;
    case Operation::UserInfo:
        emit userInfoFinished(false, message, UserInfo());
        break;
    case Operation::GetBookings:
        emit getBookingsFinished(false, message, QVector<Booking>());
        break;
    case Operation::CreateBooking:
        emit createBookingFinished(false, message, -1);
        break;
    case Operation::UpdateBooking:
        emit updateBookingFinished(false, message, -1);
        break;
    case Operation::DeleteBooking:
        emit deleteBookingFinished(false, message);
        break;
    case Operation::GetTimeAssignments:
        emit getTimeAssignmentsFinished(false, message, QVector<TimeAssignment>());
        break;
    case Operation::CreateTimeAssignment:
        emit createTimeAssignmentFinished(false, message, -1);
        break;
    case Operation::UpdateTimeAssignment:
        emit updateTimeAssignmentFinished(false, message, -1);
        break;
    case Operation::DeleteTimeAssignment:
        emit deleteTimeAssignmentFinished(false, message);
        break;
    case Operation::GetProjects:
        emit getProjectsFinished(false, message, QVector<Project>());
        break;
    case Operation::GetAuswertung:
        emit getAuswertungFinished(false, message, QByteArray());
        break;
    case Operation::GetRangeBookings:
        emit getRangeBookingsFinished(false, message, QVector<Booking>());
        break;
    case Operation::GetRangeTimeAssignments:
        emit getRangeTimeAssignmentsFinished(false, message, QVector<TimeAssignment>());
        break;
    }
}

// Returns true if the renewal has taken the operation over. The handler must then emit nothing and
// leave the reply in its slot: the outcome is reported after the repetition, or by failWaiting().
bool Horolan::renewSession(Operation operation)
{
    Session::Sent &sent = m_session->sent[static_cast<int>(operation)];
    // A request that was already repeated is not repeated again; otherwise a server that keeps
    // ending the session would cause an endless round of sign-ins.
    if (sent.repeated || !m_session->hasCredentials || !sessionEnded(pending(operation)))
        return false;
    sent.repeated = true;
    m_session->waiting.append(operation);
    // If the bookings and the time assignments both meet the ended session, the second joins the
    // sign-in that the first has started.
    if (m_session->renewalPage || m_session->renewalLogin)
        return true;
    qInfo("session ended, signing in again");
    m_session->renewalPage = m_manager->get(makeRequest(loginPageUrl(m_url), QByteArray(), QByteArray()));
    connect(m_session->renewalPage, &QNetworkReply::finished, this, &Horolan::renewalLoginPageFinished);
    return true;
}

// The first thing a data handler calls. True means that the operation is waiting for a renewal or
// has already been reported and released, so the handler has to return without touching the reply.
bool Horolan::handleEndedSession(Operation operation)
{
    if (renewSession(operation))
        return true;
    // A 401 fails as a network error anyway; a redirect to the login page carries none and would
    // otherwise pass for an answer (a delete for done).
    QNetworkReply *reply = pending(operation);
    // A 401 that cannot be renewed goes back to the handler, which reports it as the network error
    // it is.
    if (failed(reply) || !sessionEnded(reply))
        return false;
    // The server did answer, by pointing to its login page. The handler returns before
    // noteAnswer(), so the flags are set here, ahead of the signal that lets receivers read them.
    m_session->unanswered = false;
    m_session->mayHaveArrived = false;
    emitFailure(operation, tr("The session has ended and could not be renewed."));
    release(operation);
    return true;
}

void Horolan::renewalLoginPageFinished()
{
    // Taken out of the session at once: after a failure no renewal counts as running, and the next
    // ended session starts a new one. The reply itself lives until control returns to the event
    // loop and can still be read below.
    QNetworkReply *reply = std::exchange(m_session->renewalPage, nullptr);
    reply->deleteLater();
    const wire::Status status = loginPageStatus(reply);
    if (!status.success) {
        // The waiting requests were answered (the session had ended); none of them was carried out.
        m_session->unanswered = unanswered(reply);
        m_session->mayHaveArrived = false;
        failWaiting(status.message);
        return;
    }
    // The second step of the renewal, with the credentials the server accepted last.
    m_session->renewalLogin = m_manager->post(makeRequest(loginUrl(m_url), QByteArray(), FormType),
                                              wire::loginBody(m_session->username, m_session->password));
    connect(m_session->renewalLogin, &QNetworkReply::finished, this, &Horolan::renewalLoginFinished);
}

void Horolan::renewalLoginFinished()
{
    QNetworkReply *reply = std::exchange(m_session->renewalLogin, nullptr);
    reply->deleteLater();
    const wire::Status status = loginStatus(reply);
    if (!status.success) {
        // The waiting requests were answered (the session had ended); none of them was carried out.
        m_session->unanswered = unanswered(reply);
        m_session->mayHaveArrived = false;
        // A server that answered the sign-in has decided; one that could not be reached has not.
        m_session->refused = !m_session->unanswered;
        failWaiting(status.message);
        return;
    }
    m_session->refused = false;
    // The list is emptied before the loop, so the next renewal starts with none of these
    // operations.
    const QVector<Operation> waiting = std::exchange(m_session->waiting, {});
    for (const Operation operation : waiting) {
        const Session::Sent &sent = m_session->sent[static_cast<int>(operation)];
        QNetworkReply *&reference = pending(operation);
        QNetworkReply *expired = reference;
        // Sent with transmit() and not with send(), which would reset `repeated` and allow another
        // renewal. The body is still there, because release() has not run for a waiting operation.
        reference = transmit(sent.method, sent.request, sent.body);
        connect(reference, &QNetworkReply::finished, this, sent.slot);
        // The expired reply has held the slot until now, so the operation was never free in
        // between.
        expired->deleteLater();
    }
}

// Reports one failure for each waiting operation. The callers set the session's flags first, since
// receivers of these signals may ask for them.
void Horolan::failWaiting(const QString &message)
{
    const QVector<Operation> waiting = std::exchange(m_session->waiting, {});
    for (const Operation operation : waiting) {
        emitFailure(operation, message);
        release(operation);
    }
}

// The do methods share one pattern: false means that nothing was sent and no finished signal will
// follow; true means that the request is on its way and its signal reports the outcome.
bool Horolan::doLoginPage()
{
    if (!claim(Operation::LoginPage, "loginPage"))
        return false;
    send(Operation::LoginPage, Get, makeRequest(loginPageUrl(m_url), QByteArray(), QByteArray()), QByteArray(),
         &Horolan::loginPageRequestFinished);
    return true;
}

bool Horolan::doLogin(const QString &username, const QString &password)
{
    if (!claim(Operation::Login, "login"))
        return false;
    // Only after the claim: a sign-in still running will need its own values when its answer
    // comes.
    m_session->triedUsername = username;
    m_session->triedPassword = password;
    send(Operation::Login, Post, makeRequest(loginUrl(m_url), QByteArray(), FormType),
         wire::loginBody(username, password), &Horolan::loginRequestFinished);
    return true;
}

bool Horolan::doUserInfo()
{
    if (!claim(Operation::UserInfo, "userInfo"))
        return false;
    const QUrl url(m_url + QStringLiteral("json/evoAppsUserInfoDialogController/load-EvoAppsUserInfoTO"),
                   QUrl::TolerantMode);
    send(Operation::UserInfo, Get, makeRequest(url, QByteArrayLiteral("home"), QByteArray()), QByteArray(),
         &Horolan::userInfoRequestFinished);
    return true;
}

bool Horolan::doGetBookings(int userId, const QDate &start, const QDate &end)
{
    if (!claim(Operation::GetBookings, "getBookings"))
        return false;
    send(Operation::GetBookings, Get, makeRequest(bookingsUrl(userId, start, end), BookingCalendar, QByteArray()),
         QByteArray(), &Horolan::getBookingsRequestFinished);
    return true;
}

// Asks the same address as doGetBookings() but has its own slot and signal, so a range and a day
// can be loaded at the same time without their answers being mixed up.
bool Horolan::doGetRangeBookings(int userId, const QDate &start, const QDate &end)
{
    if (!claim(Operation::GetRangeBookings, "getRangeBookings"))
        return false;
    send(Operation::GetRangeBookings, Get, makeRequest(bookingsUrl(userId, start, end), BookingCalendar, QByteArray()),
         QByteArray(), &Horolan::getRangeBookingsRequestFinished);
    return true;
}

// Shared by the day and the range load. The placeholders count from %0, the base address, in the
// order of the list.
QUrl Horolan::bookingsUrl(int userId, const QDate &start, const QDate &end) const
{
    return wire::fillUrl(QStringLiteral("%0json/bookings?start=%1&end=%2&pnrLst=%3"),
                         {m_url, wire::dateArgument(start), wire::dateArgument(end), QString::number(userId)});
}

QUrl Horolan::timeAssignmentsUrl(int userId, const QDate &start, const QDate &end) const
{
    return wire::fillUrl(QStringLiteral("%0json/azebooking?start=%1&end=%2&pnrLst=%3"),
                         {m_url, wire::dateArgument(start), wire::dateArgument(end), QString::number(userId)});
}

bool Horolan::doCreateBooking(int userId, const QDate &date, const QTime &time, const QTime &timespan,
                              const QString &type, const QString &text)
{
    // Also refuses while an earlier create with a lost answer may still be running; sending it
    // again could book the same entry twice.
    if (!claim(Operation::CreateBooking, "createBooking"))
        return false;
    const QUrl url(m_url + QStringLiteral("json/booking"), QUrl::TolerantMode);
    send(Operation::CreateBooking, Post, makeRequest(url, BookingCalendar, JsonType),
         wire::createBookingBody(userId, date, time, timespan, type, text), &Horolan::createBookingRequestFinished);
    return true;
}

bool Horolan::doUpdateBooking(int bookingId, int userId, const QDate &date, const QTime &time, const QTime &timespan,
                              const QString &type, const QString &text)
{
    if (!claim(Operation::UpdateBooking, "updateBooking"))
        return false;
    // The booking's number goes into both the address and the body.
    const QUrl url = wire::fillUrl(QStringLiteral("%0json/booking/%1"), {m_url, QString::number(bookingId)});
    send(Operation::UpdateBooking, Put, makeRequest(url, BookingCalendar, JsonType),
         wire::updateBookingBody(bookingId, userId, date, time, timespan, type, text),
         &Horolan::updateBookingRequestFinished);
    return true;
}

bool Horolan::doDeleteBooking(int bookingId)
{
    if (!claim(Operation::DeleteBooking, "deleteBooking"))
        return false;
    const QUrl url = wire::fillUrl(QStringLiteral("%0json/booking/%1?text="), {m_url, QString::number(bookingId)});
    send(Operation::DeleteBooking, Delete, makeRequest(url, BookingCalendar, QByteArray()), QByteArray(),
         &Horolan::deleteBookingRequestFinished);
    return true;
}

bool Horolan::doGetTimeAssignments(int userId, const QDate &start, const QDate &end)
{
    if (!claim(Operation::GetTimeAssignments, "getTimeAssignments"))
        return false;
    send(Operation::GetTimeAssignments, Get,
         makeRequest(timeAssignmentsUrl(userId, start, end), BookingCalendar, QByteArray()), QByteArray(),
         &Horolan::getTimeAssignmentsRequestFinished);
    return true;
}

bool Horolan::doGetRangeTimeAssignments(int userId, const QDate &start, const QDate &end)
{
    if (!claim(Operation::GetRangeTimeAssignments, "getRangeTimeAssignments"))
        return false;
    send(Operation::GetRangeTimeAssignments, Get,
         makeRequest(timeAssignmentsUrl(userId, start, end), BookingCalendar, QByteArray()), QByteArray(),
         &Horolan::getRangeTimeAssignmentsRequestFinished);
    return true;
}

// Blocked only by its own kind: a lost booking does not hold up a time assignment, as each
// operation has its own clock.
bool Horolan::doCreateTimeAssignment(int userId, const QDate &date, const QTime &time, const QTime &timespan,
                                     const QString &project, const QString &subproject, const QString &workpackage,
                                     const QString &text)
{
    if (!claim(Operation::CreateTimeAssignment, "createTimeAssignment"))
        return false;
    const QUrl url(m_url + QStringLiteral("json/azebooking"), QUrl::TolerantMode);
    send(Operation::CreateTimeAssignment, Post, makeRequest(url, BookingCalendar, JsonType),
         wire::createTimeAssignmentBody(userId, date, time, timespan, project, subproject, workpackage, text),
         &Horolan::createTimeAssignmentRequestFinished);
    return true;
}

bool Horolan::doUpdateTimeAssignment(int timeAssignmentId, int userId, const QDate &date, const QTime &time,
                                     const QTime &timespan, const QString &project, const QString &subproject,
                                     const QString &workpackage, const QString &text)
{
    if (!claim(Operation::UpdateTimeAssignment, "updateTimeAssignment"))
        return false;
    const QUrl url = wire::fillUrl(QStringLiteral("%0json/azebooking/%1"), {m_url, QString::number(timeAssignmentId)});
    send(Operation::UpdateTimeAssignment, Put, makeRequest(url, BookingCalendar, JsonType),
         wire::updateTimeAssignmentBody(timeAssignmentId, userId, date, time, timespan, project, subproject,
                                        workpackage, text),
         &Horolan::updateTimeAssignmentRequestFinished);
    return true;
}

bool Horolan::doDeleteTimeAssignment(int timeAssignmentId)
{
    if (!claim(Operation::DeleteTimeAssignment, "deleteTimeAssignment"))
        return false;
    const QUrl url = wire::fillUrl(QStringLiteral("%0json/azebooking/%1"), {m_url, QString::number(timeAssignmentId)});
    send(Operation::DeleteTimeAssignment, Delete, makeRequest(url, BookingCalendar, QByteArray()), QByteArray(),
         &Horolan::deleteTimeAssignmentRequestFinished);
    return true;
}

bool Horolan::doGetProjects(int userId, const QDate &date)
{
    if (!claim(Operation::GetProjects, "getProjects"))
        return false;
    // Only the user and the date vary; the rest of the query is fixed.
    const QUrl url =
        wire::fillUrl(QStringLiteral("%0json/combobox?persnr=%1&date=%2&dqkey=KOST&kowert0=&kowert1=&kowert2=&term="),
                      {m_url, QString::number(userId), wire::dateArgument(date)});
    send(Operation::GetProjects, Get, makeRequest(url, BookingCalendar, QByteArray()), QByteArray(),
         &Horolan::getProjectsRequestFinished);
    return true;
}

// Runs in two steps under one operation: the first answer tells the address of the document, the
// second request fetches it. One signal reports the outcome of both.
bool Horolan::doGetAuswertung(int userId, const QDate &date)
{
    if (!claim(Operation::GetAuswertung, "getAuswertung"))
        return false;
    const QUrl url = wire::fillUrl(QStringLiteral("%0json/auswertung/month?persNr=%1&date=%2"),
                                   {m_url, QString::number(userId), wire::dateArgument(date)});
    // Set only after the claim, because a report still running needs the address it started with.
    m_session->reportBaseUrl = m_url;
    send(Operation::GetAuswertung, Get, makeRequest(url, BookingCalendar, QByteArray()), QByteArray(),
         &Horolan::getAuswertungRequest0Finished);
    return true;
}

// The two sign-in handlers do not call handleEndedSession(): a redirect is part of signing in and
// says nothing about an ended session.
void Horolan::loginPageRequestFinished()
{
    QNetworkReply *reply = m_loginPageReply;
    noteAnswer(Operation::LoginPage, reply);
    const wire::Status status = loginPageStatus(reply);
    emit loginPageFinished(status.success, status.message);
    release(Operation::LoginPage);
}

void Horolan::loginRequestFinished()
{
    QNetworkReply *reply = m_loginReply;
    noteAnswer(Operation::Login, reply);
    const wire::Status status = loginStatus(reply);
    // Only an accepted sign-in replaces the credentials used for renewals; a refused one leaves
    // the earlier ones in force.
    if (status.success) {
        m_session->refused = false;
        m_session->hasCredentials = true;
        m_session->username = m_session->triedUsername;
        m_session->password = m_session->triedPassword;
    }
    // Cleared whatever the outcome, so a refused password does not stay in memory here.
    m_session->triedUsername.clear();
    m_session->triedPassword.clear();
    emit loginFinished(status.success, status.message);
    release(Operation::Login);
}

// The data handlers follow this order: the ended session first, then noteAnswer(), then decoding,
// the signal and at last release(). noteAnswer() comes before readAll() because the check for a
// cut-off answer needs the unread body.
void Horolan::userInfoRequestFinished()
{
    if (handleEndedSession(Operation::UserInfo))
        return;
    QNetworkReply *reply = m_userInfoReply;
    noteAnswer(Operation::UserInfo, reply);
    const auto result = failed(reply) ? networkFailure<UserInfo>(reply) : wire::decodeUserInfo(reply->readAll());
    emit userInfoFinished(result.success, result.message, result.value);
    release(Operation::UserInfo);
}

void Horolan::getBookingsRequestFinished()
{
    if (handleEndedSession(Operation::GetBookings))
        return;
    QNetworkReply *reply = m_getBookingsReply;
    noteAnswer(Operation::GetBookings, reply);
    const auto result =
        failed(reply) ? networkFailure<QVector<Booking>>(reply) : wire::decodeBookings(reply->readAll());
    emit getBookingsFinished(result.success, result.message, result.value);
    // Emits loadReleased() after the finished signal, and only then can the next day load be
    // started.
    release(Operation::GetBookings);
}

void Horolan::getRangeBookingsRequestFinished()
{
    if (handleEndedSession(Operation::GetRangeBookings))
        return;
    QNetworkReply *reply = m_getRangeBookingsReply;
    noteAnswer(Operation::GetRangeBookings, reply);
    const auto result =
        failed(reply) ? networkFailure<QVector<Booking>>(reply) : wire::decodeBookings(reply->readAll());
    emit getRangeBookingsFinished(result.success, result.message, result.value);
    release(Operation::GetRangeBookings);
}

void Horolan::createBookingRequestFinished()
{
    if (handleEndedSession(Operation::CreateBooking))
        return;
    QNetworkReply *reply = m_createBookingReply;
    noteAnswer(Operation::CreateBooking, reply);
    // The value is the entry's number on the server, or -1 if the request failed.
    const auto result = failed(reply) ? networkFailure<int>(reply, -1) : wire::decodeEntryNumber(reply->readAll());
    emit createBookingFinished(result.success, result.message, result.value);
    release(Operation::CreateBooking);
}

void Horolan::updateBookingRequestFinished()
{
    if (handleEndedSession(Operation::UpdateBooking))
        return;
    QNetworkReply *reply = m_updateBookingReply;
    noteAnswer(Operation::UpdateBooking, reply);
    const auto result = failed(reply) ? networkFailure<int>(reply, -1) : wire::decodeEntryNumber(reply->readAll());
    emit updateBookingFinished(result.success, result.message, result.value);
    release(Operation::UpdateBooking);
}

void Horolan::deleteBookingRequestFinished()
{
    if (handleEndedSession(Operation::DeleteBooking))
        return;
    QNetworkReply *reply = m_deleteBookingReply;
    noteAnswer(Operation::DeleteBooking, reply);
    // The body is not looked at: a deletion counts as done when the request did not fail. That
    // makes the check above essential, since a redirect to the login page is no network error
    // either.
    const bool success = !failed(reply);
    emit deleteBookingFinished(success, success ? QString() : wire::networkErrorMessage(replyError(reply)));
    release(Operation::DeleteBooking);
}

void Horolan::getTimeAssignmentsRequestFinished()
{
    if (handleEndedSession(Operation::GetTimeAssignments))
        return;
    QNetworkReply *reply = m_getTimeAssignmentsReply;
    noteAnswer(Operation::GetTimeAssignments, reply);
    const auto result =
        failed(reply) ? networkFailure<QVector<TimeAssignment>>(reply) : wire::decodeTimeAssignments(reply->readAll());
    emit getTimeAssignmentsFinished(result.success, result.message, result.value);
    release(Operation::GetTimeAssignments);
}

// Decodes as the day load does, but reports through its own signal and frees its own slot.
void Horolan::getRangeTimeAssignmentsRequestFinished()
{
    if (handleEndedSession(Operation::GetRangeTimeAssignments))
        return;
    QNetworkReply *reply = m_getRangeTimeAssignmentsReply;
    noteAnswer(Operation::GetRangeTimeAssignments, reply);
    const auto result =
        failed(reply) ? networkFailure<QVector<TimeAssignment>>(reply) : wire::decodeTimeAssignments(reply->readAll());
    emit getRangeTimeAssignmentsFinished(result.success, result.message, result.value);
    release(Operation::GetRangeTimeAssignments);
}

void Horolan::createTimeAssignmentRequestFinished()
{
    if (handleEndedSession(Operation::CreateTimeAssignment))
        return;
    QNetworkReply *reply = m_createTimeAssignmentReply;
    // If the answer was lost, the signal reports a failure although the entry may exist;
    // lastRequestMayHaveArrived() tells the receiver so, and the operation stays blocked for the
    // server's working time.
    noteAnswer(Operation::CreateTimeAssignment, reply);
    const auto result = failed(reply) ? networkFailure<int>(reply, -1) : wire::decodeEntryNumber(reply->readAll());
    emit createTimeAssignmentFinished(result.success, result.message, result.value);
    release(Operation::CreateTimeAssignment);
}

void Horolan::updateTimeAssignmentRequestFinished()
{
    if (handleEndedSession(Operation::UpdateTimeAssignment))
        return;
    QNetworkReply *reply = m_updateTimeAssignmentReply;
    noteAnswer(Operation::UpdateTimeAssignment, reply);
    const auto result = failed(reply) ? networkFailure<int>(reply, -1) : wire::decodeEntryNumber(reply->readAll());
    emit updateTimeAssignmentFinished(result.success, result.message, result.value);
    release(Operation::UpdateTimeAssignment);
}

void Horolan::deleteTimeAssignmentRequestFinished()
{
    if (handleEndedSession(Operation::DeleteTimeAssignment))
        return;
    QNetworkReply *reply = m_deleteTimeAssignmentReply;
    // A lost answer starts the clock of this operation alone; creating and updating time
    // assignments stay possible.
    noteAnswer(Operation::DeleteTimeAssignment, reply);
    const bool success = !failed(reply);
    emit deleteTimeAssignmentFinished(success, success ? QString() : wire::networkErrorMessage(replyError(reply)));
    release(Operation::DeleteTimeAssignment);
}

void Horolan::getProjectsRequestFinished()
{
    if (handleEndedSession(Operation::GetProjects))
        return;
    QNetworkReply *reply = m_getProjectsReply;
    noteAnswer(Operation::GetProjects, reply);
    const auto result =
        failed(reply) ? networkFailure<QVector<Project>>(reply) : wire::decodeProjects(reply->readAll());
    emit getProjectsFinished(result.success, result.message, result.value);
    release(Operation::GetProjects);
}

void Horolan::getAuswertungRequest0Finished()
{
    if (handleEndedSession(Operation::GetAuswertung))
        return;
    QNetworkReply *reply = m_getAuswertungReply;
    noteAnswer(Operation::GetAuswertung, reply);
    // Without the first answer there is no document address, so the report ends here with its one
    // signal.
    if (failed(reply)) {
        emit getAuswertungFinished(false, wire::networkErrorMessage(replyError(reply)), QByteArray());
        release(Operation::GetAuswertung);
        return;
    }
    const QUrl url = wire::reportDocumentUrl(m_session->reportBaseUrl, reply->readAll());
    // Not release(): the slot goes straight from the first reply to the second, so no other report
    // can start between the steps.
    reply->deleteLater();
    send(Operation::GetAuswertung, Get, makeRequest(url, QByteArray(), QByteArray()), QByteArray(),
         &Horolan::getAuswertungRequest1Finished);
}

// Handles the document itself. If the session ended between the steps, only this request is
// repeated after the renewal, not the first one.
void Horolan::getAuswertungRequest1Finished()
{
    if (handleEndedSession(Operation::GetAuswertung))
        return;
    QNetworkReply *reply = m_getAuswertungReply;
    noteAnswer(Operation::GetAuswertung, reply);
    const bool success = !failed(reply);
    // The document is passed on as the bytes received, without decoding. The body is read only on
    // success, and the error is looked up only on failure.
    emit getAuswertungFinished(success, success ? QString() : wire::networkErrorMessage(replyError(reply)),
                               success ? reply->readAll() : QByteArray());
    release(Operation::GetAuswertung);
}
