/*
 * Carries a Start or End press past an unreachable server: keepPress writes it to the store and
 * sendKept replays it later, after the sign-in if that is still due. For each waiting press
 * sendKept loads its day, has planReplay turn it into steps and hands these to sendReplay. A press
 * that went through is removed, a refused one is parked for showParked, an unanswered one ends the
 * pass and starts retryTimer. Requests wait in nested event loops, so timers and signals can call
 * back in meanwhile; sendingKept and signingIn stop a second pass from starting.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "bookingsmodel.h"
#include "clock.h"
#include "horolansettings.h"
#include "lastrun.h"
#include "mainwindow_requests.h"
#include "mainwindow_warnings.h"
#include "pendingstore.h"
#include "replayplan.h"
#include "timeassignmentsmodel.h"
#include "todayglance.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#if QT_VERSION >= QT_VERSION_CHECK(6, 1, 0)
#include <QNetworkInformation>
#endif

namespace {

// The press as a sentence for the parked presses' box: "Start at 09:00 on 20.12.2026".
QString describe(const KeptPress &press)
{
    const QString when = QLocale().toString(press.date, QLocale::ShortFormat);
    const QString time = press.time.toString(QStringLiteral("HH:mm"));
    // Only a Start names a project; keepPress leaves that field empty for an End. The values go
    // into a single arg call, because chained calls would treat a "%1" inside a project name as a
    // place to fill.
    return press.kind == KeptPress::Kind::Start
               ? MainWindow::tr("Start at %1 on %2 (%3)").arg(time, when, press.project)
               : MainWindow::tr("End at %1 on %2").arg(time, when);
}

} // namespace

// Leaves m_pending null when the store does not open, which the other methods read as "nothing can
// be kept". m_pending and retryTimer come into being together, so a check of the first covers the
// second.
void MainWindow::openPendingStore()
{
    auto store = std::make_unique<PendingStore>(PendingStore::defaultPath());
    if (!store->open()) {
        qWarning().noquote() << store->openFailure() + QStringLiteral("; no presses are kept or sent by this run");
        return;
    }
    m_pending = std::move(store);

    retryTimer = new QTimer(this);
    // Single shot, because each attempt decides for itself whether and when another one follows.
    retryTimer->setSingleShot(true);
    connect(retryTimer, &QTimer::timeout, this, &MainWindow::sendKept);

    // The store is open and usable here even if it reports a problem; the box tells where the old
    // file went and how many presses could still be read.
    if (!m_pending->problem().isEmpty()) {
        const QString text =
            m_pending->problem() + QStringLiteral("\n\n") +
            (m_pending->movedTo().isEmpty() ? tr("It could not be moved aside.")
                                            : tr("It was moved aside to %1.").arg(m_pending->movedTo())) +
            QStringLiteral("\n") + tr("Presses read and kept: %1.").arg(m_pending->presses().size());
        // Once, after the window is up.
        QTimer::singleShot(0, this, [this, text]() { showWarning(this, tr("Presses not yet sent"), text); });
    }
    // Presses are already waiting from before this run. The zero delay lets the event loop start
    // first, since sendKept waits in loops of its own.
    if (m_pending->waitingCount() > 0)
        retryTimer->start(0);
}

// Loaded once a press waits: the network plugins pull in GLib and GIO, megabytes a run that never loses
// the server does not need.
void MainWindow::watchNetwork()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 1, 0)
    // updatePendingStatus calls this on each update with a press waiting, so a second connection
    // would send once more per signal.
    if (networkWatched)
        return;
    // Set before the load, so a platform without a usable backend is asked once and not on each
    // status update.
    networkWatched = true;
    // Qt 5's network configuration manager is deprecated; there the retry timer and F5 have to do.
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

// Tells whether a new press has to queue because an earlier one is still waiting. Parked presses
// do not count: they wait for the user, not for the server.
bool MainWindow::keptBehindOthers() const
{
    return m_settings.keepUnsentPresses() && m_pending && m_pending->waitingCount() > 0;
}

// Returns false only when keeping is switched off, and then nothing has been changed. True means
// the press has been dealt with here, either kept or reported as failed through pressFailed.
bool MainWindow::keepPress(const QString &sentence, const QString &message)
{
    if (!m_settings.keepUnsentPresses())
        return false;
    KeptPress kept;
    kept.kind = pressKind == Press::Kind::Start ? KeptPress::Kind::Start : KeptPress::Kind::End;
    kept.date = pressEntry.date;
    kept.time = pressEntry.time;
    // An End carries no project or text, so these fields stay empty for it.
    if (pressKind == Press::Kind::Start) {
        kept.project = pressEntry.project;
        kept.subproject = pressEntry.subproject;
        kept.workpackage = pressEntry.workpackage;
        kept.text = pressEntry.text;
    }
    // The moment of pressing is stored apart from date and time, which come from the entry and may
    // name another day.
    kept.pressedAt = Clock::now();
    // Without a store the left side ends the test and nothing is dereferenced. Otherwise the comma
    // expression fills in id and sequence before add sees the press; a failed add takes the same
    // way out as a missing store.
    if (!m_pending ||
        !(kept.id = PendingStore::newId(), kept.sequence = m_pending->nextSequence(), m_pending->add(kept))) {
        pressFailed(sentence, message + QStringLiteral("\n\n") + tr("The press could not be kept either."));
        return true;
    }
    pressOutcome = {true, tr("Not yet sent: the server could not be reached."),
                    tr("Not yet sent: the server could not be reached.") + QStringLiteral("\n\n") + message, true};
    // The entered values go into the recent lists now, although the server has not yet seen them,
    // so the next press can pick them.
    if (pressKind == Press::Kind::Start) {
        m_settings.prependProject(kept.project);
        m_settings.prependSubproject(kept.subproject);
        m_settings.prependWorkpackage(kept.workpackage);
        m_settings.prependText(kept.text);
        updateComboboxes();
    }
    setOffline(true);
    updatePendingStatus();
    // A timer already running keeps its time. Restarting it would let each further press push the
    // attempt back and use up another step of the schedule.
    if (!retryTimer->isActive())
        retryTimer->start(retrySchedule.next());
    return true;
}

// Makes one pass over the waiting presses. It can be called at any moment, from the timer, the
// network signal or a sign-in; when the window is busy it puts the pass off instead of running it.
void MainWindow::sendKept()
{
    if (signInNeeded) {
        // Nothing goes out before the sign-in; a successful one sends what waits.
        trySignIn();
        return;
    }
    // The requests below run nested event loops, in which the network signal can arrive and call
    // this again.
    if (!m_pending || sendingKept)
        return;
    if (m_pending->waitingCount() == 0) {
        updatePendingStatus();
        return;
    }
    if (pressInProgress || reloadingPress || waitingPress || dayState == DayState::Loading) {
        // Sent once the day has settled: the lists are loaded one request at a time.
        sendWanted = true;
        return;
    }
    if (QApplication::activeModalWidget()) {
        // A dialog may be waiting for a request of its own; the client runs one of each kind at a time.
        retryTimer->start(2000);
        return;
    }
    sendWanted = false;
    retryTimer->stop();
    sendingKept = true;
    lockForLoading();

    bool reached = true;
    // Works on a copy, because the loop removes and updates presses in the store while it runs.
    QVector<KeptPress> waiting;
    for (const KeptPress &kept : m_pending->presses())
        if (!kept.parked)
            waiting.append(kept);
    for (KeptPress kept : waiting) {
        QVector<Horolan::Booking> bookings;
        QVector<Horolan::TimeAssignment> timeAssignments;
        // Lives for one round of the loop. Its destruction cuts both connections, so no later
        // answer can write through the references to this round's lists.
        QObject receiver;
        connect(&m_horolan, &Horolan::getBookingsFinished, &receiver,
                [&](bool, const QString &, const QVector<Horolan::Booking> &loaded) { bookings = loaded; });
        connect(
            &m_horolan, &Horolan::getTimeAssignmentsFinished, &receiver,
            [&](bool, const QString &, const QVector<Horolan::TimeAssignment> &loaded) { timeAssignments = loaded; });
        const int userId = m_userInfo.userId;
        RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::getBookingsFinished, [&]() {
            return m_horolan.doGetBookings(userId, kept.date, kept.date);
        });
        // The second list is asked for only once the first has arrived; a plan made from half a
        // day could miss an existing entry.
        if (outcome.success)
            outcome = requestAndWait(m_horolan, &Horolan::getTimeAssignmentsFinished,
                                     [&]() { return m_horolan.doGetTimeAssignments(userId, kept.date, kept.date); });
        if (!outcome.success) {
            // A day that cannot be loaded is tried again later, answer or not: nothing is decided yet.
            reached = !outcome.unanswered;
            if (reached)
                qWarning() << "kept presses: the day could not be loaded:" << outcome.message;
            break;
        }

        // Planned against the day as the server has it now, not as it was when the button was
        // pressed. A refusal skips sendReplay and leaves unanswered false, so the press is parked
        // below with the refusal as its reason.
        const ReplayPlan plan = planReplay(kept, bookings, timeAssignments, kept.sendAnyway);
        QString failure = plan.refusal;
        bool unanswered = false;
        if (failure.isEmpty() && sendReplay(plan, &failure, &unanswered)) {
            if (!m_pending->remove(kept.id))
                qWarning() << "a sent press could not be removed from the file; it is recognised when sent again";
            continue;
        }
        // Ends the pass so that later presses do not overtake this one. With three waiting and the
        // second unanswered, the first is gone from the store and the other two stay waiting.
        if (unanswered) {
            reached = false;
            break;
        }
        // The server decided against it, or the day does not allow it: kept for the user to decide.
        kept.parked = true;
        // The user's consent holds for one attempt. Parked again, the press needs a new "Send
        // anyway".
        kept.sendAnyway = false;
        kept.parkedReason = failure;
        m_pending->update(kept);
    }

    // Cleared before the refresh, so that whatever the refresh sets off finds no pass running.
    sendingKept = false;
    setOffline(!reached);
    if (reached)
        retrySchedule.reset();
    else
        retryTimer->start(retrySchedule.next());
    updatePendingStatus();
    refresh(true);
}

// Runs the steps in order and stops at the first failure. Steps already done stay on the server;
// the next attempt does not resume here but plans anew from the reloaded day. A plan without steps
// counts as sent, and the caller then removes the press.
bool MainWindow::sendReplay(const ReplayPlan &plan, QString *failure, bool *unanswered)
{
    const int userId = m_userInfo.userId;
    for (const ReplayStep &step : plan.steps) {
        RequestOutcome outcome;
        // Set by each step, so the reason shown for a parked press names the step that failed.
        QString sentence;
        switch (step.kind) {
        case ReplayStep::Kind::CreateBooking: {
            const Horolan::Booking &b = step.booking;
            sentence = tr("Could not create booking!");
            outcome = requestAndWait(m_horolan, &Horolan::createBookingFinished, [&]() {
                return m_horolan.doCreateBooking(userId, b.date, b.time, b.timespan, b.type, b.text);
            });
            break;
        }
        case ReplayStep::Kind::FinishTimeAssignment: {
            const Horolan::TimeAssignment &t = step.timeAssignment;
            sentence = tr("Could not edit time assignment!");
            outcome = requestAndWait(m_horolan, &Horolan::updateTimeAssignmentFinished, [&]() {
                return m_horolan.doUpdateTimeAssignment(t.id, userId, t.date, t.time, t.timespan, t.project,
                                                        t.subproject, t.workpackage, t.text);
            });
            break;
        }
        case ReplayStep::Kind::CreateTimeAssignment: {
            const Horolan::TimeAssignment &t = step.timeAssignment;
            sentence = tr("Could not create time assignment!");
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
            *unanswered = outcome.unanswered || outcome.notSent;
            return false;
        }
    }
    return true;
}

// Fetches the login page, then sends the credentials, each in a nested loop. No answer means
// another try by timer; a refusal sets signInRefused, which holds off further automatic tries.
void MainWindow::trySignIn(bool byUser)
{
    // After a refusal only F5 tries again: a box every few seconds would repeat the same answer.
    if (!signInNeeded || signingIn || (signInRefused && !byUser))
        return;
    if (pressInProgress || reloadingPress || waitingPress || dayState == DayState::Loading ||
        QApplication::activeModalWidget()) {
        // The nested loops below must not run inside a press, a load or a dialog, so the try is
        // put off by two seconds.
        signInTimer->start(2000);
        return;
    }
    signInTimer->stop();
    signingIn = true;
    RequestOutcome outcome =
        requestAndWait(m_horolan, &Horolan::loginPageFinished, [this]() { return m_horolan.doLoginPage(); });
    if (outcome.success)
        outcome = requestAndWait(m_horolan, &Horolan::loginFinished,
                                 [this]() { return m_horolan.doLogin(m_settings.username(), m_settings.password()); });
    signingIn = false;
    if (!outcome.success) {
        if (outcome.unanswered) {
            // Shares retrySchedule with the kept presses: both wait for the same server, and the
            // reset after a successful sign-in gives sendKept the short delays again.
            signInTimer->start(retrySchedule.next());
            return;
        }
        // The server refused: the window stays offline with everything kept; the next start asks again.
        signInRefused = true;
        LastRun::forget();
        showFailure(this, tr("Could not sign in to Horolan!"), outcome.message);
        return;
    }
    signInNeeded = false;
    signInRefused = false;
    retrySchedule.reset();
    LastRun::signedIn(m_settings.url(), m_settings.username(), m_userInfo);
    // Unique, so a further sign-in does not make the slot run twice for one answer.
    connect(&m_horolan, &Horolan::getProjectsFinished, this, &MainWindow::getProjekctsFinished, Qt::UniqueConnection);
    m_horolan.doGetProjects(m_userInfo.userId, Clock::now().date());
    // sendKept sets the offline state from its own outcome and refreshes at its end, so only the
    // other branch does both here.
    if (m_pending && m_pending->waitingCount() > 0) {
        sendKept();
    } else {
        setOffline(false);
        refresh(true);
    }
}

void MainWindow::setOffline(bool isOffline)
{
    offline = isOffline;
    updatePendingStatus();
}

// Shows the store's counts and the offline flag in the status bar and the tray. To be called after
// each change to either; without a store both counts are zero.
void MainWindow::updatePendingStatus()
{
    const int waiting = m_pending ? m_pending->waitingCount() : 0;
    const int parked = m_pending ? m_pending->parkedCount() : 0;
    if (waiting > 0)
        watchNetwork();
    // Made when first needed: a run that never loses the server keeps the status bar as it was.
    if (!pendingLabel) {
        // The three widgets are made together, so pendingLabel alone tells whether they exist.
        // Once made they are hidden, not deleted, when there is nothing to say.
        if (!offline && waiting == 0 && parked == 0)
            return;
        offlineLabel = new QLabel(tr("Offline"), ui->statusbar);
        offlineLabel->setObjectName(QStringLiteral("labelOffline"));
        offlineLabel->setTextFormat(Qt::PlainText);
        pendingLabel = new QLabel(ui->statusbar);
        pendingLabel->setObjectName(QStringLiteral("labelWaitingForServer"));
        pendingLabel->setTextFormat(Qt::PlainText);
        parkedButton = new QToolButton(ui->statusbar);
        parkedButton->setObjectName(QStringLiteral("buttonParked"));
        parkedButton->setAutoRaise(true);
        connect(parkedButton, &QToolButton::clicked, this, &MainWindow::showParked);
        ui->statusbar->addWidget(offlineLabel);
        ui->statusbar->addWidget(pendingLabel);
        ui->statusbar->addWidget(parkedButton);
    }
    offlineLabel->setVisible(offline);
    pendingLabel->setText(tr("%1 waiting for the server").arg(waiting));
    pendingLabel->setVisible(waiting > 0);
    parkedButton->setText(tr("%1 not sent, see why").arg(parked));
    parkedButton->setVisible(parked > 0);
    // Offline with two waiting and none parked gives "Offline" and "2 waiting for the server" on
    // two lines. With nothing to report the joined text is empty and replaces the earlier note.
    QStringList note;
    if (offline)
        note << tr("Offline");
    if (waiting > 0)
        note << pendingLabel->text();
    if (parked > 0)
        note << parkedButton->text();
    m_glance->tray()->setNote(note.join(QStringLiteral("\n")));
}

// Walks through the parked presses one box at a time. Nothing is sent from inside the walk;
// presses released by "Send anyway" go out together after it.
void MainWindow::showParked()
{
    if (!m_pending)
        return;
    // A copy again: the choices below change the store during the walk.
    QVector<KeptPress> parked;
    for (const KeptPress &kept : m_pending->presses())
        if (kept.parked)
            parked.append(kept);
    for (KeptPress kept : parked) {
        QMessageBox box(QMessageBox::Warning, tr("Press not sent"),
                        describe(kept) + QStringLiteral("\n\n") + kept.parkedReason, QMessageBox::NoButton, this);
        box.setTextFormat(Qt::PlainText);
        QPushButton *sendAnyway = box.addButton(tr("Send anyway"), QMessageBox::AcceptRole);
        QPushButton *edit = box.addButton(tr("Edit…"), QMessageBox::ActionRole);
        QPushButton *discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
        QPushButton *later = box.addButton(tr("Later"), QMessageBox::RejectRole);
        // Enter, like Escape, leaves the press parked.
        box.setDefaultButton(later);
        box.exec();
        if (box.clickedButton() == sendAnyway) {
            // Moves the press back among the waiting ones. The flag reaches planReplay as its last
            // argument.
            kept.parked = false;
            kept.sendAnyway = true;
            m_pending->update(kept);
        } else if (box.clickedButton() == edit) {
            // The entry line takes its values; pressed again, it is a new press, and this one is gone.
            m_pending->remove(kept.id);
            ui->dateEditDate->setDate(kept.date);
            ui->timeEditTime->setTime(kept.time);
            // A project no longer in the list gives -1, and the box then keeps its present choice.
            const int project = ui->comboBoxProject->findData(kept.project);
            if (project >= 0)
                ui->comboBoxProject->setCurrentIndex(project);
            ui->comboBoxSubproject->setCurrentText(kept.subproject);
            ui->comboBoxWorkpackage->setCurrentText(kept.workpackage);
            ui->comboBoxText->setCurrentText(kept.text);
            // The entry line holds one press, so the walk ends; the others stay parked.
            break;
        } else if (box.clickedButton() == discard) {
            QMessageBox confirm(QMessageBox::Question, tr("Discard press"),
                                tr("Discard this press? It will never reach the server.") + QStringLiteral("\n\n") +
                                    describe(kept),
                                QMessageBox::Discard | QMessageBox::Cancel, this);
            confirm.setTextFormat(Qt::PlainText);
            confirm.setDefaultButton(QMessageBox::Cancel);
            // A cancelled discard leaves the press parked and goes on to the next one.
            if (confirm.exec() == QMessageBox::Discard)
                m_pending->remove(kept.id);
        } else {
            // "Later" ends the whole walk, not just this press.
            break;
        }
    }
    updatePendingStatus();
    // sendKept refreshes when its pass is done, so the plain refresh is for the case where nothing
    // waits.
    if (m_pending->waitingCount() > 0)
        sendKept();
    else if (dayState != DayState::Loading)
        refresh(false);
}
