#pragma once

#include <QDateTime>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTime>
#include <QVector>

class HorolanSettings;
class QAction;

// The day at a glance in the desktop's tray: an icon for the state of today, a tooltip with the running
// project and today's time, and a menu to switch, end, show the window or quit. It decides nothing: the
// window's own Start and End do the work behind the menu (see MainWindow). Without a tray it stays hidden
// and changes nothing.
class TrayIndicator : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Ready,
        Running,
        Illegal
    };

    TrayIndicator(HorolanSettings &settings, QWidget *window);
    ~TrayIndicator() override;

    bool isAvailable() const;
    QSystemTrayIcon *icon() { return &m_icon; }

    // `project` (its text and value) and `since` name the running time assignment; `today` is the status
    // bar's "Today: ..." text.
    void setState(State state, const QString &project, const QString &projectValue, const QDateTime &since,
                  const QString &today);
    // The recently used projects: text and value, most recent first.
    void setProjects(const QVector<QPair<QString, QString>> &projects);
    // A further line of the tooltip (presses waiting for the server); empty: none.
    void setNote(const QString &note);
    void setStartEnabled(bool enabled);
    void setEndEnabled(bool enabled);
    // Hides the window in the tray, as its close button does with "keep running"; false without a tray.
    bool hideWindowInTray();

    static QImage image(State state);

    // Brings the window forward, also from the tray.
    void showWindow();

signals:
    void startRequested(const QString &project);
    void endRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildProjectActions();
    void quit();

    HorolanSettings &m_settings;
    QPointer<QWidget> m_window;
    QSystemTrayIcon m_icon;
    QMenu m_menu;
    QVector<QAction *> m_projectActions;
    QAction *m_projectsEnd = nullptr;
    QAction *m_end = nullptr;
    QVector<QPair<QString, QString>> m_projects;
    State m_state = State::Ready;
    QString m_runningProject;
    bool m_startEnabled = false;
    bool m_inTray = false;
    QString m_note;
    QString m_tooltip = QStringLiteral("Horolan");
};
