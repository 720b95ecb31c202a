#pragma once

#include "horolan.h"
#include "press.h"
#include "projectmatch.h"
#include "retryschedule.h"
#include "statusline.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QPoint>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>

enum class ShownSpan;

class AwayController;
class BookingsModel;
class FocusReturn;
struct DayCheck;
class HorolanSettings;
struct LastRun;
class PendingStore;
struct ReplayPlan;
class QLabel;
class QTimer;
class QToolButton;
class QUrl;
class TimeAssignmentsModel;
class TimelineKeys;
class TodayGlance;
class MonthView;
class RangeLoader;
class WeekView;
namespace Ui {
class MainWindow;
}

// The program's only main window: one day at a time, its timeline, the entry line and the status bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // With `offlineFrom` the window opens without the server, on what the last run knew, and signs in by
    // itself with the stored credentials once the server answers.
    MainWindow(HorolanSettings &settings, Horolan &horolan, const Horolan::UserInfo &userInfo,
               QWidget *parent = nullptr, const LastRun *offlineFrom = nullptr);
    ~MainWindow() override;

    // How the monthly report reaches the user: a temporary file in `directory` (empty: the system's
    // temporary folder) handed to `open` (empty: the desktop's PDF viewer). For tests.
    void setReportViewer(std::function<bool(const QUrl &)> open, const QString &directory = QString());

    // Runs `press` the way the buttons do. `done` gets the outcome once the day has been reloaded after
    // the press, or at once when the press is refused (another press runs, the day does not allow it).
    // A press waits while the day is loading; one for another date first moves the window there.
    void press(const Press &press, std::function<void(const PressOutcome &)> done = {});

    // Hides the window in the tray where there is one; false (and nothing done) without a tray.
    bool startInTray();
    // The presses kept because the server could not be reached; null when another run holds them.
    PendingStore *pendingStore() const { return m_pending.get(); }
    // Sends the kept presses now, in press order, then reloads the day. The retry timer, F5 and the
    // network coming back all end here.
    void sendKept();
    // For commands from outside the window: today's state, the projects a command may name, the window
    // brought forward, and the start in the tray (where there is none: minimized).
    TodayStatus todayStatus() const;
    QVector<ProjectChoice> projectChoices() const;
    void showFromOutside();
    void showInTray();
    // True once the first day and the project list have been answered (also with a failure).
    bool isReadyForCommands() const { return m_dayAnswered && m_projectsAnswered; }

signals:
    void readyForCommands();

public slots:
    void refresh(bool forceAuswertung = false);

private slots:
    void getProjekctsFinished(bool success, const QString &message, const QVector<Horolan::Project> &projects);
    void getAuswertungFinished(bool success, const QString &message, const QByteArray &content);
    void refreshBookingsFinished(bool success, const QString &message);
    void refreshTimeAssignmentsFinished(bool success, const QString &message);
    void contextMenuBooking(const QPoint &pos);
    void contextMenuTimeAssignment(const QPoint &pos);
    void pushButtonStartPressed();
    void pushButtonEndPressed();

