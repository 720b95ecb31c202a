#pragma once

// The interface languages as the tests see them: always the program's one list, never a copy of it.

#include "languages.h"

#include <QStringList>

namespace testsupport {

// The languages' English names, in the list's order.
inline QStringList languageNames()
{
    QStringList names;
    for (const HorolanLanguage &entry : HorolanLanguages)
        names << QLatin1String(entry.name);
    return names;
}

inline bool isInterfaceLanguage(QLocale::Language language)
{
    for (const HorolanLanguage &entry : HorolanLanguages)
        if (entry.language == language)
            return true;
    return false;
}

// A language the program has no catalogue for, whichever languages it gains.
inline QLocale::Language languageWeDoNotHave()
{
    for (QLocale::Language language :
         {QLocale::Finnish, QLocale::Icelandic, QLocale::Welsh, QLocale::Basque, QLocale::Maltese, QLocale::Irish})
        if (!isInterfaceLanguage(language))
            return language;
    qFatal("every candidate is an interface language: add another");
    return QLocale::AnyLanguage;
}

} // namespace testsupport
