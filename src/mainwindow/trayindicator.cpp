#include "trayindicator.h"

#include "clock.h"
#include "horolansettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

const int MaxProjects = 5;

} // namespace

TrayIndicator::TrayIndicator(HorolanSettings &settings, QWidget *window)
    : QObject(window), m_settings(settings), m_window(window)
{
    m_icon.setIcon(QIcon(QPixmap::fromImage(image(State::Ready))));
    m_icon.setToolTip(QStringLiteral("Horolan"));

    // This separator is the anchor for the project entries: they are inserted before it and so
    // stay above End.
    m_projectsEnd = m_menu.addSeparator();
    m_end = m_menu.addAction(tr("End"), this, &TrayIndicator::endRequested);
    m_end->setEnabled(false);
    m_menu.addSeparator();
    m_menu.addAction(tr("Show window"), this, &TrayIndicator::showWindow);
    m_menu.addAction(tr("Quit"), this, &TrayIndicator::quit);
    m_icon.setContextMenu(&m_menu);
    // Other reasons, such as the request for the context menu, must not bring the window up.
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showWindow();
    });

    // The icon is shown only if a tray exists at this moment. isAvailable later reads the icon's
    // visibility, so without a tray here both ways into the tray are refused.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon.show();
    window->installEventFilter(this);
}

TrayIndicator::~TrayIndicator()
{
    // The flag belongs to the application and outlives this object. Left off, closing the last
    // window would no longer end the program.
    if (m_inTray)
        QApplication::setQuitOnLastWindowClosed(true);
    // The D-Bus menu keeps the platform items of the actions a menu still holds when it goes; removed
    // actions take theirs along.
    m_icon.hide();
    m_menu.clear();
}

bool TrayIndicator::isAvailable() const
{
    return m_icon.isVisible();
}

void TrayIndicator::setState(State state, const QString &project, const QString &projectValue, const QDateTime &since,
                             const QString &today)
{
    const QString running = state == State::Running ? projectValue : QString();
    if (state != m_state || running != m_runningProject) {
        if (state != m_state)
            m_icon.setIcon(QIcon(QPixmap::fromImage(image(state))));
        m_state = state;
        m_runningProject = running;
        rebuildProjectActions();
    }
    QString line;
    switch (state) {
    case State::Running:
        // A time assignment running on from an earlier day says which.
        line = tr("%0 since %1")
                   .arg(project, since.toString(since.date() == Clock::now().date() ? QStringLiteral("HH:mm")
                                                                                    : QStringLiteral("dd.MM. HH:mm")));
        break;
    case State::Ready:
        line = tr("Not clocked in");
        break;
    case State::Illegal:
        line = tr("The day is in an illegal state");
        break;
    }
    m_tooltip = QStringLiteral("Horolan\n%1\n%2").arg(line, today);
    m_icon.setToolTip(m_note.isEmpty() ? m_tooltip : m_tooltip + QLatin1Char('\n') + m_note);
}

void TrayIndicator::setNote(const QString &note)
{
    m_note = note;
    m_icon.setToolTip(m_note.isEmpty() ? m_tooltip : m_tooltip + QLatin1Char('\n') + m_note);
}

void TrayIndicator::setProjects(const QVector<QPair<QString, QString>> &projects)
{
    if (projects == m_projects)
        return;
    m_projects = projects;
    rebuildProjectActions();
}

void TrayIndicator::setStartEnabled(bool enabled)
{
    // Kept as well as applied, because rebuildProjectActions creates new actions that need the
    // current value.
    m_startEnabled = enabled;
    for (QAction *action : qAsConst(m_projectActions))
        action->setEnabled(enabled);
}

void TrayIndicator::setEndEnabled(bool enabled)
{
    m_end->setEnabled(enabled);
}

