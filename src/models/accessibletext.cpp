#include "accessibletext.h"

#include <QLocale>
#include <QTime>

QVariant accessibleText(const QVariant &display)
{
    // The same format the item views' delegate uses for what it draws.
    if (display.userType() == QMetaType::QTime)
        return QLocale().toString(display.toTime(), QLocale::ShortFormat);
    if (!display.isValid())
        return QVariant();
    return display.toString();
}
