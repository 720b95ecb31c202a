#include "daybar.h"

#include <algorithm>

qint64 DayBar::scaleOf(const QVector<WeekFigures::Day> &days)
{
    qint64 scale = 3600;
    for (const WeekFigures::Day &day : days)
        scale = std::max({scale, day.targetSecs, day.bookedKnown ? day.bookedSecs : 0});
    return scale;
}

DayBar DayBar::of(const WeekFigures::Day &day, qint64 scaleSecs)
{
    const auto share = [scaleSecs](qint64 secs) {
        return scaleSecs > 0 ? std::clamp(double(secs) / double(scaleSecs), 0.0, 1.0) : 0.0;
    };
    DayBar bar;
    bar.target = share(day.targetSecs);
    if (!day.bookedKnown)
        return bar;
    bar.booked = share(day.bookedSecs);
    // By the figures the text shows (whole minutes), so the bar never disagrees with the difference.
    const qint64 difference = day.differenceSecs / 60;
    bar.sign = difference > 0 ? Sign::Over : difference < 0 ? Sign::Short : Sign::Even;
    return bar;
}
