#include "focusreturn.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>

namespace {

// The label's class name is how the accessibility factory below recognises it.
class AnnouncementLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// Screen readers speak a notification when it appears, wherever the focus is. Qt has no accessible
// announcement before 6.8, and a plain label that changes its text is heard only when focused.
QAccessibleInterface *announcementAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(AnnouncementLabel::staticMetaObject.className()))
        if (auto *label = qobject_cast<AnnouncementLabel *>(object))
            return new QAccessibleWidget(label, QAccessible::Notification);
    return nullptr;
}

bool canTakeFocus(QWidget *widget)
{
    return widget && widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus);
}

} // namespace

FocusReturn::FocusReturn(QWidget *window)
    : QObject(window), m_window(window), m_announcement(new AnnouncementLabel(window))
{
    QAccessible::installFactory(announcementAccessible);
    m_announcement->setObjectName(QStringLiteral("labelAnnouncement"));
    m_announcement->setTextFormat(Qt::PlainText);
    // Heard, not seen: the status bar already shows the figures it speaks. Outside every layout.
    m_announcement->setFixedSize(0, 0);
    m_announcement->hide();
    connect(qApp, &QApplication::focusChanged, this, &FocusReturn::focusChanged);
}

void FocusReturn::remember()
{
    if (m_pending)
        return;
    QWidget *focus = m_window->focusWidget();
    if (!focus || !m_window->isAncestorOf(focus))
        return;
    m_widget = focus;
    m_pending = true;
    const auto *view = qobject_cast<QAbstractItemView *>(focus);
    m_row = view && view->currentIndex().isValid() ? view->currentIndex().row() : -1;
}

// Focus the user moves themselves while the day loads is theirs to keep: only a move away from a control
// that was just locked is undone later.
void FocusReturn::focusChanged(QWidget *old, QWidget *now)
{
    if (!m_widget || !old || !now || !m_window->isAncestorOf(old) || !m_window->isAncestorOf(now))
        return;
    if (old->isEnabled())
        m_widget.clear();
}

QWidget *FocusReturn::target() const
{
    QWidget *widget = m_widget;
    if (!widget || canTakeFocus(widget))
        return widget;
    // End is locked once the day no longer runs: Start before it takes the focus, and so on.
    for (QWidget *before = widget->previousInFocusChain(); before && before != widget;
         before = before->previousInFocusChain()) {
        if (canTakeFocus(before) && m_window->isAncestorOf(before) && before->focusProxy() == nullptr)
            return before;
    }
    return nullptr;
}

void FocusReturn::restore(const QString &outcome)
{
    // A reload nobody in the window started (the first one, one the tray asked for from elsewhere) is
    // not announced.
    if (!m_pending)
        return;
    m_pending = false;
    QWidget *widget = target();
    const int row = widget == m_widget ? m_row : -1;
    m_widget.clear();
    m_row = -1;
    if (widget) {
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            const int rows = view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
            if (row >= 0 && rows > 0)
                view->setCurrentIndex(view->model()->index(qMin(row, rows - 1), 0, view->rootIndex()));
        }
        // In a window that is not active this only marks the control as the one that gets the focus
        // when the window is active again: a dialog opened meanwhile keeps it.
        widget->setFocus(Qt::OtherFocusReason);
    }
    announce(outcome);
}

void FocusReturn::announce(const QString &text)
{
    if (text.isEmpty())
        return;
    m_announcement->hide();
    m_announcement->setText(text);
    m_announcement->setAccessibleName(text);
    m_announcement->show();
}

#include "focusreturn.moc"
