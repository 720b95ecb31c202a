#pragma once

#include <QString>

// The program's entry in the desktop's list of programs started at login: on Linux an XDG autostart
// file ($XDG_CONFIG_HOME/autostart/horolan.desktop), on Windows the per-user Run key. Each starts the
// program with --minimized.
namespace Autostart {

// The autostart file; empty on Windows.
QString entryPath();
// Windows: the per-user Run key (a QSettings path) and the program's value in it.
QString runKey();
QString runValue();
// What the file holds for `program` (an executable path, or a name found on the PATH).
QString entryText(const QString &program);
// How the entry names this program: its name where the PATH finds this very executable, else its path.
QString programCommand();

// Applies the setting. Only a switch writes or removes the entry: an entry the user edited by hand
// stays as it is while the setting keeps its value. False, with a warning, when the entry could not be
// written or removed.
bool apply(bool enabled, bool switched);

} // namespace Autostart
