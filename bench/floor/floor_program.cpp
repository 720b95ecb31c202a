// The program as it starts for a user: the real start-up sequence (horolanStartup), linked with exactly the
// libraries of the program, until the main window shows the day with the entry line unlocked and the
// monthly report read; then it reports its peak resident set and quits. bench_floor runs it against a
// stand-in with the settings filled in, so no prompt appears.

#include "../peakrss.h"

#include <mainwindow.h>
#include <startup.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSplashScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    horolanBeforeApplication();
    QApplication app(argc, argv);
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&watch]() {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *splash = qobject_cast<QSplashScreen *>(widget); splash && splash->isVisible())
                return;
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!qobject_cast<MainWindow *>(widget) || !widget->isVisible())
                continue;
            auto *start = widget->findChild<QPushButton *>(QStringLiteral("pushButtonStart"));
            auto *auswertung = widget->findChild<QAction *>(QStringLiteral("actionAuswertung"));
            if (!start || !auswertung || !start->isEnabled() || !auswertung->isEnabled())
                return;
            watch.stop();
            bench::reportMemory("program with a loaded day");
            QCoreApplication::exit(0);
            return;
        }
    });
    watch.start();
    return horolanStartup(app);
}
