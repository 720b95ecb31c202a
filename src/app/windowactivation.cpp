#include "windowactivation.h"

#include <QApplication>
#include <QWidget>

namespace {

QString &capturedToken()
{
    static QString token;
    return token;
}

} // namespace

ActivationPlan planActivation(const QString &platform, int qtMajor, bool hasToken)
{
    ActivationPlan plan;
    // Qt 6's Wayland platform activates with xdg-activation and reads the token from the environment when
    // the window asks to be activated; Qt 5's has no xdg-activation, so its window can only ask for
    // attention. X11's startup id would need the platform's private interface: the window manager decides
    // on the plain request, and attention is asked for in case it declines.
    plan.useToken = hasToken && platform.startsWith(QLatin1String("wayland")) && qtMajor >= 6;
    plan.alert = !plan.useToken;
    return plan;
}

void captureLauncherToken()
{
    QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        token = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    capturedToken() = token;
}

QString launcherToken()
{
    return capturedToken();
}

void bringForward(QWidget *window, const QString &token, const std::function<void()> &show)
{
    const ActivationPlan plan = planActivation(QGuiApplication::platformName(), QT_VERSION_MAJOR, !token.isEmpty());
    // The platform takes it out of the environment again once it has used it.
    if (plan.useToken)
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    show();
    if (plan.alert && window)
        QApplication::alert(window->window());
}
