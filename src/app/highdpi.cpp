#include "highdpi.h"
#include "qtcompat.h"

#include <QGuiApplication>

void enableHighDpi()
{
    qtcompat::enableHighDpiScaling();
}

QPixmap horolanPicture(const QString &path)
{
    if (qApp && qApp->devicePixelRatio() > 1) {
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        QPixmap twice(path.left(dot) + QStringLiteral("@2x") + path.mid(dot));
        if (!twice.isNull()) {
            twice.setDevicePixelRatio(2);
            return twice;
        }
    }
    return QPixmap(path);
}
