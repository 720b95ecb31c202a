#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "bookingsmodel.h"
#include "editablebox.h"
#include "listkeys.h"
#include "middleelide.h"
#include "stripaccessible.h"
#include "timeassignmentsmodel.h"
#include "timelinekeys.h"
#include "todayglance.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>

namespace {

// Keeps a menu entry enabled exactly while the list it acts on is: the entry does what the list's
// context menu does, and a list that is loading takes no changes.
class EnabledLikeWidget : public QObject
{
public:
    EnabledLikeWidget(QWidget *widget, QAction *action) : QObject(action), m_action(action)
    {
        widget->installEventFilter(this);
        action->setEnabled(widget->isEnabled());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            m_action->setEnabled(static_cast<QWidget *>(watched)->isEnabled());
        return false;
    }

private:
    QAction *m_action;
};

} // namespace

// The entry line has no visible labels: its fields carry their names for assistive technology themselves.
void MainWindow::setUpAccessibility()
{
    ui->dateEditDate->setAccessibleName(tr("Date"));
    ui->dateEditDate->setAccessibleDescription(tr("The day shown"));
    nameArrows();
    ui->timeEditTime->setAccessibleName(tr("Time"));
    ui->timeEditTime->setAccessibleDescription(tr("Time of the next Start, Switch or End"));
    ui->comboBoxProject->setAccessibleName(tr("Project"));
    ui->comboBoxProject->setAccessibleDescription(tr("Project of the next time assignment"));
    setUpEditableBox(ui->comboBoxSubproject, tr("Subproject"), tr("Subproject of the next time assignment"));
    setUpEditableBox(ui->comboBoxWorkpackage, tr("Workpackage"), tr("Work package of the next time assignment"));
    setUpEditableBox(ui->comboBoxText, tr("Text"), tr("Text of the next time assignment"));
    labelForAssistiveTechnology(ui->comboBoxProject, ui->comboBoxProject->accessibleName());
    // The box asks for the width of the longest project; where the row has less room it shows the start
    // and the end of the text, and the whole as its tooltip.
    ui->comboBoxProject->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    new MiddleElide(ui->comboBoxProject);
    ui->tabWidget->setAccessibleName(tr("Views"));
    ui->tabWidget->tabBar()->setAccessibleName(tr("Views"));
    ui->scrollArea->setAccessibleName(tr("Timeline"));
    ui->scrollArea->setAccessibleDescription(tr("The day's bookings and time assignments in order"));
    // Lists take no name from the group around them.
    ui->treeViewBookings->setAccessibleName(ui->groupBoxBookings->title());
    ui->treeViewTimeAssignments->setAccessibleName(ui->groupBoxTimeAssignments->title());
    m_timelineKeys = new TimelineKeys(ui->scrollArea, ui->verticalLayout2);
    markTimelineList(ui->scrollAreaWidgetContents);

    // Enter presses a focused button as Space does, as on every push button of the platform.
    for (QPushButton *button : {ui->pushButtonPrev, ui->pushButtonNext, ui->pushButtonStart, ui->pushButtonEnd})
        button->setAutoDefault(true);

    connect(ui->actionCreateBooking, &QAction::triggered, this, [this]() { editBooking(nullptr); });
    connect(ui->actionCreateTimeAssignment, &QAction::triggered, this, [this]() { editTimeAssignment(nullptr); });
    new EnabledLikeWidget(ui->treeViewBookings, ui->actionCreateBooking);
    new EnabledLikeWidget(ui->treeViewTimeAssignments, ui->actionCreateTimeAssignment);
}

void MainWindow::setUpStatusBarAccess()
{
    ui->statusbar->setAccessibleName(tr("Status"));
    const QList<QLabel *> figures{assignedTimeLabel, balanceLabel, holidaysLabel, m_glance->label()};
    const QStringList names{QStringLiteral("labelAssignedTime"), QStringLiteral("labelBalance"),
                            QStringLiteral("labelHolidays"), m_glance->label()->objectName()};
    QWidget *before = ui->treeViewTimeAssignments;
    for (int i = 0; i < figures.size(); ++i) {
        figures.at(i)->setObjectName(names.at(i));
        figures.at(i)->setFocusPolicy(Qt::TabFocus);
        setTabOrder(before, figures.at(i));
        before = figures.at(i);
    }
}

void MainWindow::setUpListKeys()
{
    new ListKeys(ui->treeViewBookings,
                 {[this](const QModelIndex &index, const QPoint &at) { bookingMenu(index, at); },
                  [this](const QModelIndex &index) {
                      const Horolan::Booking booking = bookingsModel->getBooking(index);
                      editBooking(&booking);
                  },
                  [this](const QModelIndex &index) { deleteBooking(bookingsModel->getBooking(index)); },
                  [this]() { editBooking(nullptr); }});
    new ListKeys(
        ui->treeViewTimeAssignments,
        {[this](const QModelIndex &index, const QPoint &at) { timeAssignmentMenu(index, at); },
         [this](const QModelIndex &index) {
             const Horolan::TimeAssignment timeAssignment = timeAssignmentsModel->getTimeAssignment(index);
             editTimeAssignment(&timeAssignment);
         },
         [this](const QModelIndex &index) { deleteTimeAssignment(timeAssignmentsModel->getTimeAssignment(index)); },
         [this]() { editTimeAssignment(nullptr); }});
}
