/*
 * Replaces the standard delegate's text conversion with listText(), passing the locale on.
 */
#include "listtextdelegate.h"

#include "accessibletext.h"

QString ListTextDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    return listText(value, locale);
}
