/*
 * Walks one day's bookings and time assignments side by side and decides whether they fit
 * together, building on the way the strips and labels of the timeline. Bookings give clock times,
 * while a time assignment's time is the sum of the timespans before it, so the two lists are
 * matched by comparing totals. DayCheck::run hands both lists to a Walk, which goes through them
 * period by period and writes straight into the result. The first contradiction sets errorMessage
 * and stops the walk; what was collected until then stays in the result. The lists are taken in
 * the order given and are not sorted here.
 */
#include "daycheck.h"

#include "timehelpers.h"

#include <QCoreApplication>

#include <tuple>

namespace {

// Times are compared as milliseconds of the day; the walk lets no invalid time get this far.
int ms(const QTime &time)
{
    return time.msecsSinceStartOfDay();
}

// A timespan of zero marks the entry as still running. An invalid QTime also yields 0
// milliseconds, so rejectInvalidTime has to come first, or an undecodable timespan would pass for
// a running entry.
bool isRunning(const Horolan::TimeAssignment &timeAssignment)
{
    return ms(timeAssignment.timespan) == 0;
}

// The multi-argument arg() keeps a "%1" inside a server-supplied value from being filled in again.
QString id(int value)
{
    return QString::number(value);
}

enum class Entry
{
    Booking,
    TimeAssignment
};

// An entry of a press not yet sent has no number of the server's (it is below zero): the line of `format`
// that would give its number names it as that entry instead.
QString nameUnsent(QString message, const QString &format, const QString &placeholder, int value, Entry entry)
{
    // Only numbers below zero stand for unsent entries; 0 and above stay in the message as they
    // are.
    if (value >= 0)
        return message;
    // Rebuilds the filled line from the unfilled format and swaps it for the sentence. With
    // "Booking ID: %0" and -1, the text "Booking ID: -1" is looked up in the message and replaced.
    // This works only while the number is the sole placeholder on its line, so keep it on a line
    // of its own in new messages and in their translations.
    for (QString line : format.split(QLatin1Char('\n')))
        if (line.contains(placeholder))
            return message.replace(
                line.replace(placeholder, id(value)),
                entry == Entry::Booking
                    ? QCoreApplication::translate("MainWindow", "It is the booking not yet sent.")
                    : QCoreApplication::translate("MainWindow", "It is the time assignment not yet sent."));
    return message;
}

// `format` translated and filled with `values`; entries not yet sent (`entries`: placeholder, number, kind)
// are named as such.
QString filled(const char *source, const QStringList &values, const QVector<std::tuple<int, int, Entry>> &entries)
{
    // The translated text is kept unfilled beside the message, because nameUnsent finds the line
    // to replace by its placeholder.
    const QString format = QCoreApplication::translate("MainWindow", source);
    QString message = format;
    // One pass: a "%1" inside a value is never filled in again.
    switch (values.size()) {
    case 1:
        message = format.arg(values.at(0));
        break;
    case 2:
        message = format.arg(values.at(0), values.at(1));
        break;
    case 3:
        message = format.arg(values.at(0), values.at(1), values.at(2));
        break;
    // Only one to three values are filled in; with another count the placeholders would stay
    // visible, so a message with four values needs a case of its own.
    default:
        break;
    }
    for (const auto &[placeholder, value, entry] : entries)
        message = nameUnsent(message, format, QLatin1Char('%') + QString::number(placeholder), value, entry);
    return message;
}

QString unexpectedTimeError(const QTime &assignedTime, const Horolan::TimeAssignment &timeAssignment)
{
    // The first value is the total the walk has reached, the second the time the entry carries.
    // The positions in the list match %0, %1 and %2, and the 2 in the last argument points at the
    // number.
    return filled(
        QT_TRANSLATE_NOOP("MainWindow", "Expected %0 but received %1 in time assignment.\nTime assignment ID: %2"),
        {assignedTime.toString(QStringLiteral("HH:mm:ss")), timeAssignment.time.toString(QStringLiteral("HH:mm:ss")),
         id(timeAssignment.id)},
        {{2, timeAssignment.id, Entry::TimeAssignment}});
}

// A time the client could not decode would be compared and added as 00:00.
bool hasInvalidTime(const Horolan::Booking &booking)
{
    return !booking.time.isValid() || !booking.timespan.isValid();
}
// A timespan of 00:00 is valid, so a running entry passes.
bool hasInvalidTime(const Horolan::TimeAssignment &timeAssignment)
{
    return !timeAssignment.time.isValid() || !timeAssignment.timespan.isValid();
}

QString invalidTimeError(const Horolan::Booking &booking)
{
    return filled(QT_TRANSLATE_NOOP("MainWindow", "Invalid time in booking.\nBooking ID: %0"), {id(booking.id)},
                  {{0, booking.id, Entry::Booking}});
}
QString invalidTimeError(const Horolan::TimeAssignment &timeAssignment)
{
    return filled(QT_TRANSLATE_NOOP("MainWindow", "Invalid time in time assignment.\nTime assignment ID: %0"),
                  {id(timeAssignment.id)}, {{0, timeAssignment.id, Entry::TimeAssignment}});
}

QString bookingAfterRunningError(int bookingId, int timeAssignmentId)
{
    return filled(QT_TRANSLATE_NOOP("MainWindow", "There is another booking after an unfinished time assignment.\n"
                                                  "Booking ID: %0\nTime assignment ID: %1"),
                  {id(bookingId), id(timeAssignmentId)},
                  {{0, bookingId, Entry::Booking}, {1, timeAssignmentId, Entry::TimeAssignment}});
}

QString timeAssignmentAfterRunningError(int firstId, int secondId)
{
    return filled(
        QT_TRANSLATE_NOOP("MainWindow", "There is another time assignment after an unfinished time assignment.\n"
                                        "Time assignment ID: %0\nTime assignment ID: %1"),
        {id(firstId), id(secondId)}, {{0, firstId, Entry::TimeAssignment}, {1, secondId, Entry::TimeAssignment}});
}

// A start booking earlier than the end before it: the break would run backwards across midnight. (A working
// period may cross midnight; a break between two of one day's periods cannot.)
QString bookingBeforePreviousError(const Horolan::Booking &booking, const Horolan::Booking &previous)
{
    return filled(QT_TRANSLATE_NOOP("MainWindow", "The booking at %0 lies before the booking at %1.\nBooking ID: %2"),
                  {booking.time.toString(QStringLiteral("HH:mm")), previous.time.toString(QStringLiteral("HH:mm")),
                   id(booking.id)},
                  {{2, booking.id, Entry::Booking}});
}

// One pass over a day, used once. It holds references to the lists and to the result, so all three
// must outlive it. Success is judged by an empty errorMessage alone: each stop because of a
// contradiction has to set it, or the day would count as ready.
class Walk
{
public:
    Walk(const QVector<Horolan::Booking> &bookings, const QVector<Horolan::TimeAssignment> &timeAssignments,
         DayCheck &result)
        : m_bookings(bookings), m_timeAssignments(timeAssignments), r(result)
    {
    }

