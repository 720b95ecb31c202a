#pragma once

// The monthly report ("Auswertung"): the month's figures and the PDF document that shows them.

#include <string>
#include <vector>

namespace standin::report {

struct Clocking
{
    int date = 0; // yyyyMMdd
    int time = 0; // hhmmss
    std::string type;
};

struct Day
{
    int date = 0;
    std::string periods; // "08:02-12:14 12:45-16:31"
    int workedSeconds = 0;
    int targetSeconds = 0;
    bool counted = false; // before today, so it enters the balance
};

struct Month
{
    int year = 0;
    int month = 0;
    std::vector<Day> days;
    int previousSeconds = 0; // balance before the month
    int currentSeconds = 0;  // balance after the counted days
};

constexpr int DailyTargetSeconds = 7 * 3600 + 42 * 60;

// Pairs start ("K") and end ("G") clockings of each day; weekdays before `today` owe the daily target.
Month computeMonth(int anyDateOfMonth, int today, int carriedSeconds, std::vector<Clocking> clockings);

std::string formatBalance(int seconds); // "12:45", negative with the sign behind: "5:15-"
std::string formatDays(double days);    // "30.0", "1.5-"

struct Document
{
    std::string fullName;
    int persNr = 0;
    Month month;
    double holidayEntitlement = 0;
    double holidayRemaining = 0;
};

// The PDF bytes; content streams deflated when `compress`. Empty on a libharu failure.
std::string writePdf(const Document &document, bool compress);

} // namespace standin::report
