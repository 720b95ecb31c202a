#include "accessibility.h"
#include "command.h"
#include "console.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (argc > 1)
        attachParentConsole();
    // A command for the running instance (a panel's status line, a shortcut's press) runs without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!needsWindowSystem(arguments)) {
        QCoreApplication app(argc, argv);
        return horolanMain(app);
    }
    horolanBeforeApplication();
    QApplication app(argc, argv);
    installAccessibility();
    return horolanMain(app);
}
