#pragma once

#include <QStringList>

class QApplication;

// Registers the embedded pictures and catalogues of the UI library (static libraries drop them otherwise).
void horolanInitResources();

// The start-up and sign-in sequence after the application object exists: identity and logging, splash,
// settings, language, translations, login page, sign-in, user information, main window, event loop.
// Returns -1 when a prompt is cancelled or the user information fails, else the event loop's exit code.
int horolanStartup(QApplication &app);

// "--minimized" among the program's arguments: start in the tray where there is one, else minimized.
bool startsMinimized(const QStringList &arguments);
