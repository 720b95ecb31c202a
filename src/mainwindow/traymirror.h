#pragma once

#include <QObject>
#include <QTimer>

class QComboBox;
class QDateEdit;
class QPushButton;
class TrayIndicator;

// Keeps the tray's menu in step with the window: its Start and End entries are enabled when the window's
// buttons are, and only for today; its projects are the project box's recent ones.
class TrayMirror : public QObject
{
    Q_OBJECT

public:
    TrayMirror(TrayIndicator *tray, QDateEdit *date, QComboBox *project, QPushButton *start, QPushButton *end,
               QObject *parent);

    void updateActions();

signals:
    // The project box changed: the names of its projects may have arrived.
    void projectsChanged();

private:
    void updateProjects();

    TrayIndicator *m_tray;
    QDateEdit *m_date;
    QComboBox *m_project;
    QPushButton *m_start;
    QPushButton *m_end;
    QTimer m_projectsChanged;
};
