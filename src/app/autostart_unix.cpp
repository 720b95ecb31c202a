/*
 * Turns starting at login on or off by writing or deleting a desktop file below the user's
 * configuration folder. apply() touches nothing unless the setting was switched; a failed step
 * logs a warning and returns false.
 */
#include "autostart.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Autostart {

QString entryPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is invalid and is ignored.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/horolan.desktop");
}

bool apply(bool enabled, bool switched)
{
    if (!switched)
        return true;
    const QString path = entryPath();
    if (!enabled) {
        // A file that is already gone counts as removed.
        if (QFile::exists(path) && !QFile::remove(path)) {
            qWarning() << "cannot remove the autostart entry" << path;
            return false;
        }
        return true;
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        qWarning() << "cannot create the autostart folder for" << path;
        return false;
    }
    // QSaveFile replaces the old entry only in commit(), so a failed write leaves the old one
    // whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entryText(programCommand()).toUtf8()) < 0 || !file.commit()) {
        qWarning() << "cannot write the autostart entry" << path << file.errorString();
        return false;
    }
    return true;
}

} // namespace Autostart
