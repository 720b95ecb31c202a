/*
 * Keeps users, sessions, projects, bookings and time assignments in one SQLite connection. A Store
 * has to be opened before use: open() creates the tables in a new database and can fill in demo
 * days, and the other calls then work on the same handle. A typical call takes the mutex, prepares
 * a short-lived Statement, binds its values, steps it and copies the columns into plain structs,
 * so no result depends on the statement afterwards. The lock is declared before the Statement, so
 * the statement is finalized while the mutex is still held. The mutex is recursive because open()
 * holds it while the demo data goes through the ordinary locking add methods.
 */
#include "store.h"

#include "calendar.h"

#include <sodium.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>

namespace standin {

namespace {

// Owns one prepared statement for the length of a scope. If preparing fails, the error is printed
// and the pointer stays null; step() and run() then return false, so callers need no separate
// check. Copying is disabled because two owners would finalize the same handle. Parameters count
// from 1, but columns count from 0.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "standin: SQL error: %s\n", sqlite3_errmsg(db));
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Each bind overload returns the object, so that values can be chained in front of run().
    Statement &bind(int i, int v)
    {
        sqlite3_bind_int(m_stmt, i, v);
        return *this;
    }
    Statement &bind(int i, long long v)
    {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Statement &bind(int i, double v)
    {
        sqlite3_bind_double(m_stmt, i, v);
        return *this;
    }
    Statement &bind(int i, const std::string &v)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy. Callers bind temporaries, such as the
        // result of hashPassword(), which are gone before the statement is stepped.
        sqlite3_bind_text(m_stmt, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while there is a row to read. The column getters are meant to be used only after this
    // has returned true.
    bool step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    // For statements whose rows do not matter. Success means that the statement ran, not that it
    // changed something: an UPDATE matching no row also returns true, which is why several callers
    // look at sqlite3_changes() as well.
    bool run()
    {
        if (!m_stmt)
            return false;
        int rc = sqlite3_step(m_stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    int integer(int col) { return sqlite3_column_int(m_stmt, col); }
    long long integer64(int col) { return sqlite3_column_int64(m_stmt, col); }
    double real(int col) { return sqlite3_column_double(m_stmt, col); }
    std::string text(int col)
    {
        // The text is fetched before its byte count, so that the count refers to the UTF-8 form
        // just returned. SQL NULL becomes an empty string.
        const unsigned char *t = sqlite3_column_text(m_stmt, col);
        return t ? std::string(reinterpret_cast<const char *>(t),
                               static_cast<size_t>(sqlite3_column_bytes(m_stmt, col)))
                 : std::string();
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Run as one script, in this order: sqlite_sequence exists only once a table with AUTOINCREMENT
// has been created, so the row that seeds it has to follow entryNumbers. With the seed at 1000,
// the first number handed out is 1001. Project values are not unique, so one value may have
// several labels. The default of 37800 carried seconds is 10 h 30 min.
const char *const Schema = R"(
CREATE TABLE users (persNr INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, passwordHash TEXT NOT NULL,
    fullName TEXT NOT NULL, email TEXT NOT NULL, holidayEntitlement REAL NOT NULL DEFAULT 30.0,
    holidayRemaining REAL NOT NULL DEFAULT 30.0, carriedSeconds INTEGER NOT NULL DEFAULT 37800);
CREATE TABLE sessions (id TEXT PRIMARY KEY, persNr INTEGER NOT NULL, lastUsedMs INTEGER NOT NULL);
CREATE TABLE entryNumbers (number INTEGER PRIMARY KEY AUTOINCREMENT);
INSERT INTO sqlite_sequence (name, seq) VALUES ('entryNumbers', 1000);
CREATE TABLE bookings (id INTEGER PRIMARY KEY, persNr INTEGER NOT NULL, date INTEGER NOT NULL,
    time INTEGER NOT NULL, timespan INTEGER NOT NULL, type TEXT NOT NULL, text TEXT NOT NULL);
CREATE TABLE timeAssignments (id INTEGER PRIMARY KEY, persNr INTEGER NOT NULL, date INTEGER NOT NULL,
    time INTEGER NOT NULL, timespan INTEGER NOT NULL, text TEXT NOT NULL, project TEXT NOT NULL,
    subproject TEXT NOT NULL, workpackage TEXT NOT NULL);
CREATE TABLE projects (position INTEGER PRIMARY KEY AUTOINCREMENT, value TEXT NOT NULL, label TEXT NOT NULL);
)";

// The result holds the algorithm, salt and cost limits together with the hash, so checking needs
// no other column, and changing the limits here affects new hashes only. The salt is random, so
// equal passwords give different strings. Returns an empty string if hashing fails, for instance
// for lack of memory.
std::string hashPassword(const std::string &password, bool cheap)
{
    // A file database keeps the interactive cost; the throw-away in-memory ones of the tests the minimum.
    unsigned long long ops = cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t mem = cheap ? crypto_pwhash_MEMLIMIT_MIN : 16u * 1024u * 1024u;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.c_str(), password.size(), ops, mem) != 0)
        return {};
    return out;
}

// Reads by position: the SELECTs in booking() and bookings() must list their columns in exactly
// this order.
StoredBooking readBooking(Statement &s)
{
    StoredBooking b;
    b.id = s.integer(0);
    b.persNr = s.integer(1);
    b.date = s.integer(2);
    b.time = s.integer(3);
    b.timespan = s.integer(4);
    b.type = s.text(5);
    b.text = s.text(6);
    return b;
}

// The same contract as readBooking(), here with the SELECTs in timeAssignment() and
// timeAssignments().
StoredTimeAssignment readTimeAssignment(Statement &s)
{
    StoredTimeAssignment t;
    t.id = s.integer(0);
    t.persNr = s.integer(1);
    t.date = s.integer(2);
    t.time = s.integer(3);
    t.timespan = s.integer(4);
    t.text = s.text(5);
    t.project = s.text(6);
    t.subproject = s.text(7);
    t.workpackage = s.text(8);
    return t;
}

// A small deterministic generator, so the demo days look the same on every run of a given date.
struct Dice
{
    unsigned state;
    // Unsigned arithmetic wraps on overflow, so the sequence is well defined for each seed.
    explicit Dice(int seed) : state(static_cast<unsigned>(seed) * 2654435761u + 12345u) {}
    // Returns 0 to n - 1; n must be positive. The upper 16 bits are used because the low bits of
    // such a generator repeat after short periods.
    int roll(int n)
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
    }
};

} // namespace

// libsodium has to be initialized before the hashing and random calls below. Repeating it is
// harmless: sodium_init() returns 1 when it has already run, so several stores can exist in one
// process.
Store::Store()
{
    if (sodium_init() < 0)
        std::fprintf(stderr, "standin: libsodium cannot start\n");
}

Store::~Store()
{
    if (m_db)
        sqlite3_close(m_db);
}

// Runs one or more statements that take no parameters and prints any error. It does not lock; the
// callers already hold the mutex. The message is allocated by SQLite and must go back through
// sqlite3_free().
bool Store::exec(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "standin: SQL error: %s\n", message ? message : "?");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool Store::open(const std::string &path, bool demoData, std::string &error)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_inMemory = path.empty();
    // Tested before sqlite3_open(), which may create a missing file itself and so hide that it was
    // new.
    bool isNew = m_inMemory || !std::ifstream(path).good();
    if (sqlite3_open(m_inMemory ? ":memory:" : path.c_str(), &m_db) != SQLITE_OK) {
        // SQLite normally supplies a handle even when opening fails, so the message can be read
        // from it; the destructor closes it.
        error = sqlite3_errmsg(m_db);
        return false;
    }
    // Waits up to two seconds when another connection holds the database lock, instead of failing
    // at once.
    sqlite3_busy_timeout(m_db, 2000);
    // A file that exists but has no users table, such as an empty one, still counts as new. The
    // probe lives only in this block, so its read has ended before the tables are created.
    if (!isNew) {
        Statement probe(m_db, "SELECT count(*) FROM sqlite_master WHERE name = 'users'");
        isNew = !probe.step() || probe.integer(0) == 0;
    }
    if (isNew) {
        // Tables and demo rows go into one transaction, which spares a separate commit for each of
        // the many demo inserts.
        if (!exec("BEGIN") || !exec(Schema)) {
            error = "cannot create the tables";
            return false;
        }
        if (demoData)
            fillDemoData();
        exec("COMMIT");
    }
    return true;
}

// Expects the mutex to be held. The holiday and carried-time columns are left out and take the
// schema's defaults. A persNr or username already in use breaks a constraint and gives 0, so
// persNr itself must not be 0.
int Store::addUserLocked(const std::string &username, const std::string &password, int persNr,
                         const std::string &fullName, const std::string &email)
{
    Statement s(m_db, "INSERT INTO users (persNr, username, passwordHash, fullName, email) VALUES (?, ?, ?, ?, ?)");
    s.bind(1, persNr).bind(2, username).bind(3, hashPassword(password, m_inMemory)).bind(4, fullName).bind(5, email);
    return s.run() ? persNr : 0;
}

int Store::addUser(const std::string &username, const std::string &password, int persNr, const std::string &fullName,
                   const std::string &email)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return addUserLocked(username, password, persNr, fullName, email);
}

