#pragma once

#include "daycheck.h"
#include "reminders.h"
#include "trayindicator.h"
#include "workingday.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

class HorolanSettings;
class MinuteTicker;
class Notifier;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimeEdit;

// Today, minute by minute: the "Today: HH:mmh" label of the status bar, the time field that follows the
// clock while clocked in, the reminders and the tray indicator. The window tells it what each day check
// found and connects the tray's requests to its own Start and End.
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

    // What the strip area of an empty day says instead of nothing.
    static QString emptyDayHint(const QDate &date, const QDate &today);

private:
    void minuteChanged();
    void followClock();
    void update();
    void updateTrayActions();
    void updateTrayProjects();
    void remind(const QDateTime &now);
    QString todayText(const QDateTime &now) const;
    QString projectText(const QString &value) const;

    HorolanSettings &m_settings;
    Widgets m_widgets;
    QLabel *m_label = nullptr;
    MinuteTicker *m_ticker = nullptr;
    Notifier *m_notifier = nullptr;
    TrayIndicator *m_tray = nullptr;
    QTimer m_projectsChanged;
    const QDateTime m_startedAt;

    // The last check of a day that was today when it was checked.
    bool m_todayKnown = false;
    WorkingDay m_today;
    DayCheck::State m_todayState = DayCheck::State::Ready;
    QString m_runningProject;
    QTime m_runningSince;
    QString m_todayError;
    ReminderLog m_reminded;

    bool m_following = false;
    bool m_settingTime = false;
};
