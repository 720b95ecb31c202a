#pragma once

#include <QString>
#include <QTime>

// What assistive technology reads for a strip: one sentence made of what the strip shows, so that a strip
// is announced as a whole and not as a row of loose labels.

// "START at 08:00, booking 1101"; `type` is the text the strip shows for the booking's type.
QString bookingStripName(const QString &type, const QTime &time, int id);
// A booking of a kept press, which the server has not numbered yet: "Start kept, not yet sent, 09:12";
// `type` is the booking's type ("K" a start, "G" an end).
QString keptBookingStripName(const QString &type, const QTime &time);
// "Kundenportal (P-1000), 01:30 hours"; a running one "…, open since 10:30", or "…, open" when the
// clock time it began at is not known.
QString timeAssignmentStripName(const QString &project, const QTime &timespan, const QTime &openSince = QTime());
// The second row and the number: "subproject S, work package W, text T, time assignment 1234", empty
// parts left out, and the number too while the server has given none (zero or below).
QString timeAssignmentStripDescription(const QString &subproject, const QString &workpackage, const QString &text,
                                       int id);
