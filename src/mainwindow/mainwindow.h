#pragma once

#include "horolan.h"
#include "keptpress.h"
#include "press.h"

#include <QByteArray>
#include <QDate>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QPoint>

#include <functional>
#include <optional>

enum class ShownSpan;

class AwayController;
class BookingsModel;
class DayEngine;
class FocusReturn;
struct DayCheck;
class HorolanSettings;
struct LastRun;
class QLabel;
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

// The program's only main window: a view of the day engine's day, one at a time — its timeline, the
// entry line and the status bar. Buttons and menus are forwarded to the engine; what it reports is shown.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // With `offlineFrom` the window opens without the server, on what the last run knew, and the engine
    // signs in by itself with the stored credentials once the server answers.
    MainWindow(HorolanSettings &settings, Horolan &horolan, const Horolan::UserInfo &userInfo,
               QWidget *parent = nullptr, const LastRun *offlineFrom = nullptr);
    ~MainWindow() override;

    // The working day the window shows: presses, kept presses and the state commands read.
    DayEngine &engine() const { return *m_engine; }

    // How the monthly report reaches the user: a temporary file in `directory` (empty: the system's
    // temporary folder) handed to `open` (empty: the desktop's PDF viewer). For tests.
    void setReportViewer(std::function<bool(const QUrl &)> open, const QString &directory = QString());

    // Runs `press` through the engine; a failure is shown in a box when the press asks for one.
    void press(const Press &press, std::function<void(const PressOutcome &)> done = {});

    // Hides the window in the tray where there is one; false (and nothing done) without a tray.
    bool startInTray();
    // For commands from outside the window: the window brought forward, and the start in the tray
    // (where there is none: minimized).
    void showFromOutside();
    void showInTray();

public slots:
    void refresh(bool forceAuswertung = false);

private slots:
    void getProjekctsFinished();
    void getAuswertungFinished(bool success, const QString &message, const QByteArray &content);
    void refreshBookingsFinished(bool success);
    void refreshTimeAssignmentsFinished(bool success);
    void contextMenuBooking(const QPoint &pos);
    void contextMenuTimeAssignment(const QPoint &pos);
    void pushButtonStartPressed();
    void pushButtonEndPressed();

private:
    void connectEngine();
    // A load of the engine begins: the window locks and follows its date.
    void loadStarted(bool force, bool bookings, bool timeAssignments);
    // The engine's check of the day, applied: strips, entry line, status bar, today's glance.
    void validateEntries();
    // The end of a load of the day: the focus back and `outcome` announced, after the new date when the
    // day shown has changed.
    void settle(const QString &outcome);
    void appendTimeline(const DayCheck &result);
    void showAssignedTimeUnknown();
    void updateComboboxes();
    QString buildProjectString(const QString &project);
    void clearStrips();
    void pressBegan(const Press &press);
    // The kept presses in the status bar and the tray: waiting, parked, offline.
    void updatePendingStatus();
    void showParked();
    // Edit… of a parked press: a dialog with its own values and time once its day is loaded, that books it
    // or says why the day cannot take it. The parked record goes only when the edited press is recorded.
    void editParked(const KeptPress &kept);
    void announceParking();
    // The parked presses of the day shown, as strips after its entries. True when there were any.
    bool appendParkedStrips();

    void lockForLoading();
    void unlockNavigation();
    void setEntryLineEnabled(bool enabled);
    void requestAuswertung(bool forceAuswertung);
    void sendAuswertungRequest();
    void openAuswertung();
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
    // Hands the time-away controller today as the server last confirmed it.
    void tellAway();
    // The day loaded afresh through the engine, just before an edit is written over one of its entries.
    bool loadFreshAndWait(const QDate &date, bool bookings, QString *failure);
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
    DayEngine *m_engine;
    // Views of the engine's project list and lists.
    const QMap<QString, QString> &projectLabels;
    BookingsModel *bookingsModel = nullptr;
    TimeAssignmentsModel *timeAssignmentsModel = nullptr;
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
    // The date of the last load of the shown day: a load of another one is announced with its date.
    QDate m_dateHeard;
    // True while the window sets its date field to the engine's date: no load of its own follows.
    bool m_followingEngine = false;
    TodayGlance *m_glance = nullptr;
    WeekView *m_week = nullptr;
    MonthView *m_month = nullptr;
    RangeLoader *m_rangeLoader = nullptr;
    AwayController *m_away = nullptr;
    FocusReturn *m_focusReturn = nullptr;
    TimelineKeys *m_timelineKeys = nullptr;
    QLabel *pendingLabel = nullptr;
    QToolButton *parkedButton = nullptr;
    QLabel *offlineLabel = nullptr;
    // What the status bar last told of the kept presses, to announce a change once.
    QString m_pendingHeard;
    // The button a press came from as the user knew it ("Start", "Switch", "End").
    QString m_pressName;
    QLabel *behindLabel = nullptr;
    // The parked presses last shown, so that a new one is announced once.
    int parkedShown = 0;
    std::optional<KeptPress> parkedToEdit;
};
