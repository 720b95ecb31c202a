#include "dayseed.h"

#include "clock.h"
#include "testsupport.h"

#include <QTest>

#include <algorithm>

namespace dayseed {

// The day is remembered once, so later calls of set() stay on it even if the real date changes
// during the test.
FixedClock::FixedClock(const QTime &time) : m_day(QDate::currentDate())
{
    set(time);
}

FixedClock::~FixedClock()
{
    // A null date-time takes the fixed time away again, so it does not outlast this object and
    // reach the next test.
    Clock::setFixed(QDateTime());
}

void FixedClock::set(const QTime &time)
{
    Clock::setFixed(QDateTime(m_day, time));
}

void FixedClock::set(int days, const QTime &time)
{
    // Counted from the remembered day, not from the last one set: calling this twice with 1 gives
    // the same day both times.
    Clock::setFixed(QDateTime(m_day.addDays(days), time));
}

int today()
{
    // Reads Clock and not the system date, so it follows a FixedClock.
    return Clock::now().date().toString(QStringLiteral("yyyyMMdd")).toInt();
}

QDate date(int yyyymmdd)
{
    // For 20310305 the parts are 2031, then 203103 % 100 = 3, then 5. A number that is no real
    // date gives an invalid QDate.
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

int addBooking(standin::Server &server, int date, int time, const char *type)
{
    standin::StoredBooking booking;
    booking.persNr = standin::DemoPersNr;
    booking.date = date;
    booking.time = time;
    booking.type = type;
    return server.addBooking(booking);
}

int addTimeAssignment(standin::Server &server, int date, int time, int timespan, const char *project,
                      const char *subproject, const char *workpackage, const char *text)
{
    standin::StoredTimeAssignment timeAssignment;
    timeAssignment.persNr = standin::DemoPersNr;
    timeAssignment.date = date;
    timeAssignment.time = time;
    timeAssignment.timespan = timespan;
    timeAssignment.project = project;
    timeAssignment.subproject = subproject;
    timeAssignment.workpackage = workpackage;
    timeAssignment.text = text;
    return server.addTimeAssignment(timeAssignment);
}

QString hhmmss(int value)
{
    // Restores the leading zeros a number cannot hold: 80000 becomes "080000" and 0 becomes
    // "000000".
    return QString::asprintf("%06d", value);
}

QStringList storedBookings(standin::Server &server)
{
    auto bookings = server.bookings(standin::DemoPersNr);
    // Sorted by id, so the result does not depend on the order in which the server hands out its
    // entries. The id decides even where the times run the other way.
    std::sort(bookings.begin(), bookings.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    QStringList result;
    for (const auto &b : bookings)
        result << QString::fromStdString(b.type) + " " + hhmmss(b.time);
    return result;
}

QStringList storedTimeAssignments(standin::Server &server)
{
    auto timeAssignments = server.timeAssignments(standin::DemoPersNr);
    std::sort(timeAssignments.begin(), timeAssignments.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    // Each line holds time, timespan and then the four names with slashes between them. An
    // assignment of four hours on P1 with the other names empty reads "000000 040000 P1///".
    QStringList result;
    for (const auto &t : timeAssignments)
        result << hhmmss(t.time) + " " + hhmmss(t.timespan) + " " + QString::fromStdString(t.project) + "/" +
                      QString::fromStdString(t.subproject) + "/" + QString::fromStdString(t.workpackage) + "/" +
                      QString::fromStdString(t.text);
    return result;
}

// Seeds today from lines "B K 080000" and "T 000000 040000 P1".
void seed(standin::Server &server, const QStringList &lines)
{
    const int day = today();
    for (const QString &line : lines) {
        // The parts are split at single spaces and taken by position, so a line with a part
        // missing or a doubled space breaks the seeding. "080000" is read as the decimal number
        // 80000. A line that does not begin with "B" is taken as a time assignment.
        const QStringList parts = line.split(' ');
        if (parts.at(0) == QLatin1String("B"))
            addBooking(server, day, parts.at(2).toInt(), parts.at(1).toLatin1().constData());
        else
            addTimeAssignment(server, day, parts.at(1).toInt(), parts.at(2).toInt(),
                              parts.at(3).toLatin1().constData());
    }
}

size_t requests(standin::Server &server, standin::Operation operation)
{
    return server.received(operation).size();
}

bool signIn(Horolan &client, Horolan::UserInfo *user)
{
    bool done = false, ok = false;
    // Connects before sending, so that an answer cannot be missed. The result of the wait can be
    // ignored: without an answer `ok` is still false from the reset above it.
    const auto step = [&](auto signal, auto send) {
        done = ok = false;
        auto connection = QObject::connect(&client, signal, [&](bool success) {
            done = true;
            ok = success;
        });
        send();
        (void)QTest::qWaitFor([&]() { return done; }, testsupport::WaitMs);
        // The slot refers to local variables, so it must not stay connected when a late answer
        // could come after signIn() has returned.
        QObject::disconnect(connection);
        return ok;
    };
    // The order is fixed: login page, login, user data. The first step that fails or gets no
    // answer ends the sign-in.
    if (!step(&Horolan::loginPageFinished, [&]() { client.doLoginPage(); }))
        return false;
    if (!step(&Horolan::loginFinished,
              [&]() { client.doLogin(QString::fromLatin1(standin::DemoUsername), standin::DemoPassword); }))
        return false;
    done = ok = false;
    // Not done with step(), because this signal also carries the user data, which has to be copied
    // out while the slot runs.
    auto connection = QObject::connect(&client, &Horolan::userInfoFinished,
                                       [&](bool success, const QString &, const Horolan::UserInfo &info) {
                                           done = true;
                                           ok = success;
                                           *user = info;
                                       });
    client.doUserInfo();
    (void)QTest::qWaitFor([&]() { return done; }, testsupport::WaitMs);
    QObject::disconnect(connection);
    return ok;
}

int seedRunningYesterday(standin::Server &server)
{
    const int yesterday = Clock::now().date().addDays(-1).toString(QStringLiteral("yyyyMMdd")).toInt();
    // A clock-in at 08:00 without a clock-out, and an assignment with timespan 0: the day was left
    // running. The date is returned so that the caller can look up or extend these entries.
    addBooking(server, yesterday, 80000, "K");
    addTimeAssignment(server, yesterday, 0, 0, "P1");
    return yesterday;
}

// Meant for a test's _data function. Each row gives the lines for seed(), whether to press start
// or end, the project and time of the press, and the sentence expected in the refusal.
void addRefusedRows()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<bool>("startPress");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("end, not clocked in") << QStringList{} << false << QString() << QTime() << "Not clocked in.";
    QTest::newRow("end, clocked out") << QStringList{"B K 080000", "B G 090000", "T 000000 010000 P1"} << false
                                      << QString() << QTime() << "Not clocked in.";
    QTest::newRow("unknown project") << QStringList{} << true << "P9" << QTime() << "Unknown project \"P9\".";
    // The press has the very minute of the last entry, 08:00, and is refused as well, so a new
    // entry must be later and not merely no earlier.
    QTest::newRow("before the last entry") << QStringList{"B K 080000", "T 000000 000000 P1"} << true << "P2"
                                           << QTime(8, 0) << "The time 08:00 lies before the day's last entry.";
    QTest::newRow("illegal day") << QStringList{"B K 080000", "B K 090000"} << true << "P1" << QTime()
                                 << "Illegal state!";
}

} // namespace dayseed