    void run()
    {
        // Both start as a valid 00:00: a null QTime formats as an empty string, and a day without
        // entries still has to show an assigned time.
        r.minimumTime = QTime(0, 0);
        r.assignedTime = QTime(0, 0);
        mainLoop();
        if (r.errorMessage.isEmpty()) {
            // Running was set by enterRunning during the walk and must not be overwritten; a walk
            // that ended without error and without a running entry is Ready, which includes a day
            // with no entries at all.
            if (r.state != DayCheck::State::Running)
                r.state = DayCheck::State::Ready;
        } else {
            r.state = DayCheck::State::Illegal;
            // Comes last, so it closes the timeline below whatever strips and labels were added
            // before the stop.
            label(QCoreApplication::translate("MainWindow", "Strip rendering aborted due error."));
        }
    }

private:
    void bookingStrip(int index) { r.items.append({DayCheck::Item::Kind::BookingStrip, index, QString()}); }
    void timeAssignmentStrip(int index)
    {
        r.items.append({DayCheck::Item::Kind::TimeAssignmentStrip, index, QString()});
    }
    // Labels belong to no entry, hence the index -1; strips carry the index into the list they
    // come from.
    void label(const QString &text, bool error = true)
    {
        r.items.append({DayCheck::Item::Kind::Label, -1, text, error});
    }

