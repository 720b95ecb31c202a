#include "updatechain.h"

void handOn(QAccessible::UpdateHandler previous, QAccessibleEvent *event)
{
    if (previous) {
        previous(event);
        return;
    }
    // Qt applies a table's model change to its interfaces before the handler is asked and its bridges
    // send nothing for it: handing it on would apply it twice.
    if (event->type() == QAccessible::TableModelChanged)
        return;
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(current);
}
