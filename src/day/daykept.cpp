// Presses kept while the server cannot be reached: the store, their replay in press order, the retry
// wait and the network watch; and the sign-in of a start without the server, tried until it answers.

#include "dayengine.h"

#include "clock.h"
#include "dayeditgate.h"
#include "daysettings.h"
#include "lastrun.h"
#include "pendingstore.h"
#include "replayplan.h"
#include "requestandwait.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#if QT_VERSION >= QT_VERSION_CHECK(6, 1, 0)
#include <QNetworkInformation>
#endif

namespace {

QString trKept(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

void DayEngine::openPendingStore()
{
    auto store = std::make_unique<PendingStore>(PendingStore::defaultPath());
    if (!store->open()) {
        qWarning().noquote() << store->openFailure() + QStringLiteral("; no presses are kept or sent by this run");
        return;
    }
    m_pending = std::move(store);
    if (!m_pending->problem().isEmpty()) {
        const QString text =
            m_pending->problem() + QStringLiteral("\n\n") +
            (m_pending->movedTo().isEmpty()
                 ? trKept(QT_TRANSLATE_NOOP("MainWindow", "It could not be moved aside."))
                 : trKept(QT_TRANSLATE_NOOP("MainWindow", "It was moved aside to %1.")).arg(m_pending->movedTo())) +
            QStringLiteral("\n") +
            trKept(QT_TRANSLATE_NOOP("MainWindow", "Presses read and kept: %1.")).arg(m_pending->presses().size());
        // Once, after the owner is up.
        QTimer::singleShot(0, this, [this, text]() {
            emit warning(trKept(QT_TRANSLATE_NOOP("MainWindow", "Presses not yet sent")), text, false);
        });
    }
    if (m_pending->waitingCount() > 0)
        m_retryTimer->start(0);
}

// Loaded once a press waits: the network plugins pull in GLib and GIO, megabytes a run that never loses
// the server does not need.
void DayEngine::watchNetwork()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 1, 0)
    if (m_networkWatched)
        return;
    m_networkWatched = true;
    // Qt 5's network configuration manager is deprecated; there the retry timer and Refresh have to do.
    if (QNetworkInformation::load(QNetworkInformation::Feature::Reachability)) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) {
                    if (reachability == QNetworkInformation::Reachability::Online && m_pending &&
                        m_pending->waitingCount() > 0)
                        sendKept();
                });
    }
#endif
}

bool DayEngine::keptBehindOthers() const
{
    // Parked ones too: a press is never sent before an earlier one.
    return m_settings.keepUnsentPresses() && m_pending && !m_pending->presses().isEmpty();
}

bool DayEngine::keepPress(const QString &sentence, const RequestOutcome &outcome, const ReplayStep &lost)
{
    const QString &message = outcome.message;
    if (!m_settings.keepUnsentPresses())
        return false;
    KeptPress kept;
    kept.kind = m_pressKind == Press::Kind::Start ? KeptPress::Kind::Start : KeptPress::Kind::End;
    kept.date = m_pressEntry.date;
    kept.time = m_pressEntry.time;
    if (m_pressKind == Press::Kind::Start) {
        kept.project = m_pressEntry.project;
        kept.subproject = m_pressEntry.subproject;
        kept.workpackage = m_pressEntry.workpackage;
        kept.text = m_pressEntry.text;
    }
    kept.pressedAt = Clock::now();
    // Counted from now, a little after the request left: the wait for the server is on the safe side.
    if (outcome.mayHaveArrived)
        kept.lost = lostWrite(lost, Clock::now());
    if (!m_pending ||
        !(kept.id = PendingStore::newId(), kept.sequence = m_pending->nextSequence(), m_pending->add(kept))) {
        pressFailed(sentence, message + QStringLiteral("\n\n") +
                                  trKept(QT_TRANSLATE_NOOP("MainWindow", "The press could not be kept either.")));
        return true;
    }
    const QString waits = trKept(QT_TRANSLATE_NOOP("MainWindow", "Not yet sent: the server could not be reached."));
    m_pressOutcome = {true, waits, waits + QStringLiteral("\n\n") + message, true};
    if (m_pressKind == Press::Kind::Start)
        rememberEntry(m_pressEntry);
    setOffline(true);
    if (!m_retryTimer->isActive())
        m_retryTimer->start(m_retrySchedule.next());
    return true;
}

