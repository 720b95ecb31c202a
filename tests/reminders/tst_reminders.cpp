// The reminder rules on a working day's bookings at a given time, the once-per-day log, and the booked
// time the status bar shows.

#include "bookinglines.h"
#include "reminders.h"
#include "workingday.h"

#include <QtTest>

namespace {

// A Monday.
const QDate Monday(2026, 12, 14);

// Gives each reminder the word that the `off` and `expected` columns use. switchedOff() reads the
// same words, so a change here has to be made there and in the rows too.
QString name(Reminder reminder)
{
    switch (reminder) {
    case Reminder::Break:
        return QStringLiteral("break");
    case Reminder::DailyLimitWarning:
        return QStringLiteral("warning");
    case Reminder::DailyLimit:
        return QStringLiteral("limit");
    case Reminder::ClockOut:
        return QStringLiteral("clockOut");
    case Reminder::ClockIn:
        return QStringLiteral("clockIn");
    }
    // Reached just for a value outside the enumerators. The empty string matches no expected word,
    // so such a value fails the comparison in due().
    return QString();
}

// Starts from the default settings and clears the flag of each rule named in `off`; an empty list
// leaves all five on. The times stay at their defaults, so the rows depend on those. A misspelt
// word is ignored and leaves its rule on.
ReminderSettings switchedOff(const QStringList &off)
{
    ReminderSettings settings;
    settings.breakEnabled = !off.contains(QStringLiteral("break"));
    settings.dailyLimitWarningEnabled = !off.contains(QStringLiteral("warning"));
    settings.dailyLimitEnabled = !off.contains(QStringLiteral("limit"));
    settings.clockOutEnabled = !off.contains(QStringLiteral("clockOut"));
    settings.clockInEnabled = !off.contains(QStringLiteral("clockIn"));
    return settings;
}

} // namespace

// Qt Test runs each slot once per row of the `_data` slot with the same name. The time is passed
// in as an argument, not read from a clock, so the rows do not influence each other and may be
// reordered.
class TestReminders : public QObject
{
    Q_OBJECT

private slots:
    void due_data();
    void due();
    void breakParts_data();
    void breakParts();
    void settingsFaults_data();
    void settingsFaults();
    void onceADay();
    void booked_data();
    void booked();
    void texts_data();
    void texts();
};

