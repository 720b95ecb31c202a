#pragma once

#include "horolan.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QTimeZone>
#include <QVector>

// The entries of a range as files for other programs: CSV (RFC 4180) for a spreadsheet, iCalendar
// (RFC 5545) for a calendar. Plain functions from entries to bytes; writeExport puts them on disk.
namespace weekexport {

struct Entries
{
    QVector<Horolan::Booking> bookings;
    QVector<Horolan::TimeAssignment> timeAssignments;
    QMap<QString, QString> labels; // project value to label
};

// UTF-8 with a byte order mark (so a spreadsheet takes it as UTF-8 without asking), CRLF line ends, a
// header row, one row per booking and per time assignment, clock times in `zone`. A text that a
// spreadsheet would take for a formula begins with an apostrophe; dates, times and durations stay as they are.
QByteArray csv(const Entries &entries, const QTimeZone &zone);

// One VEVENT per finished time assignment (per part, where it goes on after a break) in `zone`, which the
// file describes in a VTIMEZONE; one on a day whose bookings do not pair up is a whole-day event that
// says so. `uidDomain` makes the UIDs unique to the server, `now` is the stamp of every event.
QByteArray icalendar(const Entries &entries, const QTimeZone &zone, const QString &uidDomain, const QDateTime &now);

// Field and text escaping, for the tests of the rules themselves.
QByteArray csvField(const QString &value);
QString icalendarText(const QString &value);
// Folds a content line at 75 octets without splitting a UTF-8 sequence.
QByteArray foldLine(const QByteArray &line);

// Writes `content` through a temporary file that replaces `path` only when complete. False with the
// reason in `error` otherwise; no partial file remains.
bool writeExport(const QString &path, const QByteArray &content, QString *error);

} // namespace weekexport
