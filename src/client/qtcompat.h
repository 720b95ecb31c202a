#pragma once

// The few places where Qt 5.15 and Qt 6 differ in API, so the rest of the tree reads the same on both.

#include "languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QtGlobal>

#include <functional>
#include <utility>

namespace qtcompat {

// Languages keep Qt 5's numbers in stored settings (31 English, 42 German), so either build reads what
// the other wrote; Qt 6 renumbered the enumeration. Besides "none" and C only the languages the program
// offers (languages.h) have a known number in the Qt 6 build: it reads any other Qt 5 language as C (a
// language the program does not offer) and stores any other language as C.
struct StoredLanguage
{
    QLocale::Language language;
    int stored;
};
constexpr StoredLanguage SpecialLanguages[] = {
    {QLocale::AnyLanguage, 0},
    {QLocale::C, 1},
};
// QLocale::LastLanguage of Qt 5.15 (NigerianPidgin).
constexpr int LastStoredLanguage = 370;

inline int storedLanguage(QLocale::Language language)
{
    for (const StoredLanguage &known : SpecialLanguages) {
        if (known.language == language)
            return known.stored;
    }
    for (const HorolanLanguage &known : HorolanLanguages) {
        if (known.language == language)
            return known.stored;
    }
    return QT_VERSION_MAJOR == 5 ? int(language) : 1;
}

inline QLocale::Language languageFromStored(int stored)
{
    for (const StoredLanguage &known : SpecialLanguages) {
        if (known.stored == stored)
            return known.language;
    }
    for (const HorolanLanguage &known : HorolanLanguages) {
        if (known.stored == stored)
            return known.language;
    }
    if (stored < 0 || stored > LastStoredLanguage)
        return QLocale::AnyLanguage;
    return QT_VERSION_MAJOR == 5 ? QLocale::Language(stored) : QLocale::C;
}

// Qt 6 reads and writes INI files as UTF-8 and offers no choice. Qt 5 has to be told, or it reads the
// non-ASCII text of a file the Qt 6 build wrote as Latin-1; it still reads its own escaped older files.
inline void iniAsUtf8(QSettings &settings)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    settings.setIniCodec("UTF-8");
#else
    Q_UNUSED(settings)
#endif
}

// Scaling by the screen's factor and pictures at its resolution: always on in Qt 6, asked for in Qt 5
// (before the application object exists).
inline void enableHighDpiScaling()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
}

// Whether pixmaps come at the screen's resolution.
inline bool highDpiPixmaps()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps);
#else
    return true;
#endif
}

// Where the framework's own catalogues (qtbase_de.qm, ...) are installed.
inline QString frameworkTranslationsPath()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

// A process that runs a function in the child between fork and exec (Unix; elsewhere the function is
// never called). Qt 5 offers a virtual to override, Qt 6 a modifier to set.
class ChildProcess : public QProcess
{
public:
    explicit ChildProcess(std::function<void()> inChild, QObject *parent = nullptr)
        : QProcess(parent), m_inChild(std::move(inChild))
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) && defined(Q_OS_UNIX)
        setChildProcessModifier(m_inChild);
#endif
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
protected:
    void setupChildProcess() override
    {
        m_inChild();
    }
#endif

private:
    std::function<void()> m_inChild;
};

} // namespace qtcompat