    // Every entry is looked at here before any of its times is used.
    template <typename Entry> bool rejectInvalidTime(const Entry &entry)
    {
        if (!hasInvalidTime(entry))
            return false;
        r.errorMessage = invalidTimeError(entry);
        return true;
    }

    bool bookingsLeft() const { return m_booking < m_bookings.size(); }
    bool timeAssignmentsLeft() const { return m_timeAssignment < m_timeAssignments.size(); }

    // Called once the running entry proves to be the last one. The earliest next time is a minute
    // after the clock time held as the last start: 10:00 gives 10:01. This replaces any minimum
    // left by an earlier period.
    void enterRunning()
    {
        r.minimumTime = timeAdd(r.lastTimeAssignmentStart, QTime(0, 1));
        r.state = DayCheck::State::Running;
    }

    // One iteration per working period; every return is a stop.
    void mainLoop()
    {
        // Sum of the closed periods of the whole day, not of the current one, because assignedTime
        // also runs on across periods.
        QTime bookedTotal(0, 0);
        int previousEnd = -1;
        for (;;) {
            // The regular end of a day whose periods are all closed. Time assignments left over
            // here have no period to belong to.
            if (!bookingsLeft()) {
                if (timeAssignmentsLeft())
                    r.errorMessage = QCoreApplication::translate("MainWindow", "Missing booking!");
                return;
            }
            const int startIndex = m_booking;
            const Horolan::Booking &start = m_bookings.at(startIndex);
            if (rejectInvalidTime(start))
                return;
            if (start.type != QLatin1String("K")) {
                r.errorMessage = filled(
                    QT_TRANSLATE_NOOP("MainWindow", "Expected start booking, instead got type %0\nBooking ID: %1"),
                    {start.type, id(start.id)}, {{1, start.id, Entry::Booking}});
                return;
            }
            if (previousEnd >= 0 && start.time < m_bookings.at(previousEnd).time) {
                r.errorMessage = bookingBeforePreviousError(start, m_bookings.at(previousEnd));
                return;
            }
            // The check above guarantees that the start is not earlier than the previous end, so
            // the break is a plain difference; equal times show a break of 00:00.
            if (previousEnd >= 0) {
                const QTime pause = timeBetween(m_bookings.at(previousEnd).time, start.time);
                label(QCoreApplication::translate("MainWindow", "%0: %1")
                          .arg(QCoreApplication::translate("MainWindow", "Break"),
                               QCoreApplication::translate("MainWindow", "%0h")
                                   .arg(pause.toString(QStringLiteral("HH:mm")))),
                      false);
            }
            // Back to clock time at each period start, since the break must not count towards the
            // start of an assignment.
            r.lastTimeAssignmentStart = start.time;
            bookingStrip(startIndex);

            if (!timeAssignmentsLeft()) {
                r.errorMessage = QCoreApplication::translate("MainWindow", "Missing time assignment!");
                return;
            }
            const int firstIndex = m_timeAssignment;
            const Horolan::TimeAssignment &first = m_timeAssignments.at(firstIndex);
            if (rejectInvalidTime(first))
                return;
            // Compares totals, not clock times. With bookings 08:00 to 12:00 and 12:30 to 16:30,
            // the first assignment of the second period must carry 04:00, not 12:30. A gap or an
            // overlap between assignments shows up here as a mismatch.
            if (ms(first.time) != ms(r.assignedTime)) {
                r.errorMessage = unexpectedTimeError(r.assignedTime, first);
                return;
            }
            timeAssignmentStrip(firstIndex);
            ++m_timeAssignment;
            if (isRunning(first)) {
                // Any booking after this start contradicts a running first entry, even the end
                // booking of the same period.
                if (startIndex + 1 < m_bookings.size())
                    r.errorMessage = bookingAfterRunningError(m_bookings.at(startIndex + 1).id, first.id);
                else if (timeAssignmentsLeft())
                    r.errorMessage =
                        timeAssignmentAfterRunningError(m_timeAssignments.at(m_timeAssignment).id, first.id);
                else
                    enterRunning();
                return;
            }
            r.assignedTime = timeAdd(r.assignedTime, first.timespan);
            // Now the clock time at which the next assignment would start: 08:00 plus a timespan
            // of 02:00 gives 10:00.
            r.lastTimeAssignmentStart = timeAdd(r.lastTimeAssignmentStart, first.timespan);

            const int endIndex = startIndex + 1;
            // No end booking means the period is still open, so there is no total to fill and the
            // walk ends in openPeriodLoop.
            if (endIndex >= m_bookings.size()) {
                openPeriodLoop(firstIndex);
                return;
            }
            const Horolan::Booking &end = m_bookings.at(endIndex);
            if (rejectInvalidTime(end))
                return;
            if (end.type != QLatin1String("G")) {
                r.errorMessage =
                    filled(QT_TRANSLATE_NOOP("MainWindow", "Expected end booking, instead got type %0\nBooking ID: %1"),
                           {end.type, id(end.id)}, {{1, end.id, Entry::Booking}});
                return;
            }
            // The end is not checked against the start, because a working period may pass
            // midnight.
            bookedTotal = timeAdd(bookedTotal, timeBetween(start.time, end.time));
            // The next booking can come a minute after this end at the earliest: an end at 12:00
            // gives 12:01.
            r.minimumTime = timeAdd(end.time, QTime(0, 1));

            // False does not have to mean an error: a running entry stops the walk too, with
            // errorMessage empty and the state already Running.
            if (!closedPeriodLoop(endIndex, bookedTotal))
                return;

            // The loop stops as soon as the total is reached, so only the last assignment can
            // overshoot. With 04:00 booked and assignments of 03:00 and 01:30, the total is 04:30
            // and the day is refused.
            const bool tooLong = ms(r.assignedTime) > ms(bookedTotal);
            if (tooLong) {
                r.errorMessage =
                    QCoreApplication::translate(
                        "MainWindow", "Time assignment time longer than booking time! Time assignment: %0 Booking: %1")
                        .arg(r.assignedTime.toString(QStringLiteral("HH:mm:ss")),
                             bookedTotal.toString(QStringLiteral("HH:mm:ss")));
                label(r.errorMessage);
            }
            // Added before the stop, so the end booking is visible below the error label.
            bookingStrip(endIndex);
            if (tooLong)
                return;
            // Only a fully matched period moves on: m_booking skips its start and end together,
            // while m_timeAssignment was already advanced entry by entry.
            previousEnd = endIndex;
            m_booking = endIndex + 1;
        }
    }

