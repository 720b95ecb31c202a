/*
 * Moves the keyboard focus through the widgets of a layout inside a scroll area. One event filter
 * sits on the area and on each item, and looks the focused widget up in the layout at every key
 * press, so no position is stored. New items take part only after itemsChanged().
 */
#include "timelinekeys.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>

TimelineKeys::TimelineKeys(QScrollArea *area, QBoxLayout *layout) : QObject(area), m_area(area), m_layout(layout)
{
    area->installEventFilter(this);
}

QList<QWidget *> TimelineKeys::items() const
{
    QList<QWidget *> widgets;
    // Spacers and nested layouts have no widget and are skipped.
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget *widget = m_layout->itemAt(i)->widget())
            widgets << widget;
    return widgets;
}

void TimelineKeys::itemsChanged()
{
    for (QWidget *item : items()) {
        item->setFocusPolicy(Qt::ClickFocus);
        // Repeated calls are harmless: Qt keeps one registration per filter object.
        item->installEventFilter(this);
    }
}

bool TimelineKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Backtab is let through because it arrives with Shift held.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier && key->key() != Qt::Key_Backtab)
        return false;
    const QList<QWidget *> list = items();
    if (list.isEmpty())
        return false;
    const int current = list.indexOf(qobject_cast<QWidget *>(watched));
    if (current >= 0 && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        // From the area the tab chain goes on as if the strips were not there.
        m_area->setFocus(Qt::OtherFocusReason);
        // The area is not in the list, so the resent key gives current -1, falls to the default
        // case and reaches the area's own handling instead of looping.
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
        QApplication::sendEvent(m_area, &again);
        return true;
    }
    int next;
    switch (key->key()) {
    case Qt::Key_Down:
        // From the area, Down and Up both enter at the first item. At the ends the focus stays
        // put: with five items, Down on index 4 gives min(5, 4) = 4.
        next = current < 0 ? 0 : qMin(current + 1, int(list.size()) - 1);
        break;
    case Qt::Key_Up:
        next = current < 0 ? 0 : qMax(current - 1, 0);
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = list.size() - 1;
        break;
    default:
        return false;
    }
    m_area->ensureWidgetVisible(list.at(next));
    list.at(next)->setFocus(Qt::OtherFocusReason);
    return true;
}