bool Store::setPassword(const std::string &username, const std::string &password)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "UPDATE users SET passwordHash = ? WHERE username = ?");
    s.bind(1, hashPassword(password, m_inMemory)).bind(2, username);
    // The count belongs to the connection's latest change, so it is read after run() and under the
    // same lock. An unknown username changes 0 rows and gives false.
    return s.run() && sqlite3_changes(m_db) == 1;
}

// Returns 0 for an unknown username and a wrong password alike. Number and hash are copied out in
// the inner scope, because the statement and the lock both end with it.
int Store::checkPassword(const std::string &username, const std::string &password)
{
    std::string hash;
    int persNr = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        Statement s(m_db, "SELECT persNr, passwordHash FROM users WHERE username = ?");
        s.bind(1, username);
        if (!s.step())
            return 0;
        persNr = s.integer(0);
        hash = s.text(1);
    }
    // Verified outside the lock: the hash is the slow part and needs no database.
    if (crypto_pwhash_str_verify(hash.c_str(), password.c_str(), password.size()) != 0)
        return 0;
    return persNr;
}

std::optional<UserRow> Store::user(int persNr)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "SELECT persNr, username, fullName, email, holidayEntitlement, holidayRemaining, carriedSeconds "
                      "FROM users WHERE persNr = ?");
    s.bind(1, persNr);
    if (!s.step())
        return std::nullopt;
    UserRow u;
    u.persNr = s.integer(0);
    u.username = s.text(1);
    u.fullName = s.text(2);
    u.email = s.text(3);
    u.holidayEntitlement = s.real(4);
    u.holidayRemaining = s.real(5);
    u.carriedSeconds = s.integer(6);
    return u;
}

