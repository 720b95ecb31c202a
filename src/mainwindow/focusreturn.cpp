#include "focusreturn.h"

#include "accessibility.h"
#include "announcement.h"
#include "quietfocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>

namespace {

const char *const EntryProperty = "focusReturnEntry";

QList<QWidget *> entries(const QWidget *parent)
{
    QList<QWidget *> found;
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->property(EntryProperty).isValid())
            found << widget;
    }
    return found;
}

bool canTakeFocus(QWidget *widget)
{
    return widget && widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus);
}

} // namespace

FocusReturn::FocusReturn(QWidget *window)
    : QObject(window), m_window(window), m_announcement(::announcementLabel(window))
{
    installAccessibility();
    connect(qApp, &QApplication::focusChanged, this, &FocusReturn::focusChanged);
}

void FocusReturn::setEntry(QWidget *widget, const QString &key)
{
    widget->setProperty(EntryProperty, key);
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
    // The focus Qt pushes on from the controls now locked comes back when the reload ends: a screen reader
    // is not told of the detour.
    setFocusMovesQuiet(m_window, true);
    const auto *view = qobject_cast<QAbstractItemView *>(focus);
    m_row = view && view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    m_entryParent.clear();
    m_entryKey.clear();
    m_entryIndex = -1;
    if (focus->property(EntryProperty).isValid() && focus->parentWidget()) {
        m_entryParent = focus->parentWidget();
        m_entryKey = focus->property(EntryProperty).toString();
        m_entryIndex = entries(m_entryParent).indexOf(focus);
    }
}

// The entry's new control, its neighbour at the same place, or with no entries left the nearest
// container that takes the focus.
QWidget *FocusReturn::rebuiltEntry() const
{
    if (!m_entryParent)
        return nullptr;
    const QList<QWidget *> now = entries(m_entryParent);
    for (QWidget *widget : now)
        if (widget->property(EntryProperty).toString() == m_entryKey)
            return widget;
    if (!now.isEmpty())
        return now.at(qBound(0, m_entryIndex, int(now.size()) - 1));
    for (QWidget *up = m_entryParent; up && up != m_window; up = up->parentWidget())
        if (canTakeFocus(up))
            return up;
    return nullptr;
}

// Focus the user moves themselves while the day loads is theirs to keep: only a move away from a control
// that was just locked is undone later.
void FocusReturn::focusChanged(QWidget *old, QWidget *now)
{
    if (!m_widget || !old || !now || !m_window->isAncestorOf(old) || !m_window->isAncestorOf(now))
        return;
    if (old->isEnabled()) {
        m_widget.clear();
        m_entryParent.clear();
    }
}

QWidget *FocusReturn::target() const
{
    QWidget *widget = m_widget;
    if (!widget)
        return rebuiltEntry();
    if (canTakeFocus(widget))
        return widget;
    // End is locked once the day no longer runs: Start before it takes the focus, and so on.
    for (QWidget *before = widget->previousInFocusChain(); before && before != widget;
         before = before->previousInFocusChain()) {
        if (canTakeFocus(before) && m_window->isAncestorOf(before) && before->focusProxy() == nullptr)
            return before;
    }
    return nullptr;
}

bool FocusReturn::restore(const QString &outcome)
{
    // A reload nobody in the window started (the first one, one the tray asked for from elsewhere) is
    // not announced.
    if (!m_pending)
        return false;
    m_pending = false;
    setFocusMovesQuiet(m_window, false);
    // Neither cleared: the user did not move the focus themselves meanwhile.
    const bool pushedOn = m_widget || m_entryParent;
    QWidget *widget = target();
    const int row = widget == m_widget ? m_row : -1;
    m_widget.clear();
    m_row = -1;
    m_entryParent.clear();
    if (widget) {
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            const int rows = view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
            if (row >= 0 && rows > 0)
                view->setCurrentIndex(view->model()->index(qMin(row, rows - 1), 0, view->rootIndex()));
        }
        // In a window that is not active this only marks the control as the one that gets the focus
        // when the window is active again: a dialog opened meanwhile keeps it.
        widget->setFocus(Qt::OtherFocusReason);
    } else if (QWidget *focus = m_window->focusWidget(); pushedOn && focus && m_window->isActiveWindow()) {
        // The focus stays where Qt pushed it on to, unheard so far.
        tellFocus(focus);
    }
    announce(outcome);
    return !outcome.isEmpty();
}

void FocusReturn::announce(const QString &text)
{
    ::announce(m_window, text);
}