    // Fills the closed period up to the booked total; false when the walk stops here.
    bool closedPeriodLoop(int endIndex, const QTime &bookedTotal)
    {
        // Does not run when the first assignment, taken by the caller, already covers the period.
        while (ms(r.assignedTime) < ms(bookedTotal)) {
            if (!timeAssignmentsLeft()) {
                // With 03:00 assigned of 04:00 booked, the message names 01:00:00 as missing. The
                // label stands where the assignment would be, and the end strip follows it.
                r.errorMessage =
                    QCoreApplication::translate("MainWindow", "Missing time assignment! Missing: %0h")
                        .arg(timeBetween(r.assignedTime, bookedTotal).toString(QStringLiteral("HH:mm:ss")));
                label(r.errorMessage);
                bookingStrip(endIndex);
                return false;
            }
            const int index = m_timeAssignment;
            const Horolan::TimeAssignment &timeAssignment = m_timeAssignments.at(index);
            if (rejectInvalidTime(timeAssignment))
                return false;
            if (ms(timeAssignment.time) != ms(r.assignedTime)) {
                r.errorMessage = unexpectedTimeError(r.assignedTime, timeAssignment);
                return false;
            }
            timeAssignmentStrip(index);
            ++m_timeAssignment;
            if (isRunning(timeAssignment)) {
                // The end booking already closed the period, so its strip is not shown after a running entry.
                if (endIndex + 1 < m_bookings.size())
                    r.errorMessage = bookingAfterRunningError(m_bookings.at(endIndex + 1).id, timeAssignment.id);
                else if (timeAssignmentsLeft())
                    r.errorMessage =
                        timeAssignmentAfterRunningError(m_timeAssignments.at(m_timeAssignment).id, timeAssignment.id);
                else
                    enterRunning();
                return false;
            }
            r.assignedTime = timeAdd(r.assignedTime, timeAssignment.timespan);
        }
        return true;
    }