void TrayIndicator::rebuildProjectActions()
{
    qDeleteAll(m_projectActions);
    m_projectActions.clear();
    for (int i = 0; i < m_projects.size() && m_projectActions.size() < MaxProjects; ++i) {
        const QString value = m_projects.at(i).second;
        // Switching to the running project would only end one time assignment and start the same again.
        if (m_state == State::Running && value == m_runningProject)
            continue;
        // A single "&" in an action's text marks its access key: "R&D" would show as "RD".
        const QString label = QString(m_projects.at(i).first).replace(QLatin1Char('&'), QLatin1String("&&"));
        const QString text = m_state == State::Running ? tr("Switch to %0").arg(label) : tr("Start %0").arg(label);
        auto *action = new QAction(text, &m_menu);
        action->setEnabled(m_startEnabled);
        connect(action, &QAction::triggered, this, [this, value]() { emit startRequested(value); });
        m_menu.insertAction(m_projectsEnd, action);
        m_projectActions.append(action);
    }
}

void TrayIndicator::showWindow()
{
    // m_window is a QPointer and turns null when the window is destroyed.
    if (!m_window)
        return;
    if (m_inTray) {
        m_inTray = false;
        QApplication::setQuitOnLastWindowClosed(true);
    }
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void TrayIndicator::quit()
{
    // The flag has to be on again before the close below, or the program would go on without a
    // window. That close comes from the program and is not spontaneous, so eventFilter lets it
    // through.
    if (m_inTray) {
        m_inTray = false;
        QApplication::setQuitOnLastWindowClosed(true);
    }
    // The same as the window's Quit: closing it ends the program.
    if (m_window)
        m_window->close();
}

// The window manager's close button (a spontaneous close) puts the window in the tray when the user
// wants that; the window's own Quit still closes it.
bool TrayIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && event->spontaneous() && isAvailable() &&
        m_settings.keepRunningInTray()) {
        event->ignore();
        hideWindowInTray();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool TrayIndicator::hideWindowInTray()
{
    if (!isAvailable() || !m_window)
        return false;
    m_inTray = true;
    // Closing some other window (a notice) must not end the program while this one is in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    m_window->hide();
    return true;
}

// The program's icon with a badge for the state: grey for ready, green with a play mark while running,
// red with an exclamation mark for an illegal day.
QImage TrayIndicator::image(State state)
{
    const int size = 64;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it needs filling before anything is blended onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, size, size), QImage(QStringLiteral(":/horolan/images/icon.png")));

    // The badge spans 32 to 62.72 on both axes. Half of the 2.5 wide outline adds 1.25, which ends
    // at 63.97 and just fits the 64 pixels.
    const QRectF badge(size * 0.5, size * 0.5, size * 0.48, size * 0.48);
    QColor colour(0x75, 0x75, 0x75);
    if (state == State::Running)
        colour = QColor(0x2e, 0x9d, 0x3a);
    else if (state == State::Illegal)
        colour = QColor(0xc6, 0x28, 0x28);
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(colour);
    p.drawEllipse(badge);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF c = badge.center();
    const qreal r = badge.width() / 2;
    if (state == State::Running) {
        QPainterPath play;
        // The tip lies 0.5 r to the right but the back edge only 0.3 r to the left, which puts the
        // triangle's centre of mass close to the badge's centre.
        play.moveTo(c.x() - r * 0.3, c.y() - r * 0.45);
        play.lineTo(c.x() + r * 0.5, c.y());
        play.lineTo(c.x() - r * 0.3, c.y() + r * 0.45);
        play.closeSubpath();
        p.drawPath(play);
    } else if (state == State::Illegal) {
        // The bar runs from 0.55 r above the centre to 0.15 r below it; the dot starts at 0.27 r,
        // leaving a gap of 0.12 r, about 1.8 pixels.
        p.drawRoundedRect(QRectF(c.x() - r * 0.13, c.y() - r * 0.55, r * 0.26, r * 0.7), 2, 2);
        p.drawEllipse(QPointF(c.x(), c.y() + r * 0.42), r * 0.15, r * 0.15);
    } else {
        p.drawRect(QRectF(c.x() - r * 0.45, c.y() - r * 0.1, r * 0.9, r * 0.2));
    }
    return image;
}
