#pragma once

#include "weekfigures.h"

#include <QDate>
#include <QVector>

// The month that holds a date as a calendar: its ISO weeks as rows, each day's booked time against its
// target, the week's subtotals and the month's totals, the time per project. Days of the neighbouring
// months fill the rows but count nowhere. Computed from the month's entries alone.
struct MonthFigures
{
    struct Week
    {
        int isoWeek = 0;
        QVector<WeekFigures::Day> days; // seven, Monday first
        // Of the week's days in the month whose booked time is known.
        qint64 bookedSecs = 0;
        qint64 targetSecs = 0;
        qint64 differenceSecs = 0;
    };

    QDate first; // the first of the month
    QVector<Week> weeks;
    qint64 bookedSecs = 0;
    qint64 targetSecs = 0;
    qint64 differenceSecs = 0;
    qint64 balanceSecs = 0; // booked minus target of the days up to today
    int daysLeftOut = 0;    // days of the month whose booked time is unknown
    qint64 assignedSecs = 0;
    QVector<WeekFigures::Project> projects; // largest first

    static MonthFigures compute(const QDate &date, const QVector<Horolan::Booking> &bookings,
                                const QVector<Horolan::TimeAssignment> &timeAssignments, const WeekTargets &targets,
                                const QMap<QString, QString> &labels, const QDateTime &now);
};
