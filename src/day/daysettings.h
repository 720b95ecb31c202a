#pragma once

#include "reminders.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What the day engine reads and writes of the settings store: the sign-in, whether presses are kept,
// the recent entry values a press adds to, and the reminders. The store (HorolanSettings) implements it;
// the engine never sees the rest of it.
class DaySettings
{
public:
    virtual ~DaySettings() = default;

    virtual QString url() const = 0;
    virtual QString username() const = 0;
    virtual QString password() const = 0;
    virtual bool keepUnsentPresses() const = 0;
    virtual void prependProject(const QString &project) = 0;
    virtual void prependSubproject(const QString &subproject) = 0;
    virtual void prependWorkpackage(const QString &workpackage) = 0;
    virtual void prependText(const QString &text) = 0;
    // Takes in what another program or the user changed in the store's file since it was last read.
    virtual void reread() {}
    virtual ReminderSettings reminderSettings() const = 0;
    virtual QDate remindersShownOn() const = 0;
    virtual QStringList remindersShown() const = 0;
    virtual void setRemindersShown(const QDate &date, const QStringList &names) = 0;
};