// The rows come mostly in pairs, one minute before a boundary and on it. They count on the default
// settings: break after 6:00, limit 10:00 with a warning 0:30 before, clock out at 20:00, clock in
// by 09:30. The values of a row must follow the order and types of the columns.
void TestReminders::due_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("nowDays"); // days after `day`
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("runningSince"); // on the day of `now`
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QStringList>("expected");

    // Earlier than 09:30, so the start of the program does not hold back the clock-in reminder.
    const QTime early(7, 0);
    const QStringList none;
    // The rules to switch off, not those to keep: what stays on is the break rule.
    const QStringList onlyBreak{"warning", "limit", "clockOut", "clockIn"};

    // Six hours without a break.
    QTest::newRow("5:59 clocked in") << Monday << QStringList{"K 08:00"} << 0 << QTime(13, 59) << early << none << none;
    // The boundary belongs to the reminder: 08:00 to 14:00 is exactly six hours, and that is
    // enough.
    QTest::newRow("exactly 6:00") << Monday << QStringList{"K 08:00"} << 0 << QTime(14, 0) << early << none
                                  << QStringList{"break"};
    // 3:00 before the break and 3:00 after it make 6:00. The 29 minutes do not end the stretch,
    // but they are not counted as work either.
    QTest::newRow("a 29-minute break does not count") << Monday << QStringList{"K 08:00", "G 11:00", "K 11:29"} << 0
                                                      << QTime(14, 29) << early << none << QStringList{"break"};
    // The stretch begins at 11:30, so 17:29 is 5:59 into it, although 8:59 are booked over the
    // day.
    QTest::newRow("a 30-minute break starts afresh")
        << Monday << QStringList{"K 08:00", "G 11:00", "K 11:30"} << 0 << QTime(17, 29) << early << onlyBreak << none;
    QTest::newRow("six hours after a 30-minute break") << Monday << QStringList{"K 08:00", "G 11:00", "K 11:30"} << 0
                                                       << QTime(17, 30) << early << onlyBreak << QStringList{"break"};
    // The stretch starts at 12:30, the end of the second part. By 18:29 the day has 2:00 + 2:00 +
    // 5:59 = 9:59 booked, which would bring the warning too if it were not switched off.
    QTest::newRow("two 15-minute breaks start afresh, 5:59 after")
        << Monday << QStringList{"K 08:00", "G 10:00", "K 10:15", "G 12:15", "K 12:30"} << 0 << QTime(18, 29) << early
        << onlyBreak << none;
    QTest::newRow("two 15-minute breaks start afresh, 6:00 after")
        << Monday << QStringList{"K 08:00", "G 10:00", "K 10:15", "G 12:15", "K 12:30"} << 0 << QTime(18, 30) << early
        << onlyBreak << QStringList{"break"};
    // 14 minutes are below the shortest part of 15, so nothing completes the 30 minutes and the
    // work adds up: 2:00 + 2:00 + 2:00 = 6:00.
    QTest::newRow("15 + 14 minutes are no break")
        << Monday << QStringList{"K 08:00", "G 10:00", "K 10:15", "G 12:15", "K 12:29"} << 0 << QTime(14, 29) << early
        << none << QStringList{"break"};
    // Seven hours without a break, but the period is closed: the break reminder needs someone who
    // is still at work.
    QTest::newRow("not clocked in") << Monday << QStringList{"K 08:00", "G 15:00"} << 0 << QTime(15, 30) << early
                                    << none << none;
    QTest::newRow("break switched off") << Monday << QStringList{"K 08:00"} << 0 << QTime(14, 0) << early
                                        << QStringList{"break"} << none;

    // The daily limit and its warning.
    QTest::newRow("9:29 booked") << Monday << QStringList{"K 07:00", "G 11:00", "K 11:30"} << 0 << QTime(16, 59)
                                 << early << none << none;
    // 4:00 + 5:30 = 9:30, which is the limit of 10:00 less the warning of 0:30. The stretch since
    // the break is 5:30, so no break reminder joins it.
    QTest::newRow("9:30 booked warns") << Monday << QStringList{"K 07:00", "G 11:00", "K 11:30"} << 0 << QTime(17, 0)
                                       << early << none << QStringList{"warning"};
    // 4:00 + 6:00 reaches the limit and, since 11:30, the six hours as well. The limit takes the
    // place of the warning. The order of the two words matters, because due() compares the lists
    // as they are.
    QTest::newRow("10:00 booked") << Monday << QStringList{"K 07:00", "G 11:00", "K 11:30"} << 0 << QTime(17, 30)
                                  << early << none << QStringList{"break", "limit"};
    // The warning is still switched on here, yet it is silent once 10:00 are booked, even with no
    // limit reminder to replace it.
    QTest::newRow("limit off, no late warning") << Monday << QStringList{"K 07:00", "G 11:00", "K 11:30"} << 0
                                                << QTime(17, 30) << early << QStringList{"break", "limit"} << none;
    // 5:00 + 5:30 = 10:30 is past the limit, but with the last period closed there is nothing left
    // to stop.
    QTest::newRow("booked but clocked out") << Monday << QStringList{"K 06:00", "G 11:00", "K 11:30", "G 17:00"} << 0
                                            << QTime(17, 30) << early << none << none;

    // Still clocked in in the evening.
    QTest::newRow("19:59 clocked in") << Monday << QStringList{"K 14:00"} << 0 << QTime(19, 59) << early << onlyBreak
                                      << none;
    // The break rule is off because 14:00 to 20:00 is also exactly six hours.
    QTest::newRow("20:00 clocked in") << Monday << QStringList{"K 14:00"} << 0 << QTime(20, 0) << early
                                      << QStringList{"break", "warning", "limit"} << QStringList{"clockOut"};
    // The period began after the clock-out time, so that evening's 20:00 does not apply to it.
    QTest::newRow("clocked in after 20:00")
        << Monday << QStringList{"K 20:30"} << 0 << QTime(23, 0) << early << none << none;
    // Clocked in at the very minute: just begun, not forgotten; the next evening it is.
    const QStringList onlyClockOut{"break", "warning", "limit", "clockIn"};
    QTest::newRow("clocked in at 20:00, at 20:00")
        << Monday << QStringList{"K 20:00"} << 0 << QTime(20, 0) << early << onlyClockOut << none;
    // The start at 20:00 sharp keeps the reminder away for the rest of that evening, not just for
    // its first minute.
    QTest::newRow("clocked in at 20:00, at 23:59")
        << Monday << QStringList{"K 20:00"} << 0 << QTime(23, 59) << early << onlyClockOut << none;
    // The 20:00 that counts is the first one after the start, here 24 hours later.
    QTest::newRow("clocked in at 20:00, the next day at 20:00")
        << Monday << QStringList{"K 20:00"} << 1 << QTime(20, 0) << early << onlyClockOut << QStringList{"clockOut"};
    // One minute before the clock-out time is enough for the period to count as left open.
    QTest::newRow("clocked in at 19:59, at 20:00")
        << Monday << QStringList{"K 19:59"} << 0 << QTime(20, 0) << early << onlyClockOut << QStringList{"clockOut"};

    // Across midnight.
    QTest::newRow("open period across midnight")
        << Monday << QStringList{"K 20:30"} << 1 << QTime(2, 30) << early << none << QStringList{"break"};
    // 22:00 to 02:00 is 4:00 and 02:20 to 04:20 is 2:00, together 6:00. The 20 minutes reach the
    // shortest part but not the full break, so the stretch runs on over midnight.
    QTest::newRow("closed period across midnight, then a short break")
        << Monday << QStringList{"K 22:00", "G 02:00", "K 02:20"} << 1 << QTime(4, 20) << early << none
        << QStringList{"break"};
    // 22:00 to 09:30 is 11:30, past both the six hours and the limit. The clock-in time has come
    // as well, but the running period answers it.
    QTest::newRow("open period started yesterday, no clock-in reminder today")
        << Monday << QStringList{"K 22:00"} << 1 << QTime(9, 30) << early << none << QStringList{"break", "limit"};

    // Not clocked in in the morning.
    QTest::newRow("09:29 no booking") << Monday << QStringList() << 0 << QTime(9, 29) << early << none << none;
    QTest::newRow("09:30 no booking") << Monday << QStringList() << 0 << QTime(9, 30) << early << none
                                      << QStringList{"clockIn"};
    // Starting the program in the boundary minute itself still brings the reminder, here a minute
    // later.
    QTest::newRow("started at 09:30") << Monday << QStringList() << 0 << QTime(9, 31) << QTime(9, 30) << none
                                      << QStringList{"clockIn"};
    // A program started after the clock-in time does not catch up on the reminder.
    QTest::newRow("started after 09:30") << Monday << QStringList() << 0 << QTime(11, 0) << QTime(9, 31) << none
                                         << none;
    // Monday plus five days; the same empty day at 10:00 on a Monday would bring the reminder.
    QTest::newRow("a Saturday") << Monday.addDays(5) << QStringList() << 0 << QTime(10, 0) << early << none << none;
    // Any booking of the day answers the clock-in reminder, even if the period is closed again by
    // 09:30.
    QTest::newRow("clocked in and out early")
        << Monday << QStringList{"K 06:00", "G 09:00"} << 0 << QTime(10, 0) << early << none << none;
    // The bookings are Monday's while the time is Tuesday 10:00. An empty Monday says nothing
    // about whether Tuesday has bookings.
    QTest::newRow("yesterday's entries") << Monday << QStringList() << 1 << QTime(10, 0) << early << none << none;
    QTest::newRow("clock-in switched off")
        << Monday << QStringList() << 0 << QTime(10, 0) << early << QStringList{"clockIn"} << none;

    // A day the bookings do not make sense of says nothing.
    QTest::newRow("two starts") << Monday << QStringList{"K 06:00", "K 07:00"} << 0 << QTime(21, 0) << early << none
                                << none;
    // An end without a start gives no running period, and the day does not count as empty either,
    // so the clock-in reminder stays away too.
    QTest::newRow("an end first") << Monday << QStringList{"G 06:00"} << 0 << QTime(21, 0) << early << none << none;
}