    // The last period has no end booking: its time assignments run on until the running one.
    void openPeriodLoop(int lastHandled)
    {
        // Only a running entry as the last one ends this loop without an error. The caller has
        // already taken the first, finished entry and passes its index, so there is an entry to
        // name when the list runs out at once.
        for (;;) {
            if (!timeAssignmentsLeft()) {
                r.errorMessage = QCoreApplication::translate(
                                     "MainWindow", "The last time assignment is finished without end booking\n"
                                                   "Time assignment ID: %0")
                                     .arg(id(m_timeAssignments.at(lastHandled).id));
                return;
            }
            const int index = m_timeAssignment;
            const Horolan::TimeAssignment &timeAssignment = m_timeAssignments.at(index);
            if (rejectInvalidTime(timeAssignment))
                return;
            if (ms(timeAssignment.time) != ms(r.assignedTime)) {
                r.errorMessage = unexpectedTimeError(r.assignedTime, timeAssignment);
                return;
            }
            timeAssignmentStrip(index);
            ++m_timeAssignment;
            if (isRunning(timeAssignment)) {
                if (timeAssignmentsLeft())
                    r.errorMessage =
                        timeAssignmentAfterRunningError(timeAssignment.id, m_timeAssignments.at(m_timeAssignment).id);
                else
                    enterRunning();
                return;
            }
            // Two sums move in step: the total the next entry must carry and the clock time at
            // which it starts. After a start at 08:00 and timespans of 02:00 and 01:00 they stand
            // at 03:00 and 11:00, so a running entry next gives a minimum of 11:01.
            r.assignedTime = timeAdd(r.assignedTime, timeAssignment.timespan);
            r.lastTimeAssignmentStart = timeAdd(r.lastTimeAssignmentStart, timeAssignment.timespan);
            lastHandled = index;
        }
    }

    const QVector<Horolan::Booking> &m_bookings;
    const QVector<Horolan::TimeAssignment> &m_timeAssignments;
    DayCheck &r;
    // Start booking of the current period; it stays there while the period is walked, so the end
    // is reached as the index after it.
    int m_booking = 0;
    // The next assignment not yet taken. It is advanced before the running check, so
    // timeAssignmentsLeft then tells whether anything follows the running entry.
    int m_timeAssignment = 0;
};

} // namespace

DayCheck DayCheck::run(const QVector<Horolan::Booking> &bookings,
                       const QVector<Horolan::TimeAssignment> &timeAssignments)
{
    DayCheck result;
    // The Walk lives only for this statement, so its references cannot outlast the lists or the
    // result.
    Walk(bookings, timeAssignments, result).run();
    return result;
}

QString DayCheck::assignedTimeText() const
{
    // The time is put into its own translated pattern first and then into the line; 07:45 gives
    // "Assigned time: 07:45h" when untranslated. Seconds are cut off, not rounded.
    return QCoreApplication::translate("MainWindow", "%0: %1")
        .arg(QCoreApplication::translate("MainWindow", "Assigned time"),
             QCoreApplication::translate("MainWindow", "%0h").arg(assignedTime.toString(QStringLiteral("HH:mm"))));
}