void DayEngine::sendKept()
{
    // A refused renewal: every request would meet the refusal again; the sign-in comes first, by the user.
    if (m_horolan.sessionRefused() && !m_signInNeeded) {
        m_signInNeeded = true;
        m_signInRefused = true;
    }
    if (m_signInNeeded) {
        // Nothing goes out before the sign-in; a successful one sends what waits.
        trySignIn();
        return;
    }
    if (!m_pending || m_sendingKept)
        return;
    if (m_pending->waitingCount() == 0) {
        emit keptChanged();
        return;
    }
    if (busy() || m_reloadingPress || m_waitingPress) {
        // Sent once the day has settled: the lists are loaded one request at a time.
        m_sendWanted = true;
        return;
    }
    if (m_editGate->anyEdited()) {
        // An edit dialog may be waiting for a request of its own; the client runs one of each kind at a time.
        m_retryTimer->start(2000);
        return;
    }
    m_sendWanted = false;
    m_retryTimer->stop();
    m_sendingKept = true;
    emit sendingKept();

    bool reached = true;
    for (const KeptPress &kept : m_pending->sendable())
        if (!m_sentNotRemoved.contains(kept.id) && !sendOne(kept, &reached))
            break;
    // Removed once the file can be written again.
    for (const QString &id : QSet<QString>(m_sentNotRemoved))
        if (m_pending->remove(id))
            m_sentNotRemoved.remove(id);

    m_sendingKept = false;
    if (m_horolan.sessionRefused()) {
        // The renewal was refused: a reload would only meet the refusal again. The day stays as loaded,
        // and Refresh signs in first.
        m_signInNeeded = true;
        m_signInRefused = true;
        setOffline(true);
        const QString sentence = trKept(QT_TRANSLATE_NOOP("MainWindow", "Could not sign in to Horolan!"));
        emit warning(sentence,
                     sentence + QStringLiteral("\n\n") +
                         trKept(QT_TRANSLATE_NOOP("MainWindow", "The server refused the sign-in; the presses not "
                                                                "yet sent are kept. Refresh signs in again.")),
                     false);
        checkDay();
        daySettled();
        return;
    }
    setOffline(!reached);
    if (reached)
        m_retrySchedule.reset();
    else
        m_retryTimer->start(m_retrySchedule.next());
    startLoad(true, true, true);
}

bool DayEngine::sendOne(KeptPress kept, bool *reached)
{
    QVector<Horolan::Booking> bookings;
    QVector<Horolan::TimeAssignment> timeAssignments;
    QObject receiver;
    connect(&m_horolan, &Horolan::getBookingsFinished, &receiver,
            [&](bool, const QString &, const QVector<Horolan::Booking> &loaded) { bookings = loaded; });
    connect(&m_horolan, &Horolan::getTimeAssignmentsFinished, &receiver,
            [&](bool, const QString &, const QVector<Horolan::TimeAssignment> &loaded) { timeAssignments = loaded; });
    const int userId = m_userInfo.userId;
    // A lost write is judged by a load asked for after the server could have finished it.
    const QDateTime askedAt = Clock::now();
    RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::getBookingsFinished,
                                            [&]() { return m_horolan.doGetBookings(userId, kept.date, kept.date); });
    if (outcome.success)
        outcome = requestAndWait(m_horolan, &Horolan::getTimeAssignmentsFinished,
                                 [&]() { return m_horolan.doGetTimeAssignments(userId, kept.date, kept.date); });
    if (!outcome.success) {
        // A day that cannot be loaded is tried again later, answer or not: nothing is decided yet.
        *reached = !outcome.unanswered;
        if (*reached)
            qWarning() << "kept presses: the day could not be loaded:" << outcome.message;
        if (m_horolan.sessionRefused())
            m_signInNeeded = true;
        return false;
    }

    if (kept.lost.kind != LostWrite::Kind::None) {
        const int working = m_horolan.serverWorkingTime();
        if (judgeLost(kept, bookings, timeAssignments, askedAt, working) == LostOutcome::Undecided) {
            // Nothing of it, nor of the presses after it, goes out before the server could have finished.
            const qint64 wait = Clock::now().msecsTo(decidableFrom(kept.lost, working));
            m_retryTimer->start(int(qBound(qint64(1000), wait + 1000, qint64(RetrySchedule::LongestMs))));
            return false;
        }
        // Applied or missing: the plan below starts from what the day shows.
        kept.lost = LostWrite();
        m_pending->update(kept);
    }

    const ReplayPlan plan = planReplay(kept, bookings, timeAssignments, kept.sendAnyway);
    QString failure = plan.refusal;
    RequestOutcome failedOutcome;
    ReplayStep failedStep;
    if (failure.isEmpty() && sendReplay(plan, &failure, &failedOutcome, &failedStep)) {
        if (!m_pending->remove(kept.id)) {
            // The server has it: it is never parked or sent again for a full disk, and the user hears so.
            m_sentNotRemoved.insert(kept.id);
            const QString sentence = trKept(QT_TRANSLATE_NOOP("MainWindow", "Press sent"));
            emit warning(
                sentence,
                trKept(QT_TRANSLATE_NOOP("MainWindow", "The press was sent to the server, but the file of presses not "
                                                       "yet sent could not be updated (is the disk full?). It will not "
                                                       "be sent again.")),
                true);
        }
        return true;
    }
    if (failedOutcome.unanswered || failedOutcome.notSent) {
        if (failedOutcome.mayHaveArrived) {
            kept.lost = lostWrite(failedStep, Clock::now());
            m_pending->update(kept);
        }
        *reached = failedOutcome.notSent;
        return false;
    }
    // The server decided against it, or the day does not allow it: kept for the user to decide, and the
    // presses after it wait behind it.
    kept.parked = true;
    kept.sendAnyway = false;
    kept.parkedReason = failure;
    m_pending->update(kept);
    return false;
}

