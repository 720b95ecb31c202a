// One cohesive thing, longer than the rest: every key of the settings file with its default, its
// bounds and its reading of older files, in one place so that no key is read two ways.

#include "horolansettings.h"

#include "passwordstore.h"
#include "qtcompat.h"
#include "reminders.h"

#include <QDebug>
#include <QSet>

namespace {

// These names are what stands in the users' files. Renaming one makes the stored value
// unreachable, and its getter then answers with the default as if nothing had been set.
const QString LanguageKey = QStringLiteral("language");
const QString UrlKey = QStringLiteral("url");
const QString UsernameKey = QStringLiteral("username");
const QString ProjectsKey = QStringLiteral("projects");
const QString SubprojectsKey = QStringLiteral("subprojects");
const QString WorkpackagesKey = QStringLiteral("workpackages");
const QString TexteKey = QStringLiteral("texte");
const QString BookingStartBackgroundColorKey = QStringLiteral("bookingStartBackgroundColor");
const QString BookingEndBackgroundColorKey = QStringLiteral("bookingEndBackgroundColor");
const QString BookingOtherBackgroundColorKey = QStringLiteral("bookingOtherBackgroundColor");
const QString TimeAssignmentBackgroundColorKey = QStringLiteral("timeAssignmentBackgroundColor");
const QString LastUpdateCheckKey = QStringLiteral("lastUpdateCheck");
const QString RemindersShownOnKey = QStringLiteral("remindersShownOn");
const QString RemindersShownKey = QStringLiteral("remindersShown");
const QString ReleasesUrlKey = QStringLiteral("releasesUrl");
const QString ReminderBreakEnabledKey = QStringLiteral("reminderBreakEnabled");
const QString ReminderBreakAfterKey = QStringLiteral("reminderBreakAfter");
const QString ReminderBreakLengthKey = QStringLiteral("reminderBreakLength");
const QString ReminderBreakShortestPartKey = QStringLiteral("reminderBreakShortestPart");
const QString ReminderDailyLimitEnabledKey = QStringLiteral("reminderDailyLimitEnabled");
const QString ReminderDailyLimitKey = QStringLiteral("reminderDailyLimit");
const QString ReminderDailyLimitWarningEnabledKey = QStringLiteral("reminderDailyLimitWarningEnabled");
const QString ReminderDailyLimitWarningKey = QStringLiteral("reminderDailyLimitWarning");
const QString ReminderClockOutEnabledKey = QStringLiteral("reminderClockOutEnabled");
const QString ReminderClockOutAtKey = QStringLiteral("reminderClockOutAt");
const QString ReminderClockInEnabledKey = QStringLiteral("reminderClockInEnabled");
const QString ReminderClockInAtKey = QStringLiteral("reminderClockInAt");
const QString KeepRunningInTrayKey = QStringLiteral("keepRunningInTray");
const QString DailyTargetKey = QStringLiteral("dailyTarget");
const QString DailyTargetPerWeekdayKey = QStringLiteral("dailyTargetPerWeekday");
// Monday is at index 0, so a day numbered as in QDate::dayOfWeek() (1 to 7) is looked up with one
// subtracted.
const QString DailyTargetWeekdayKeys[7] = {
    QStringLiteral("dailyTargetMonday"),   QStringLiteral("dailyTargetTuesday"), QStringLiteral("dailyTargetWednesday"),
    QStringLiteral("dailyTargetThursday"), QStringLiteral("dailyTargetFriday"),  QStringLiteral("dailyTargetSaturday"),
    QStringLiteral("dailyTargetSunday")};
// The figure the server's own monthly report uses.
const QTime DefaultDailyTarget(7, 42);
const QString AwayAskEnabledKey = QStringLiteral("awayAskEnabled");
const QString AwayAskAfterKey = QStringLiteral("awayAskAfter");
const QString StartAtLoginKey = QStringLiteral("startAtLogin");
const QString KeepUnsentPressesKey = QStringLiteral("keepUnsentPresses");
// Used for reading and writing alike, for times of day and for durations. A duration therefore
// ranges from 00:00 to 23:59 and has no seconds.
const QString ClockFormat = QStringLiteral("HH:mm");

// The reminders read the settings every minute: a bad value is logged once, not every minute.
void warnOnce(const QString &message)
{
    // Lives as long as the process and holds whole messages: a different bad value for the same
    // key is a new message and is logged too.
    static QSet<QString> logged;
    if (logged.contains(message))
        return;
    logged.insert(message);
    qWarning().noquote() << message;
}

// Used only while the key is missing; an empty address in the file is returned as empty.
const QString DefaultUrl = QStringLiteral("http://localhost:8080/evoApps/");
// The colours are Qt style sheet brushes, here gradients from top to bottom, not colour names that
// QColor could read. They are stored and returned as plain text without a check.
const QString DefaultBookingStartBackgroundColor =
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #7FFF7F, stop:1 #6FBF6F)");
const QString DefaultBookingEndBackgroundColor =
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #FF7F7F, stop:1 #BF6F6F)");
const QString DefaultBookingOtherBackgroundColor =
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #FFFF7F, stop:1 #BFBF6F)");
const QString DefaultTimeAssignmentBackgroundColor =
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #7FFFFF, stop:1 #6FBFBF)");

} // namespace

