/*
 * Turns short text lines, each a booking type and a clock time parted by one space, into numbered
 * booking records that the tests feed to a working day.
 */
#pragma once

#include "horolan.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVector>

// "K 08:00" lines as the server would deliver them for `date`, numbered from 1.
inline QVector<Horolan::Booking> bookings(const QDate &date, const QStringList &lines)
{
    QVector<Horolan::Booking> result;
    int id = 1;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        Horolan::Booking booking;
        booking.id = id++;
        // A line past midnight gets this date too; only its place in the list tells it is later.
        booking.date = date;
        booking.type = parts.at(0);
        booking.time = QTime::fromString(parts.at(1), QStringLiteral("HH:mm"));
        booking.timespan = QTime(0, 0);
        result.append(booking);
    }
    return result;
}
