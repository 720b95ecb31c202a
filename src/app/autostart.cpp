#include "autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The Exec key's quoting: an argument with a reserved character is quoted, and inside the quotes `"`,
// `` ` ``, `$` and `\` are escaped; the string type's own escaping doubles every backslash once more.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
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
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A per-cent sign is a field code.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return escaped;
}

} // namespace

namespace Autostart {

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

} // namespace Autostart
