// The day's loads, their queue, the check of what they found and the move to the new today. The presses
// are in daypress.cpp, the kept presses and the sign-in after an offline start in daykept.cpp.

#include "dayengine.h"

#include "bookingsmodel.h"
#include "clock.h"
#include "dayeditgate.h"
#include "daysettings.h"
#include "lastrun.h"
#include "pendingstore.h"
#include "reminderrunner.h"
#include "replayplan.h"
#include "timeassignmentsmodel.h"
#include "today.h"

#include <QCoreApplication>
#include <QTimer>

DayEngine::DayEngine(DaySettings &settings, Horolan &horolan, const Horolan::UserInfo &userInfo,
                     const LastRun *offlineFrom, QObject *parent)
    : QObject(parent), m_settings(settings), m_horolan(horolan), m_userInfo(userInfo)
{
    m_bookingsModel = new BookingsModel(m_horolan, this);
    m_timeAssignmentsModel = new TimeAssignmentsModel(m_horolan, this);
    connect(m_bookingsModel, &BookingsModel::refreshFinished, this, &DayEngine::bookingsAnswered);
    connect(m_timeAssignmentsModel, &TimeAssignmentsModel::refreshFinished, this, &DayEngine::timeAssignmentsAnswered);
    m_today = new TodayState(settings, this);
    m_editGate = new DayEditGate(this);
    m_date = m_shownDate = Clock::now().date();

    m_followRetry = new QTimer(this);
    m_followRetry->setInterval(250);
    connect(m_followRetry, &QTimer::timeout, this, &DayEngine::followShown);
    connect(m_today->reminders(), &ReminderRunner::dayChanged, this, &DayEngine::turnDay);

    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &DayEngine::sendKept);
    m_signInTimer = new QTimer(this);
    m_signInTimer->setSingleShot(true);
    connect(m_signInTimer, &QTimer::timeout, this, [this]() { trySignIn(); });

    if (offlineFrom) {
        // The day as the last run loaded it, if that was today; otherwise an empty one to work on.
        m_signInNeeded = true;
        m_offline = true;
        for (const Horolan::Project &project : offlineFrom->projects)
            m_projectLabels.insert(project.value, project.label);
        const bool known = offlineFrom->day == m_date;
        if (known)
            m_knownConfirmed.insert(m_date);
        m_knownBookings.insert(m_date, known ? offlineFrom->bookings : QVector<Horolan::Booking>());
        m_knownTimeAssignments.insert(m_date,
                                      known ? offlineFrom->timeAssignments : QVector<Horolan::TimeAssignment>());
        m_signInTimer->start(m_retrySchedule.next());
        m_projectsAnswered = true;
    } else {
        requestProjects();
    }
    openPendingStore();
}

DayEngine::~DayEngine() = default;

void DayEngine::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_pending && m_pending->waitingCount() > 0)
        watchNetwork();
    startLoad(true, true, true);
}

QString DayEngine::projectText(const QString &value) const
{
    const auto found = m_projectLabels.constFind(value);
    return found == m_projectLabels.constEnd() ? value : found.value() + " (" + value + ")";
}

bool DayEngine::busy() const
{
    return m_loading || m_pressInProgress || m_sendingKept || m_signingIn;
}

void DayEngine::showDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_shownDate = date;
    m_loadWanted = true;
    followShown();
}

void DayEngine::reload(bool force)
{
    m_loadWanted = true;
    m_forceWanted = m_forceWanted || force;
    followShown();
}

void DayEngine::refreshByUser()
{
    // After a refused session renewal one sign-in decides; nothing that needs a session goes out before.
    if (m_horolan.sessionRefused())
        m_signInNeeded = true;
    if (m_signInNeeded)
        trySignIn(true);
    else if (m_pending && m_pending->waitingCount() > 0)
        sendKept();
    else
        reload(true);
}

void DayEngine::loadFresh(const QDate &date, bool bookings,
                          std::function<void(bool loaded, const QString &failure)> done)
{
    m_freshLoad = FreshLoad{date, bookings, std::move(done)};
    if (!m_waitingPress)
        startFresh();
}

