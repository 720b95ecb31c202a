#include "todayglance.h"

#include "clock.h"
#include "clockfollower.h"
#include "horolansettings.h"
#include "notifier.h"
#include "reminderrunner.h"
#include "today.h"
#include "traymirror.h"
#include "workingday.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QStatusBar>

TodayGlance::TodayGlance(HorolanSettings &settings, TodayState &today, QWidget *window, const Widgets &widgets)
    : QObject(window), m_today(today), m_widgets(widgets)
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
    m_mirror = new TrayMirror(m_tray, widgets.date, widgets.project, widgets.start, widgets.end, this);
    // The running project's name may have arrived with the list.
    connect(m_mirror, &TrayMirror::projectsChanged, this, &TodayGlance::update);
    m_follower = new ClockFollower(widgets.time, widgets.date, this);

    ReminderRunner *reminders = today.reminders();
    connect(reminders, &ReminderRunner::remind, m_notifier, &Notifier::notify);
    connect(reminders, &ReminderRunner::checked, this, &TodayGlance::update);

    connect(widgets.date, &QDateEdit::dateChanged, this, &TodayGlance::update);
}

bool TodayGlance::timeFollowsClock() const
{
    return m_follower->isFollowing();
}

void TodayGlance::dayLoading()
{
    m_follower->pause();
}

void TodayGlance::dayChecked()
{
    // A reload ends any edit of the time field: on today it follows the clock again.
    m_follower->resume();
    update();
}

void TodayGlance::dayUnknown()
{
    // Today stays as the last check found it: a failed reload says nothing new about it.
    m_follower->pause();
    update();
}

QString TodayGlance::emptyDayHint(const QDate &date) const
{
    const QDate today = Clock::now().date();
    const WorkingDay &running = m_today.reminders()->day();
    if (date == today && m_today.reminders()->dayKnown() && running.date < today && running.clockedIn()) {
        const QDateTime since = m_today.runningSince().isValid() ? m_today.runningSince() : running.clockedInSince();
        return tr("Still clocked in since %1. End that day's period on its own day before you clock in today.")
            .arg(since.toString(QStringLiteral("dd.MM. HH:mm")));
    }
    if (date == today)
        return tr("Nothing booked today yet. Choose a project and press Start to clock in.");
    return tr("Nothing booked on this day.");
}

// The time booked on today's date; a period running on from the day before is booked on that day.
QString TodayGlance::todayText(const QDateTime &now) const
{
    const WorkingDay &day = m_today.reminders()->day();
    QString time = tr("???");
    if (m_today.reminders()->dayKnown() && day.consistent)
        time = tr("%0h").arg(formatDuration(day.date == now.date() ? day.bookedSecs(now) : 0));
    return tr("%0: %1").arg(tr("Today"), time);
}

void TodayGlance::update()
{
    const QDateTime now = Clock::now();
    const QString today = todayText(now);
    m_label->setText(today);
    m_label->setVisible(m_widgets.date->date() == now.date());

    // Running or not is what the booked time says; the day check only adds whether the day is illegal.
    TrayIndicator::State state = TrayIndicator::State::Ready;
    if (m_today.illegalOn(now.date()))
        state = TrayIndicator::State::Illegal;
    else if (m_today.reminders()->dayKnown() && m_today.reminders()->day().clockedIn())
        state = TrayIndicator::State::Running;
    const bool running = state == TrayIndicator::State::Running;
    m_tray->setState(state, running ? projectText(m_today.runningProject()) : QString(),
                     running ? m_today.runningProject() : QString(), running ? m_today.runningSince() : QDateTime(),
                     today);
    const WorkingDay &day = m_today.reminders()->day();
    const bool known = m_today.reminders()->dayKnown() && day.date == now.date();
    m_mirror->setToday(known, state == TrayIndicator::State::Illegal, known && day.clockedIn());
}

// As the project box and the strips name it; the bare value until the project list has arrived.
QString TodayGlance::projectText(const QString &value) const
{
    const int index = m_widgets.project->findData(value);
    return index >= 0 ? m_widgets.project->itemText(index) : value;
}
