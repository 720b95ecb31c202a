#pragma once

#include <QString>

#include <functional>

class QWidget;

// Bringing the window forward for a command from outside (--show, a launcher). Where the desktop handed
// the caller an activation token and the platform can take it, the window uses it; otherwise the window
// asks for attention as well.
struct ActivationPlan
{
    bool useToken = false; // hand the token to the platform before the window asks to be activated
    bool alert = false;    // ask for attention (QApplication::alert)
};

// `platform` is QGuiApplication::platformName(), `qtMajor` the framework's major version.
ActivationPlan planActivation(const QString &platform, int qtMajor, bool hasToken);

// The launcher's token of this start (XDG_ACTIVATION_TOKEN, else DESKTOP_STARTUP_ID), read before the
// application exists: X11's platform takes the startup id out of the environment when it starts.
void captureLauncherToken();
QString launcherToken();

// Applies the plan for this platform: `show` brings the window out of the tray and asks for activation.
void bringForward(QWidget *window, const QString &token, const std::function<void()> &show);
