#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

// What a list shows for a value, the same for the eye and for assistive technology: a time without
// seconds ("15:53", where a reader would speak "15:53:00.000"), and a number as plain digits. The numbers
// the lists hold are ids, not quantities: "1012", never a grouped "1,012", "1.012" or "1 012".
QString listText(const QVariant &value, const QLocale &locale);
// listText() in the program's locale, for Qt::AccessibleTextRole; no value for no value.
QVariant accessibleText(const QVariant &display);
