/*
 * Turns the entries into bytes in two independent ways and saves such bytes to disk. Both csv and
 * icalendar get the start times from timeAssignmentStarts, matched to the time assignments by
 * index, and the ends from endOf. Each value is escaped for its format before it joins a line:
 * csvField inside row for CSV, icalendarText and then foldLine for iCalendar. A time assignment
 * without an end keeps its CSV row but gives no calendar event.
 */
#include "weekexport.h"

#include "clocktimes.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <algorithm>

namespace weekexport {

namespace {

const QByteArray Crlf = QByteArrayLiteral("\r\n");

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QString isoTime(const QTime &time)
{
    // A null time becomes an empty field.
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

// A time assignment runs on the real clock from its start for its length; null while running.
QDateTime endOf(const Horolan::TimeAssignment &timeAssignment, const QDateTime &start)
{
    // The length is stored as a time of day, so its distance from midnight is the number of
    // seconds: 01:30:00 gives 5400. A null or zero timespan gives 0 and therefore no end.
    const qint64 secs = QTime(0, 0).secsTo(timeAssignment.timespan);
    if (secs <= 0 || !start.isValid())
        return QDateTime();
    return start.addSecs(secs);
}

QByteArray row(const QStringList &fields)
{
    QByteArray line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += csvField(fields.at(i));
    }
    return line + Crlf;
}

QByteArray localStamp(const QDateTime &at)
{
    // Writes the wall clock of whatever zone or offset the value carries, without naming it, so
    // callers convert the value first.
    return at.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
}

QByteArray offsetText(int secs)
{
    // The sign is split off before dividing, so hours and minutes both come from a positive
    // number: -12600 seconds are 210 minutes and give -0330. Odd seconds are dropped.
    const int minutes = (secs < 0 ? -secs : secs) / 60;
    return QStringLiteral("%1%2%3")
        .arg(secs < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

// The zone's rules over the years the events lie in, as observances with a fixed onset each. A zone
// without transitions (UTC) gets one standard observance.
QByteArray timezone(const QTimeZone &zone, const QByteArray &tzid, int firstYear, int lastYear)
{
    QByteArray out = "BEGIN:VTIMEZONE" + Crlf + foldLine("TZID:" + tzid) + Crlf;
    // The range starts a year before the first event, so that an event in January still finds the
    // change of the previous year that set its offset.
    const QDateTime from(QDate(firstYear - 1, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(lastYear + 1, 12, 31), QTime(23, 59), Qt::UTC);
    const QTimeZone::OffsetDataList transitions = zone.transitions(from, to);
    // Holds the offset in force ahead of the next transition. It starts with the offset at the
    // beginning of the range, and the loop carries it from one transition to the next.
    int before = zone.offsetFromUtc(from);
    if (transitions.isEmpty()) {
        out += "BEGIN:STANDARD" + Crlf + "DTSTART:19700101T000000" + Crlf + "TZOFFSETFROM:" + offsetText(before) +
               Crlf + "TZOFFSETTO:" + offsetText(before) + Crlf + "END:STANDARD" + Crlf;
    }
    for (const QTimeZone::OffsetData &transition : transitions) {
        const QByteArray kind = transition.daylightTimeOffset != 0 ? "DAYLIGHT" : "STANDARD";
        // The onset is given in the local time in force before it.
        const QDateTime onset = transition.atUtc.toOffsetFromUtc(before);
        // A change at 01:00 UTC from +0100 to +0200 gets the onset 020000, since the old offset
        // still applies to it.
        out += "BEGIN:" + kind + Crlf + "DTSTART:" + localStamp(onset) + Crlf + "TZOFFSETFROM:" + offsetText(before) +
               Crlf + "TZOFFSETTO:" + offsetText(transition.offsetFromUtc) + Crlf;
        if (!transition.abbreviation.isEmpty())
            out += foldLine("TZNAME:" + icalendarText(transition.abbreviation).toUtf8()) + Crlf;
        out += "END:" + kind + Crlf;
        before = transition.offsetFromUtc;
    }
    return out + "END:VTIMEZONE" + Crlf;
}

} // namespace

QByteArray csvField(const QString &value)
{
    // Quotes are added only where a comma, a quote or a line break would be misread; a quote
    // inside is doubled, so a "b" becomes "a ""b""". Searching the UTF-8 bytes works because these
    // ASCII values do not occur inside a multi-byte character.
    QByteArray bytes = value.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

QByteArray csv(const Entries &entries)
{
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF");
    // Machine-read columns: the header stays the same in every interface language.
    out += row({QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("End"), QStringLiteral("Duration"),
                QStringLiteral("Entry"), QStringLiteral("Type"), QStringLiteral("Project label"),
                QStringLiteral("Project"), QStringLiteral("Subproject"), QStringLiteral("Work package"),
                QStringLiteral("Text")});
    // Bookings come first as a block, not mixed with the time assignments by time. The empty
    // strings hold the columns a booking does not fill; both kinds of row must keep the header's
    // eleven columns in order.
    for (const Horolan::Booking &booking : entries.bookings)
        out += row({isoDate(booking.date), isoTime(booking.time), QString(), QString(), QStringLiteral("Booking"),
                    booking.type, QString(), QString(), QString(), QString(), booking.text});
    const QVector<QDateTime> starts = timeAssignmentStarts(entries.bookings, entries.timeAssignments);
    for (int i = 0; i < entries.timeAssignments.size(); ++i) {
        const Horolan::TimeAssignment &timeAssignment = entries.timeAssignments.at(i);
        const QDateTime start = starts.at(i);
        // An end carries its offset: it may lie on the next day or after a clock change.
        const QDateTime endAt = endOf(timeAssignment, start);
        // With a fixed offset the ISO text ends in that offset, as in 2024-05-02T01:00:00+02:00; a
        // plain local time would be written without one.
        const QDateTime end = endAt.isValid() ? endAt.toOffsetFromUtc(endAt.offsetFromUtc()) : QDateTime();
        out +=
            row({isoDate(timeAssignment.date), start.isValid() ? isoTime(start.time()) : QString(),
                 end.isValid() ? end.toString(Qt::ISODate) : QString(), isoTime(timeAssignment.timespan),
                 QStringLiteral("Time assignment"), QString(), entries.labels.value(timeAssignment.project),
                 timeAssignment.project, timeAssignment.subproject, timeAssignment.workpackage, timeAssignment.text});
    }
    return out;
}

// Escapes in a single pass, so a backslash added here is not escaped again: a;b becomes a\;b. It
// must run before foldLine, because it would turn the line breaks of a folded line into text.
QString icalendarText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // CRLF and a lone CR are one line break, as a lone LF is.
            out += QStringLiteral("\\n");
            // Skips the LF of a CRLF pair, which would otherwise give a second line break.
            if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c.unicode() < 0x20 && c != QLatin1Char('\t')) {
            // Other control characters are not allowed in a content line.
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray foldLine(const QByteArray &line)
{
    QByteArray out;
    int used = 0;
    int limit = 75;
    for (int i = 0; i < line.size();) {
        int length = 1;
        const auto byte = static_cast<unsigned char>(line.at(i));
        // The first byte of a UTF-8 character tells its length, 0xE2 for example three bytes, and
        // the whole character is then moved at once.
        if (byte >= 0xF0)
            length = 4;
        else if (byte >= 0xE0)
            length = 3;
        else if (byte >= 0xC0)
            length = 2;
        // A sequence cut off at the end of the input counts only the bytes that are there.
        length = std::min(length, int(line.size()) - i);
        // With 74 bytes used, a two-byte character would make 76, so the line breaks before it and
        // the character opens the next one.
        if (used + length > limit) {
            out += Crlf + ' ';
            used = 0;
            limit = 74; // the leading space counts
        }
        out += line.mid(i, length);
        used += length;
        i += length;
    }
    return out;
}

QByteArray icalendar(const Entries &entries, const QTimeZone &zone, const QString &uidDomain, const QDateTime &now)
{
    // The same identifier goes into the VTIMEZONE and into each DTSTART and DTEND, which refer to
    // it by name.
    const QByteArray tzid = zone.id().isEmpty() ? QByteArrayLiteral("UTC") : zone.id();
    // Starting from the current year gives a usable range even when there are no time assignments.
    int firstYear = now.date().year();
    int lastYear = firstYear;
    for (const Horolan::TimeAssignment &timeAssignment : entries.timeAssignments) {
        firstYear = std::min(firstYear, timeAssignment.date.year());
        lastYear = std::max(lastYear, timeAssignment.date.year());
    }

    QByteArray out = "BEGIN:VCALENDAR" + Crlf + "VERSION:2.0" + Crlf + "PRODID:-//ostrel-software//Horolan//EN" + Crlf +
                     "CALSCALE:GREGORIAN" + Crlf;
    out += timezone(zone, tzid, firstYear, lastYear);
    const QByteArray stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
    const QVector<QDateTime> starts = timeAssignmentStarts(entries.bookings, entries.timeAssignments);
    for (int i = 0; i < entries.timeAssignments.size(); ++i) {
        const Horolan::TimeAssignment &timeAssignment = entries.timeAssignments.at(i);
        const QDateTime start = starts.at(i).toTimeZone(zone);
        // The length is added in real time: two hours from 01:30, on a night when the clock skips
        // from 02:00 to 03:00, end at 04:30.
        const QDateTime end = endOf(timeAssignment, start);
        // A running time assignment has no end to write, so it is left out until it is finished.
        if (!end.isValid())
            continue;
        // A project missing from the labels is shown by its value, where csv leaves the label
        // column empty.
        const QString label = entries.labels.value(timeAssignment.project, timeAssignment.project);
        const QString summary =
            timeAssignment.text.isEmpty() ? label : label + QStringLiteral(": ") + timeAssignment.text;
        QStringList details;
        details << label + QStringLiteral(" (") + timeAssignment.project + QLatin1Char(')');
        if (!timeAssignment.subproject.isEmpty())
            details << timeAssignment.subproject;
        if (!timeAssignment.workpackage.isEmpty())
            details << timeAssignment.workpackage;
        // The server's number of the entry, so a calendar replaces an event exported again.
        const QString uid = QStringLiteral("timeassignment-%1@%2").arg(QString::number(timeAssignment.id), uidDomain);
        out += "BEGIN:VEVENT" + Crlf;
        out += foldLine("UID:" + uid.toUtf8()) + Crlf;
        out += "DTSTAMP:" + stamp + Crlf;
        out += foldLine("DTSTART;TZID=" + tzid + ':' + localStamp(start)) + Crlf;
        out += foldLine("DTEND;TZID=" + tzid + ':' + localStamp(end.toTimeZone(zone))) + Crlf;
        out += foldLine("SUMMARY:" + icalendarText(summary).toUtf8()) + Crlf;
        // The details are joined with plain line feeds, which icalendarText then turns into the
        // escaped form.
        out += foldLine("DESCRIPTION:" + icalendarText(details.join(QLatin1Char('\n'))).toUtf8()) + Crlf;
        out += foldLine("CATEGORIES:" + icalendarText(timeAssignment.project).toUtf8()) + Crlf;
        out += "END:VEVENT" + Crlf;
    }
    return out + "END:VCALENDAR" + Crlf;
}

bool writeExport(const QString &path, const QByteArray &content, QString *error)
{
    // The checks run in order and stop at the first failure, so commit, which puts the file in
    // place, is reached only after a complete write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        // The error text is read before cancelWriting, which sets an error of its own.
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace weekexport
