#pragma once

// What the tests of the day share, with a window or without: the program's clock fixed, today's entries
// seeded into the stand-in, and what it holds as compact texts.

#include "horolan.h"

#include <standin/server.h>

#include <QDate>
#include <QStringList>
#include <QTime>

namespace dayseed {

// Signs `client` in as the stand-in's demo user; false when any step fails.
bool signIn(Horolan &client, Horolan::UserInfo *user);

// The clock the program sees, fixed for one test function on the day it was made: a run over midnight
// still sees one day, and only the times the test sets.
class FixedClock
{
public:
    explicit FixedClock(const QTime &time);
    ~FixedClock();
    void set(const QTime &time);
    // `days` after the day it was made.
    void set(int days, const QTime &time);

private:
    QDate m_day;
};

// Today as the program sees it (a fixed clock's day), as yyyymmdd; and such a number as a date.
int today();
QDate date(int yyyymmdd);

// Seeding helpers; times as hhmmss.
int addBooking(standin::Server &server, int date, int time, const char *type);
int addTimeAssignment(standin::Server &server, int date, int time, int timespan, const char *project,
                      const char *subproject = "", const char *workpackage = "", const char *text = "");

// What the stand-in holds, as compact texts: bookings "K 080000", time assignments
// "000000 040000 P1/sub/wp/text", both in the order of their numbers.
QString hhmmss(int value);
QStringList storedBookings(standin::Server &server);
QStringList storedTimeAssignments(standin::Server &server);
// Seeds yesterday as a day left running: clocked in at 08:00, P1 running since. Gives yesterday as yyyymmdd.
int seedRunningYesterday(standin::Server &server);
// Seeds today from lines "B K 080000" and "T 000000 040000 P1".
void seed(standin::Server &server, const QStringList &lines);
size_t requests(standin::Server &server, standin::Operation operation);

// The presses refused on the day they are judged on, for a test's _data function: columns "day" (seed
// lines), "startPress", "project" (empty: none given), "time" (null: none given) and "sentence", the
// refusal's first sentence.
void addRefusedRows();
} // namespace dayseed
