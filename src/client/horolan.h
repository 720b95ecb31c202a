#pragma once

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>
#include <QVector>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// The one object that talks to the evoApps server. Every operation is a do-slot that returns at once
// (false when a request of the same operation is still pending) and answers exactly once with its
// Finished signal.
class Horolan : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    struct UserInfo
    {
        int userId = 0;
        QString email;
        QString longUsername;
        QString text;
        QString username;
    };

    struct Booking
    {
        int id = 0;
        QDate date;
        QTime time;
        QTime timespan;
        QString type;
        QString text;
    };

    struct TimeAssignment
    {
        int id = 0;
        QDate date;
        QTime time;
        QTime timespan;
        QString text;
        QString project;
        QString subproject;
        QString workpackage;
    };

    struct Project
    {
        QString label;
        QString value;
    };

    // A request that stays silent this long ends as a network error (QNetworkReply::OperationCanceledError).
    static constexpr int DefaultTransferTimeout = 30000;
    // How long a server may still be carrying out a request whose answer the client gave up on.
    static constexpr int DefaultServerWorkingTime = 120000;

    enum class Operation
    {
        LoginPage,
        Login,
        UserInfo,
        GetBookings,
        CreateBooking,
        UpdateBooking,
        DeleteBooking,
        GetTimeAssignments,
        CreateTimeAssignment,
        UpdateTimeAssignment,
        DeleteTimeAssignment,
        GetProjects,
        GetAuswertung,
        GetRangeBookings,
        GetRangeTimeAssignments,
    };

    Horolan(const QString &url, QObject *parent = nullptr);
    ~Horolan() override;

    QString url() const;
    void setUrl(const QString &url);

    QNetworkAccessManager *manager() const;

    // True while a Finished signal is emitted for a request that got no answer at all: the server could
    // not be reached, the transfer limit passed, the connection closed before any byte of the answer, or
    // a proxy in front of the server answered 502, 503 or 504. Any other failure came from a server that
    // has decided.
    bool lastRequestUnanswered() const;
    // True while that Finished signal is emitted for an unanswered request that may still have reached the
    // server (the limit passed, the connection closed after the request left, a proxy's 502 or 504): the
    // server may carry it out yet. False when it surely never left.
    bool lastRequestMayHaveArrived() const;

    // Whether a request of `operation` can start now: none is pending, and no write of it whose answer was
    // lost may still be running on the server (within serverWorkingTime of the loss). Its do-slot refuses
    // otherwise, so that a write is never sent while its earlier copy may still be carried out.
    bool isFree(Operation operation) const;
    // True once the server refused the sign-in of a session renewal, until a sign-in succeeds: every
    // request that needs a session would meet the same refusal, so callers sign in first.
    bool sessionRefused() const;

    // Milliseconds; tests shorten it, 0 frees every operation at once.
    int serverWorkingTime() const;
    void setServerWorkingTime(int milliseconds);

    // True while a bookings or time assignments load of the day, or of the range lane, is out. The two lanes
    // reach the same endpoints, which take one request of an operation at a time: the range waits for the day.
    bool dayLoadsPending() const;
    bool rangeLoadsPending() const;

    // Inactivity limit of every request in milliseconds; tests shorten it.
    int transferTimeout() const;
    void setTransferTimeout(int milliseconds);

public slots:
    bool doLoginPage();
    bool doLogin(const QString &username, const QString &password);
    bool doUserInfo();

    bool doGetBookings(int userId, const QDate &start, const QDate &end);
    bool doCreateBooking(int userId, const QDate &date, const QTime &time, const QTime &timespan, const QString &type,
                         const QString &text);
    bool doUpdateBooking(int bookingId, int userId, const QDate &date, const QTime &time, const QTime &timespan,
                         const QString &type, const QString &text);
    bool doDeleteBooking(int bookingId);

    bool doGetTimeAssignments(int userId, const QDate &start, const QDate &end);
    bool doCreateTimeAssignment(int userId, const QDate &date, const QTime &time, const QTime &timespan,
                                const QString &project, const QString &subproject, const QString &workpackage,
                                const QString &text);
    bool doUpdateTimeAssignment(int timeAssignmentId, int userId, const QDate &date, const QTime &time,
                                const QTime &timespan, const QString &project, const QString &subproject,
                                const QString &workpackage, const QString &text);
    bool doDeleteTimeAssignment(int timeAssignmentId);

    // The same loads on a lane of their own, for overviews of several days (the week view, the export):
    // they share the session but never meet the day's own requests.
    bool doGetRangeBookings(int userId, const QDate &start, const QDate &end);
    bool doGetRangeTimeAssignments(int userId, const QDate &start, const QDate &end);

    bool doGetProjects(int userId, const QDate &date);
    bool doGetAuswertung(int userId, const QDate &date);

