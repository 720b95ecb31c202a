/*
 * Offers the fields of one time assignment for entry or editing. The constructor fills the choices
 * from the project map and the recent values in the settings; the setters then put values into the
 * widgets, and the getters read them straight back, so the widgets are the only place the edited
 * values live. setTimeAssignment() runs all setters and also keeps the entry as it came, which
 * lets the caller tell an edit from a new entry through opened().
 */
#include "timeassignmentdialog.h"
#include "ui_timeassignmentdialog.h"

#include "editablebox.h"
#include "horolansettings.h"

#include <QDebug>

namespace {

// Label "Alpha" and value "P1" give "Alpha (P1)". The text is for display only; the value itself
// travels as the row's data.
QString projectText(const QString &label, const QString &value)
{
    return label + QStringLiteral(" (") + value + QLatin1Char(')');
}

void fillSuggestions(QComboBox *comboBox, const QStringList &recent)
{
    // Adding rows to an empty combo box makes the first one current and puts it in the edit field.
    // Clearing the text keeps the suggestions but lets the field start empty, so a recent value is
    // not entered unasked.
    comboBox->addItems(recent);
    comboBox->clearEditText();
}

} // namespace

TimeAssignmentDialog::TimeAssignmentDialog(const QMap<QString, QString> &projects, const HorolanSettings &settings,
                                           QWidget *parent)
    : QDialog(parent), ui(new Ui::TimeAssignmentDialog)
{
    ui->setupUi(this);
    // These three rows have no buddy, so the boxes take their names from the labels beside them.
    setUpEditableBox(ui->comboBoxSubproject, ui->labelSubproject->text());
    setUpEditableBox(ui->comboBoxWorkpackage, ui->labelWorkpackage->text());
    setUpEditableBox(ui->comboBoxText, ui->labelText->text());

    // Recent projects come first in the order of the settings, then the others sorted by value.
    // With projects A, B, C and recent C, X the rows are C, separator, A, B; X is only logged.
    const QStringList recentProjects = settings.projects();
    for (const QString &value : recentProjects) {
        const auto found = projects.constFind(value);
        if (found == projects.constEnd()) {
            qWarning() << "cannot find project" << value;
            continue;
        }
        ui->comboBoxProject->addItem(projectText(found.value(), value), value);
    }
    // The separator stays even when no recent project is left, so it can be the first row.
    if (!recentProjects.isEmpty())
        ui->comboBoxProject->insertSeparator(ui->comboBoxProject->count());
    for (auto it = projects.constBegin(); it != projects.constEnd(); ++it) {
        if (!recentProjects.contains(it.key()))
            ui->comboBoxProject->addItem(projectText(it.value(), it.key()), it.key());
    }
    if (ui->comboBoxProject->count() > 0)
        ui->comboBoxProject->setCurrentIndex(0);

    fillSuggestions(ui->comboBoxSubproject, settings.subprojects());
    fillSuggestions(ui->comboBoxWorkpackage, settings.workpackages());
    fillSuggestions(ui->comboBoxText, settings.texte());
}

TimeAssignmentDialog::~TimeAssignmentDialog()
{
    delete ui;
}

QTime TimeAssignmentDialog::time() const
{
    return ui->timeEditTime->time();
}

void TimeAssignmentDialog::setTime(const QTime &time)
{
    ui->timeEditTime->setTime(time);
}

// The duration is held as a time of day, so 01:30 stands for ninety minutes and 24 hours or more
// cannot be expressed.
QTime TimeAssignmentDialog::timespan() const
{
    return ui->timeEditTimespan->time();
}

void TimeAssignmentDialog::setTimespan(const QTime &timespan)
{
    ui->timeEditTimespan->setTime(timespan);
}

QString TimeAssignmentDialog::project() const
{
    return ui->comboBoxProject->currentData().toString();
}

void TimeAssignmentDialog::setProject(const QString &project)
{
    // Searches the values stored with the rows, not the visible labels. Without a match the
    // current row stays, and project() keeps returning its value.
    const int index = ui->comboBoxProject->findData(project, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        qWarning() << "could not find project" << project;
        return;
    }
    ui->comboBoxProject->setCurrentIndex(index);
}

QString TimeAssignmentDialog::subproject() const
{
    return ui->comboBoxSubproject->currentText();
}

void TimeAssignmentDialog::setSubproject(const QString &subproject)
{
    // Sets only the edit field, so the text need not be among the suggestions and no row is added.
    ui->comboBoxSubproject->setEditText(subproject);
}

QString TimeAssignmentDialog::workpackage() const
{
    return ui->comboBoxWorkpackage->currentText();
}

void TimeAssignmentDialog::setWorkpackage(const QString &workpackage)
{
    ui->comboBoxWorkpackage->setEditText(workpackage);
}

QString TimeAssignmentDialog::text() const
{
    return ui->comboBoxText->currentText();
}

void TimeAssignmentDialog::setText(const QString &text)
{
    ui->comboBoxText->setEditText(text);
}

void TimeAssignmentDialog::setTimeAssignment(const Horolan::TimeAssignment &timeAssignment)
{
    setTime(timeAssignment.time);
    setTimespan(timeAssignment.timespan);
    setProject(timeAssignment.project);
    setSubproject(timeAssignment.subproject);
    setWorkpackage(timeAssignment.workpackage);
    setText(timeAssignment.text);
    // Copied from the argument, not read back from the widgets, so it keeps the original values
    // whatever the fields accepted.
    m_opened = timeAssignment;
}