// Turns a row into the arguments of dueReminders(). The start of the program is set on the day of
// `now`, not on the day of the bookings, which matters in the rows with `nowDays` 1.
void TestReminders::due()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, lines);
    QFETCH(int, nowDays);
    QFETCH(QTime, now);
    QFETCH(QTime, runningSince);
    QFETCH(QStringList, off);
    QFETCH(QStringList, expected);

    const WorkingDay workingDay = WorkingDay::fromBookings(day, bookings(day, lines));
    const QDate nowDate = day.addDays(nowDays);
    QStringList names;
    // The whole list is collected, so a reminder too many fails the row just as a missing one
    // does.
    for (Reminder reminder :
         dueReminders(workingDay, QDateTime(nowDate, now), QDateTime(nowDate, runningSince), switchedOff(off)))
        names << name(reminder);
    QCOMPARE(names, expected);
}

// Each row gives the work since the last full break. A break is full when one pause reaches its
// length, or when pauses that each reach the shortest part add up to it; otherwise the work before
// and after is summed and the pauses are left out.
void TestReminders::breakParts_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("breakLength");
    QTest::addColumn<QTime>("shortestPart");
    QTest::addColumn<QString>("work"); // since the break was last taken in full

    const QTime half(0, 30);
    const QTime quarter(0, 15);
    const QTime ten(0, 10);
    // Work of 1:00, 0:50 and 0:50 with ten minutes after each; the last period is open from 11:10.
    const QStringList threeTens{"K 08:00", "G 09:00", "K 09:10", "G 10:00", "K 10:10", "G 11:00", "K 11:10"};

    QTest::newRow("no break") << QStringList{"K 08:00"} << QTime(13, 0) << half << quarter << "05:00";
    QTest::newRow("one break of 30") << QStringList{"K 08:00", "G 10:00", "K 10:30"} << QTime(13, 0) << half << quarter
                                     << "02:30";
    QTest::newRow("2 x 15") << QStringList{"K 08:00", "G 10:00", "K 10:15", "G 12:15", "K 12:30"} << QTime(13, 0)
                            << half << quarter << "00:30";
    // Nothing is reset: 2:00 + 2:00 + 0:31 = 4:31.
    QTest::newRow("15 + 14") << QStringList{"K 08:00", "G 10:00", "K 10:15", "G 12:15", "K 12:29"} << QTime(13, 0)
                             << half << quarter << "04:31";
    // 14 + 16 would make 30, but 14 is dropped and 16 alone is too little: 2:00 + 2:00 + 0:30 =
    // 4:30.
    QTest::newRow("14 + 16: the short part adds nothing")
        << QStringList{"K 08:00", "G 10:00", "K 10:14", "G 12:14", "K 12:30"} << QTime(13, 0) << half << quarter
        << "04:30";
    // No pause reaches 15 minutes, so all the work counts: 1:00 + 0:50 + 0:50 + 1:50 = 4:30.
    QTest::newRow("3 x 10, parts of 15") << threeTens << QTime(13, 0) << half << quarter << "04:30";
    // The same bookings with parts of 10: the third pause completes the 30 minutes, and 11:10 to
    // 13:00 leaves 1:50.
    QTest::newRow("3 x 10 with the setting at 10") << threeTens << QTime(13, 0) << half << ten << "01:50";
    // Both pauses count but make only 20 minutes: 1:00 + 0:50 + 2:50 = 4:40.
    QTest::newRow("2 x 10 with the setting at 10")
        << QStringList{"K 08:00", "G 09:00", "K 09:10", "G 10:00", "K 10:10"} << QTime(13, 0) << half << ten << "04:40";
    QTest::newRow("2 x 15 with the break at 45") << QStringList{"K 08:00", "G 10:00", "K 10:15", "G 12:15", "K 12:30"}
                                                 << QTime(13, 0) << QTime(0, 45) << quarter << "04:30";
    // The pause from 07:30 to 08:00 is a full break and clears the sum. The later 15 minutes stand
    // alone: 1:00 + 3:45 = 4:45. Were the old 30 carried over, the result would be 3:45.
    QTest::newRow("parts start counting again after a full break")
        << QStringList{"K 07:00", "G 07:30", "K 08:00", "G 09:00", "K 09:15"} << QTime(13, 0) << half << quarter
        << "04:45";
    // The pause of 30 is below the shortest part of 45, but it reaches the break length by itself,
    // and that is tested independently of the parts.
    QTest::newRow("a part longer than the break is the break")
        << QStringList{"K 08:00", "G 10:00", "K 10:30"} << QTime(13, 0) << half << QTime(0, 45) << "02:30";
    // 23:50 to 00:05 and 01:00 to 01:15 are 15 minutes each. The first is one pause although
    // midnight divides it, so work counts from 01:15.
    QTest::newRow("parts across midnight") << QStringList{"K 22:00", "G 23:50", "K 00:05", "G 01:00", "K 01:15"}
                                           << QTime(2, 0) << half << quarter << "00:45";
}

