#pragma once

#include "daycheck.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

class DaySettings;
class ReminderRunner;

// The real today as the checks of the engine's days leave it: what the reminders judge, whether today is
// illegal, the running time assignment. The tray, the status bar's today label and the commands read it.
class TodayState : public QObject
{
    Q_OBJECT

public:
    struct Summary
    {
        bool known = false;
        DayCheck::State state = DayCheck::State::Ready;
        QString project; // the running project's value
        QTime since;
        qint64 bookedSecs = -1; // negative when the bookings do not add up
        QString errorMessage;
    };

    TodayState(DaySettings &settings, QObject *parent = nullptr);

    ReminderRunner *reminders() const { return m_reminders; }

    // A day was checked; `runningProject` is the value of the running time assignment's project.
    void dayChecked(const QDate &date, const QVector<Horolan::Booking> &bookings, const DayCheck &result,
                    const QString &runningProject);

    Summary summary(const QDateTime &now) const;
    bool illegalOn(const QDate &date) const { return m_illegalOn.isValid() && m_illegalOn == date; }
    const QString &runningProject() const { return m_runningProject; }
    const QDateTime &runningSince() const { return m_runningSince; }

private:
    ReminderRunner *m_reminders = nullptr;
    // The day of the last check of today that found an illegal state.
    QDate m_illegalOn;
    // The running time assignment as the check of its day found it.
    QString m_runningProject;
    QDateTime m_runningSince;
    QString m_todayError;
};