// The constructors mirror those of QSettings. Each makes the same qtcompat call in its body,
// before a caller can read or write a key; a constructor added here needs it too.
HorolanSettings::HorolanSettings(QObject *parent) : QSettings(parent)
{
    qtcompat::iniAsUtf8(*this);
}

HorolanSettings::HorolanSettings(const QString &organization, const QString &application, QObject *parent)
    : QSettings(organization, application, parent)
{
    qtcompat::iniAsUtf8(*this);
}

HorolanSettings::HorolanSettings(Scope scope, const QString &organization, const QString &application, QObject *parent)
    : QSettings(scope, organization, application, parent)
{
    qtcompat::iniAsUtf8(*this);
}

HorolanSettings::HorolanSettings(Format format, Scope scope, const QString &organization, const QString &application,
                                 QObject *parent)
    : QSettings(format, scope, organization, application, parent)
{
    qtcompat::iniAsUtf8(*this);
}

HorolanSettings::HorolanSettings(const QString &fileName, Format format, QObject *parent)
    : QSettings(fileName, format, parent)
{
    qtcompat::iniAsUtf8(*this);
}

// AnyLanguage stands for "nothing chosen": it is returned when the key is missing or its value is
// not a number, such as "de".
QLocale::Language HorolanSettings::language() const
{
    bool ok = false;
    const int language = value(LanguageKey).toInt(&ok);
    return ok ? qtcompat::languageFromStored(language) : QLocale::AnyLanguage;
}

void HorolanSettings::setLanguage(QLocale::Language language)
{
    // The counterpart of languageFromStored(). The two conversions belong together; storing the
    // bare enum value would bypass the form that language() expects.
    setValue(LanguageKey, qtcompat::storedLanguage(language));
}

QString HorolanSettings::url() const
{
    return value(UrlKey, DefaultUrl).toString();
}

void HorolanSettings::setUrl(const QString &url)
{
    setValue(UrlKey, url);
}

QString HorolanSettings::username() const
{
    return value(UsernameKey).toString();
}

void HorolanSettings::setUsername(const QString &username)
{
    setValue(UsernameKey, username);
}

// A getter that can write: the const_cast gives read() the writable store it needs. So no
// HorolanSettings object may itself be defined const, and a call can change the file.
QString HorolanSettings::password() const
{
    // Reading may move a plain entry to protected form; the store itself is the only state.
    return PasswordProtection::read(const_cast<HorolanSettings &>(*this));
}

// Unlike the other setters this one reports its outcome, passed on from
// PasswordProtection::write(), so the caller can react to a password that was not stored.
bool HorolanSettings::setPassword(const QString &password)
{
    return PasswordProtection::write(*this, password);
}

// A missing key gives an empty list. A single entry may come back from an INI file as plain text,
// which toStringList() turns into a list of one again. The same holds for the other lists below.
QStringList HorolanSettings::projects() const
{
    return value(ProjectsKey).toStringList();
}

void HorolanSettings::setProjects(const QStringList &projects)
{
    setValue(ProjectsKey, projects);
}

// Puts the project first, moving it there if the list has it already; setProjects() replaces the
// whole list instead.
void HorolanSettings::prependProject(const QString &project)
{
    prependItem(ProjectsKey, project);
}