// An unknown persNr matches no row and is silently ignored; setCarriedSeconds() behaves the same
// way.
void Store::setHolidays(int persNr, double entitlement, double remaining)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "UPDATE users SET holidayEntitlement = ?, holidayRemaining = ? WHERE persNr = ?");
    s.bind(1, entitlement).bind(2, remaining).bind(3, persNr).run();
}

void Store::setCarriedSeconds(int persNr, int seconds)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "UPDATE users SET carriedSeconds = ? WHERE persNr = ?");
    s.bind(1, seconds).bind(2, persNr).run();
}

// The id is 16 random bytes written as 32 uppercase hex digits. A persNr of 0 stores a session
// that is not signed in yet.
std::string Store::createSession(int persNr, long long nowMs)
{
    unsigned char raw[16];
    randombytes_buf(raw, sizeof raw);
    std::string id;
    for (unsigned char c : raw) {
        // Two digits and the terminator; "%02X" keeps the leading zero, so byte 10 becomes "0A"
        // and the id length never varies.
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02X", c);
        id += buf;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "INSERT INTO sessions (id, persNr, lastUsedMs) VALUES (?, ?, ?)");
    s.bind(1, id).bind(2, persNr).bind(3, nowMs).run();
    return id;
}

std::optional<SessionRow> Store::session(const std::string &id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "SELECT id, persNr, lastUsedMs FROM sessions WHERE id = ?");
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return SessionRow{s.text(0), s.integer(1), s.integer64(2)};
}

