#pragma once

#include "daycheck.h"
#include "horolan.h"
#include "press.h"
#include "projectmatch.h"
#include "retryschedule.h"
#include "statusline.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>

class BookingsModel;
class DayEditGate;
class DaySettings;
struct LastRun;
class PendingStore;
struct KeptPress;
struct ReplayPlan;
struct ReplayStep;
struct RequestOutcome;
class QTimer;
class TimeAssignmentsModel;
class TodayState;

// The working day without a window: which date is loaded and its two lists, the day check's verdict on
// them, the one way a press runs (from the window's buttons, the tray, a command or the time-away
// prompt), the presses kept while the server cannot be reached and their replay, the sign-in after an
// offline start, and the move to the new today at midnight. Its interface is values and signals; it
// never shows anything: warnings go to whoever pressed, or out through `warning`.
//
// Every load of the day goes through one queue: a load asked for while another load, a press or the
// replay runs waits for it, and only the last one asked for runs.
class DayEngine : public QObject
{
    Q_OBJECT

public:
    // With `offlineFrom` the engine starts without the server, on what the last run knew, and signs in by
    // itself with the stored credentials once the server answers.
    DayEngine(DaySettings &settings, Horolan &horolan, const Horolan::UserInfo &userInfo,
              const LastRun *offlineFrom = nullptr, QObject *parent = nullptr);
    ~DayEngine() override;

    // Asks for the project list and loads today: after the owner has connected to the signals.
    void start();

    // --- The day
    // The date loaded (or loading); the day a press without a date acts on is today, not this one.
    QDate date() const { return m_date; }
    // The day the owner wants shown; a press for another day returns to it afterwards.
    QDate shownDate() const { return m_shownDate; }
    bool isLoading() const { return m_loading; }
    // Whether each list's last load succeeded (or was replaced by the lists last known while offline).
    bool bookingsLoaded() const { return m_bookingsLoaded; }
    bool timeAssignmentsLoaded() const { return m_timeAssignmentsLoaded; }
    // False while the day shown was never loaded from the server: a new day begun offline, shown empty
    // until the server confirms it.
    bool dayConfirmed() const;
    BookingsModel *bookingsModel() const { return m_bookingsModel; }
    TimeAssignmentsModel *timeAssignmentsModel() const { return m_timeAssignmentsModel; }
    // The day as the timeline shows it: the server's lists with the kept presses applied.
    const QVector<Horolan::Booking> &shownBookings() const { return m_shownBookings; }
    const QVector<Horolan::TimeAssignment> &shownTimeAssignments() const { return m_shownTimeAssignments; }
    // The last check of the day; its state is `state()` unless the day is loading or could not be loaded.
    const DayCheck &check() const { return m_check; }
    PressDay::State state() const { return m_day.state; }
    const PressDay &pressDay() const { return m_day; }
    QTime assignedTime() const { return m_assignedTime; }
    QTime lastTimeAssignmentStart() const { return m_lastTimeAssignmentStart; }
    TodayState &today() const { return *m_today; }
    // Today as the server last confirmed it, on which the time-away question is judged: a load that failed
    // leaves the day before it in place. `running` is the running time assignment when the day runs.
    struct ConfirmedDay
    {
        QDate date;
        PressDay::State state = PressDay::State::Unknown;
        QTime minimumTime;
        Horolan::TimeAssignment running;
    };
    const ConfirmedDay &confirmedToday() const { return m_confirmedToday; }

    // The project list: value to label, from the last successful answer (or the last run's, offline).
    const QMap<QString, QString> &projectLabels() const { return m_projectLabels; }
    // "Label (value)", or the value when the list does not have it.
    QString projectText(const QString &value) const;

    // Shows `date`: loads it now, or once what runs has finished.
    void showDate(const QDate &date);
    // Reloads the day; `force` goes to `loadStarted` (the report is fetched again).
    void reload(bool force = true);
    // Reloads one list after a change made to it elsewhere (a context menu's dialog).
    void reloadList(bool bookings);
    // View → Refresh: signs in when that is due, sends the kept presses when some wait, else reloads.
    void refreshByUser();

