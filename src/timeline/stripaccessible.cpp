/*
 * Gives the timeline its list and list item roles for assistive technology. Strips are recognised
 * by class name, but the container is a plain QWidget, so markTimelineList tags it with a property
 * that the factory looks for.
 */
#include "stripaccessible.h"

#include "bookingstrip.h"
#include "timeassignmentstrip.h"

#include <QAccessibleWidget>

namespace {

const char *const ListProperty = "timelineList";

} // namespace

void markTimelineList(QWidget *contents)
{
    contents->setProperty(ListProperty, true);
}

QAccessibleInterface *timelineAccessible(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String(BookingStrip::staticMetaObject.className()) ||
        className == QLatin1String(TimeAssignmentStrip::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::ListItem);
    if (className == QLatin1String("QWidget") && widget->property(ListProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::List);
    // Null leaves the object to Qt's other accessibility factories.
    return nullptr;
}
