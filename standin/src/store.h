#pragma once

// The stand-in's data in SQLite: users, sessions, bookings, time assignments and projects. Every
// member function locks, since the HTTP threads and the test thread use one store together.

#include "calendar.h"
#include "standin/server.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace standin {

struct UserRow
{
    int persNr = 0;
    std::string username;
    std::string fullName;
    std::string email;
    double holidayEntitlement = 30.0;
    double holidayRemaining = 30.0;
    int carriedSeconds = 0;
};

struct SessionRow
{
    std::string id;
    int persNr = 0; // 0: not signed in
    long long lastUsedMs = 0;
};

struct ProjectRow
{
    std::string value;
    std::string label;
};

class Store
{
public:
    Store();
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    // The stand-in's today as yyyymmdd: the demo days lead up to it and the report counts the days before
    // it. 0 (the default): the machine's date. Set before open().
    void setToday(int date) { m_today = date; }
    int today() const { return m_today ? m_today : calendar::today(); }

    // Empty path: in memory. A new database gets the tables and, with `demoData`, the demo user and days.
    bool open(const std::string &path, bool demoData, std::string &error);

    int addUser(const std::string &username, const std::string &password, int persNr, const std::string &fullName,
                const std::string &email);
    bool setPassword(const std::string &username, const std::string &password);
    int checkPassword(const std::string &username, const std::string &password); // persNr, or 0
    std::optional<UserRow> user(int persNr);
    void setHolidays(int persNr, double entitlement, double remaining);
    void setCarriedSeconds(int persNr, int seconds);

    std::string createSession(int persNr, long long nowMs);
    std::optional<SessionRow> session(const std::string &id);
    void touchSession(const std::string &id, long long nowMs);
    void removeSession(const std::string &id);
    void removeAllSessions();

    void addProject(const std::string &value, const std::string &label);
    void clearProjects();
    std::vector<ProjectRow> projects();
    std::string projectLabel(const std::string &value); // the last label given for the value

    int addBooking(const StoredBooking &booking);
    bool updateBooking(const StoredBooking &booking);
    std::optional<StoredBooking> booking(int id);
    bool removeBooking(int id);
    std::vector<StoredBooking> bookings(int persNr, int startDate = 0, int endDate = 99991231);

    int addTimeAssignment(const StoredTimeAssignment &timeAssignment);
    bool updateTimeAssignment(const StoredTimeAssignment &timeAssignment);
    std::optional<StoredTimeAssignment> timeAssignment(int id);
    bool removeTimeAssignment(int id);
    std::vector<StoredTimeAssignment> timeAssignments(int persNr, int startDate = 0, int endDate = 99991231);

    void clearEntries();

private:
    bool exec(const char *sql);
    int nextNumber();
    void fillDemoData();
    int addUserLocked(const std::string &username, const std::string &password, int persNr, const std::string &fullName,
                      const std::string &email);

    std::recursive_mutex m_mutex;
    sqlite3 *m_db = nullptr;
    bool m_inMemory = true;
    int m_today = 0;
};

} // namespace standin
