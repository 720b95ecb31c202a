#pragma once

class InstanceCommands;
class QApplication;
class QCoreApplication;

// Registers the embedded pictures and catalogues of the UI library (static libraries drop them otherwise).
void horolanInitResources();

// The start-up and sign-in sequence after the application object exists: identity and logging, splash,
// settings, language, translations, login page, sign-in, user information, main window, event loop.
// Returns -1 when a prompt is cancelled or the user information fails, else the event loop's exit code.
// `commands` (if any) gets the window once it exists; `minimized` starts it in the tray.
int horolanStartup(QApplication &app, InstanceCommands *commands = nullptr, bool minimized = false);

// The program: the command line, the one instance of the session (a second start hands its command to it
// and ends with the answer), then the start-up.
// Without a QApplication only the commands that never become the instance are run.
int horolanMain(QCoreApplication &app);