QStringList HorolanSettings::subprojects() const
{
    return value(SubprojectsKey).toStringList();
}

void HorolanSettings::setSubprojects(const QStringList &subprojects)
{
    setValue(SubprojectsKey, subprojects);
}

void HorolanSettings::prependSubproject(const QString &subproject)
{
    prependItem(SubprojectsKey, subproject);
}

QStringList HorolanSettings::workpackages() const
{
    return value(WorkpackagesKey).toStringList();
}

void HorolanSettings::setWorkpackages(const QStringList &workpackages)
{
    setValue(WorkpackagesKey, workpackages);
}

void HorolanSettings::prependWorkpackage(const QString &workpackage)
{
    prependItem(WorkpackagesKey, workpackage);
}

QStringList HorolanSettings::texte() const
{
    return value(TexteKey).toStringList();
}

void HorolanSettings::setTexte(const QStringList &texte)
{
    setValue(TexteKey, texte);
}

void HorolanSettings::prependText(const QString &text)
{
    prependItem(TexteKey, text);
}

QString HorolanSettings::bookingStartBackgroundColor() const
{
    return value(BookingStartBackgroundColorKey, DefaultBookingStartBackgroundColor).toString();
}

void HorolanSettings::setBookingStartBackgroundColor(const QString &color)
{
    setValue(BookingStartBackgroundColorKey, color);
}

QString HorolanSettings::bookingEndBackgroundColor() const
{
    return value(BookingEndBackgroundColorKey, DefaultBookingEndBackgroundColor).toString();
}

void HorolanSettings::setBookingEndBackgroundColor(const QString &color)
{
    setValue(BookingEndBackgroundColorKey, color);
}

QString HorolanSettings::bookingOtherBackgroundColor() const
{
    return value(BookingOtherBackgroundColorKey, DefaultBookingOtherBackgroundColor).toString();
}

void HorolanSettings::setBookingOtherBackgroundColor(const QString &color)
{
    setValue(BookingOtherBackgroundColorKey, color);
}

QString HorolanSettings::timeAssignmentBackgroundColor() const
{
    return value(TimeAssignmentBackgroundColorKey, DefaultTimeAssignmentBackgroundColor).toString();
}

void HorolanSettings::setTimeAssignmentBackgroundColor(const QString &color)
{
    setValue(TimeAssignmentBackgroundColorKey, color);
}

// Invalid when no check was ever recorded, so callers have to test isValid() before they compute
// with it.
QDate HorolanSettings::lastUpdateCheck() const
{
    return value(LastUpdateCheckKey).toDate();
}

void HorolanSettings::setLastUpdateCheck(const QDate &date)
{
    setValue(LastUpdateCheckKey, date);
}

QDate HorolanSettings::remindersShownOn() const
{
    return value(RemindersShownOnKey).toDate();
}

QStringList HorolanSettings::remindersShown() const
{
    return value(RemindersShownKey).toStringList();
}

// The names belong to the date, so both are written in one call. Writing only one would pair the
// names with the wrong day.
void HorolanSettings::setRemindersShown(const QDate &date, const QStringList &names)
{
    setValue(RemindersShownOnKey, date);
    setValue(RemindersShownKey, names);
}

// An entry in the file wins even when it is empty; only a missing key gives the address compiled
// in.
QString HorolanSettings::releasesUrl() const
{
    if (contains(ReleasesUrlKey))
        return value(ReleasesUrlKey).toString();
    return QStringLiteral(HOROLAN_RELEASES_URL);
}

// The defaults of the reminders come from a fresh ReminderSettings, here and in the getters below,
// so they are changed in that type and not in this file.
bool HorolanSettings::reminderBreakEnabled() const
{
    return flag(ReminderBreakEnabledKey, ReminderSettings().breakEnabled);
}

void HorolanSettings::setReminderBreakEnabled(bool enabled)
{
    setValue(ReminderBreakEnabledKey, enabled);
}

// A duration written as a time since midnight: 00:30 is half an hour. This and the other single
// getters return what the file says, even where the values do not fit together; only
// reminderSettings() checks the combination.
QTime HorolanSettings::reminderBreakAfter() const
{
    return clockValue(ReminderBreakAfterKey, ReminderSettings().breakAfter);
}

