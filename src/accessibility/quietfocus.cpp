#include "quietfocus.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

QAccessible::UpdateHandler previousHandler = nullptr;
QList<QPointer<QWidget>> quietWindows;
// The focus before the last move: Qt 5 tells the move before it makes it, Qt 6 after.
QPointer<QWidget> previousFocus;
void filter(QAccessibleEvent *event);

// Hands the event on to an earlier handler, or to Qt's own bridge to the platform.
void forward(QAccessibleEvent *event)
{
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filter);
}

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

void filter(QAccessibleEvent *event)
{
    // Qt applies a table's model change to its interfaces before the handler is asked and its bridges
    // send nothing for it: handing it on would apply it twice.
    if (event->type() == QAccessible::TableModelChanged) {
        if (previousHandler)
            previousHandler(event);
        return;
    }
    if (event->type() == QAccessible::Focus && event->child() < 0)
        if (auto *to = qobject_cast<QWidget *>(event->object()); to && pushedOn(to))
            return;
    forward(event);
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
