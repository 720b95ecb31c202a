// The line every benchmark prints per figure beside its own table, for scripts/bench to collect:
// RESULT<TAB>metric<TAB>value<TAB>unit<TAB>goal<TAB>holds, where holds is "yes", "no" or "-" (no goal).
#pragma once

#include <cstdio>
#include <string>

namespace bench {

inline const char *holds(bool met)
{
    return met ? "yes" : "no";
}

inline void result(const std::string &metric, double value, int decimals, const char *unit,
                   const std::string &goal = "-", const char *holds = "-")
{
    std::printf("RESULT\t%s\t%.*f\t%s\t%s\t%s\n", metric.c_str(), decimals, value, unit, goal.c_str(), holds);
    std::fflush(stdout);
}

// printf-style text for a goal that quotes the measured threshold.
template <typename... Args> std::string text(const char *format, Args... args)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

} // namespace bench
