/*
 * Composes the translated names and descriptions of strips from plain values, without touching a
 * widget. Clock times and durations pass through one formatter, and the state of an entry is read
 * from the values themselves: the booking type, a zero or invalid timespan, an id that is not
 * positive.
 */
#include "stripnames.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString hhmm(const QTime &time)
{
    // An invalid time gives an empty text.
    return time.toString(QStringLiteral("HH:mm"));
}

} // namespace

QString bookingStripName(const QString &type, const QTime &time, int id)
{
    return QCoreApplication::translate("BookingStrip", "%0 at %1, booking %2")
        .arg(type, hhmm(time), QString::number(id));
}

QString keptBookingStripName(const QString &type, const QTime &time)
{
    if (type == QLatin1String("K"))
        return QCoreApplication::translate("BookingStrip", "Start kept, not yet sent, %1").arg(hhmm(time));
    if (type == QLatin1String("G"))
        return QCoreApplication::translate("BookingStrip", "End kept, not yet sent, %1").arg(hhmm(time));
    return QCoreApplication::translate("BookingStrip", "Booking kept, not yet sent, %1").arg(hhmm(time));
}

QString timeAssignmentStripName(const QString &project, const QTime &timespan, const QTime &openSince)
{
    if (!timespan.isValid())
        return project;
    // Tested on milliseconds, not on the formatted text: a span of 30 seconds counts as finished
    // and reads "00:00 hours". Only a span of exactly zero goes on to the open wordings, so
    // openSince is ignored for the others.
    if (timespan.msecsSinceStartOfDay() != 0)
        return QCoreApplication::translate("TimeAssignmentStrip", "%0, %1 hours").arg(project, hhmm(timespan));
    if (openSince.isValid())
        return QCoreApplication::translate("TimeAssignmentStrip", "%0, open since %1").arg(project, hhmm(openSince));
    return QCoreApplication::translate("TimeAssignmentStrip", "%0, open").arg(project);
}

QString timeAssignmentStripDescription(const QString &subproject, const QString &workpackage, const QString &text,
                                       int id)
{
    QStringList parts;
    if (!subproject.isEmpty())
        parts << QCoreApplication::translate("TimeAssignmentStrip", "subproject %0").arg(subproject);
    if (!workpackage.isEmpty())
        parts << QCoreApplication::translate("TimeAssignmentStrip", "work package %0").arg(workpackage);
    if (!text.isEmpty())
        parts << QCoreApplication::translate("TimeAssignmentStrip", "text %0").arg(text);
    if (id > 0)
        parts << QCoreApplication::translate("TimeAssignmentStrip", "time assignment %0").arg(id);
    // Joining at the end leaves no stray commas: with only a text T and id 12 this gives "text T,
    // time assignment 12".
    return parts.join(QStringLiteral(", "));
}