void HorolanSettings::setReminderBreakAfter(const QTime &duration)
{
    setClockValue(ReminderBreakAfterKey, duration);
}

QTime HorolanSettings::reminderBreakLength() const
{
    return clockValue(ReminderBreakLengthKey, ReminderSettings().breakLength);
}

void HorolanSettings::setReminderBreakLength(const QTime &duration)
{
    setClockValue(ReminderBreakLengthKey, duration);
}

QTime HorolanSettings::reminderBreakShortestPart() const
{
    return clockValue(ReminderBreakShortestPartKey, ReminderSettings().breakShortestPart);
}

void HorolanSettings::setReminderBreakShortestPart(const QTime &duration)
{
    setClockValue(ReminderBreakShortestPartKey, duration);
}

bool HorolanSettings::reminderDailyLimitEnabled() const
{
    return flag(ReminderDailyLimitEnabledKey, ReminderSettings().dailyLimitEnabled);
}

void HorolanSettings::setReminderDailyLimitEnabled(bool enabled)
{
    setValue(ReminderDailyLimitEnabledKey, enabled);
}

QTime HorolanSettings::reminderDailyLimit() const
{
    return clockValue(ReminderDailyLimitKey, ReminderSettings().dailyLimit);
}

void HorolanSettings::setReminderDailyLimit(const QTime &duration)
{
    setClockValue(ReminderDailyLimitKey, duration);
}

bool HorolanSettings::reminderDailyLimitWarningEnabled() const
{
    return flag(ReminderDailyLimitWarningEnabledKey, ReminderSettings().dailyLimitWarningEnabled);
}

void HorolanSettings::setReminderDailyLimitWarningEnabled(bool enabled)
{
    setValue(ReminderDailyLimitWarningEnabledKey, enabled);
}

QTime HorolanSettings::reminderDailyLimitWarning() const
{
    return clockValue(ReminderDailyLimitWarningKey, ReminderSettings().dailyLimitWarning);
}

void HorolanSettings::setReminderDailyLimitWarning(const QTime &duration)
{
    setClockValue(ReminderDailyLimitWarningKey, duration);
}

bool HorolanSettings::reminderClockOutEnabled() const
{
    return flag(ReminderClockOutEnabledKey, ReminderSettings().clockOutEnabled);
}

void HorolanSettings::setReminderClockOutEnabled(bool enabled)
{
    setValue(ReminderClockOutEnabledKey, enabled);
}

// A time of day, not a duration, though it is stored in the same form.
QTime HorolanSettings::reminderClockOutAt() const
{
    return clockValue(ReminderClockOutAtKey, ReminderSettings().clockOutAt);
}

void HorolanSettings::setReminderClockOutAt(const QTime &time)
{
    setClockValue(ReminderClockOutAtKey, time);
}

bool HorolanSettings::reminderClockInEnabled() const
{
    return flag(ReminderClockInEnabledKey, ReminderSettings().clockInEnabled);
}

void HorolanSettings::setReminderClockInEnabled(bool enabled)
{
    setValue(ReminderClockInEnabledKey, enabled);
}

QTime HorolanSettings::reminderClockInAt() const
{
    return clockValue(ReminderClockInAtKey, ReminderSettings().clockInAt);
}

void HorolanSettings::setReminderClockInAt(const QTime &time)
{
    setClockValue(ReminderClockInAtKey, time);
}

