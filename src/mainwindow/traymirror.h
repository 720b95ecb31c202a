#pragma once

#include <QObject>
#include <QTimer>

class QComboBox;
class QDateEdit;
class QPushButton;
class TrayIndicator;

// Keeps the tray's menu in step with the window: while the window shows today its Start and End entries
// are enabled when the window's buttons are; on another day they follow today's last check, since a
// press from the tray moves the window to today first. Its projects are the project box's recent ones.
class TrayMirror : public QObject
{
    Q_OBJECT

public:
    TrayMirror(TrayIndicator *tray, QDateEdit *date, QComboBox *project, QPushButton *start, QPushButton *end,
               QObject *parent);

    void updateActions();
    // What the last check of today found; `known` is false until today has been checked.
    void setToday(bool known, bool illegal, bool running);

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
    bool m_todayKnown = false;
    bool m_todayIllegal = false;
    bool m_todayRunning = false;
};