    // --- Presses
    // A warning handed to whoever pressed: the sentence (its title) and the whole text.
    using Warn = std::function<void(const QString &sentence, const QString &text)>;
    // Runs `press`. `done` gets the outcome once the day has been reloaded after the press, or at once
    // when the press is refused (another press runs, the day does not allow it). `warn`, when given, gets
    // a refusal or a failed request at once, before the reload. A press waits while the day is loading;
    // one for another date first loads that date.
    void press(const Press &press, std::function<void(const PressOutcome &)> done = {}, Warn warn = {});
    bool pressInProgress() const { return m_pressInProgress; }
    // The day check that closes a press the server did not answer, which is kept.
    bool settlesKeptPress() const { return m_reloadingPress && m_pressOutcome.kept; }
    // Where a press takes the values it does not give: the window's entry line. Unset: empty values.
    void setEntryLine(std::function<EntryLine()> read) { m_entryLine = std::move(read); }
    // True while something outside the engine edits the day (an open dialog): the midnight move, the
    // replay and the sign-in wait for it.
    void setEditedElsewhere(std::function<bool()> check) { m_editedElsewhere = std::move(check); }
    bool editedElsewhere() const { return m_editedElsewhere && m_editedElsewhere(); }
    // The dates an edit dialog has open (a DayEditGate::Hold for each): a press for one of them is refused
    // with the gate's reason, or held until the dialog is closed when it asks to wait.
    DayEditGate &editGate() const { return *m_editGate; }
    // Loads one list of `date` afresh (both when another date is loaded), in the queue like every load, and
    // hands `done` whether it came from the server (and the reason when not) once the day has settled; the
    // list is then in its model. An edit dialog checks on it that its entry is still the one it opened. The
    // shown day follows afterwards.
    void loadFresh(const QDate &date, bool bookings, std::function<void(bool loaded, const QString &failure)> done);
    bool freshLoading() const { return m_freshLoad && m_freshLoad->running; }

    // --- Kept presses
    // Null when another run holds them.
    PendingStore *pendingStore() const { return m_pending.get(); }
    // Sends the kept presses now, in press order, then reloads the day. The retry timer, Refresh and the
    // network coming back all end here.
    void sendKept();
    bool isOffline() const { return m_offline; }
    // A request of the owner's own (the report) got no answer: offline until a load gets one.
    void markOffline() { setOffline(true); }
    bool signInNeeded() const { return m_signInNeeded; }
    // Started offline: the sign-in of the start-up, tried again with back-off until the server answers.
    void trySignIn(bool byUser = false);

    // --- For commands from outside the window
    // True once the first day and the project list have been answered (also with a failure).
    bool isReadyForCommands() const { return m_dayAnswered && m_projectsAnswered; }
    TodayStatus todayStatus() const;
    QVector<ProjectChoice> projectChoices() const;

signals:
    // A load begins; `bookings` and `timeAssignments` say which lists are reloaded (both but for a
    // change made to one), `force` that the report is to be fetched again.
    void loadStarted(bool force, bool bookings, bool timeAssignments);
    // One list's answer is in (before the day is checked).
    void listLoaded(bool bookings, bool success);
    // The day was checked, or found unknown because a list could not be loaded.
    void dayChecked();
    // The kept presses are being sent: the day is locked until the reload that follows.
    void sendingKept();
    void projectsChanged();
    // A press added its values to the recent lists.
    void recentChanged();
    // A press begins; the window shows its project.
    void pressBegan(const Press &press);
    // The kept presses or the offline state changed.
    void keptChanged();
    // Something the user should read: `title` and `text`; `detached`: not about the window's day.
    void warning(const QString &title, const QString &text, bool detached);
    void readyForCommands();

private:
    struct PendingPress
    {
        Press press;
        std::function<void(const PressOutcome &)> done;
        Warn warn;
    };
    // The press body: the values read when the press began.
    struct PressEntry
    {
        QDate date;
        QTime time;
        QString project;
        QString subproject;
        QString workpackage;
        QString text;
    };

    // Loads: the queue, the answers and the check.
    bool busy() const;
    void requestLoad(bool force);
    void startLoad(bool force, bool bookings, bool timeAssignments);
    void bookingsAnswered(bool success, const QString &message);
    void timeAssignmentsAnswered(bool success, const QString &message);
    void listAnswered(bool bookings, bool success);
    void checkDay();
    // Every load ends here, also one that failed: delivers a finished press, then runs what waits.
    void daySettled();
    // The shown day loaded once nothing runs: a load asked for meanwhile, the return after a press on
    // another day, the midnight move.
    bool followShown();
    void projectsAnswered(bool success, const QString &message, const QVector<Horolan::Project> &projects);
    void noteCommandsReady(bool day, bool projects);
    void turnDay(const QDate &previous);
    bool knownOffline(const QDate &date) const;
    void confirmToday();
    bool startFresh();

