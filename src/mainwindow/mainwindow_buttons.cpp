#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "bookingsmodel.h"
#include "horolansettings.h"
#include "mainwindow_requests.h"
#include "mainwindow_warnings.h"
#include "timeassignmentsmodel.h"
#include "timehelpers.h"

#include <QDebug>
#include <QMessageBox>

namespace {

// What one press works with, read when the press begins: the nested loops below keep the window
// responsive, and a day change or a reload meanwhile must not mix two days into one sequence.
struct Entry
{
    QDate date;
    QTime time;
    QString project;
    QString subproject;
    QString workpackage;
    QString text;
};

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
    if (pressInProgress)
        return;
    pressInProgress = true;
    setEntryLineEnabled(false);
    ui->pushButtonEnd->setEnabled(false);

    const Entry entry{ui->dateEditDate->date(),
                      ui->timeEditTime->time(),
                      ui->comboBoxProject->currentData().toString(),
                      ui->comboBoxSubproject->currentText(),
                      ui->comboBoxWorkpackage->currentText(),
                      ui->comboBoxText->currentText()};
    const int userId = m_userInfo.userId;
    const QVector<Horolan::Booking> bookings = bookingsModel->bookings();
    const QVector<Horolan::TimeAssignment> timeAssignments = timeAssignmentsModel->timeAssignments();
    const QTime runningSince = lastTimeAssignmentStart;
    QTime assigned = assignedTime;

    const auto finish = [this]() {
        pressInProgress = false;
        refresh(true);
    };

    const bool finishesRunning = !timeAssignments.isEmpty() && timeAssignments.constLast().timespan == QTime(0, 0);
    if (finishesRunning && !runningStartKnown(runningSince)) {
        finish();
        return;
    }

    if (bookings.isEmpty() || bookings.constLast().type == QLatin1String("G")) {
        const RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::createBookingFinished, [&]() {
            return m_horolan.doCreateBooking(userId, entry.date, timeNormalise(entry.time), QTime(0, 0),
                                             QStringLiteral("K"), QString());
        });
        if (!outcome.success) {
            showFailure(this, tr("Could not create booking!"), outcome.message);
            finish();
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
            showFailure(this, tr("Could not edit time assignment!"), outcome.message);
            finish();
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
    } else {
        showFailure(this, tr("Could not create time assignment!"), outcome.message);
    }
    finish();
}

void MainWindow::pushButtonEndPressed()
{
    if (pressInProgress)
        return;
    pressInProgress = true;
    setEntryLineEnabled(false);
    ui->pushButtonEnd->setEnabled(false);

    const QDate date = ui->dateEditDate->date();
    const QTime time = ui->timeEditTime->time();
    const int userId = m_userInfo.userId;
    const QVector<Horolan::TimeAssignment> timeAssignments = timeAssignmentsModel->timeAssignments();
    const QTime runningSince = lastTimeAssignmentStart;

    const auto finish = [this]() {
        pressInProgress = false;
        refresh(true);
    };

    if (!timeAssignments.isEmpty() && !runningStartKnown(runningSince)) {
        finish();
        return;
    }

    RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::createBookingFinished, [&]() {
        return m_horolan.doCreateBooking(userId, date, timeNormalise(time), QTime(0, 0), QStringLiteral("G"),
                                         QString());
    });
    if (!outcome.success) {
        showFailure(this, tr("Could not create booking!"), outcome.message);
        finish();
        return;
    }

    // End is enabled only in the running state; a list emptied meanwhile leaves nothing to finish.
    if (timeAssignments.isEmpty()) {
        finish();
        return;
    }
    const Horolan::TimeAssignment &running = timeAssignments.constLast();
    const QTime timespan = timeBetween(runningSince, time);
    outcome = requestAndWait(m_horolan, &Horolan::updateTimeAssignmentFinished, [&]() {
        return m_horolan.doUpdateTimeAssignment(running.id, userId, running.date, running.time, timespan,
                                                running.project, running.subproject, running.workpackage, running.text);
    });
    if (outcome.success)
        assignedTime = timeAdd(assignedTime, timespan);
    else
        showFailure(this, tr("Could not edit time assignment!"), outcome.message);
    finish();
}
