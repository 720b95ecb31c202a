#include "accessibletext.h"

#include <QLocale>
#include <QTime>

QVariant accessibleText(const QVariant &display)
{
    // The same formats the item views' delegate uses for what it draws.
    const QLocale locale;
    switch (display.userType()) {
    case QMetaType::QTime:
        return locale.toString(display.toTime(), QLocale::ShortFormat);
    case QMetaType::Int:
    case QMetaType::LongLong:
        return locale.toString(display.toLongLong());
    default:
        break;
    }
    if (!display.isValid())
        return QVariant();
    return display.toString();
}
