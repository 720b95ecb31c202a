#include "horolansettings.h"

#include "passwordstore.h"
#include "qtcompat.h"
#include "reminders.h"

namespace {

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
const QString ReleasesUrlKey = QStringLiteral("releasesUrl");
const QString ReminderBreakEnabledKey = QStringLiteral("reminderBreakEnabled");
const QString ReminderBreakAfterKey = QStringLiteral("reminderBreakAfter");
const QString ReminderBreakLengthKey = QStringLiteral("reminderBreakLength");
const QString ReminderDailyLimitEnabledKey = QStringLiteral("reminderDailyLimitEnabled");
const QString ReminderDailyLimitKey = QStringLiteral("reminderDailyLimit");
const QString ReminderDailyLimitWarningEnabledKey = QStringLiteral("reminderDailyLimitWarningEnabled");
const QString ReminderDailyLimitWarningKey = QStringLiteral("reminderDailyLimitWarning");
const QString ReminderClockOutEnabledKey = QStringLiteral("reminderClockOutEnabled");
const QString ReminderClockOutAtKey = QStringLiteral("reminderClockOutAt");
const QString ReminderClockInEnabledKey = QStringLiteral("reminderClockInEnabled");
const QString ReminderClockInAtKey = QStringLiteral("reminderClockInAt");
const QString KeepRunningInTrayKey = QStringLiteral("keepRunningInTray");
const QString KeepUnsentPressesKey = QStringLiteral("keepUnsentPresses");
const QString ClockFormat = QStringLiteral("HH:mm");

const QString DefaultUrl = QStringLiteral("http://localhost:8080/evoApps/");
const QString DefaultBookingStartBackgroundColor =
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #7FFF7F, stop:1 #6FBF6F)");
const QString DefaultBookingEndBackgroundColor =
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #FF7F7F, stop:1 #BF6F6F)");
const QString DefaultBookingOtherBackgroundColor =
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #FFFF7F, stop:1 #BFBF6F)");
const QString DefaultTimeAssignmentBackgroundColor =
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #7FFFFF, stop:1 #6FBFBF)");

} // namespace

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

QLocale::Language HorolanSettings::language() const
{
    bool ok = false;
    const int language = value(LanguageKey).toInt(&ok);
    return ok ? qtcompat::languageFromStored(language) : QLocale::AnyLanguage;
}

void HorolanSettings::setLanguage(QLocale::Language language)
{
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

QString HorolanSettings::password() const
{
    // Reading may move a plain entry to protected form; the store itself is the only state.
    return PasswordProtection::read(const_cast<HorolanSettings &>(*this));
}

bool HorolanSettings::setPassword(const QString &password)
{
    return PasswordProtection::write(*this, password);
}

QStringList HorolanSettings::projects() const
{
    return value(ProjectsKey).toStringList();
}

void HorolanSettings::setProjects(const QStringList &projects)
{
    setValue(ProjectsKey, projects);
}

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

QDate HorolanSettings::lastUpdateCheck() const
{
    return value(LastUpdateCheckKey).toDate();
}

void HorolanSettings::setLastUpdateCheck(const QDate &date)
{
    setValue(LastUpdateCheckKey, date);
}

QString HorolanSettings::releasesUrl() const
{
    if (contains(ReleasesUrlKey))
        return value(ReleasesUrlKey).toString();
    return QStringLiteral(HOROLAN_RELEASES_URL);
}

bool HorolanSettings::reminderBreakEnabled() const
{
    return flag(ReminderBreakEnabledKey, ReminderSettings().breakEnabled);
}

void HorolanSettings::setReminderBreakEnabled(bool enabled)
{
    setValue(ReminderBreakEnabledKey, enabled);
}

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

ReminderSettings HorolanSettings::reminderSettings() const
{
    ReminderSettings settings;
    settings.breakEnabled = reminderBreakEnabled();
    settings.breakAfter = reminderBreakAfter();
    settings.breakLength = reminderBreakLength();
    settings.dailyLimitEnabled = reminderDailyLimitEnabled();
    settings.dailyLimit = reminderDailyLimit();
    settings.dailyLimitWarningEnabled = reminderDailyLimitWarningEnabled();
    settings.dailyLimitWarning = reminderDailyLimitWarning();
    settings.clockOutEnabled = reminderClockOutEnabled();
    settings.clockOutAt = reminderClockOutAt();
    settings.clockInEnabled = reminderClockInEnabled();
    settings.clockInAt = reminderClockInAt();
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

bool HorolanSettings::keepUnsentPresses() const
{
    return flag(KeepUnsentPressesKey, true);
}

void HorolanSettings::setKeepUnsentPresses(bool keep)
{
    setValue(KeepUnsentPressesKey, keep);
}

bool HorolanSettings::flag(const QString &key, bool defaultValue) const
{
    return value(key, defaultValue).toBool();
}

// A value that does not read as "HH:mm" gives the default, so a mistyped entry in the file keeps the
// reminder working.
QTime HorolanSettings::clockValue(const QString &key, const QTime &defaultValue) const
{
    const QTime time = QTime::fromString(value(key).toString(), ClockFormat);
    return time.isValid() ? time : defaultValue;
}

void HorolanSettings::setClockValue(const QString &key, const QTime &value)
{
    setValue(key, value.toString(ClockFormat));
}

void HorolanSettings::prependItem(const QString &key, const QString &item)
{
    if (item.trimmed().isEmpty())
        return;
    QStringList items = value(key).toStringList();
    items.removeAll(item);
    items.prepend(item);
    setValue(key, items);
}