// A break may be taken in parts; the parts that reach the shortest part add up to the break.
void TestReminders::breakParts()
{
    QFETCH(QStringList, lines);
    QFETCH(QTime, now);
    QFETCH(QTime, breakLength);
    QFETCH(QTime, shortestPart);
    QFETCH(QString, work);

    const WorkingDay day = WorkingDay::fromBookings(Monday, bookings(Monday, lines));
    // A time of day before the first start can only mean the next day: 02:00 against a start at
    // 22:00 becomes Tuesday 02:00. Each row needs at least one period for constFirst().
    const QDateTime at(now < day.periods.constFirst().start.time() ? Monday.addDays(1) : Monday, now);
    // secsTo() from midnight turns a length kept as a QTime into seconds, 0:30 into 1800.
    const qint64 secs = day.workSinceBreakSecs(at, QTime(0, 0).secsTo(breakLength), QTime(0, 0).secsTo(shortestPart));
    QCOMPARE(formatDuration(secs), work);

    // The reminder reads the same settings: due exactly when the remaining time to six hours has passed.
    ReminderSettings settings = switchedOff({"warning", "limit", "clockOut", "clockIn"});
    settings.breakLength = breakLength;
    settings.breakShortestPart = shortestPart;
    // The last period is open, so work grows with the clock. With 5:00 worked at 13:00, the
    // reminder is due one hour later, at 14:00; with 1:50, at 17:10.
    const QDateTime due = at.addSecs(6 * 3600 - secs);
    QVERIFY(dueReminders(day, due.addSecs(-60), due, settings).isEmpty());
    QCOMPARE(dueReminders(day, due, due, settings), QVector<Reminder>{Reminder::Break});
}