bool DayEngine::startFresh()
{
    if (!m_freshLoad || m_freshLoad->running || busy() || !m_started)
        return false;
    m_freshLoad->running = true;
    if (m_freshLoad->date == m_date) {
        startLoad(false, m_freshLoad->bookings, !m_freshLoad->bookings);
        return true;
    }
    m_date = m_freshLoad->date;
    startLoad(false, true, true);
    return true;
}

void DayEngine::reloadList(bool bookings)
{
    if (busy()) {
        // Both lists then, once what runs has finished.
        reload(false);
        return;
    }
    startLoad(false, bookings, !bookings);
}

// A press waiting for its day goes first; a load asked for meanwhile (by the owner or by midnight)
// loads the shown date once nothing else runs.
bool DayEngine::followShown()
{
    if (busy() || m_waitingPress || m_freshLoad || !m_started)
        return false;
    if (!m_loadWanted && m_shownDate == m_date) {
        m_followRetry->stop();
        return false;
    }
    // Past midnight, an open dialog works on the day it began with: the move waits for it.
    if (!m_loadWanted && editedElsewhere()) {
        m_followRetry->start();
        return false;
    }
    m_followRetry->stop();
    const bool force = m_forceWanted;
    m_loadWanted = m_forceWanted = false;
    m_date = m_shownDate;
    startLoad(force, true, true);
    return true;
}

void DayEngine::turnDay(const QDate &previous)
{
    // A day shown as today goes on to the new today, once nothing is in progress.
    if (m_shownDate != previous)
        return;
    m_shownDate = Clock::now().date();
    followShown();
}

void DayEngine::startLoad(bool force, bool bookings, bool timeAssignments)
{
    m_loading = true;
    m_day.state = PressDay::State::Loading;
    emit loadStarted(force, bookings, timeAssignments);

    const bool bookingsStarted = bookings && m_bookingsModel->refresh(m_userInfo.userId, m_date, m_date);
    const bool timeAssignmentsStarted =
        timeAssignments && m_timeAssignmentsModel->refresh(m_userInfo.userId, m_date, m_date);
    if (bookings)
        m_bookingsLoaded = false;
    if (timeAssignments)
        m_timeAssignmentsLoaded = false;
    // Settled before a warning runs its own loop, in which an answer may arrive.
    m_bookingsPending = bookingsStarted;
    m_timeAssignmentsPending = timeAssignmentsStarted;
    if (bookings == bookingsStarted && timeAssignments == timeAssignmentsStarted)
        return;
    if (bookings && timeAssignments) {
        const QString sentence = QCoreApplication::translate("MainWindow", "Unknown error occured!");
        emit warning(sentence, sentence, false);
    }
    if (!m_bookingsPending && !m_timeAssignmentsPending) {
        m_loading = false;
        checkDay();
        daySettled();
    }
}

bool DayEngine::knownOffline(const QDate &date) const
{
    // A new day begun offline (past midnight) is empty until the server says otherwise: presses on it
    // are kept for it.
    return m_knownBookings.contains(date) || date == Clock::now().date();
}

bool DayEngine::dayConfirmed() const
{
    return m_bookingsConfirmed;
}

void DayEngine::bookingsAnswered(bool success, const QString &message)
{
    if (!m_bookingsPending)
        return;
    m_bookingsPending = false;
    const bool unanswered = !success && m_horolan.lastRequestUnanswered();
    const bool fresh = m_freshLoad && m_freshLoad->running;
    if (fresh && !success)
        m_freshLoad->failure = message;
    if (success) {
        m_knownBookings.insert(m_date, m_bookingsModel->bookings());
        m_knownConfirmed.insert(m_date);
        if (m_date == Clock::now().date())
            LastRun::bookingsLoaded(m_date, m_bookingsModel->bookings());
        if (m_offline) {
            // The server answers again: what waits is sent once this load has settled.
            setOffline(false);
            m_sendWanted = m_pending && m_pending->waitingCount() > 0;
        }
    } else if ((unanswered || m_signInNeeded) && m_settings.keepUnsentPresses() && knownOffline(m_date)) {
        // The server cannot be reached: the day as last loaded, with the kept presses on it.
        m_bookingsModel->setBookings(m_knownBookings.value(m_date));
        success = true;
        setOffline(true);
    }
    if (success)
        m_bookingsConfirmed = !(m_offline && !m_knownConfirmed.contains(m_date));
    m_bookingsLoaded = success;
    listAnswered(true, success);
    // A fresh load's failure is the dialog's to report.
    if (!success && !fresh)
        emit warning(QCoreApplication::translate("MainWindow", "Could not load bookings!"),
                     QCoreApplication::translate("MainWindow", "Could not load bookings!") + QStringLiteral("\n\n") +
                         message,
                     true);
}

