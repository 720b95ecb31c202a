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
class TodayState;
class TrayMirror;

// The real today at a glance: the "Today: HH:mmh" label of the status bar and the tray's state, from
// what the day engine's today (and its reminders) say. It puts together the parts that follow the clock
// (the time field, the reminders' notifications, the tray's menu); the window tells it when a check is in.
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

    TodayGlance(HorolanSettings &settings, TodayState &today, QWidget *window, const Widgets &widgets);

    TrayIndicator *tray() { return m_tray; }
    // The status bar's "Today: HH:mmh".
    QLabel *label() const { return m_label; }
    // The time field shows the clock's minute (held at the day's minimum), not a time the user chose.
    bool timeFollowsClock() const;

    // A reload of the shown day begins: the time field keeps still until the day is checked.
    void dayLoading();
    // The shown day was checked (the engine has told its today already).
    void dayChecked();
    // The shown day could not be loaded.
    void dayUnknown();

    // What the strip area of an empty day says instead of nothing; an empty today while a period runs on
    // from an earlier day says so.
    QString emptyDayHint(const QDate &date) const;

private:
    void update();
    QString todayText(const QDateTime &now) const;
    QString projectText(const QString &value) const;

    TodayState &m_today;
    Widgets m_widgets;
    QLabel *m_label = nullptr;
    Notifier *m_notifier = nullptr;
    TrayIndicator *m_tray = nullptr;
    TrayMirror *m_mirror = nullptr;
    ClockFollower *m_follower = nullptr;
};