// Each row changes one setting from its default, so the other side of a comparison is the default:
// a break of 0:30 and a limit of 10:00.
void TestReminders::settingsFaults_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QTime>("value");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<int>("fault");

    const QStringList on;
    const auto none = int(ReminderSettingsFault::None);
    QTest::newRow("defaults") << QString() << QTime() << on << none;
    QTest::newRow("break after 00:00") << "breakAfter" << QTime(0, 0) << on << int(ReminderSettingsFault::BreakAfter);
    QTest::newRow("break after 00:01") << "breakAfter" << QTime(0, 1) << on << none;
    QTest::newRow("break after 00:00, switched off") << "breakAfter" << QTime(0, 0) << QStringList{"break"} << none;
    QTest::newRow("break 00:00") << "breakLength" << QTime(0, 0) << on << int(ReminderSettingsFault::BreakLength);
    QTest::newRow("part 00:00") << "breakShortestPart" << QTime(0, 0) << on
                                << int(ReminderSettingsFault::BreakShortestPart);
    // Equal is allowed: the break then has to be taken in one piece.
    QTest::newRow("part as long as the break") << "breakShortestPart" << QTime(0, 30) << on << none;
    QTest::newRow("part longer than the break")
        << "breakShortestPart" << QTime(0, 31) << on << int(ReminderSettingsFault::BreakShortestPart);
    QTest::newRow("daily limit 00:00") << "dailyLimit" << QTime(0, 0) << on << int(ReminderSettingsFault::DailyLimit);
    // The warning is reckoned back from the limit, so the limit is still checked while either of
    // the two is on.
    QTest::newRow("daily limit 00:00, only the warning on")
        << "dailyLimit" << QTime(0, 0) << QStringList{"limit"} << int(ReminderSettingsFault::DailyLimit);
    QTest::newRow("daily limit 00:00, both off")
        << "dailyLimit" << QTime(0, 0) << QStringList{"limit", "warning"} << none;
    QTest::newRow("warning 00:00") << "dailyLimitWarning" << QTime(0, 0) << on
                                   << int(ReminderSettingsFault::DailyLimitWarning);
    // 10:00 before a limit of 10:00 is 0:00 booked, so the warning would come right at clocking
    // in.
    QTest::newRow("warning as long as the limit")
        << "dailyLimitWarning" << QTime(10, 0) << on << int(ReminderSettingsFault::DailyLimitWarning);
    // Leaves one minute of booked time before the warning, the smallest gap accepted.
    QTest::newRow("warning a minute shorter") << "dailyLimitWarning" << QTime(9, 59) << on << none;
    QTest::newRow("warning longer, switched off")
        << "dailyLimitWarning" << QTime(11, 0) << QStringList{"warning"} << none;
}

