#pragma once

#include "horolan.h"

#include <QDateTime>
#include <QVector>

// A time assignment carries the assigned time before it, not a clock time: its day's time assignments fill
// the working periods one after the other. These are the clock times at which each began, on the real time
// axis (null where the day's bookings do not pair up), in the order of `timeAssignments`.
QVector<QDateTime> timeAssignmentStarts(const QVector<Horolan::Booking> &bookings,
                                        const QVector<Horolan::TimeAssignment> &timeAssignments);