signals:
    void urlChanged(const QString &url);

    void loginPageFinished(bool success, const QString &message);
    void loginFinished(bool success, const QString &message);
    void userInfoFinished(bool success, const QString &message, const Horolan::UserInfo &userInfo);

    void getBookingsFinished(bool success, const QString &message, const QVector<Horolan::Booking> &bookings);
    void createBookingFinished(bool success, const QString &message, int bookingId);
    void updateBookingFinished(bool success, const QString &message, int bookingId);
    void deleteBookingFinished(bool success, const QString &message);

    void getTimeAssignmentsFinished(bool success, const QString &message,
                                    const QVector<Horolan::TimeAssignment> &timeAssignments);
    void createTimeAssignmentFinished(bool success, const QString &message, int timeAssignmentId);
    void updateTimeAssignmentFinished(bool success, const QString &message, int timeAssignmentId);
    void deleteTimeAssignmentFinished(bool success, const QString &message);

    void getRangeBookingsFinished(bool success, const QString &message, const QVector<Horolan::Booking> &bookings);
    void getRangeTimeAssignmentsFinished(bool success, const QString &message,
                                         const QVector<Horolan::TimeAssignment> &timeAssignments);

    // A bookings or time assignments load (either lane) has answered and its operation is free again.
    void loadReleased();

    void getProjectsFinished(bool success, const QString &message, const QVector<Horolan::Project> &projects);
    void getAuswertungFinished(bool success, const QString &message, const QByteArray &content);

private slots:
    void loginPageRequestFinished();
    void loginRequestFinished();
    void userInfoRequestFinished();
    void getBookingsRequestFinished();
    void createBookingRequestFinished();
    void updateBookingRequestFinished();
    void deleteBookingRequestFinished();
    void getTimeAssignmentsRequestFinished();
    void createTimeAssignmentRequestFinished();
    void updateTimeAssignmentRequestFinished();
    void deleteTimeAssignmentRequestFinished();
    void getRangeBookingsRequestFinished();
    void getRangeTimeAssignmentsRequestFinished();
    void getProjectsRequestFinished();
    void getAuswertungRequest0Finished();
    void getAuswertungRequest1Finished();

private:
    static constexpr int OperationCount = 15;
    using ReplySlot = void (Horolan::*)();
    struct Session;

    QNetworkReply *&pending(Operation operation);
    QNetworkReply *pending(Operation operation) const { return const_cast<Horolan *>(this)->pending(operation); }
    // Refuses with a warning naming `name` when the operation is not free.
    bool claim(Operation operation, const char *name) const;
    QNetworkRequest makeRequest(const QUrl &url, const QByteArray &sisAppName, const QByteArray &contentType) const;
    QUrl bookingsUrl(int userId, const QDate &start, const QDate &end) const;
    QUrl timeAssignmentsUrl(int userId, const QDate &start, const QDate &end) const;
    QNetworkReply *transmit(const QByteArray &method, const QNetworkRequest &request, const QByteArray &body);
    void send(Operation operation, const QByteArray &method, const QNetworkRequest &request, const QByteArray &body,
              ReplySlot slot);
    void release(Operation operation);
    void noteAnswer(Operation operation, const QNetworkReply *reply);
    void emitFailure(Operation operation, const QString &message);

    // Session renewal: an answer that says the session has ended signs in again once and repeats the request.
    bool renewSession(Operation operation);
    // True when the answer said so: the request is repeated after a renewal, or the operation has failed.
    bool handleEndedSession(Operation operation);
    void renewalLoginPageFinished();
    void renewalLoginFinished();
    void failWaiting(const QString &message);

    QString m_url;
    QNetworkAccessManager *m_manager;

    QNetworkReply *m_loginPageReply = nullptr;
    QNetworkReply *m_loginReply = nullptr;
    QNetworkReply *m_userInfoReply = nullptr;
    QNetworkReply *m_getBookingsReply = nullptr;
    QNetworkReply *m_createBookingReply = nullptr;
    QNetworkReply *m_updateBookingReply = nullptr;
    QNetworkReply *m_deleteBookingReply = nullptr;
    QNetworkReply *m_getTimeAssignmentsReply = nullptr;
    QNetworkReply *m_createTimeAssignmentReply = nullptr;
    QNetworkReply *m_updateTimeAssignmentReply = nullptr;
    QNetworkReply *m_deleteTimeAssignmentReply = nullptr;
    QNetworkReply *m_getProjectsReply = nullptr;
    QNetworkReply *m_getAuswertungReply = nullptr;
    QNetworkReply *m_getRangeBookingsReply = nullptr;
    QNetworkReply *m_getRangeTimeAssignmentsReply = nullptr;

    std::unique_ptr<Session> m_session;
};

Q_DECLARE_METATYPE(Horolan::UserInfo)
Q_DECLARE_METATYPE(Horolan::Booking)
Q_DECLARE_METATYPE(Horolan::TimeAssignment)
Q_DECLARE_METATYPE(Horolan::Project)
