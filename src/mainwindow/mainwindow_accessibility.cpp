#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "bookingsmodel.h"
#include "editablebox.h"
#include "listkeys.h"
#include "timeassignmentsmodel.h"

#include <QTabBar>

// The entry line has no labels: its fields carry their names for assistive technology themselves.
void MainWindow::setUpAccessibility()
{
    ui->dateEditDate->setAccessibleName(tr("Date"));
    ui->dateEditDate->setAccessibleDescription(tr("The day shown"));
    ui->pushButtonPrev->setAccessibleName(tr("Previous day"));
    ui->pushButtonNext->setAccessibleName(tr("Next day"));
    ui->timeEditTime->setAccessibleName(tr("Time"));
    ui->timeEditTime->setAccessibleDescription(tr("Time of the next Start, Switch or End"));
    ui->comboBoxProject->setAccessibleName(tr("Project"));
    ui->comboBoxProject->setAccessibleDescription(tr("Project of the next time assignment"));
    setUpEditableBox(ui->comboBoxSubproject, tr("Subproject"), tr("Subproject of the next time assignment"));
    setUpEditableBox(ui->comboBoxWorkpackage, tr("Workpackage"), tr("Work package of the next time assignment"));
    setUpEditableBox(ui->comboBoxText, tr("Text"), tr("Text of the next time assignment"));
    ui->tabWidget->setAccessibleName(tr("Views"));
    ui->tabWidget->tabBar()->setAccessibleName(tr("Views"));
    ui->scrollArea->setAccessibleName(tr("Timeline"));
    ui->scrollArea->setAccessibleDescription(tr("The day's bookings and time assignments in order"));
    // Lists take no name from the group around them.
    ui->treeViewBookings->setAccessibleName(ui->groupBoxBookings->title());
    ui->treeViewTimeAssignments->setAccessibleName(ui->groupBoxTimeAssignments->title());
}

void MainWindow::setUpListKeys()
{
    new ListKeys(ui->treeViewBookings,
                 {[this](const QModelIndex &index, const QPoint &at) { bookingMenu(index, at); },
                  [this](const QModelIndex &index) {
                      const Horolan::Booking booking = bookingsModel->getBooking(index);
                      editBooking(&booking);
                  },
                  [this](const QModelIndex &index) { deleteBooking(bookingsModel->getBooking(index)); }});
    new ListKeys(
        ui->treeViewTimeAssignments,
        {[this](const QModelIndex &index, const QPoint &at) { timeAssignmentMenu(index, at); },
         [this](const QModelIndex &index) {
             const Horolan::TimeAssignment timeAssignment = timeAssignmentsModel->getTimeAssignment(index);
             editTimeAssignment(&timeAssignment);
         },
         [this](const QModelIndex &index) { deleteTimeAssignment(timeAssignmentsModel->getTimeAssignment(index)); }});
}
