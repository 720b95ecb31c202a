/*
 * Turns a value into list text by its stored type, leaving other types to QVariant's own
 * conversion.
 */
#include "accessibletext.h"

#include <QTime>

QString listText(const QVariant &value, const QLocale &locale)
{
    switch (value.userType()) {
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    default:
        break;
    }
    return value.toString();
}

QVariant accessibleText(const QVariant &display)
{
    // Checked first, because listText() would turn an invalid value into an empty string.
    if (!display.isValid())
        return QVariant();
    return listText(display, QLocale());
}
