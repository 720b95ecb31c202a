#pragma once

#include <QDate>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QTime>

struct ReminderSettings;

// The program's only persistent state: a typed layer over QSettings. Every getter reads the store
// afresh and every setter writes at once.
class HorolanSettings : public QSettings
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

    QString url() const;
    void setUrl(const QString &url);

    QString username() const;
    void setUsername(const QString &username);

    // Kept in protected form only (credential store or per-user encryption), never under "password".
    QString password() const;
    // False when neither protected form could be written: then nothing is stored.
    bool setPassword(const QString &password);

    QStringList projects() const;
    void setProjects(const QStringList &projects);
    void prependProject(const QString &project);

    QStringList subprojects() const;
    void setSubprojects(const QStringList &subprojects);
    void prependSubproject(const QString &subproject);

    QStringList workpackages() const;
    void setWorkpackages(const QStringList &workpackages);
    void prependWorkpackage(const QString &workpackage);

    QStringList texte() const;
    void setTexte(const QStringList &texte);
    void prependText(const QString &text);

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

    // Release list of the update check: the "releasesUrl" key when present, else the build's default.
    QString releasesUrl() const;

    // Reminders: each can be switched off; durations and times of day are stored as "HH:mm".
    bool reminderBreakEnabled() const;
    void setReminderBreakEnabled(bool enabled);
    QTime reminderBreakAfter() const;
    void setReminderBreakAfter(const QTime &duration);
    QTime reminderBreakLength() const;
    void setReminderBreakLength(const QTime &duration);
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
    // All of the above at once.
    ReminderSettings reminderSettings() const;

    // Closing the window leaves the program in the tray instead of ending it.
    bool keepRunningInTray() const;
    void setKeepRunningInTray(bool keep);

    // A press of Start or End whose request gets no answer is kept and sent once the server answers.
    bool keepUnsentPresses() const;
    void setKeepUnsentPresses(bool keep);

private:
    bool flag(const QString &key, bool defaultValue) const;
    QTime clockValue(const QString &key, const QTime &defaultValue) const;
    void setClockValue(const QString &key, const QTime &value);
    void prependItem(const QString &key, const QString &item);
};
