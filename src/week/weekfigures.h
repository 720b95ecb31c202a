#pragma once

#include "horolan.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>

#include <array>

// The daily target of each weekday in seconds, Monday first.
using WeekTargets = std::array<qint64, 7>;

// Where the user stands in one week (Monday to Sunday): booked time per day against the target, the
// totals, the balance up to today and the assigned time per project. Computed from the week's entries
// alone, so the week view only shows it.
struct WeekFigures
{
    struct Day
    {
        QDate date;
        // Unknown when the bookings do not pair up, when the day check finds the day illegal or when a
        // day other than today was never clocked out: nothing is counted for the day then.
        bool bookedKnown = true;
        qint64 bookedSecs = 0;
        qint64 targetSecs = 0;
        qint64 differenceSecs = 0;
        bool running = false;       // clocked in today
        bool notClockedOut = false; // clocked in on another day than today
        // The day check's verdict; `message` says why a day is illegal.
        bool legal = true;
        QString message;
    };

    struct Project
    {
        QString project; // the value
        QString label;   // empty when the project list does not know the value
        QString subproject;
        QString workpackage;
        qint64 secs = 0;
        double share = 0; // of the week's assigned time, 0..1
    };

    QDate monday;
    int isoWeek = 0;
    int isoYear = 0;
    QVector<Day> days; // seven, Monday first
    qint64 bookedSecs = 0;
    qint64 targetSecs = 0;
    qint64 differenceSecs = 0;
    // Booked minus target of the days up to today: later days do not count against the user.
    qint64 balanceSecs = 0;
    qint64 assignedSecs = 0;
    QVector<Project> projects; // largest first
    // Days whose booked time is unknown, left out of the totals and the balance.
    int daysLeftOut = 0;

    // The week that holds `date`. `now` decides which day is today and how long a running period has
    // lasted; `labels` maps project values to their labels.
    static WeekFigures compute(const QDate &date, const QVector<Horolan::Booking> &bookings,
                               const QVector<Horolan::TimeAssignment> &timeAssignments, const WeekTargets &targets,
                               const QMap<QString, QString> &labels, const QDateTime &now);
    // One day from its own entries alone, as the week and the month count it.
    static Day dayOf(const QDate &date, const QVector<Horolan::Booking> &bookings,
                     const QVector<Horolan::TimeAssignment> &timeAssignments, qint64 targetSecs, const QDateTime &now);
};

// The finished time assignments of `from` to `to` summed by project, subproject and work package, largest
// first, with their share; the sum of all in `assignedSecs`.
QVector<WeekFigures::Project> projectTotals(const QVector<Horolan::TimeAssignment> &timeAssignments,
                                            const QMap<QString, QString> &labels, const QDate &from, const QDate &to,
                                            qint64 *assignedSecs);

// The Monday of the week that holds `date`.
QDate weekMonday(const QDate &date);

// What the window shows of the dates, by its tab: the arrows move by one of it.
enum class ShownSpan
{
    Day,
    Week,
    Month
};
// `date` moved by `steps` spans; a month step keeps the day of the month where the month has it, else
// takes the month's last day.
QDate stepShown(const QDate &date, ShownSpan span, int steps);

// "+01:30" or "-00:12": a signed duration for the difference columns, in whole minutes; under a minute
// either way reads "+00:00".
QString formatSignedDuration(qint64 secs);