    // Presses.
    void beginPress(const PendingPress &pending);
    void runStart(const PressEntry &entry);
    void runEnd(const PressEntry &entry);
    void pressFailed(const QString &sentence, const QString &message);
    void finishPress();
    void rememberEntry(const PressEntry &entry);
    void noteSentBooking(const QDate &date, const QTime &time, const QString &type, int id);
    void noteFinished(const Horolan::TimeAssignment &running, const QTime &timespan);

    // Kept presses.
    void openPendingStore();
    // The request of the press being handled got no answer: keeps it. False when it is not kept (keeping
    // is off); a press that cannot be written fails with a reason that says so.
    // `lost`: the write that got no answer, recorded with the press when it may have reached the server.
    bool keepPress(const QString &sentence, const RequestOutcome &outcome, const ReplayStep &lost);
    // Keeps the press being handled without sending anything: earlier ones still wait for the server.
    bool keptBehindOthers() const;
    // `failed`: the step that failed, with its outcome.
    bool sendReplay(const ReplayPlan &plan, QString *failure, RequestOutcome *failedOutcome, ReplayStep *failed);
    // Sends one kept press after loading its day. False when the round stops here (the server cannot be
    // reached, or a lost write is not yet decided); `reached` says whether the server answered.
    bool sendOne(KeptPress kept, bool *reached);
    void setOffline(bool offline);
    void watchNetwork();
    void requestProjects();

    DaySettings &m_settings;
    Horolan &m_horolan;
    const Horolan::UserInfo &m_userInfo;
    BookingsModel *m_bookingsModel = nullptr;
    TimeAssignmentsModel *m_timeAssignmentsModel = nullptr;
    TodayState *m_today = nullptr;
    std::function<EntryLine()> m_entryLine;
    std::function<bool()> m_editedElsewhere;
    DayEditGate *m_editGate = nullptr;
    ConfirmedDay m_confirmedToday;
    // A fresh load asked for by an edit dialog: waiting in the queue, then running.
    struct FreshLoad
    {
        QDate date;
        bool bookings = true;
        std::function<void(bool, const QString &)> done;
        bool running = false;
        QString failure;
    };
    std::optional<FreshLoad> m_freshLoad;

    QMap<QString, QString> m_projectLabels;
    QDate m_date;
    QDate m_shownDate;
    // A load waits in the queue (of the shown date), and whether it is to fetch the report again.
    bool m_loadWanted = false;
    bool m_forceWanted = false;
    QTimer *m_followRetry = nullptr;
    bool m_loading = false;
    bool m_bookingsPending = false;
    bool m_timeAssignmentsPending = false;
    bool m_bookingsLoaded = false;
    bool m_timeAssignmentsLoaded = false;
    PressDay m_day;
    DayCheck m_check;
    QTime m_assignedTime;
    QTime m_lastTimeAssignmentStart;
    QVector<Horolan::Booking> m_shownBookings;
    QVector<Horolan::TimeAssignment> m_shownTimeAssignments;
    // The lists each date's last load found, shown again while the server cannot be reached.
    QHash<QDate, QVector<Horolan::Booking>> m_knownBookings;
    QHash<QDate, QVector<Horolan::TimeAssignment>> m_knownTimeAssignments;
    // The dates whose lists came from the server at least once in this run or the last.
    QSet<QDate> m_knownConfirmed;
    bool m_bookingsConfirmed = true;

    // True while a press is being handled: a second press is refused.
    bool m_pressInProgress = false;
    // A press that waits for its day to load, and the one whose closing reload is on its way.
    std::optional<PendingPress> m_waitingPress;
    std::optional<PendingPress> m_reloadingPress;
    PressOutcome m_pressOutcome;
    Press::Kind m_pressKind = Press::Kind::Start;
    PressEntry m_pressEntry;

    std::unique_ptr<PendingStore> m_pending;
    RetrySchedule m_retrySchedule;
    QTimer *m_retryTimer = nullptr;
    bool m_sendingKept = false;
    // Presses the server has whose record could not be removed (a full disk): never sent again by this run.
    QSet<QString> m_sentNotRemoved;
    bool m_networkWatched = false;
    bool m_sendWanted = false;
    bool m_offline = false;
    bool m_signInNeeded = false;
    bool m_signingIn = false;
    bool m_signInRefused = false;
    QTimer *m_signInTimer = nullptr;
    bool m_dayAnswered = false;
    bool m_projectsAnswered = false;
    bool m_started = false;
};
