#include "authenticationdialog.h"
#include "highdpi.h"
#include "qtcompat.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QtTest>

// Run at QT_SCALE_FACTOR=2 (set by the test's environment): every picture has its sharp form.
class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictures_data();
    void pictures();
    void authenticationPicture();
};

void TestHighDpi::initTestCase()
{
    horolanInitResources();
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    QVERIFY(qtcompat::highDpiPixmaps());
}

void TestHighDpi::pictures_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : {"splash", "authentication", "icon", "previous", "next", "today", "refresh", "quit"})
        QTest::newRow(name) << QStringLiteral(":/horolan/images/%1.png").arg(QLatin1String(name));
}

// Loaded as a pixmap (splash, prompts) and as an icon (window, arrows, buttons), the picture comes at twice
// its size with a device pixel ratio of 2, drawn from its own @2x file rather than scaled up.
void TestHighDpi::pictures()
{
    QFETCH(QString, path);
    const QImage plain(path);
    QVERIFY(!plain.isNull());
    const QSize size = plain.size();
    QString twicePath = path;
    twicePath.insert(path.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
    const QImage twice = QImage(twicePath).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(twice.size(), size * 2);

    const QPixmap pixmap = horolanPicture(path);
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    QCOMPARE(pixmap.size(), size * 2);
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32), twice);

    const QPixmap fromIcon = QIcon(path).pixmap(size);
    QCOMPARE(fromIcon.devicePixelRatio(), 2.0);
    QCOMPARE(fromIcon.size(), size * 2);
    QCOMPARE(fromIcon.toImage().convertToFormat(QImage::Format_ARGB32), twice);
}

void TestHighDpi::authenticationPicture()
{
    AuthenticationDialog dialog;
    const auto *logo = dialog.findChild<QLabel *>(QStringLiteral("labelLogo"));
    QVERIFY(logo);
    const QPixmap pixmap = logo->pixmap();
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    QCOMPARE(pixmap.size(), QSize(128, 128));
}

int main(int argc, char *argv[])
{
    enableHighDpi();
    QApplication app(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
