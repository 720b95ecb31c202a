#include "highdpi.h"
#include "qtcompat.h"

#include <QGuiApplication>
#include <QImage>

void enableHighDpi()
{
    qtcompat::enableHighDpiScaling();
}

QPixmap horolanPicture(const QString &path)
{
    if (qApp && qApp->devicePixelRatio() > 1) {
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        QPixmap twice = QPixmap::fromImage(QImage(path.left(dot) + QStringLiteral("@2x") + path.mid(dot)));
        if (!twice.isNull()) {
            twice.setDevicePixelRatio(2);
            return twice;
        }
    }
    // Through QImage: QPixmap's own loader keeps every picture in the pixmap cache, and these are shown
    // once (the splash alone would stay there at over a megabyte).
    return QPixmap::fromImage(QImage(path));
}