bool DayEngine::sendReplay(const ReplayPlan &plan, QString *failure, RequestOutcome *failedOutcome, ReplayStep *failed)
{
    const int userId = m_userInfo.userId;
    for (const ReplayStep &step : plan.steps) {
        RequestOutcome outcome;
        QString sentence;
        switch (step.kind) {
        case ReplayStep::Kind::CreateBooking: {
            const Horolan::Booking &b = step.booking;
            sentence = trKept(QT_TRANSLATE_NOOP("MainWindow", "Could not create booking!"));
            outcome = requestAndWait(m_horolan, &Horolan::createBookingFinished, [&]() {
                return m_horolan.doCreateBooking(userId, b.date, b.time, b.timespan, b.type, b.text);
            });
            break;
        }
        case ReplayStep::Kind::FinishTimeAssignment: {
            const Horolan::TimeAssignment &t = step.timeAssignment;
            sentence = trKept(QT_TRANSLATE_NOOP("MainWindow", "Could not edit time assignment!"));
            outcome = requestAndWait(m_horolan, &Horolan::updateTimeAssignmentFinished, [&]() {
                return m_horolan.doUpdateTimeAssignment(t.id, userId, t.date, t.time, t.timespan, t.project,
                                                        t.subproject, t.workpackage, t.text);
            });
            break;
        }
        case ReplayStep::Kind::CreateTimeAssignment: {
            const Horolan::TimeAssignment &t = step.timeAssignment;
            sentence = trKept(QT_TRANSLATE_NOOP("MainWindow", "Could not create time assignment!"));
            outcome = requestAndWait(m_horolan, &Horolan::createTimeAssignmentFinished, [&]() {
                return m_horolan.doCreateTimeAssignment(userId, t.date, t.time, t.timespan, t.project, t.subproject,
                                                        t.workpackage, t.text);
            });
            break;
        }
        }
        if (!outcome.success) {
            *failure = sentence + QStringLiteral("\n\n") + outcome.message;
            // A write the client holds back while an earlier one may still be running is tried later.
            *failedOutcome = outcome;
            *failed = step;
            return false;
        }
    }
    return true;
}

void DayEngine::trySignIn(bool byUser)
{
    // After a refusal only Refresh tries again: a box every few seconds would repeat the same answer.
    if (!m_signInNeeded || m_signingIn || (m_signInRefused && !byUser))
        return;
    if (busy() || m_reloadingPress || m_waitingPress || editedElsewhere()) {
        m_signInTimer->start(2000);
        return;
    }
    m_signInTimer->stop();
    m_signingIn = true;
    RequestOutcome outcome =
        requestAndWait(m_horolan, &Horolan::loginPageFinished, [this]() { return m_horolan.doLoginPage(); });
    if (outcome.success)
        outcome = requestAndWait(m_horolan, &Horolan::loginFinished,
                                 [this]() { return m_horolan.doLogin(m_settings.username(), m_settings.password()); });
    m_signingIn = false;
    if (!outcome.success) {
        if (outcome.unanswered) {
            m_signInTimer->start(m_retrySchedule.next());
            return;
        }
        // The server refused: the engine stays offline with everything kept; the next start asks again.
        m_signInRefused = true;
        LastRun::forget();
        const QString sentence = trKept(QT_TRANSLATE_NOOP("MainWindow", "Could not sign in to Horolan!"));
        emit warning(sentence, sentence + QStringLiteral("\n\n") + outcome.message, false);
        return;
    }
    m_signInNeeded = false;
    m_signInRefused = false;
    m_retrySchedule.reset();
    LastRun::signedIn(m_settings.url(), m_settings.username(), m_userInfo);
    requestProjects();
    if (m_pending && m_pending->waitingCount() > 0) {
        sendKept();
    } else {
        setOffline(false);
        startLoad(true, true, true);
    }
}

void DayEngine::setOffline(bool offline)
{
    m_offline = offline;
    if (m_pending && m_pending->waitingCount() > 0)
        watchNetwork();
    emit keptChanged();
}
