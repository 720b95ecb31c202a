#include "quietfocus.h"

#include "updatechain.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

QAccessible::UpdateHandler previousHandler = nullptr;
QList<QPointer<QWidget>> quietWindows;
// The focus before the last move: Qt 5 tells the move before it makes it, Qt 6 after.
QPointer<QWidget> previousFocus;

bool pushedOn(QWidget *to)
{
    QWidget *from = QApplication::focusWidget();
    if (from == to)
        from = previousFocus;
    if (!from || from == to || (from->isEnabled() && from->isVisible()))
        return false;
    QWidget *window = to->window();
    return from->window() == window && quietWindows.contains(window);
}

// A popup menu opening makes Qt tell its window active once more (after the menu's first entry took the
// focus); a screen reader then goes to the window, says its name and has left the menu.
bool activatedUnderMenu(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::StateChanged ||
        !static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().active)
        return false;
    auto *window = qobject_cast<QWidget *>(event->object());
    QWidget *popup = QApplication::activePopupWidget();
    return window && popup && window != popup && window->isWindow() && window->isActiveWindow();
}

void filter(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus && event->child() < 0)
        if (auto *to = qobject_cast<QWidget *>(event->object()); to && pushedOn(to))
            return;
    if (activatedUnderMenu(event))
        return;
    handOn(previousHandler, event);
}

} // namespace

void setFocusMovesQuiet(QWidget *window, bool quiet)
{
    quietWindows.removeAll(QPointer<QWidget>());
    quietWindows.removeAll(window);
    if (quiet)
        quietWindows.append(window);
}

void tellFocus(QWidget *widget)
{
    QAccessibleEvent event(widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void installQuietFocus()
{
    previousHandler = QAccessible::installUpdateHandler(filter);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *old, QWidget *) { previousFocus = old; });
}
