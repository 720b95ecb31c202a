/*
 * Checks packed dates and times and converts them to plain counts and back, so that callers can do
 * arithmetic on them. Adding to a packed date breaks at a month's end; going through dayNumber and
 * dateOfDayNumber does not. The conversions check nothing, so untrusted numbers belong in
 * validDate or validTime first.
 */
#pragma once

// Dates as the numbers yyyyMMdd and times as hhmmss, the way the server keeps them.

#include <ctime>
#include <string>

namespace standin::calendar {

inline bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

inline int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; validDate tests it before calling.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

inline bool validDate(long long d)
{
    if (d < 10000101 || d > 99991231)
        return false;
    int y = static_cast<int>(d / 10000), m = static_cast<int>(d / 100 % 100), day = static_cast<int>(d % 100);
    return m >= 1 && m <= 12 && day >= 1 && day <= daysInMonth(y, m);
}

inline bool validTime(long long t)
{
    return t >= 0 && t / 10000 < 24 && t / 100 % 100 < 60 && t % 100 < 60;
}

inline int secondsOf(int hhmmss)
{
    // 13045 is 3600 + 1800 + 45 = 5445 seconds.
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}
inline int hhmmssOf(int seconds)
{
    // Hours do not wrap at midnight: 90000 seconds give 250000, which validTime rejects.
    return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
}

// Days since 1970-01-01 (proleptic Gregorian), after H. Hinnant's civil calendar algorithms.
inline long long dayNumber(int date)
{
    int y = date / 10000, m = date / 100 % 100, d = date % 100;
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

inline int dateOfDayNumber(long long z)
{
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
    return static_cast<int>(y * 10000 + m * 100 + d);
}

// 1 = Monday ... 7 = Sunday.
inline int weekday(int date)
{
    long long n = dayNumber(date);
    // Day 0 was a Thursday: (0 + 3) % 7 + 1 = 4. The doubled modulo keeps days before 1970 from
    // going negative.
    return static_cast<int>(((n % 7 + 7) % 7 + 3) % 7) + 1;
}

inline int today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

} // namespace standin::calendar
