/*
 * Turns starting at login on or off through one value in the user's Run key; apply() leaves it
 * alone unless the setting was switched.
 */
#include "autostart.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSettings>

namespace Autostart {

QString runKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}

QString runValue()
{
    return QStringLiteral("Horolan");
}

QString entryPath()
{
    return QString();
}

bool apply(bool enabled, bool switched)
{
    if (!switched)
        return true;
    QSettings run(runKey(), QSettings::NativeFormat);
    // The quotes keep a path with spaces one argument.
    if (enabled)
        run.setValue(runValue(), QStringLiteral("\"%1\" --minimized")
                                     .arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath())));
    else
        run.remove(runValue());
    // setValue() and remove() may only be buffered; status() is meaningful after sync().
    run.sync();
    if (run.status() != QSettings::NoError) {
        qWarning() << "cannot change the Run key";
        return false;
    }
    return true;
}

} // namespace Autostart
