#pragma once

#include "horolan.h"

#include <QByteArray>
#include <QDate>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QPoint>
#include <QTime>

#include <functional>

class BookingsModel;
class FocusReturn;
struct DayCheck;
class HorolanSettings;
class QLabel;
class QUrl;
class TimeAssignmentsModel;
class TimelineKeys;
class TodayGlance;
namespace Ui {
class MainWindow;
}

// The program's only main window: one day at a time, its timeline, the entry line and the status bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(HorolanSettings &settings, Horolan &horolan, const Horolan::UserInfo &userInfo,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    // How the monthly report reaches the user: a temporary file in `directory` (empty: the system's
    // temporary folder) handed to `open` (empty: the desktop's PDF viewer). For tests.
    void setReportViewer(std::function<bool(const QUrl &)> open, const QString &directory = QString());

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
    void validateEntries();
    void appendTimeline(const DayCheck &result);
    void showAssignedTimeUnknown();
    void updateComboboxes();
    QString buildProjectString(const QString &project);
    void clearStrips();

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
    TodayGlance *m_glance = nullptr;
    FocusReturn *m_focusReturn = nullptr;
    TimelineKeys *m_timelineKeys = nullptr;
};