private:
    // What the last load found; a press from outside the window is judged on it.
    enum class DayState
    {
        Loading,
        Unknown,
        Ready,
        Running,
        Illegal
    };
    struct PendingPress
    {
        Press press;
        std::function<void(const PressOutcome &)> done;
    };
    // The press body: the requests of Start (Switch) or End with the values read when the press began.
    struct PressEntry
    {
        QDate date;
        QTime time;
        QString project;
        QString subproject;
        QString workpackage;
        QString text;
    };
    void runStart(const PressEntry &entry);
    void runEnd(const PressEntry &entry);
    void beginPress(const PendingPress &pending);
    // Why the day shown does not allow `press` now; empty when it does.
    QString pressRefusal(const Press &press, QTime *time) const;
    void pressFailed(const QString &sentence, const QString &message);
    // The request of the press being handled got no answer: keeps it. False when it is not kept (keeping
    // is off, or the file cannot be written; the warning then says so).
    bool keepPress(const QString &sentence, const QString &message);
    // Keeps the press being handled without sending anything: earlier ones still wait for the server.
    bool keptBehindOthers() const;
    void finishPress();
    // One kept press's requests; false when one failed (`unanswered`: it got no answer).
    bool sendReplay(const ReplayPlan &plan, QString *failure, bool *unanswered);
    void updatePendingStatus();
    void showParked();
    void setOffline(bool offline);
    // Started offline: the sign-in of the start-up, tried again with back-off until the server answers.
    void trySignIn(bool byUser = false);
    void openPendingStore();
    void watchNetwork();
    // Every load ends here, also one that failed: delivers a finished press and runs a waiting one.
    void daySettled();
    void noteCommandsReady(bool day, bool projects);
    void validateEntries();
    void checkDay();
    void appendTimeline(const DayCheck &result);
    void showAssignedTimeUnknown();
    void updateComboboxes();
    QString buildProjectString(const QString &project);
    void clearStrips();
    // Past midnight a window on what was today goes on to the new today, once nothing is in progress.
    void moveToToday();

    void lockForLoading();
    void unlockNavigation();
    void setEntryLineEnabled(bool enabled);
    void requestAuswertung(bool forceAuswertung);
    void sendAuswertungRequest();
    void openAuswertung();
    // Reloading only the changed list after a change made through a context menu: the lock first,
    // then the load; the recent lists of a time assignment change are updated in between.
    void lockForReload(bool bookings);
    void loadAfterChange(bool bookings);
    // The menus of the two lists for a row (an invalid index: the empty area), opened at a global position,
    // from the mouse or the keyboard.
    void bookingMenu(const QModelIndex &index, const QPoint &globalPos);
    void timeAssignmentMenu(const QModelIndex &index, const QPoint &globalPos);
    // Accessible names of the controls and the keyboard access of the two lists.
    void setUpAccessibility();
    void setUpListKeys();
    // The status bar figures in the tab chain, after the views.
    void setUpStatusBarAccess();
    // Null: create a new one. The dialog is reopened with the entered values after a failure.
    void editBooking(const Horolan::Booking *booking);
    void deleteBooking(const Horolan::Booking &booking);
    void editTimeAssignment(const Horolan::TimeAssignment *timeAssignment);
    void deleteTimeAssignment(const Horolan::TimeAssignment &timeAssignment);
    // The week tab: loads when shown and after every load of the day; the export of the File menu.
    void setUpWeekView();
    WeekView *weekView();
    MonthView *monthView();
    bool weekShown() const;
    ShownSpan shownSpan() const;
    // The arrows' names say what they move by.
    void nameArrows();
    void reloadWeekIfShown();
    // Saved settings (the daily targets) show in the week and the month at once.
    void rangeSettingsChanged();
    void exportEntries();

    Ui::MainWindow *ui;
    HorolanSettings &m_settings;
    Horolan &m_horolan;
    const Horolan::UserInfo &m_userInfo;
    QMap<QString, QString> projectLabels;
    QDate auswertungDate;
    // The month of the report request on its way (null: none); true when a newer request waits for it.
    QDate auswertungLoading;
    bool auswertungAgain = false;
    QByteArray auswertung;
    std::function<bool(const QUrl &)> openReport;
    QString reportDirectory;
    QLabel *assignedTimeLabel = nullptr;
    QLabel *balanceLabel = nullptr;
    QLabel *holidaysLabel = nullptr;
    BookingsModel *bookingsModel = nullptr;
    TimeAssignmentsModel *timeAssignmentsModel = nullptr;
    bool otherListPending = false;
    QTime assignedTime;
    QTime lastTimeAssignmentStart;
    // True while a press of Start or End is being handled: a second press is ignored and the day check
    // leaves the entry line locked until the press has finished.
    bool pressInProgress = false;
    DayState dayState = DayState::Loading;
    QString dayErrorMessage;
    // A press that waits for the day to load, and the one whose closing reload is on its way.
    std::optional<PendingPress> waitingPress;
    std::optional<PendingPress> reloadingPress;
    PressOutcome pressOutcome;
    TodayGlance *m_glance = nullptr;
    WeekView *m_week = nullptr;
    MonthView *m_month = nullptr;
    RangeLoader *m_rangeLoader = nullptr;
    // The day the window leaves for the new today (null: none pending), and the retry while it waits.
    QDate m_moveFrom;
    QTimer *m_moveRetry = nullptr;
    AwayController *m_away = nullptr;
    FocusReturn *m_focusReturn = nullptr;
    TimelineKeys *m_timelineKeys = nullptr;

    // The press being handled, as it would be kept.
    Press::Kind pressKind = Press::Kind::Start;
    PressEntry pressEntry;
    std::unique_ptr<PendingStore> m_pending;
    RetrySchedule retrySchedule;
    QTimer *retryTimer = nullptr;
    bool sendingKept = false;
    bool networkWatched = false;
    bool sendWanted = false;
    bool offline = false;
    bool signInNeeded = false;
    bool signingIn = false;
    bool signInRefused = false;
    QTimer *signInTimer = nullptr;
    QLabel *pendingLabel = nullptr;
    QToolButton *parkedButton = nullptr;
    QLabel *offlineLabel = nullptr;
    // The day as the timeline shows it: the server's lists with the kept presses applied.
    QVector<Horolan::Booking> shownBookings;
    QVector<Horolan::TimeAssignment> shownTimeAssignments;
    // The lists each date's last load found, shown again while the server cannot be reached.
    QHash<QDate, QVector<Horolan::Booking>> knownBookings;
    QHash<QDate, QVector<Horolan::TimeAssignment>> knownTimeAssignments;
    bool m_dayAnswered = false;
    bool m_projectsAnswered = false;
};
