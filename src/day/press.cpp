/*
 * Judges whether a press may run and which minute it books. The day's state is checked first, then
 * the project, then the time, and the first failing check returns its translated sentence. The
 * minute is written to the out parameter only when the returned string is empty.
 */
#include "press.h"

#include "timehelpers.h"

#include <QCoreApplication>
#include <QDateTime>

QString pressRefusal(const Press &press, const PressDay &day, bool knownProject, const QDateTime &now,
                     const QTime &entryTime, QTime *time)
{
    switch (day.state) {
    case PressDay::State::Loading:
    case PressDay::State::Unknown:
        return QCoreApplication::translate("MainWindow", "The day could not be loaded.");
    case PressDay::State::Illegal:
        return QCoreApplication::translate("MainWindow", "Illegal state!") + QStringLiteral("\n\n") +
               QCoreApplication::translate("MainWindow",
                                           "Your bookings and time assignments for this day are in an illegal state!") +
               "\n\n" + day.errorMessage;
    case PressDay::State::Ready:
        // Ready has nothing running to end, while a Start passes in both Ready and Running.
        if (press.kind == Press::Kind::End)
            return QCoreApplication::translate("MainWindow", "Not clocked in.");
        break;
    case PressDay::State::Running:
        break;
    }
    if (press.kind == Press::Kind::Start && press.project && !knownProject)
        return QCoreApplication::translate("MainWindow", "Unknown project \"%1\".").arg(*press.project);

    // A day without a minimum counts from midnight, so no time falls below it.
    const QTime minimum = day.minimumTime.isValid() ? day.minimumTime : QTime(0, 0);
    const auto notBegun = [&minimum]() {
        return QCoreApplication::translate("MainWindow",
                                           "The last entry is at %1; the next press can be booked from %2.")
            .arg(minimum.addSecs(-60).toString(QStringLiteral("HH:mm")), minimum.toString(QStringLiteral("HH:mm")));
    };
    // A null date never equals today, so the caller must fill in the date first.
    const bool today = press.date == now.date();
    if (press.time.isValid()) {
        if (timeNormalise(press.time) < minimum)
            return QCoreApplication::translate("MainWindow", "The time %1 lies before the day's last entry.")
                .arg(press.time.toString(QStringLiteral("HH:mm")));
        // With the last entry and the clock both at 10:30, the field shows 10:31: that passes the
        // minimum check and is refused here.
        if (press.timeFollowsClock && today && timeNormalise(press.time) > timeNormalise(now.time()))
            return notBegun();
        *time = press.time;
    } else if (today) {
        // Pressed from outside the window: the minute it is pressed at, whatever the field shows. A minute
        // that has not begun yet is never booked: presses in quick succession would run ahead of the clock.
        const QTime minute = timeNormalise(now.time());
        // With a minimum of 10:31, a press at 10:30 is refused and one at 10:31 is booked.
        if (minute < minimum)
            return notBegun();
        *time = minute;
    } else {
        *time = entryTime.isValid() ? entryTime : minimum;
    }
    return QString();
}
