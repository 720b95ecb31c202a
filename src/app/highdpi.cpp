#include "highdpi.h"

#include <QGuiApplication>

void enableHighDpi()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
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