// Only moves the time of an existing session; an unknown id does not create one.
void Store::touchSession(const std::string &id, long long nowMs)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "UPDATE sessions SET lastUsedMs = ? WHERE id = ?");
    s.bind(1, nowMs).bind(2, id).run();
}

void Store::removeSession(const std::string &id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "DELETE FROM sessions WHERE id = ?");
    s.bind(1, id).run();
}

void Store::removeAllSessions()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    exec("DELETE FROM sessions");
}

void Store::addProject(const std::string &value, const std::string &label)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "INSERT INTO projects (value, label) VALUES (?, ?)");
    s.bind(1, value).bind(2, label).run();
}

void Store::clearProjects()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    exec("DELETE FROM projects");
}

// Position grows with each insert, so projects come back in the order they were added, repeated
// values included.
std::vector<ProjectRow> Store::projects()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "SELECT value, label FROM projects ORDER BY position");
    std::vector<ProjectRow> out;
    while (s.step())
        out.push_back({s.text(0), s.text(1)});
    return out;
}

std::string Store::projectLabel(const std::string &value)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The highest position wins when a value was added more than once; an unknown value gives an
    // empty string.
    Statement s(m_db, "SELECT label FROM projects WHERE value = ? ORDER BY position DESC LIMIT 1");
    s.bind(1, value);
    return s.step() ? s.text(0) : std::string();
}

// The caller must hold the mutex: the last row id belongs to the connection, and an insert from
// another thread in between would replace it. AUTOINCREMENT does not reuse numbers, so deleted
// entries leave gaps, and so does an insert that fails after drawing its number.
int Store::nextNumber()
{
    // Bookings and time assignments draw from one sequence, so a number never names both kinds.
    exec("INSERT INTO entryNumbers DEFAULT VALUES");
    return static_cast<int>(sqlite3_last_insert_rowid(m_db));
}

int Store::addBooking(const StoredBooking &b)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int id = nextNumber();
    Statement s(m_db,
                "INSERT INTO bookings (id, persNr, date, time, timespan, type, text) VALUES (?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, id).bind(2, b.persNr).bind(3, b.date).bind(4, b.time).bind(5, b.timespan).bind(6, b.type).bind(7, b.text);
    return s.run() ? id : 0;
}

// Overwrites all columns but the id, persNr included, so the caller has to pass a complete
// booking. Saving unchanged values still counts as one changed row; false means that the id is
// unknown or the statement failed.
bool Store::updateBooking(const StoredBooking &b)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db,
                "UPDATE bookings SET persNr = ?, date = ?, time = ?, timespan = ?, type = ?, text = ? WHERE id = ?");
    s.bind(1, b.persNr)
        .bind(2, b.date)
        .bind(3, b.time)
        .bind(4, b.timespan)
        .bind(5, b.type)
        .bind(6, b.text)
        .bind(7, b.id);
    return s.run() && sqlite3_changes(m_db) == 1;
}

std::optional<StoredBooking> Store::booking(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "SELECT id, persNr, date, time, timespan, type, text FROM bookings WHERE id = ?");
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return readBooking(s);
}

bool Store::removeBooking(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "DELETE FROM bookings WHERE id = ?");
    s.bind(1, id);
    return s.run() && sqlite3_changes(m_db) == 1;
}

