#pragma once

// The interface languages, one line each. This list is the only place a language is named: the language
// prompts and the settings offer its entries, the settings store the number Qt 5 gives the language
// (either Qt major reads what the other wrote), and CMake reads the codes from it for the program's
// catalogue resources/translations/horolan_<code>.ts and the framework's qt_<code>.qm. English, the
// language the texts are written in, comes first.

#include <QLocale>
#include <QtGlobal>

struct HorolanLanguage
{
    QLocale::Language language;
    int stored;       // Qt 5's QLocale::Language number
    const char *code; // ISO 639-1, as in the catalogue names
    const char *name; // in English; shown translated (context "Languages")
};

// clang-format off
constexpr HorolanLanguage HorolanLanguages[] = {
    {QLocale::English, 31, "en", QT_TRANSLATE_NOOP("Languages", "English")},
    {QLocale::German, 42, "de", QT_TRANSLATE_NOOP("Languages", "German")},
};
// clang-format on
