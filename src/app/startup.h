#pragma once

class InstanceCommands;
class QApplication;
class QCoreApplication;

// What the process sets up before the application object exists: high-DPI scaling, and no OpenGL on X11
// (Qt 5's xcb platform otherwise loads the software renderer, tens of megabytes, for windows that never
// use it). A value the user set for QT_XCB_GL_INTEGRATION is kept.
void horolanBeforeApplication();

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