// Collects the single values and then checks them against each other. Since it goes through the
// getters, text that cannot be read has already become a default before the check, and only
// readable but contradictory values are left to mend.
ReminderSettings HorolanSettings::reminderSettings() const
{
    ReminderSettings settings;
    settings.breakEnabled = reminderBreakEnabled();
    settings.breakAfter = reminderBreakAfter();
    settings.breakLength = reminderBreakLength();
    settings.breakShortestPart = reminderBreakShortestPart();
    settings.dailyLimitEnabled = reminderDailyLimitEnabled();
    settings.dailyLimit = reminderDailyLimit();
    settings.dailyLimitWarningEnabled = reminderDailyLimitWarningEnabled();
    settings.dailyLimitWarning = reminderDailyLimitWarning();
    settings.clockOutEnabled = reminderClockOutEnabled();
    settings.clockOutAt = reminderClockOutAt();
    settings.clockInEnabled = reminderClockInEnabled();
    settings.clockInAt = reminderClockInAt();

    // Limits that would remind at once (or never as meant) give way to the defaults of their reminder: the
    // break's three together, the daily limit's two together, since each pair only makes sense as one.
    const ReminderSettings defaults;
    // Each pass mends one group and checks again, because the check names one fault at a time.
    // With both the break and the daily limit wrong, the first pass resets one group, the second
    // the other, and the third check ends the loop. It ends only if the defaults themselves pass
    // reminderSettingsFault().
    for (ReminderSettingsFault fault = reminderSettingsFault(settings); fault != ReminderSettingsFault::None;
         fault = reminderSettingsFault(settings)) {
        // Whatever is not a break fault is taken for a daily limit fault. A new kind of fault has
        // to be sorted in here, or the wrong group is reset and the loop finds the same fault
        // again.
        const bool breakFault = fault == ReminderSettingsFault::BreakAfter ||
                                fault == ReminderSettingsFault::BreakLength ||
                                fault == ReminderSettingsFault::BreakShortestPart;
        const QStringList keys =
            breakFault ? QStringList{ReminderBreakAfterKey, ReminderBreakLengthKey, ReminderBreakShortestPartKey}
                       : QStringList{ReminderDailyLimitKey, ReminderDailyLimitWarningKey};
        QStringList values;
        // The raw text from the file, not the values in settings, so the log shows what the user
        // wrote. A key that is missing appears with nothing after the equals sign.
        for (const QString &key : keys)
            values << QStringLiteral("%1=%2").arg(key, value(key).toString());
        warnOnce(QStringLiteral("the reminder limits %1 make no sense, using the defaults")
                     .arg(values.join(QLatin1Char(' '))));
        // Only the returned copy is mended. The file keeps the user's entries, and the single
        // getters go on returning them. The switches that enable the reminders are left as they
        // are.
        if (breakFault) {
            settings.breakAfter = defaults.breakAfter;
            settings.breakLength = defaults.breakLength;
            settings.breakShortestPart = defaults.breakShortestPart;
        } else {
            settings.dailyLimit = defaults.dailyLimit;
            settings.dailyLimitWarning = defaults.dailyLimitWarning;
        }
    }
    return settings;
}

bool HorolanSettings::keepRunningInTray() const
{
    return flag(KeepRunningInTrayKey, false);
}

void HorolanSettings::setKeepRunningInTray(bool keep)
{
    setValue(KeepRunningInTrayKey, keep);
}

// The target for Monday to Friday; on its own it says nothing about the weekend, which
// weekTargets() and dailyTargetOn() count as zero by default.
QTime HorolanSettings::dailyTarget() const
{
    return clockValue(DailyTargetKey, DefaultDailyTarget);
}

void HorolanSettings::setDailyTarget(const QTime &duration)
{
    setClockValue(DailyTargetKey, duration);
}

bool HorolanSettings::dailyTargetPerWeekday() const
{
    return flag(DailyTargetPerWeekdayKey, false);
}

void HorolanSettings::setDailyTargetPerWeekday(bool perWeekday)
{
    setValue(DailyTargetPerWeekdayKey, perWeekday);
}

// Does not look at dailyTargetPerWeekday(): it tells what the day's own entry would be, whether or
// not such entries are in use. weekTargets() makes that choice.
QTime HorolanSettings::dailyTargetOn(int dayOfWeek) const
{
    // Covers the 0 that QDate::dayOfWeek() gives for an invalid date, and keeps the array index in
    // bounds.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QTime(0, 0);
    // Without an entry of its own a working day takes the common target and a weekend day takes
    // none. With a common target of 08:00 and only Friday set to 06:00, day 4 gives 08:00, day 5
    // gives 06:00 and day 6 gives 00:00.
    return clockValue(DailyTargetWeekdayKeys[dayOfWeek - 1], dayOfWeek <= 5 ? dailyTarget() : QTime(0, 0));
}

// A day outside 1 to 7 is ignored without a warning.
void HorolanSettings::setDailyTargetOn(int dayOfWeek, const QTime &duration)
{
    if (dayOfWeek >= 1 && dayOfWeek <= 7)
        setClockValue(DailyTargetWeekdayKeys[dayOfWeek - 1], duration);
}

