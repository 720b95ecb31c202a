#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "bookingsmodel.h"
#include "clock.h"
#include "dayeditgate.h"
#include "horolansettings.h"
#include "mainwindow_requests.h"
#include "mainwindow_warnings.h"
#include "timeassignmentsmodel.h"
#include "timehelpers.h"

#include <QDebug>
#include <QMessageBox>
#include <QTimer>

namespace {

// A running time assignment is finished with the time since it began; without a valid beginning that
// time would be made up, so the press sends nothing.
bool runningStartKnown(const QTime &runningSince)
{
    if (runningSince.isValid())
        return true;
    qWarning() << "the running time assignment has no valid start; nothing sent";
    return false;
}

} // namespace

void MainWindow::pushButtonStartPressed()
{
    Press start;
    start.kind = Press::Kind::Start;
    start.date = ui->dateEditDate->date();
    start.time = ui->timeEditTime->time();
    press(start);
}

void MainWindow::pushButtonEndPressed()
{
    Press end;
    end.kind = Press::Kind::End;
    end.date = ui->dateEditDate->date();
    end.time = ui->timeEditTime->time();
    press(end);
}

void MainWindow::press(const Press &press, std::function<void(const PressOutcome &)> done)
{
    const auto refuse = [&](const QString &sentence, const QString &message) {
        if (press.showWarnings)
            showWarning(this, sentence, message);
        if (done)
            done({false, sentence, message});
    };
    if (pressInProgress || reloadingPress || waitingPress) {
        // Never a box: a second click on a button that is about to be locked is not worth one.
        const QString sentence = tr("Another press is still being handled.");
        if (done)
            done({false, sentence, sentence});
        return;
    }
    const QDate date = press.date.isValid() ? press.date : Clock::now().date();
    if (m_editGate->isEdited(date)) {
        // The dialog would write its values over what the press books.
        if (press.waitForDialogs) {
            m_editGate->whenFree(date, [this, press, done]() { this->press(press, done); });
            return;
        }
        refuse(DayEditGate::refusal(), DayEditGate::refusal());
        return;
    }
    if (dayState == DayState::Loading || date != ui->dateEditDate->date()) {
        // Judged once the day it is meant for has been loaded.
        waitingPress = PendingPress{press, std::move(done)};
        waitingPress->press.date = date;
        if (dayState != DayState::Loading)
            ui->dateEditDate->setDate(date);
        return;
    }
    PendingPress pending{press, std::move(done)};
    pending.press.date = date;
    QTime time;
    const QString refusal = pressRefusal(pending.press, &time);
    if (!refusal.isEmpty()) {
        const int sentenceEnd = refusal.indexOf(QLatin1Char('\n'));
        done = std::move(pending.done);
        refuse(sentenceEnd < 0 ? refusal : refusal.left(sentenceEnd), refusal);
        return;
    }
    pending.press.time = time;
    beginPress(pending);
}

QString MainWindow::pressRefusal(const Press &press, QTime *time) const
{
    switch (dayState) {
    case DayState::Loading:
    case DayState::Unknown:
        return tr("The day could not be loaded.");
    case DayState::Illegal:
        return tr("Illegal state!") + QStringLiteral("\n\n") +
               tr("Your bookings and time assignments for this day are in an illegal state!") + "\n\n" +
               dayErrorMessage;
    case DayState::Ready:
        if (press.kind == Press::Kind::End)
            return tr("Not clocked in.");
        break;
    case DayState::Running:
        break;
    }
    if (press.kind == Press::Kind::Start && press.project && ui->comboBoxProject->findData(*press.project) < 0)
        return tr("Unknown project \"%1\".").arg(*press.project);

    const QTime minimum = ui->timeEditTime->minimumTime();
    if (press.time.isValid()) {
        if (timeNormalise(press.time) < minimum)
            return tr("The time %1 lies before the day's last entry.")
                .arg(press.time.toString(QStringLiteral("HH:mm")));
        *time = press.time;
    } else if (press.date == Clock::now().date()) {
        // Pressed from outside the window: the minute it is pressed at, whatever the field shows.
        *time = std::max(timeNormalise(Clock::now().time()), minimum);
    } else {
        *time = ui->timeEditTime->time();
    }
    return QString();
}

void MainWindow::beginPress(const PendingPress &pending)
{
    pressInProgress = true;
    pressOutcome = {true, QString(), QString()};
    reloadingPress = pending;
    setEntryLineEnabled(false);
    ui->pushButtonEnd->setEnabled(false);

    const Press &press = pending.press;
    if (press.kind == Press::Kind::Start && press.project)
        ui->comboBoxProject->setCurrentIndex(ui->comboBoxProject->findData(*press.project));
    const PressEntry entry{press.date,
                           press.time,
                           press.project ? *press.project : ui->comboBoxProject->currentData().toString(),
                           press.subproject ? *press.subproject : ui->comboBoxSubproject->currentText(),
                           press.workpackage ? *press.workpackage : ui->comboBoxWorkpackage->currentText(),
                           press.text ? *press.text : ui->comboBoxText->currentText()};
    pressKind = press.kind;
    pressEntry = entry;
    if (keptBehindOthers()) {
        // Sent after the presses that wait already, never before them.
        keepPress(tr("Could not keep the press!"), tr("The presses before it have not been sent yet."));
        finishPress();
        return;
    }
    if (press.kind == Press::Kind::Start)
        runStart(entry);
    else
        runEnd(entry);
}

void MainWindow::pressFailed(const QString &sentence, const QString &message)
{
    pressOutcome = {false, sentence, sentence + QStringLiteral("\n\n") + message};
    if (reloadingPress && reloadingPress->press.showWarnings)
        showFailure(this, sentence, message);
}

