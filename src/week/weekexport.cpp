#include "weekexport.h"

#include "clocktimes.h"
#include "workingday.h"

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

// A text a spreadsheet would take for a formula gets a leading apostrophe, so it shows as the text it is.
QString textCell(const QString &value)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    if (!value.isEmpty() && starts.contains(value.at(0)))
        return QLatin1Char('\'') + value;
    return value;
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

// A clock time in the zone where it names one instant; UTC for a clock time shown twice, which readers
// resolve differently (RFC 5545 takes the earlier, others the later).
QByteArray zonedStamp(const QDateTime &instant, const QTimeZone &zone, const QByteArray &tzid)
{
    const QDateTime local = instant.toTimeZone(zone);
    const QDateTime first = clockInstant(local.date(), local.time(), zone);
    const QDateTime second = clockInstant(local.date(), local.time(), zone, first.addSecs(1));
    if (first == instant && second == instant)
        return ";TZID=" + tzid + ':' + localStamp(local);
    return ':' + instant.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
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

QByteArray csv(const Entries &entries, const QTimeZone &zone)
{
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF");
    // Machine-read columns: the header stays the same in every interface language.
    out += row({QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("End"), QStringLiteral("Duration"),
                QStringLiteral("Entry"), QStringLiteral("Type"), QStringLiteral("Project label"),
                QStringLiteral("Project"), QStringLiteral("Subproject"), QStringLiteral("Work package"),
                QStringLiteral("Text")});
    for (const Horolan::Booking &booking : entries.bookings)
        out += row({isoDate(booking.date), isoTime(booking.time), QString(), QString(), QStringLiteral("Booking"),
                    textCell(booking.type), QString(), QString(), QString(), QString(), textCell(booking.text)});
    const QVector<PlacedTimeAssignment> placed = placeTimeAssignments(entries.bookings, entries.timeAssignments, zone);
    for (int i = 0; i < entries.timeAssignments.size(); ++i) {
        const Horolan::TimeAssignment &timeAssignment = entries.timeAssignments.at(i);
        // The start as the clock showed it; the end with its offset, as it may lie on the next day or
        // after a clock change.
        const QDateTime start = placed.at(i).start.toTimeZone(zone);
        const QDateTime endAt = placed.at(i).end.toTimeZone(zone);
        const QDateTime end = endAt.isValid() ? endAt.toOffsetFromUtc(endAt.offsetFromUtc()) : QDateTime();
        out +=
            row({isoDate(timeAssignment.date), start.isValid() ? isoTime(start.time()) : QString(),
                 end.isValid() ? end.toString(Qt::ISODate) : QString(), isoTime(timeAssignment.timespan),
                 QStringLiteral("Time assignment"), QString(), textCell(entries.labels.value(timeAssignment.project)),
                 textCell(timeAssignment.project), textCell(timeAssignment.subproject),
                 textCell(timeAssignment.workpackage), textCell(timeAssignment.text)});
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
    const QByteArray tzid = zone.id().isEmpty() ? QByteArrayLiteral("UTC") : zone.id();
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
    const QVector<PlacedTimeAssignment> placed = placeTimeAssignments(entries.bookings, entries.timeAssignments, zone);
    for (int i = 0; i < entries.timeAssignments.size(); ++i) {
        const Horolan::TimeAssignment &timeAssignment = entries.timeAssignments.at(i);
        const qint64 secs = QTime(0, 0).secsTo(timeAssignment.timespan);
        // A running one has no end yet.
        if (secs <= 0 || !timeAssignment.date.isValid())
            continue;
        const QString label = entries.labels.value(timeAssignment.project, timeAssignment.project);
        QString summary = timeAssignment.text.isEmpty() ? label : label + QStringLiteral(": ") + timeAssignment.text;
        QStringList details;
        details << label + QStringLiteral(" (") + timeAssignment.project + QLatin1Char(')');
        if (!timeAssignment.subproject.isEmpty())
            details << timeAssignment.subproject;
        if (!timeAssignment.workpackage.isEmpty())
            details << timeAssignment.workpackage;
        // The server's number of the entry, so a calendar replaces an event exported again.
        const QString uid = QStringLiteral("timeassignment-%1@%2").arg(QString::number(timeAssignment.id), uidDomain);
        const auto event = [&](const QString &eventUid, const QByteArray &start, const QByteArray &end) {
            out += "BEGIN:VEVENT" + Crlf;
            out += foldLine("UID:" + eventUid.toUtf8()) + Crlf;
            out += "DTSTAMP:" + stamp + Crlf;
            out += foldLine("DTSTART" + start) + Crlf;
            out += foldLine("DTEND" + end) + Crlf;
            out += foldLine("SUMMARY:" + icalendarText(summary).toUtf8()) + Crlf;
            out += foldLine("DESCRIPTION:" + icalendarText(details.join(QLatin1Char('\n'))).toUtf8()) + Crlf;
            out += foldLine("CATEGORIES:" + icalendarText(timeAssignment.project).toUtf8()) + Crlf;
            out += "END:VEVENT" + Crlf;
        };
        const PlacedTimeAssignment &where = placed.at(i);
        if (!where.known) {
            // The day's bookings do not say when it was worked: the day and the length are all there is.
            details << QCoreApplication::translate("weekexport", "%1 assigned; the day's bookings do not pair up, "
                                                                 "so the clock times are unknown")
                           .arg(formatDuration(secs));
            const QByteArray day = ";VALUE=DATE:" + timeAssignment.date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
            const QByteArray next =
                ";VALUE=DATE:" + timeAssignment.date.addDays(1).toString(QStringLiteral("yyyyMMdd")).toLatin1();
            event(uid, day, next);
            continue;
        }
        // One event per part: work that goes on after a break is not shown over the break.
        for (int part = 0; part < where.spans.size(); ++part) {
            const ClockSpan &span = where.spans.at(part);
            event(part == 0 ? uid
                            : QStringLiteral("timeassignment-%1-%2@%3")
                                  .arg(QString::number(timeAssignment.id), QString::number(part + 1), uidDomain),
                  zonedStamp(span.start, zone, tzid), zonedStamp(span.end, zone, tzid));
        }
    }
    return out + "END:VCALENDAR" + Crlf;
}

bool writeExport(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    // Unbuffered, so a write the disk refuses fails at once with the system's reason; a buffered one
    // fails later in the commit, which reports only "Unknown error".
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 done = 0; written && done < content.size();) {
        const qint64 wrote = file.write(content.constData() + done, content.size() - done);
        written = wrote > 0;
        done += qMax<qint64>(wrote, 0);
    }
    if (!written || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace weekexport