void DayEngine::timeAssignmentsAnswered(bool success, const QString &message)
{
    if (!m_timeAssignmentsPending)
        return;
    m_timeAssignmentsPending = false;
    const bool unanswered = !success && m_horolan.lastRequestUnanswered();
    const bool fresh = m_freshLoad && m_freshLoad->running;
    if (fresh && !success && m_freshLoad->failure.isEmpty())
        m_freshLoad->failure = message;
    if (success) {
        m_knownTimeAssignments.insert(m_date, m_timeAssignmentsModel->timeAssignments());
        if (m_date == Clock::now().date())
            LastRun::timeAssignmentsLoaded(m_date, m_timeAssignmentsModel->timeAssignments());
        if (m_offline) {
            setOffline(false);
            m_sendWanted = m_pending && m_pending->waitingCount() > 0;
        }
    } else if ((unanswered || m_signInNeeded) && m_settings.keepUnsentPresses() && knownOffline(m_date)) {
        m_timeAssignmentsModel->setTimeAssignments(m_knownTimeAssignments.value(m_date));
        success = true;
        setOffline(true);
    }
    m_timeAssignmentsLoaded = success;
    listAnswered(false, success);
    if (!success && !fresh)
        emit warning(QCoreApplication::translate("MainWindow", "Could not load time assignments!"),
                     QCoreApplication::translate("MainWindow", "Could not load time assignments!") +
                         QStringLiteral("\n\n") + message,
                     true);
}

// The day is checked once, after the later of the two answers.
void DayEngine::listAnswered(bool bookings, bool success)
{
    emit listLoaded(bookings, success);
    if (m_bookingsPending || m_timeAssignmentsPending)
        return;
    m_loading = false;
    checkDay();
    daySettled();
}

void DayEngine::checkDay()
{
    m_day.minimumTime = QTime(0, 0);
    m_day.errorMessage.clear();
    if (!m_bookingsLoaded || !m_timeAssignmentsLoaded) {
        m_day.state = PressDay::State::Unknown;
        m_check = DayCheck();
        confirmToday();
        emit dayChecked();
        return;
    }
    m_shownBookings = m_bookingsModel->bookings();
    m_shownTimeAssignments = m_timeAssignmentsModel->timeAssignments();
    if (m_pending)
        applyKept(m_pending->presses(), m_date, &m_shownBookings, &m_shownTimeAssignments);
    m_check = DayCheck::run(m_shownBookings, m_shownTimeAssignments);
    m_assignedTime = m_check.assignedTime;
    // Taken even when null: an earlier day's clock time must never measure this day's running entry.
    m_lastTimeAssignmentStart = m_check.lastTimeAssignmentStart;
    const bool running = m_check.state == DayCheck::State::Running;
    m_day.state = !m_check.errorMessage.isEmpty() ? PressDay::State::Illegal
                  : running                       ? PressDay::State::Running
                                                  : PressDay::State::Ready;
    m_day.errorMessage = m_check.errorMessage;
    m_day.minimumTime = m_check.minimumTime;
    m_today->dayChecked(m_date, m_shownBookings, m_check,
                        running ? m_shownTimeAssignments.constLast().project : QString());
    // Commands from outside may read and press now, also while a warning about the day is open.
    noteCommandsReady(true, false);
    confirmToday();
    emit dayChecked();
}