// Limits that would remind at once are refused; a switched-off reminder's limits do not matter.
void TestReminders::settingsFaults()
{
    QFETCH(QString, field);
    QFETCH(QTime, value);
    QFETCH(QStringList, off);
    QFETCH(int, fault);

    ReminderSettings settings = switchedOff(off);
    // Maps the names in the table to pointers to members, so that a row can choose the setting it
    // changes. A new name in the rows needs an entry here: value() returns a null member pointer
    // for an unknown key, which must not be used.
    const QMap<QString, QTime ReminderSettings::*> fields{{"breakAfter", &ReminderSettings::breakAfter},
                                                          {"breakLength", &ReminderSettings::breakLength},
                                                          {"breakShortestPart", &ReminderSettings::breakShortestPart},
                                                          {"dailyLimit", &ReminderSettings::dailyLimit},
                                                          {"dailyLimitWarning", &ReminderSettings::dailyLimitWarning}};
    // The defaults row has no field and leaves the settings untouched.
    if (!field.isEmpty())
        settings.*fields.value(field) = value;
    QCOMPARE(int(reminderSettingsFault(settings)), fault);
    // There is a text for each fault in the table and none for None, whose value has to stay 0 for
    // this comparison.
    QCOMPARE(reminderSettingsFaultText(ReminderSettingsFault(fault)).isEmpty(), fault == 0);
}

// take() asks and records in one call: true the first time a reminder comes up on a day, false
// after that. The order of the calls is therefore part of the test.
void TestReminders::onceADay()
{
    ReminderLog log;
    QVERIFY(log.take(Reminder::Break, Monday));
    QVERIFY(!log.take(Reminder::Break, Monday));
    // Reminders are logged separately; the break taken above does not use up the limit.
    QVERIFY(log.take(Reminder::DailyLimit, Monday));
    QVERIFY(log.take(Reminder::Break, Monday.addDays(1)));
    // Going back to an earlier day (the window showed it again) does not repeat its reminders.
    QVERIFY(!log.take(Reminder::Break, Monday));
    QVERIFY(!log.take(Reminder::DailyLimit, Monday));
}

// The time booked up to `now`, as text, and whether the last period is still open.
void TestReminders::booked_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("nowDays");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QString>("booked");
    QTest::addColumn<bool>("clockedIn");

    QTest::newRow("empty") << QStringList() << 0 << QTime(10, 0) << "00:00" << false;
    QTest::newRow("closed periods") << QStringList{"K 08:00", "G 12:00", "K 12:30", "G 17:15"} << 0 << QTime(18, 0)
                                    << "08:45" << false;
    // 4:00 closed plus 12:30 to 14:59, 2:29, makes 6:29.
    QTest::newRow("running up to now") << QStringList{"K 08:00", "G 12:00", "K 12:30"} << 0 << QTime(14, 59) << "06:29"
                                       << true;
    // At 03:00 the period has already ended, so it counts up to 02:00 and not up to now.
    QTest::newRow("across midnight") << QStringList{"K 22:00", "G 02:00"} << 1 << QTime(3, 0) << "04:00" << false;
    // The hours do not wrap at 24.
    QTest::newRow("open for more than a day") << QStringList{"K 08:00"} << 1 << QTime(9, 0) << "25:00" << true;
    // The period would be minus one hour long; it counts as nothing, but it is open all the same.
    QTest::newRow("a start ahead of the clock") << QStringList{"K 11:00"} << 0 << QTime(10, 0) << "00:00" << true;
    QTest::newRow("inconsistent") << QStringList{"G 08:00"} << 0 << QTime(10, 0) << "00:00" << false;
}