void MainWindow::finishPress()
{
    pressInProgress = false;
    if (pressOutcome.kept) {
        // Nothing to reload from a server that did not answer: the day as loaded, with the kept press.
        clearStrips();
        validateEntries();
        return;
    }
    refresh(true);
}

void MainWindow::daySettled()
{
    if (pressInProgress)
        return;
    noteCommandsReady(true, false);
    if (reloadingPress) {
        const PendingPress finished = *reloadingPress;
        reloadingPress.reset();
        if (finished.done)
            finished.done(pressOutcome);
    }
    if (sendWanted && !waitingPress && dayState != DayState::Loading)
        QTimer::singleShot(0, this, &MainWindow::sendKept);
    if (waitingPress && dayState != DayState::Loading) {
        // Not inside the load's own signal: the press runs nested request loops.
        QTimer::singleShot(0, this, [this]() {
            if (!waitingPress || dayState == DayState::Loading)
                return;
            PendingPress waiting = *waitingPress;
            waitingPress.reset();
            press(waiting.press, std::move(waiting.done));
        });
    }
}

// The values are read when the press begins: the nested loops below keep the window responsive, and a
// day change or a reload meanwhile must not mix two days into one sequence.
void MainWindow::runStart(const PressEntry &entry)
{
    const int userId = m_userInfo.userId;
    const QVector<Horolan::Booking> bookings = bookingsModel->bookings();
    const QVector<Horolan::TimeAssignment> timeAssignments = timeAssignmentsModel->timeAssignments();
    const QTime runningSince = lastTimeAssignmentStart;
    QTime assigned = assignedTime;

    const bool finishesRunning = !timeAssignments.isEmpty() && timeAssignments.constLast().timespan == QTime(0, 0);
    if (finishesRunning && !runningStartKnown(runningSince)) {
        pressOutcome = {false, tr("Nothing was sent."), tr("The running time assignment has no valid start.")};
        finishPress();
        return;
    }

    if (bookings.isEmpty() || bookings.constLast().type == QLatin1String("G")) {
        const RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::createBookingFinished, [&]() {
            return m_horolan.doCreateBooking(userId, entry.date, timeNormalise(entry.time), QTime(0, 0),
                                             QStringLiteral("K"), QString());
        });
        if (!outcome.success) {
            if (!outcome.unanswered || !keepPress(tr("Could not create booking!"), outcome.message))
                pressFailed(tr("Could not create booking!"), outcome.message);
            finishPress();
            return;
        }
    }

    if (finishesRunning) {
        const Horolan::TimeAssignment &running = timeAssignments.constLast();
        const QTime timespan = timeBetween(runningSince, entry.time);
        const RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::updateTimeAssignmentFinished, [&]() {
            return m_horolan.doUpdateTimeAssignment(running.id, userId, running.date, running.time, timespan,
                                                    running.project, running.subproject, running.workpackage,
                                                    running.text);
        });
        if (!outcome.success) {
            if (!outcome.unanswered || !keepPress(tr("Could not edit time assignment!"), outcome.message))
                pressFailed(tr("Could not edit time assignment!"), outcome.message);
            finishPress();
            return;
        }
        assigned = timeAdd(assigned, timespan);
        assignedTime = assigned;
    }

    const RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::createTimeAssignmentFinished, [&]() {
        return m_horolan.doCreateTimeAssignment(userId, entry.date, assigned, QTime(0, 0), entry.project,
                                                entry.subproject, entry.workpackage, entry.text);
    });
    if (outcome.success) {
        m_settings.prependProject(entry.project);
        m_settings.prependSubproject(entry.subproject);
        m_settings.prependWorkpackage(entry.workpackage);
        m_settings.prependText(entry.text);
        updateComboboxes();
    } else if (!outcome.unanswered || !keepPress(tr("Could not create time assignment!"), outcome.message)) {
        pressFailed(tr("Could not create time assignment!"), outcome.message);
    }
    finishPress();
}

void MainWindow::runEnd(const PressEntry &entry)
{
    const int userId = m_userInfo.userId;
    const QVector<Horolan::TimeAssignment> timeAssignments = timeAssignmentsModel->timeAssignments();
    const QTime runningSince = lastTimeAssignmentStart;

    if (!timeAssignments.isEmpty() && !runningStartKnown(runningSince)) {
        pressOutcome = {false, tr("Nothing was sent."), tr("The running time assignment has no valid start.")};
        finishPress();
        return;
    }

    RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::createBookingFinished, [&]() {
        return m_horolan.doCreateBooking(userId, entry.date, timeNormalise(entry.time), QTime(0, 0),
                                         QStringLiteral("G"), QString());
    });
    if (!outcome.success) {
        if (!outcome.unanswered || !keepPress(tr("Could not create booking!"), outcome.message))
            pressFailed(tr("Could not create booking!"), outcome.message);
        finishPress();
        return;
    }

    // End is allowed only in the running state; a list emptied meanwhile leaves nothing to finish.
    if (timeAssignments.isEmpty()) {
        finishPress();
        return;
    }
    const Horolan::TimeAssignment &running = timeAssignments.constLast();
    const QTime timespan = timeBetween(runningSince, entry.time);
    outcome = requestAndWait(m_horolan, &Horolan::updateTimeAssignmentFinished, [&]() {
        return m_horolan.doUpdateTimeAssignment(running.id, userId, running.date, running.time, timespan,
                                                running.project, running.subproject, running.workpackage, running.text);
    });
    if (outcome.success)
        assignedTime = timeAdd(assignedTime, timespan);
    else if (!outcome.unanswered || !keepPress(tr("Could not edit time assignment!"), outcome.message))
        pressFailed(tr("Could not edit time assignment!"), outcome.message);
    finishPress();
}