// The targets in seconds, Monday first. With the common default of 07:42 each working day is 7 *
// 3600 + 42 * 60 = 27720 and the weekend is 0, together 138600 seconds or 38.5 hours.
std::array<qint64, 7> HorolanSettings::weekTargets() const
{
    std::array<qint64, 7> targets{};
    const bool perWeekday = dailyTargetPerWeekday();
    // Seconds since midnight turn the clock form into a length of time. It is read once, before
    // the loop, and used only when the weekdays have no targets of their own.
    const qint64 weekday = QTime(0, 0).secsTo(dailyTarget());
    for (int day = 1; day <= 7; ++day)
        targets[static_cast<size_t>(day - 1)] =
            perWeekday ? QTime(0, 0).secsTo(dailyTargetOn(day)) : (day <= 5 ? weekday : 0);
    return targets;
}

bool HorolanSettings::awayAskEnabled() const
{
    // On unless the file says otherwise, unlike the tray and login switches, which are off by
    // default.
    return flag(AwayAskEnabledKey, true);
}

void HorolanSettings::setAwayAskEnabled(bool enabled)
{
    setValue(AwayAskEnabledKey, enabled);
}

QTime HorolanSettings::awayAskAfter() const
{
    return clockValue(AwayAskAfterKey, QTime(0, 15));
}

void HorolanSettings::setAwayAskAfter(const QTime &duration)
{
    setClockValue(AwayAskAfterKey, duration);
}

bool HorolanSettings::startAtLogin() const
{
    return flag(StartAtLoginKey, false);
}

// Only stores the choice; the login entry itself is changed by Autostart::apply(). That call has
// to be told whether the value switched, so compare with startAtLogin() before storing the new
// one.
void HorolanSettings::setStartAtLogin(bool start)
{
    setValue(StartAtLoginKey, start);
}

bool HorolanSettings::keepUnsentPresses() const
{
    return flag(KeepUnsentPressesKey, true);
}

void HorolanSettings::setKeepUnsentPresses(bool keep)
{
    setValue(KeepUnsentPressesKey, keep);
}

// From a file the value comes as text, and QVariant takes only empty text, "0" and "false" for
// false. Other text counts as true, even "no", and no warning is given.
bool HorolanSettings::flag(const QString &key, bool defaultValue) const
{
    return value(key, defaultValue).toBool();
}

// A value that does not read as "HH:mm" gives the default, so a mistyped entry in the file keeps the
// reminder working.
QTime HorolanSettings::clockValue(const QString &key, const QTime &defaultValue) const
{
    // Tested first so that a key never set gives the default silently; the warning below is for
    // entries that exist but cannot be read.
    if (!contains(key))
        return defaultValue;
    const QString text = value(key).toString();
    // "07:30" is accepted; "24:00" or "half past seven" gives an invalid time and so the default.
    const QTime time = QTime::fromString(text, ClockFormat);
    if (time.isValid())
        return time;
    // The message names key, text and substitute, so it is logged once for each distinct bad
    // entry. The entry itself stays in the file.
    warnOnce(QStringLiteral("%1=%2 is no time of the form HH:mm, using %3")
                 .arg(key, text, defaultValue.toString(ClockFormat)));
    return defaultValue;
}

// Seconds are dropped: 07:42:30 is stored as 07:42. An invalid time is stored as empty text, which
// clockValue() then answers with the default and a warning.
void HorolanSettings::setClockValue(const QString &key, const QTime &value)
{
    setValue(key, value.toString(ClockFormat));
}

// Keeps a list with the latest entry first and without duplicates, for the four lists of recent
// entries above.
void HorolanSettings::prependItem(const QString &key, const QString &item)
{
    // Blank input leaves the list alone. The trimming is only for this test; an accepted item is
    // stored with its spaces.
    if (item.trimmed().isEmpty())
        return;
    QStringList items = value(key).toStringList();
    // Removing before prepending makes a repeated item move instead of appearing twice: B added to
    // A, B, C gives B, A, C. The comparison is exact, so items that differ in case or spaces stay
    // separate.
    items.removeAll(item);
    items.prepend(item);
    setValue(key, items);
}