// Both end dates are included. Dates are yyyymmdd integers, so comparing numbers compares days:
// 20240131 comes before 20240201. Entries with equal times follow their id, which is the order
// they were added in.
std::vector<StoredBooking> Store::bookings(int persNr, int startDate, int endDate)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "SELECT id, persNr, date, time, timespan, type, text FROM bookings "
                      "WHERE persNr = ? AND date BETWEEN ? AND ? ORDER BY date, time, id");
    s.bind(1, persNr).bind(2, startDate).bind(3, endDate);
    std::vector<StoredBooking> out;
    while (s.step())
        out.push_back(readBooking(s));
    return out;
}

int Store::addTimeAssignment(const StoredTimeAssignment &t)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int id = nextNumber();
    Statement s(m_db, "INSERT INTO timeAssignments (id, persNr, date, time, timespan, text, project, subproject, "
                      "workpackage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, id).bind(2, t.persNr).bind(3, t.date).bind(4, t.time).bind(5, t.timespan).bind(6, t.text);
    s.bind(7, t.project).bind(8, t.subproject).bind(9, t.workpackage);
    return s.run() ? id : 0;
}

bool Store::updateTimeAssignment(const StoredTimeAssignment &t)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "UPDATE timeAssignments SET persNr = ?, date = ?, time = ?, timespan = ?, text = ?, project = ?, "
                      "subproject = ?, workpackage = ? WHERE id = ?");
    s.bind(1, t.persNr).bind(2, t.date).bind(3, t.time).bind(4, t.timespan).bind(5, t.text).bind(6, t.project);
    s.bind(7, t.subproject).bind(8, t.workpackage).bind(9, t.id);
    return s.run() && sqlite3_changes(m_db) == 1;
}

std::optional<StoredTimeAssignment> Store::timeAssignment(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "SELECT id, persNr, date, time, timespan, text, project, subproject, workpackage "
                      "FROM timeAssignments WHERE id = ?");
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return readTimeAssignment(s);
}

bool Store::removeTimeAssignment(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "DELETE FROM timeAssignments WHERE id = ?");
    s.bind(1, id);
    return s.run() && sqlite3_changes(m_db) == 1;
}

std::vector<StoredTimeAssignment> Store::timeAssignments(int persNr, int startDate, int endDate)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Statement s(m_db, "SELECT id, persNr, date, time, timespan, text, project, subproject, workpackage "
                      "FROM timeAssignments WHERE persNr = ? AND date BETWEEN ? AND ? ORDER BY date, time, id");
    s.bind(1, persNr).bind(2, startDate).bind(3, endDate);
    std::vector<StoredTimeAssignment> out;
    while (s.step())
        out.push_back(readTimeAssignment(s));
    return out;
}

// Leaves entryNumbers alone, so entries added later continue the numbering instead of starting at
// 1001 again.
void Store::clearEntries()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    exec("DELETE FROM bookings; DELETE FROM timeAssignments;");
}

