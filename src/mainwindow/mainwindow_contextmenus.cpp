/*
 * Lets the user create, edit and delete the bookings and time assignments of the day shown. A
 * mouse position or a row from the keyboard becomes a model index, the menu for it picks an
 * action, and the action runs a modal dialog or a question followed by a request that is waited
 * for in place. Each change holds the engine's edit gate for its day until the method returns. An
 * edit also reloads the day and compares the entry before writing. Success reloads the list
 * concerned, while a failed request is shown and, for a create or edit, brings the dialog back.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "bookingdialog.h"
#include "bookingsmodel.h"
#include "clock.h"
#include "dayeditgate.h"
#include "dayengine.h"
#include "entrychange.h"
#include "horolansettings.h"
#include "mainwindow_warnings.h"
#include "requestandwait.h"
#include "timeassignmentdialog.h"
#include "timeassignmentsmodel.h"

#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>

#include <optional>

namespace {

// The question stays English in every language, and Cancel is the default so that Enter keeps the entry.
// The title is the menu entry it came from, so a screen reader says first what is being asked.
bool confirmDelete(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    // Escape and closing the box count as Cancel, so only an explicit Yes deletes.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

void MainWindow::contextMenuBooking(const QPoint &pos)
{
    // The position is relative to the viewport, which is what indexAt() expects. Mapping it
    // through the view itself would misplace the menu by whatever surrounds the viewport, such as
    // a header.
    bookingMenu(ui->treeViewBookings->indexAt(pos), ui->treeViewBookings->viewport()->mapToGlobal(pos));
}

void MainWindow::contextMenuTimeAssignment(const QPoint &pos)
{
    timeAssignmentMenu(ui->treeViewTimeAssignments->indexAt(pos),
                       ui->treeViewTimeAssignments->viewport()->mapToGlobal(pos));
}

void MainWindow::bookingMenu(const QModelIndex &index, const QPoint &globalPos)
{
    QMenu menu;
    if (!index.isValid()) {
        QAction *create = menu.addAction(tr("Create booking"));
        // A dismissed menu returns null, which never equals the action, so nothing is created.
        if (menu.exec(globalPos) == create)
            editBooking(nullptr);
        return;
    }
    // Taken before the menu opens: exec() runs an event loop in which the list can be reloaded,
    // and the index might then no longer point at the row the user chose.
    const Horolan::Booking booking = bookingsModel->getBooking(index);
    QAction *edit = menu.addAction(tr("Edit booking"));
    QAction *remove = menu.addAction(tr("Delete booking"));
    QAction *chosen = menu.exec(globalPos);
    if (chosen == edit)
        editBooking(&booking);
    else if (chosen == remove)
        deleteBooking(booking);
}

void MainWindow::timeAssignmentMenu(const QModelIndex &index, const QPoint &globalPos)
{
    QMenu menu;
    if (!index.isValid()) {
        QAction *create = menu.addAction(tr("Create time assignment"));
        if (menu.exec(globalPos) == create)
            editTimeAssignment(nullptr);
        return;
    }
    // Held in a local for the same reason as in bookingMenu; the pointer passed on below stays
    // valid because the edit finishes before this method returns.
    const Horolan::TimeAssignment timeAssignment = timeAssignmentsModel->getTimeAssignment(index);
    QAction *edit = menu.addAction(tr("Edit time assignment"));
    QAction *remove = menu.addAction(tr("Delete time assignment"));
    QAction *chosen = menu.exec(globalPos);
    if (chosen == edit)
        editTimeAssignment(&timeAssignment);
    else if (chosen == remove)
        deleteTimeAssignment(timeAssignment);
}

// Turns the engine's callback into a blocking call by spinning a local event loop. `failure` must
// not be null, as the callback writes to it on success too.
bool MainWindow::loadFreshAndWait(const QDate &date, bool bookings, QString *failure)
{
    // Through the engine's queue: the client answers one load of a kind at a time.
    QEventLoop loop;
    // Empty means no answer yet, which a plain bool could not tell from a failed load.
    std::optional<bool> loaded;
    m_engine->loadFresh(date, bookings, [&](bool success, const QString &reason) {
        loaded = success;
        *failure = reason;
        loop.quit();
    });
    // If the callback has already run inside loadFresh(), its quit() had no loop to end, and
    // entering the loop now would wait for an answer that has already come.
    if (!loaded)
        loop.exec();
    return *loaded;
}

// With a pointer the entry is updated, with null a new one is created. The entry must outlive the
// call, since its id is read after the dialog has closed.
void MainWindow::editBooking(const Horolan::Booking *booking)
{
    // The entry belongs to the day shown when the menu opened, whatever is shown while we wait.
    const QDate date = ui->dateEditDate->date();
    const int userId = m_userInfo.userId;
    // A named local, so the hold spans every round of the loop below and ends on whichever return
    // is taken.
    const DayEditGate::Hold hold(m_engine->editGate(), date);
    BookingDialog dialog(this);
    if (booking) {
        dialog.setBooking(*booking);
    } else {
        const QTime now = Clock::now().time();
        // Drops the seconds: 09:41:37 is offered as 09:41:00.
        dialog.setTime(QTime(now.hour(), now.minute()));
    }

    // Each acceptance is one attempt. Failures lead back here with the same dialog object, so the
    // entered values survive; cancelling ends the loop without a request.
    while (dialog.exec() == QDialog::Accepted) {
        RequestOutcome outcome;
        if (booking) {
            QString failure;
            if (!loadFreshAndWait(date, true, &failure)) {
                showFailure(this, tr("Could not edit booking!"), failure);
                continue;
            }
            // Compares the entry the dialog was opened with against the list just loaded, so that
            // a change made elsewhere in the meantime is not overwritten.
            const EntryChange change = entryChange(*dialog.opened(), m_engine->bookingsModel()->bookings());
            if (change != EntryChange::Unchanged) {
                showFailure(this, tr("Could not edit booking!"), bookingChangeReason(change));
                // Gives up instead of reopening, because the dialog's values rest on an entry that
                // is no longer the same. True reloads the bookings, false the time assignments.
                m_engine->reloadList(true);
                return;
            }
        }
        if (booking)
            outcome = requestAndWait(m_horolan, &Horolan::updateBookingFinished, [&]() {
                return m_horolan.doUpdateBooking(booking->id, userId, date, dialog.time(), dialog.timespan(),
                                                 dialog.type(), dialog.text());
            });
        else
            outcome = requestAndWait(m_horolan, &Horolan::createBookingFinished, [&]() {
                return m_horolan.doCreateBooking(userId, date, dialog.time(), dialog.timespan(), dialog.type(),
                                                 dialog.text());
            });
        if (outcome.success) {
            m_engine->reloadList(true);
            return;
        }
        showFailure(this, booking ? tr("Could not edit booking!") : tr("Could not create booking!"), outcome.message);
    }
}

void MainWindow::deleteBooking(const Horolan::Booking &booking)
{
    // Taken before the question, so it also covers the time the box waits for an answer.
    const DayEditGate::Hold hold(m_engine->editGate(), ui->dateEditDate->date());
    if (!confirmDelete(tr("Delete booking"), QStringLiteral("Do you really want to delete the booking?")))
        return;
    const RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::deleteBookingFinished,
                                                  [&]() { return m_horolan.doDeleteBooking(booking.id); });
    if (outcome.success) {
        m_engine->reloadList(true);
    } else {
        showFailure(this, tr("Could not delete booking!"), outcome.message);
    }
}

// Follows the same course as editBooking, with the time assignments as the list that is reloaded
// and compared.
void MainWindow::editTimeAssignment(const Horolan::TimeAssignment *timeAssignment)
{
    const QDate date = ui->dateEditDate->date();
    const int userId = m_userInfo.userId;
    const DayEditGate::Hold hold(m_engine->editGate(), date);
    TimeAssignmentDialog dialog(projectLabels, m_settings, this);
    if (timeAssignment)
        dialog.setTimeAssignment(*timeAssignment);

    while (dialog.exec() == QDialog::Accepted) {
        RequestOutcome outcome;
        if (timeAssignment) {
            QString failure;
            if (!loadFreshAndWait(date, false, &failure)) {
                showFailure(this, tr("Could not edit time assignment!"), failure);
                // Nothing has been written yet, so the user can accept again to retry the load.
                continue;
            }
            const EntryChange change =
                entryChange(*dialog.opened(), m_engine->timeAssignmentsModel()->timeAssignments());
            if (change != EntryChange::Unchanged) {
                showFailure(this, tr("Could not edit time assignment!"), timeAssignmentChangeReason(change));
                m_engine->reloadList(false);
                return;
            }
        }
        if (timeAssignment)
            outcome = requestAndWait(m_horolan, &Horolan::updateTimeAssignmentFinished, [&]() {
                return m_horolan.doUpdateTimeAssignment(timeAssignment->id, userId, date, dialog.time(),
                                                        dialog.timespan(), dialog.project(), dialog.subproject(),
                                                        dialog.workpackage(), dialog.text());
            });
        else
            outcome = requestAndWait(m_horolan, &Horolan::createTimeAssignmentFinished, [&]() {
                return m_horolan.doCreateTimeAssignment(userId, date, dialog.time(), dialog.timespan(),
                                                        dialog.project(), dialog.subproject(), dialog.workpackage(),
                                                        dialog.text());
            });
        if (outcome.success) {
            // Remembered only once the request has succeeded, so values from a refused attempt do
            // not enter the settings.
            m_settings.prependProject(dialog.project());
            m_settings.prependSubproject(dialog.subproject());
            m_settings.prependWorkpackage(dialog.workpackage());
            m_settings.prependText(dialog.text());
            m_engine->reloadList(false);
            return;
        }
        showFailure(this,
                    timeAssignment ? tr("Could not edit time assignment!") : tr("Could not create time assignment!"),
                    outcome.message);
    }
}

void MainWindow::deleteTimeAssignment(const Horolan::TimeAssignment &timeAssignment)
{
    const DayEditGate::Hold hold(m_engine->editGate(), ui->dateEditDate->date());
    if (!confirmDelete(tr("Delete time assignment"),
                       QStringLiteral("Do you really want to delete the time assignment?")))
        return;
    // The lambda captures by reference, which works because the call waits for the outcome while
    // the entry is still alive.
    const RequestOutcome outcome = requestAndWait(m_horolan, &Horolan::deleteTimeAssignmentFinished, [&]() {
        return m_horolan.doDeleteTimeAssignment(timeAssignment.id);
    });
    if (outcome.success) {
        m_engine->reloadList(false);
    } else {
        showFailure(this, tr("Could not delete time assignment!"), outcome.message);
    }
}
