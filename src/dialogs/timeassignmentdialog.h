#pragma once

#include "horolan.h"

#include <QDialog>
#include <QMap>
#include <QTime>

#include <optional>

class HorolanSettings;
namespace Ui {
class TimeAssignmentDialog;
}

// Time, timespan, project, subproject, work package and text of one time assignment.
class TimeAssignmentDialog : public QDialog
{
    Q_OBJECT

public:
    // The map goes from project key to the label shown for it.
    TimeAssignmentDialog(const QMap<QString, QString> &projects, const HorolanSettings &settings,
                         QWidget *parent = nullptr);
    ~TimeAssignmentDialog() override;

    QTime time() const;
    void setTime(const QTime &time);
    QTime timespan() const;
    void setTimespan(const QTime &timespan);
    QString project() const;
    // The key must be among the offered projects; otherwise the current choice stays.
    void setProject(const QString &project);
    QString subproject() const;
    void setSubproject(const QString &subproject);
    QString workpackage() const;
    void setWorkpackage(const QString &workpackage);
    QString text() const;
    void setText(const QString &text);

    // Fills the fields from `timeAssignment` and remembers it as it was opened: the edit is written only
    // while the server still holds exactly this entry.
    void setTimeAssignment(const Horolan::TimeAssignment &timeAssignment);
    // Unset for a new time assignment.
    const std::optional<Horolan::TimeAssignment> &opened() const { return m_opened; }

private:
    Ui::TimeAssignmentDialog *ui;
    std::optional<Horolan::TimeAssignment> m_opened;
};
