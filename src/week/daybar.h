#pragma once

#include "weekfigures.h"

#include <QMetaType>
#include <QVector>

// How one day's bar in the week's days list is drawn: the booked time and the target as shares of the
// week's longest day, and which side of the target the day ended on. The delegate only paints it.
struct DayBar
{
    enum class Sign
    {
        Unknown, // the booked time is not known: only the target is drawn
        Short,   // booked less than the target: the gap up to it is drawn hollow
        Even,
        Over // booked more than the target: the part beyond it is hatched
    };

    Sign sign = Sign::Unknown;
    double booked = 0; // share of the scale, 0 to 1
    double target = 0; // share of the scale, 0 to 1

    // The length the whole bar stands for: the longest booked time or target of the days, at least an hour,
    // so the days of one week compare by length.
    static qint64 scaleOf(const QVector<WeekFigures::Day> &days);
    static DayBar of(const WeekFigures::Day &day, qint64 scaleSecs);
};

Q_DECLARE_METATYPE(DayBar)
