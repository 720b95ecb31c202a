#pragma once

#include "daysettings.h"

#include <QDate>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QTime>

#include <array>

// The program's only persistent state: a typed layer over QSettings. Every getter reads the store
// afresh and every setter writes at once.
class HorolanSettings : public QSettings, public DaySettings
{
    Q_OBJECT

public:
    explicit HorolanSettings(QObject *parent = nullptr);
    HorolanSettings(const QString &organization, const QString &application = QString(), QObject *parent = nullptr);
    HorolanSettings(Scope scope, const QString &organization, const QString &application = QString(),
                    QObject *parent = nullptr);
    HorolanSettings(Format format, Scope scope, const QString &organization, const QString &application = QString(),
                    QObject *parent = nullptr);
    HorolanSettings(const QString &fileName, Format format, QObject *parent = nullptr);

    QLocale::Language language() const;
    void setLanguage(QLocale::Language language);

    QString url() const override;
    void setUrl(const QString &url);

    QString username() const override;
    void setUsername(const QString &username);

    // Kept in protected form only (credential store or per-user encryption), never under "password".
    QString password() const override;
    // False when neither protected form could be written: then nothing is stored.
    bool setPassword(const QString &password);

    QStringList projects() const;
    void setProjects(const QStringList &projects);
    void prependProject(const QString &project) override;

    QStringList subprojects() const;
    void setSubprojects(const QStringList &subprojects);
    void prependSubproject(const QString &subproject) override;

    QStringList workpackages() const;
    void setWorkpackages(const QStringList &workpackages);
    void prependWorkpackage(const QString &workpackage) override;

    QStringList texte() const;
    void setTexte(const QStringList &texte);
    void prependText(const QString &text) override;

    QString bookingStartBackgroundColor() const;
    void setBookingStartBackgroundColor(const QString &color);
    QString bookingEndBackgroundColor() const;
    void setBookingEndBackgroundColor(const QString &color);
    QString bookingOtherBackgroundColor() const;
    void setBookingOtherBackgroundColor(const QString &color);
    QString timeAssignmentBackgroundColor() const;
    void setTimeAssignmentBackgroundColor(const QString &color);

    QDate lastUpdateCheck() const;
    void setLastUpdateCheck(const QDate &date);
    // The reminders shown on one day (the last one that showed any), by name: a restart that day keeps
    // them shown.
    QDate remindersShownOn() const override;
    QStringList remindersShown() const override;
    void setRemindersShown(const QDate &date, const QStringList &names) override;

    // Release list of the update check: the "releasesUrl" key when present, else the build's default.
    QString releasesUrl() const;

    // Reminders: each can be switched off; durations and times of day are stored as "HH:mm".
    bool reminderBreakEnabled() const;
    void setReminderBreakEnabled(bool enabled);
    QTime reminderBreakAfter() const;
    void setReminderBreakAfter(const QTime &duration);
    QTime reminderBreakLength() const;
    void setReminderBreakLength(const QTime &duration);
    QTime reminderBreakShortestPart() const;
    void setReminderBreakShortestPart(const QTime &duration);
    bool reminderDailyLimitEnabled() const;
    void setReminderDailyLimitEnabled(bool enabled);
    QTime reminderDailyLimit() const;
    void setReminderDailyLimit(const QTime &duration);
    bool reminderDailyLimitWarningEnabled() const;
    void setReminderDailyLimitWarningEnabled(bool enabled);
    QTime reminderDailyLimitWarning() const;
    void setReminderDailyLimitWarning(const QTime &duration);
    bool reminderClockOutEnabled() const;
    void setReminderClockOutEnabled(bool enabled);
    QTime reminderClockOutAt() const;
    void setReminderClockOutAt(const QTime &time);
    bool reminderClockInEnabled() const;
    void setReminderClockInEnabled(bool enabled);
    QTime reminderClockInAt() const;
    void setReminderClockInAt(const QTime &time);
    void reread() override { sync(); }
    // All of the above at once; limits that make no sense together give way to their defaults (logged).
    ReminderSettings reminderSettings() const override;

    // Closing the window leaves the program in the tray instead of ending it.
    bool keepRunningInTray() const;
    void setKeepRunningInTray(bool keep);

    // The daily target of the week view: one time for Monday to Friday, or one per weekday when
    // `dailyTargetPerWeekday` is set. Saturday and Sunday default to 00:00.
    QTime dailyTarget() const;
    void setDailyTarget(const QTime &duration);
    bool dailyTargetPerWeekday() const;
    void setDailyTargetPerWeekday(bool perWeekday);
    // `dayOfWeek` 1 (Monday) to 7 (Sunday); the per-weekday value, whether in use or not.
    QTime dailyTargetOn(int dayOfWeek) const;
    void setDailyTargetOn(int dayOfWeek, const QTime &duration);
    // The targets in force, Monday first, in seconds.
    std::array<qint64, 7> weekTargets() const;
    // Asking on return what an absence from the computer of at least `awayAskAfter` was.
    bool awayAskEnabled() const;
    void setAwayAskEnabled(bool enabled);
    QTime awayAskAfter() const;
    void setAwayAskAfter(const QTime &duration);

    // Started with the desktop session; the autostart entry itself is written when this is switched.
    bool startAtLogin() const;
    void setStartAtLogin(bool start);
    // A press of Start or End whose request gets no answer is kept and sent once the server answers.
    bool keepUnsentPresses() const override;
    void setKeepUnsentPresses(bool keep);

private:
    bool flag(const QString &key, bool defaultValue) const;
    QTime clockValue(const QString &key, const QTime &defaultValue) const;
    void setClockValue(const QString &key, const QTime &value);
    void prependItem(const QString &key, const QString &item);
};