void DayEngine::confirmToday()
{
    if (m_date != Clock::now().date())
        return;
    // A load that failed says nothing about the day: the last day the server confirmed still stands.
    if (m_day.state == PressDay::State::Unknown && m_confirmedToday.date == m_date &&
        m_confirmedToday.state != PressDay::State::Unknown)
        return;
    m_confirmedToday = {m_date, m_day.state, m_day.minimumTime, {}};
    if (m_day.state == PressDay::State::Running)
        m_confirmedToday.running = m_shownTimeAssignments.constLast();
}

void DayEngine::daySettled()
{
    if (m_pressInProgress)
        return;
    noteCommandsReady(true, false);
    if (m_reloadingPress) {
        const PendingPress finished = *m_reloadingPress;
        m_reloadingPress.reset();
        if (finished.done)
            finished.done(m_pressOutcome);
    }
    if (m_freshLoad && m_freshLoad->running) {
        // Lists the server did not give (the last known ones, offline) are no check of what it holds.
        const FreshLoad fresh = std::move(*m_freshLoad);
        m_freshLoad.reset();
        const bool loaded = (fresh.bookings ? m_bookingsLoaded : m_timeAssignmentsLoaded) && !m_offline;
        QString failure = fresh.failure;
        if (!loaded && failure.isEmpty())
            failure = QCoreApplication::translate("MainWindow", "Unknown error occured!");
        fresh.done(loaded, loaded ? QString() : failure);
    }
    // Never inside the answer that settled the day: a press runs nested request loops, and a load of the
    // same lists cannot start while the client still handles their answer.
    QTimer::singleShot(0, this, [this]() {
        if (busy())
            return;
        if (m_waitingPress) {
            PendingPress waiting = *m_waitingPress;
            m_waitingPress.reset();
            press(waiting.press, std::move(waiting.done), std::move(waiting.warn));
            return;
        }
        if (startFresh())
            return;
        if (followShown())
            return;
        if (m_sendWanted)
            sendKept();
    });
}

void DayEngine::requestProjects()
{
    connect(&m_horolan, &Horolan::getProjectsFinished, this, &DayEngine::projectsAnswered, Qt::UniqueConnection);
    m_horolan.doGetProjects(m_userInfo.userId, Clock::now().date());
}

void DayEngine::projectsAnswered(bool success, const QString &message, const QVector<Horolan::Project> &projects)
{
    disconnect(&m_horolan, &Horolan::getProjectsFinished, this, &DayEngine::projectsAnswered);
    if (success) {
        m_projectLabels.clear();
        for (const Horolan::Project &project : projects)
            m_projectLabels.insert(project.value, project.label);
        LastRun::projectsLoaded(projects);
        emit projectsChanged();
    } else {
        const QString sentence = QCoreApplication::translate("MainWindow", "Could not load projects!");
        emit warning(sentence, sentence + QStringLiteral("\n\n") + message, false);
    }
    noteCommandsReady(false, true);
}

void DayEngine::noteCommandsReady(bool day, bool projects)
{
    const bool before = isReadyForCommands();
    m_dayAnswered = m_dayAnswered || day;
    m_projectsAnswered = m_projectsAnswered || projects;
    if (!before && isReadyForCommands())
        emit readyForCommands();
}

TodayStatus DayEngine::todayStatus() const
{
    const TodayState::Summary today = m_today->summary(Clock::now());
    TodayStatus status;
    status.offline = m_offline;
    status.state = TodayStatus::State::Stopped;
    if (!today.known)
        return status;
    status.todayMinutes = today.bookedSecs < 0 ? -1 : int(today.bookedSecs / 60);
    switch (today.state) {
    case DayCheck::State::Running:
        status.state = TodayStatus::State::Running;
        status.project = projectText(today.project);
        status.since = today.since;
        break;
    case DayCheck::State::Illegal:
        status.state = TodayStatus::State::Illegal;
        status.illegalMessage = today.errorMessage;
        break;
    case DayCheck::State::Ready:
        break;
    }
    return status;
}

QVector<ProjectChoice> DayEngine::projectChoices() const
{
    QVector<ProjectChoice> choices;
    for (auto it = m_projectLabels.constBegin(); it != m_projectLabels.constEnd(); ++it)
        choices.append({it.value(), it.key()});
    return choices;
}
