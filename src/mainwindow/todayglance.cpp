#include "todayglance.h"

#include "clock.h"
#include "horolansettings.h"
#include "notifier.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimeEdit>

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
        if (event->type() == QEvent::EnabledChange)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

TodayGlance::TodayGlance(HorolanSettings &settings, QWidget *window, const Widgets &widgets)
    : QObject(window), m_settings(settings), m_widgets(widgets), m_startedAt(Clock::now())
{
    m_label = new QLabel(widgets.statusBar);
    m_label->setObjectName(QStringLiteral("todayTimeLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFrameShape(QFrame::Panel);
    m_label->setFrameShadow(QFrame::Sunken);
    m_label->hide();
    widgets.statusBar->addPermanentWidget(m_label);

    m_tray = new TrayIndicator(settings, window);
    m_notifier = new Notifier(this);
    m_notifier->setFallback(m_tray->icon());

    m_ticker = new MinuteTicker(this);
    connect(m_ticker, &MinuteTicker::minuteChanged, this, &TodayGlance::minuteChanged);

    // Any change of the time field that this class did not make is the user's.
    connect(widgets.time, &QTimeEdit::timeChanged, this, [this]() {
        if (!m_settingTime)
            m_following = false;
    });

    auto *watcher = new EnabledWatcher(this, [this]() { updateTrayActions(); });
    widgets.start->installEventFilter(watcher);
    widgets.end->installEventFilter(watcher);
    connect(widgets.date, &QDateEdit::dateChanged, this, [this]() {
        updateTrayActions();
        update();
    });

    // The project box is refilled item by item: the tray's menu follows once it is done.
    m_projectsChanged.setSingleShot(true);
    m_projectsChanged.setInterval(0);
    connect(&m_projectsChanged, &QTimer::timeout, this, &TodayGlance::updateTrayProjects);
    QAbstractItemModel *model = widgets.project->model();
    connect(model, &QAbstractItemModel::rowsInserted, &m_projectsChanged, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::rowsRemoved, &m_projectsChanged, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::modelReset, &m_projectsChanged, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::dataChanged, &m_projectsChanged, qOverload<>(&QTimer::start));
}

void TodayGlance::dayLoading()
{
    m_following = false;
}

void TodayGlance::dayChecked(const QDate &date, const QVector<Horolan::Booking> &bookings, const DayCheck &result,
                             const QString &runningProject)
{
    const QDateTime now = Clock::now();
    if (date == now.date()) {
        m_todayKnown = true;
        m_today = WorkingDay::fromBookings(date, bookings);
        m_todayState = result.state;
        m_runningProject = runningProject;
        m_runningSince = result.state == DayCheck::State::Running ? result.lastTimeAssignmentStart : QTime();
        m_todayError = result.errorMessage;
    }
    // A reload ends any edit of the time field: it follows the clock again while clocked in today.
    m_following = date == now.date() && result.state == DayCheck::State::Running;
    followClock();
    update();
}

void TodayGlance::dayUnknown()
{
    m_following = false;
    update();
}

TodayGlance::Summary TodayGlance::summary(const QDateTime &now) const
{
    Summary summary;
    if (!m_todayKnown || m_today.date != now.date())
        return summary;
    summary.known = true;
    summary.state = m_todayState;
    summary.project = projectText(m_runningProject);
    summary.since = m_runningSince;
    summary.bookedSecs = m_today.consistent ? m_today.bookedSecs(now) : -1;
    summary.errorMessage = m_todayError;
    return summary;
}

QString TodayGlance::emptyDayHint(const QDate &date, const QDate &today)
{
    if (date == today)
        return tr("Nothing booked today yet. Choose a project and press Start to clock in.");
    return tr("Nothing booked on this day.");
}

void TodayGlance::minuteChanged()
{
    if (m_following && m_widgets.date->date() != Clock::now().date())
        m_following = false;
    followClock();
    update();
}

// The current minute, never below the field's minimum (one minute past the running time assignment's start).
void TodayGlance::followClock()
{
    if (!m_following)
        return;
    const QTime now = Clock::now().time();
    const QTime minute(now.hour(), now.minute());
    m_settingTime = true;
    m_widgets.time->setTime(qMax(minute, m_widgets.time->minimumTime()));
    m_settingTime = false;
}

QString TodayGlance::todayText(const QDateTime &now) const
{
    const QString time =
        m_todayKnown && m_today.consistent ? tr("%0h").arg(formatDuration(m_today.bookedSecs(now))) : tr("???");
    return tr("%0: %1").arg(tr("Today"), time);
}

void TodayGlance::update()
{
    const QDateTime now = Clock::now();
    const QString today = todayText(now);
    m_label->setText(today);
    m_label->setVisible(m_widgets.date->date() == now.date());

    TrayIndicator::State state = TrayIndicator::State::Ready;
    if (m_todayKnown) {
        if (m_todayState == DayCheck::State::Running)
            state = TrayIndicator::State::Running;
        else if (m_todayState == DayCheck::State::Illegal)
            state = TrayIndicator::State::Illegal;
    }
    m_tray->setState(state, projectText(m_runningProject), m_runningSince, today);
    updateTrayActions();
    remind(now);
}

// The tray's Start and End are the window's buttons: enabled when they are, and only for today.
void TodayGlance::updateTrayActions()
{
    const bool today = m_widgets.date->date() == Clock::now().date();
    m_tray->setStartEnabled(today && m_widgets.start->isEnabled());
    m_tray->setEndEnabled(today && m_widgets.end->isEnabled());
}

// As the project box and the strips name it; the bare value until the project list has arrived.
QString TodayGlance::projectText(const QString &value) const
{
    const int index = m_widgets.project->findData(value);
    return index >= 0 ? m_widgets.project->itemText(index) : value;
}

// The recent projects are the project box's items above its separator.
void TodayGlance::updateTrayProjects()
{
    QVector<QPair<QString, QString>> projects;
    const QComboBox *box = m_widgets.project;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
            break;
        projects.append({box->itemText(i), box->itemData(i).toString()});
    }
    // Without a separator there is no recent project.
    if (projects.size() == box->count())
        projects.clear();
    m_tray->setProjects(projects);
    // The running project's name may have arrived with the list.
    update();
}

void TodayGlance::remind(const QDateTime &now)
{
    if (!m_todayKnown)
        return;
    const ReminderSettings settings = m_settings.reminderSettings();
    const QVector<Reminder> due = dueReminders(m_today, now, m_startedAt, settings);
    for (Reminder reminder : due) {
        if (!m_reminded.take(reminder, m_today.date))
            continue;
        const ReminderText text = reminderText(reminder, m_today, now, settings);
        m_notifier->notify(text.summary, text.body);
    }
}
