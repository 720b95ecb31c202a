// A private settings location for a child process that signs in without prompts: language, the stand-in's
// URL, the demo credentials (encrypted, no credential store) and a local release list.
#pragma once

#include <horolansettings.h>
#include <passwordstore.h>
#include <standin/server.h>

#include <QDir>
#include <QProcessEnvironment>

namespace bench {

inline QProcessEnvironment signedInProfile(const QString &home, const QString &baseUrl)
{
    const QString configHome = QDir(home).filePath(QStringLiteral("config"));
    const QString dataHome = QDir(home).filePath(QStringLiteral("data"));
    {
        QDir().mkpath(configHome + QStringLiteral("/ostrel-software"));
        PasswordProtection::setCredentialStoreFactory({});
        PasswordProtection::setKeyFile(dataHome + QStringLiteral("/ostrel-software/horolan/password.key"));
#ifdef Q_OS_WIN
        // The registry branch cannot be moved: the Windows benchmark runs in a Wine prefix of its own.
        HorolanSettings settings(QStringLiteral("ostrel-software"), QStringLiteral("horolan"));
        settings.clear();
#else
        HorolanSettings settings(configHome + QStringLiteral("/ostrel-software/horolan.conf"), QSettings::IniFormat);
#endif
        settings.setLanguage(QLocale::German);
        settings.setUrl(baseUrl);
        settings.setUsername(QString::fromLatin1(standin::DemoUsername));
        settings.setPassword(QString::fromLatin1(standin::DemoPassword));
        settings.setValue(QStringLiteral("releasesUrl"),
                          QString(baseUrl).replace(QStringLiteral("/evoApps/"), QStringLiteral("/releases")));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // The caller's platform plugin where it names one (bench_floor also measures on xcb), else offscreen.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No credential store answers: the password comes from the encrypted fallback, as on a plain desktop.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    return environment;
}

} // namespace bench
