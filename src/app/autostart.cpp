/*
 * Makes the program start with the user's session, or stops that. apply() does the change: on
 * Windows it sets or removes a value under the user's Run key, elsewhere it writes or deletes the
 * desktop file at entryPath(). The file's text comes from entryText(), with the command that
 * programCommand() picks and execArgument() quotes. Either way the program is started with
 * --minimized.
 */
#include "autostart.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The Exec key's quoting: an argument with a reserved character is quoted, and inside the quotes `"`,
// `` ` ``, `$` and `\` are escaped; the string type's own escaping doubles every backslash once more.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs quotes too, or it would vanish from the command line.
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote |= reserved.contains(c);
    QString escaped = argument;
    if (quote) {
        escaped.clear();
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                escaped += QLatin1Char('\\');
            escaped += c;
        }
        escaped = QLatin1Char('"') + escaped + QLatin1Char('"');
    }
    // This has to follow the quoting, so that the backslashes added there are doubled as well: a$b
    // is first quoted as "a\$b" and then written as "a\\$b".
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A per-cent sign is a field code.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return escaped;
}

#ifdef Q_OS_WIN
const QString RunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString RunValue = QStringLiteral("Horolan");
#endif

} // namespace

namespace Autostart {

QString entryPath()
{
#ifdef Q_OS_WIN
    return QString();
#else
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is invalid and is ignored.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/horolan.desktop");
#endif
}

QString entryText(const QString &program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Horolan\n"
                          "Comment=Time recording for evoApps\n"
                          "Exec=%1 --minimized\n"
                          "Icon=horolan\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgument(program));
}

// Returns the bare file name only if a search of PATH leads to this very file, with links
// resolved. Otherwise the name could start another program or none, so the full path is used.
QString programCommand()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString name = QFileInfo(program).fileName();
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == QFileInfo(program).canonicalFilePath())
        return name;
    return program;
}

bool apply(bool enabled, bool switched)
{
    // Without a switch nothing is touched, so an entry the user has edited or deleted stays that
    // way.
    if (!switched)
        return true;
#ifdef Q_OS_WIN
    QSettings run(RunKey, QSettings::NativeFormat);
    if (enabled)
        run.setValue(RunValue, QStringLiteral("\"%1\" --minimized")
                                   .arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath())));
    else
        run.remove(RunValue);
    // Writes the change out now, so that status() can report a failure.
    run.sync();
    if (run.status() != QSettings::NoError) {
        qWarning() << "cannot change the Run key";
        return false;
    }
    return true;
#else
    const QString path = entryPath();
    if (!enabled) {
        // An entry that is already gone counts as success.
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
    // QSaveFile replaces the entry only on commit(), so a failed write leaves the old one whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entryText(programCommand()).toUtf8()) < 0 || !file.commit()) {
        qWarning() << "cannot write the autostart entry" << path << file.errorString();
        return false;
    }
    return true;
#endif
}

} // namespace Autostart