// Called by open() with the mutex held and a transaction running. It books the working days of the
// current month before today, so on the first of a month there are none.
void Store::fillDemoData()
{
    addUserLocked(DemoUsername, DemoPassword, DemoPersNr, "Erika Mustermann", "erika.mustermann@example.com");
    Statement holidays(m_db, "UPDATE users SET holidayEntitlement = 30.0, holidayRemaining = 17.5 WHERE persNr = ?");
    holidays.bind(1, DemoPersNr).run();

    struct Work
    {
        const char *project, *subproject, *workpackage, *text;
    };
    // P-2000 is listed twice: projects() returns both rows, while projectLabel() gives "Verwaltung
    // (intern)", the later one.
    const ProjectRow projectRows[] = {{"P-1000", "Kundenportal"},          {"P-2000", "Interne Verwaltung"},
                                      {"P-3100", "Zeiterfassung Wartung"}, {"P-4200", "Schulung"},
                                      {"P-5300", "Rechenzentrum Umzug"},   {"P-2000", "Verwaltung (intern)"}};
    for (const ProjectRow &p : projectRows)
        addProject(p.value, p.label);
    const Work work[] = {
        {"P-1000", "Backend", "Schnittstellen", "REST-Anbindung Lager"},
        {"P-1000", "Frontend", "Formulare", "Bestellmaske überarbeitet"},
        {"P-2000", "Team", "Besprechung", "Wochenrunde"},
        {"P-3100", "Fehler", "Analyse", "Ticket 4711 nachgestellt"},
        {"P-4200", "Intern", "Vorbereitung", "Schulungsunterlagen"},
        {"P-5300", "Netz", "Planung", "Verkabelung Raum 2"},
        {"P-1000", "Backend", "Tests", "Lasttests"},
    };

    // The qualifier is needed because the local variable already hides the method's name in its
    // own initializer.
    int today = this->today();
    // 20240517 / 100 * 100 + 1 gives 20240501. The loop stays within one month, so adding 1 always
    // gives a real date.
    int first = today / 100 * 100 + 1;
    for (int date = first; date < today; ++date) {
        if (calendar::weekday(date) > 5)
            continue;
        // Seeding per date makes each day independent of how many days came before it. Within a
        // day the order of the rolls matters: an extra one shifts the values that follow.
        Dice dice(date);
        // The ranges keep the four times in order: in at 7:50 to 8:15, out at 11:45 to 12:30, back
        // 25 to 40 minutes later, and out at 16:00 to 17:25. The last term of out2 adds the
        // minutes the day began after 7:50, so a late start also ends later.
        int in1 = 7 * 3600 + 50 * 60 + dice.roll(26) * 60;
        int out1 = 11 * 3600 + 45 * 60 + dice.roll(46) * 60;
        int in2 = out1 + (25 + dice.roll(16)) * 60;
        int out2 = 16 * 3600 + dice.roll(61) * 60 + (in1 - 7 * 3600 - 50 * 60);
        const std::pair<int, int> periods[] = {{in1, out1}, {in2, out2}};
        // Seconds assigned so far this day, without the break. If the morning lasts 15000 s, the
        // afternoon's first assignment starts at 15000, not at the clock time of in2.
        int assigned = 0;
        for (const auto &period : periods) {
            StoredBooking b;
            // "K" opens a period and "G" closes it. One struct serves both inserts, with only time
            // and type changed.
            b.persNr = DemoPersNr;
            b.date = date;
            b.time = calendar::hhmmssOf(period.first);
            b.type = "K";
            addBooking(b);
            b.time = calendar::hhmmssOf(period.second);
            b.type = "G";
            addBooking(b);

            // One or two time assignments fill the period exactly, laid end to end on the assigned axis.
            int length = period.second - period.first;
            int parts = 1 + dice.roll(2);
            // With two parts, the first is half the period rounded down to a quarter hour, then
            // moved by -15, 0 or +15 minutes. For 15000 s: 7500 becomes 7200, and the rolls give
            // 6300, 7200 or 8100; the second part takes the rest, so the sum stays exact.
            int firstPart = parts == 1 ? length : (length / 2 / 900) * 900 + dice.roll(3) * 900 - 900;
            // Keeps both parts longer than zero if the ranges above are ever narrowed; at present
            // a period lasts at least 2 h 50 min and does not get here.
            if (firstPart <= 0 || firstPart >= length)
                firstPart = length / 2;
            // With a single part the second length is 0, and the loop does not reach it.
            int lengths[] = {parts == 1 ? length : firstPart, length - firstPart};
            for (int i = 0; i < parts; ++i) {
                const Work &w = work[static_cast<size_t>(dice.roll(7))];
                StoredTimeAssignment t;
                t.persNr = DemoPersNr;
                t.date = date;
                t.time = calendar::hhmmssOf(assigned);
                t.timespan = calendar::hhmmssOf(lengths[i]);
                t.text = w.text;
                t.project = w.project;
                t.subproject = w.subproject;
                t.workpackage = w.workpackage;
                addTimeAssignment(t);
                assigned += lengths[i];
            }
        }
    }
}

} // namespace standin