void TestReminders::booked()
{
    QFETCH(QStringList, lines);
    QFETCH(int, nowDays);
    QFETCH(QTime, now);
    QFETCH(QString, booked);
    QFETCH(bool, clockedIn);

    const WorkingDay day = WorkingDay::fromBookings(Monday, bookings(Monday, lines));
    QCOMPARE(formatDuration(day.bookedSecs(QDateTime(Monday.addDays(nowDays), now))), booked);
    QCOMPARE(day.clockedIn(), clockedIn);
}

// The rows set the limit and the warning themselves, since the text quotes the limit and works out
// the time it is reached.
void TestReminders::texts_data()
{
    QTest::addColumn<int>("reminder");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QTime>("now");
    // The time may carry seconds. At 17:00:40 there are 9:30:40 booked and 29:20 left, which ends
    // at 17:30:00, while the booked time is shown as 09:30.
    QTest::addColumn<QTime>("limit");
    QTest::addColumn<QTime>("warning");
    QTest::addColumn<QString>("body");

    // The warning names the moment the limit is reached: now plus what is left of it.
    QTest::newRow("warning, half an hour left")
        << int(Reminder::DailyLimitWarning) << QStringList{"K 07:00", "G 11:00", "K 11:30"} << QTime(17, 0, 40)
        << QTime(10, 0) << QTime(0, 30)
        << "You have booked 09:30h today; the daily limit of 10:00h is reached at 17:30.";
    // 06:15 to 14:15 is 8:00, so one hour is left and the limit falls at 15:15.
    QTest::newRow("warning, an hour left of 9:00")
        << int(Reminder::DailyLimitWarning) << QStringList{"K 06:15"} << QTime(14, 15) << QTime(9, 0) << QTime(1, 0)
        << "You have booked 08:00h today; the daily limit of 09:00h is reached at 15:15.";
    // 4:00 + 5:40 = 9:40 leaves 20 minutes, not the full half hour of the warning: 18:40 becomes
    // 19:00.
    QTest::newRow("warning, a closed period before")
        << int(Reminder::DailyLimitWarning) << QStringList{"K 06:00", "G 10:00", "K 13:00"} << QTime(18, 40)
        << QTime(10, 0) << QTime(0, 30)
        << "You have booked 09:40h today; the daily limit of 10:00h is reached at 19:00.";
    QTest::newRow("still clocked in") << int(Reminder::ClockOut) << QStringList{"K 14:00"} << QTime(20, 0)
                                      << QTime(10, 0) << QTime(0, 30)
                                      << "You have been clocked in since 14:00. Did you forget to clock out?";
}

void TestReminders::texts()
{
    QFETCH(int, reminder);
    QFETCH(QStringList, lines);
    QFETCH(QTime, now);
    QFETCH(QTime, limit);
    QFETCH(QTime, warning);
    QFETCH(QString, body);
    ReminderSettings settings;
    settings.dailyLimit = limit;
    settings.dailyLimitWarning = warning;
    const WorkingDay day = WorkingDay::fromBookings(Monday, bookings(Monday, lines));
    const QDateTime at(Monday, now);
    // Checks first that the reminder is really due in this situation, so that the text is not
    // tested for a case that cannot arise. Others may be due as well, such as the break after
    // eight hours at 14:15, hence contains().
    QVERIFY(dueReminders(day, at, at, settings).contains(Reminder(reminder)));
    QCOMPARE(reminderText(Reminder(reminder), day, at, settings).body, body);
}

// Creates no application object. That is enough while the tests call plain functions with fixed
// times; a test that needs an event loop or timers would need another main.
QTEST_APPLESS_MAIN(TestReminders)

#include "tst_reminders.moc"
