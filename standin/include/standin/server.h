#pragma once

// In-process stand-in for the evoApps server, for the tests and the demo. Plain C++ on cpp-httplib
// and SQLite; it shares no code with the client on purpose.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin {

// Every request the server understands, for scripted answers and for the record of what arrived.
enum class Operation
{
    LoginPage,            // GET  pages/login.jsp
    Login,                // POST pages/j_spring_security_check
    UserInfo,             // GET  json/evoAppsUserInfoDialogController/load-EvoAppsUserInfoTO
    GetBookings,          // GET  json/bookings
    CreateBooking,        // POST json/booking
    UpdateBooking,        // PUT  json/booking/<id>
    DeleteBooking,        // DELETE json/booking/<id>
    GetTimeAssignments,   // GET  json/azebooking
    CreateTimeAssignment, // POST json/azebooking
    UpdateTimeAssignment, // PUT  json/azebooking/<id>
    DeleteTimeAssignment, // DELETE json/azebooking/<id>
    GetProjects,          // GET  json/combobox
    ReportPath,           // GET  json/auswertung/month (answers the document's path)
    ReportDocument,       // GET  the document path answered by ReportPath
    Releases,             // GET  /releases (outside the base path)
    Unknown
};

struct Options
{
    std::string dbPath; // SQLite file; created with demo data when new. Empty: in memory.
    std::string listen = "127.0.0.1";
    int port = 0;                         // 0 picks a free port
    bool compressReport = false;          // write the report's content streams compressed
    int sessionIdleSeconds = 0;           // 0: sessions never expire
    int latencyMs = 0;                    // added before every answer
    bool demoData = true;                 // fill a new database with the demo user and days
    int today = 0;                        // the server's today as yyyymmdd (demo days, the report); 0: the date
    bool quiet = false;                   // no request log on stderr
    bool expiredSessionRedirects = false; // no or expired session: 302 to the login page instead of 401
    int writeDelayMs = 0; // every create or update of a booking or time assignment is carried out this long
                          // after it arrives, then answered (a client whose limit is shorter has given up)
};

// A scripted answer for the next request of one operation (queued: one override per request).
struct Override
{
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType = "application/json";
    int delayMs = 0;               // wait before answering
    bool dropMidBody = false;      // announce the whole length, send half of the body, close
    bool neverAnswer = false;      // hold the request until the server stops
    bool refuseConnection = false; // close the connection without any answer; identical requests within
                                   // 0.5 s after it (Qt's automatic re-sends) are refused as well
    bool stopListening = false;    // stop accepting connections, then carry out the request and answer it,
                                   // closing the connection: every later connection is refused until start()
    bool dropAfterApply = false;   // carry out the request as usual, then close the connection without
                                   // any answer (re-sends are refused as above, and not carried out)
    bool applyLate = false;        // carry out the request as usual after delayMs, then answer it as usual:
                                   // the write lands even when the client gave up waiting meanwhile
};

struct ReceivedRequest
{
    Operation operation = Operation::Unknown;
    std::string method;
    std::string path;  // as sent, without the query
    std::string query; // raw query text, without "?"
    std::multimap<std::string, std::string> headers;
    std::string body;
    int status = 0; // what the server answered
};

struct StoredBooking
{
    int id = 0;
    int persNr = 0;
    int date = 0;     // yyyyMMdd
    int time = 0;     // hhmmss
    int timespan = 0; // hhmmss
    std::string type;
    std::string text;
};

struct StoredTimeAssignment
{
    int id = 0;
    int persNr = 0;
    int date = 0;
    int time = 0;
    int timespan = 0;
    std::string text;
    std::string project;
    std::string subproject;
    std::string workpackage;
};

struct Release
{
    std::string tagName;
    std::string htmlUrl;
    std::string body;
};

class Server
{
public:
    explicit Server(Options options = {});
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    bool start(); // listens and serves on a thread of its own; false when it cannot bind
    void stop();  // ends held requests, joins the thread
    int port() const;
    std::string baseUrl() const; // "http://127.0.0.1:<port>/evoApps/"

    void setLatency(int ms);
    void setSessionIdleSeconds(int seconds);
    // The clock session expiry reads, for tests at its edge: milliseconds since the epoch, 0 for the real one.
    void setFixedTimeMs(long long msSinceEpoch);
    void setCompressReport(bool compress);
    void setExpiredSessionRedirects(bool redirect);
    void pushOverride(Operation operation, Override answer);
    void clearOverrides(); // also ends the refusal of re-sends after a cut connection
    void expireSessions(); // every signed-in session ends now

    std::vector<ReceivedRequest> received() const;
    std::vector<ReceivedRequest> received(Operation operation) const;
    void clearReceived();
    // Requests of `operation` that arrived while an earlier one of it was still being carried out.
    int overlapping(Operation operation) const;

    // Data, for tests to arrange and inspect. Users' passwords are stored hashed.
    int addUser(const std::string &username, const std::string &password, int persNr, const std::string &fullName,
                const std::string &email);
    void setPassword(const std::string &username, const std::string &password);
    void setHolidays(int persNr, double entitlement, double remaining);
    void setCarriedBalance(int persNr, int minutes); // flexitime balance before any month (default 10:30)
    void addProject(const std::string &value, const std::string &label);
    void clearProjects();
    int addBooking(const StoredBooking &booking); // returns the new number
    int addTimeAssignment(const StoredTimeAssignment &timeAssignment);
    std::vector<StoredBooking> bookings(int persNr) const;
    std::vector<StoredTimeAssignment> timeAssignments(int persNr) const;
    void clearEntries();
    void setReleases(const std::vector<Release> &releases);
    void setReleasesRaw(const std::string &body); // any text, for malformed lists

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Demo user created in every new database.
constexpr const char *DemoUsername = "demo";
constexpr const char *DemoPassword = "demo";
constexpr int DemoPersNr = 4711;

} // namespace standin
