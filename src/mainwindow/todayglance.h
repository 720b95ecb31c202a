#pragma once

#include "daycheck.h"
#include "trayindicator.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

class ClockFollower;
class HorolanSettings;
class Notifier;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimeEdit;
class ReminderRunner;
class TrayMirror;

// The real today at a glance: the "Today: HH:mmh" label of the status bar and the tray's state, from
// what the reminders judge as today. It puts together the parts that follow the clock (the time field,
// the reminders, the tray's menu); the window tells it what each day check found.
class TodayGlance : public QObject
{
    Q_OBJECT

public:
    struct Widgets
    {
        QStatusBar *statusBar = nullptr;
        QDateEdit *date = nullptr;
        QTimeEdit *time = nullptr;
        QComboBox *project = nullptr;
        QPushButton *start = nullptr;
        QPushButton *end = nullptr;
    };

    TodayGlance(HorolanSettings &settings, QWidget *window, const Widgets &widgets);

    TrayIndicator *tray() { return m_tray; }
    ReminderRunner *reminders() { return m_reminders; }

    // A reload of the shown day begins: the time field keeps still until the day is checked.
    void dayLoading();
    // The shown day was checked; `runningProject` is the value of the running time assignment's project.
    void dayChecked(const QDate &date, const QVector<Horolan::Booking> &bookings, const DayCheck &result,
                    const QString &runningProject);
    // The shown day could not be loaded.
    void dayUnknown();

    // Today as the last check of today found it, for readers outside the window.
    struct Summary
    {
        bool known = false;
        DayCheck::State state = DayCheck::State::Ready;
        QString project; // as the project box names it
        QTime since;
        qint64 bookedSecs = -1; // negative when the bookings do not add up
        QString errorMessage;
    };
    Summary summary(const QDateTime &now) const;

    // What the strip area of an empty day says instead of nothing; an empty today while a period runs on
    // from an earlier day says so.
    QString emptyDayHint(const QDate &date) const;

private:
    void update();
    QString todayText(const QDateTime &now) const;
    QString projectText(const QString &value) const;

    HorolanSettings &m_settings;
    Widgets m_widgets;
    QLabel *m_label = nullptr;
    Notifier *m_notifier = nullptr;
    TrayIndicator *m_tray = nullptr;
    TrayMirror *m_mirror = nullptr;
    ClockFollower *m_follower = nullptr;
    ReminderRunner *m_reminders = nullptr;

    // The day of the last check of today that found an illegal state.
    QDate m_illegalOn;
    // The running time assignment as the check of its day found it.
    QString m_runningProject;
    QDateTime m_runningSince;
    QString m_todayError;
};
