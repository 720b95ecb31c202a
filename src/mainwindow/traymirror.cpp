/*
 * Carries the window's state over to the tray in two separate paths. Changes of the buttons, the
 * date or today's check lead to updateActions, which sets the Start and End entries. Changes in
 * the project box's model start a timer that leads to updateProjects, which hands over the recent
 * projects. The tray and the widgets are used through plain pointers and are not owned here, so
 * they must outlive the calls.
 */
#include "traymirror.h"

#include "clock.h"
#include "trayindicator.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QPushButton>

#include <functional>

namespace {

// Watches the enabled state of the entry line's buttons, which the tray's menu mirrors.
class EnabledWatcher : public QObject
{
public:
    EnabledWatcher(QObject *parent, std::function<void()> changed) : QObject(parent), m_changed(std::move(changed)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends this event after the state has changed, so the callback already reads the new
        // value from isEnabled.
        if (event->type() == QEvent::EnabledChange)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

TrayMirror::TrayMirror(TrayIndicator *tray, QDateEdit *date, QComboBox *project, QPushButton *start, QPushButton *end,
                       QObject *parent)
    : QObject(parent), m_tray(tray), m_date(date), m_project(project), m_start(start), m_end(end)
{
    // The watcher is a child of this object, so the captured pointer stays valid for as long as
    // the watcher exists.
    auto *watcher = new EnabledWatcher(this, [this]() { updateActions(); });
    start->installEventFilter(watcher);
    end->installEventFilter(watcher);
    connect(date, &QDateEdit::dateChanged, this, &TrayMirror::updateActions);

    // The project box is refilled item by item: the tray's menu follows once it is done.
    m_projectsChanged.setSingleShot(true);
    // An interval of 0 fires once control is back in the event loop. Twenty inserted rows restart
    // the timer twenty times but cause one update.
    m_projectsChanged.setInterval(0);
    connect(&m_projectsChanged, &QTimer::timeout, this, &TrayMirror::updateProjects);
    QAbstractItemModel *model = project->model();
    connect(model, &QAbstractItemModel::rowsInserted, &m_projectsChanged, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::rowsRemoved, &m_projectsChanged, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::modelReset, &m_projectsChanged, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::dataChanged, &m_projectsChanged, qOverload<>(&QTimer::start));
}

void TrayMirror::updateActions()
{
    if (m_date->date() == Clock::now().date()) {
        m_tray->setStartEnabled(m_start->isEnabled());
        m_tray->setEndEnabled(m_end->isEnabled());
    } else {
        // A checked, legal day with nothing running gives Start enabled and End disabled. Before
        // the first check both are disabled.
        const bool allowed = m_todayKnown && !m_todayIllegal;
        m_tray->setStartEnabled(allowed);
        m_tray->setEndEnabled(allowed && m_todayRunning);
    }
}

void TrayMirror::setToday(bool known, bool illegal, bool running)
{
    // All three values are stored before the update, so it never sees a mix of two checks.
    m_todayKnown = known;
    m_todayIllegal = illegal;
    m_todayRunning = running;
    updateActions();
}

// The recent projects are the project box's items above its separator.
void TrayMirror::updateProjects()
{
    QVector<QPair<QString, QString>> projects;
    for (int i = 0; i < m_project->count(); ++i) {
        // QComboBox marks the items made by insertSeparator with this text in the accessible
        // description role.
        if (m_project->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
            break;
        projects.append({m_project->itemText(i), m_project->itemData(i).toString()});
    }
    // Without a separator there is no recent project.
    if (projects.size() == m_project->count())
        projects.clear();
    // The tray returns early when the list is the same, so its menu is not rebuilt for nothing.
    m_tray->setProjects(projects);
    // Sent even when the recent projects are the same, since the change may lie below the
    // separator.
    emit projectsChanged();
}
