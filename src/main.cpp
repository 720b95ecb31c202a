#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    horolanBeforeApplication();
    QApplication app(argc, argv);
    return horolanStartup(app);
}
