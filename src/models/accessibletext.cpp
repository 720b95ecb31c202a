#include "accessibletext.h"

#include <QLocale>
#include <QTime>

QVariant accessibleText(const QVariant &display)
{
    // The same formats the lists show.
    const QLocale locale;
    switch (display.userType()) {
    case QMetaType::QTime:
        return locale.toString(display.toTime(), QLocale::ShortFormat);
    case QMetaType::Int:
    case QMetaType::LongLong:
        // The numbers are ids: plain digits, never a grouped "1.012" or "1 012".
        return QString::number(display.toLongLong());
    default:
        break;
    }
    if (!display.isValid())
        return QVariant();
    return display.toString();
}
