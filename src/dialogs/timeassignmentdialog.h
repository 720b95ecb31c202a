/*
 * The form holds the values being edited, and the accessors read and write its widgets directly.
 * Projects and settings are needed only during construction; no reference to either is kept.
 */
#pragma once

#include <QDialog>
#include <QMap>
#include <QTime>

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

private:
    Ui::TimeAssignmentDialog *ui;
};
