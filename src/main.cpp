#include "highdpi.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    enableHighDpi();
    QApplication app(argc, argv);
    return horolanMain(app);
}
