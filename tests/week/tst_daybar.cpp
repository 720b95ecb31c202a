// The bar each day of the week draws against its target: the shares and the sign it is drawn from, the
// colours against light and dark backgrounds, and the shapes that tell the sign apart without colour.

#include "contrast.h"
#include "daybar.h"
#include "daybardelegate.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <memory>

class TestDayBar : public QObject
{
    Q_OBJECT

private slots:
    void sharesAndSign_data();
    void sharesAndSign();
    void scaleIsTheLongestDay();
    void coloursStandOut_data();
    void coloursStandOut();
    void shapesTellTheSign_data();
    void shapesTellTheSign();
};

namespace {

constexpr qint64 Hour = 3600;

WeekFigures::Day day(qint64 booked, qint64 target, bool known = true)
{
    WeekFigures::Day day;
    day.bookedKnown = known;
    day.bookedSecs = booked;
    day.targetSecs = target;
    day.differenceSecs = known ? booked - target : 0;
    return day;
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    return dark;
}

QPalette lightPalette()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

} // namespace

void TestDayBar::sharesAndSign_data()
{
    QTest::addColumn<qint64>("booked");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<bool>("known");
    QTest::addColumn<qint64>("scale");
    QTest::addColumn<int>("sign");
    QTest::addColumn<double>("bookedShare");
    QTest::addColumn<double>("targetShare");

    const int over = int(DayBar::Sign::Over);
    const int shortfall = int(DayBar::Sign::Short);
    const int even = int(DayBar::Sign::Even);
    const int unknown = int(DayBar::Sign::Unknown);
    QTest::newRow("over") << 10 * Hour << 8 * Hour << true << 10 * Hour << over << 1.0 << 0.8;
    QTest::newRow("short") << 2 * Hour << 8 * Hour << true << 10 * Hour << shortfall << 0.2 << 0.8;
    QTest::newRow("even") << 8 * Hour << 8 * Hour << true << 10 * Hour << even << 0.8 << 0.8;
    // The difference the text shows is in whole minutes: half a minute over reads +00:00.
    QTest::newRow("under a minute over") << 8 * Hour + 30 << 8 * Hour << true << 10 * Hour << even << 0.80083 << 0.8;
    QTest::newRow("work on a free day") << 3 * Hour << qint64(0) << true << 10 * Hour << over << 0.3 << 0.0;
    // An illegal or unclosed day: its booked time is unknown and drawn as nothing, only the target.
    QTest::newRow("unknown") << 5 * Hour << 8 * Hour << false << 10 * Hour << unknown << 0.0 << 0.8;
    QTest::newRow("beyond the scale") << 12 * Hour << 8 * Hour << true << 10 * Hour << over << 1.0 << 0.8;
}

void TestDayBar::sharesAndSign()
{
    QFETCH(qint64, booked);
    QFETCH(qint64, target);
    QFETCH(bool, known);
    QFETCH(qint64, scale);
    QFETCH(int, sign);
    QFETCH(double, bookedShare);
    QFETCH(double, targetShare);
    const DayBar bar = DayBar::of(day(booked, target, known), scale);
    QCOMPARE(int(bar.sign), sign);
    QVERIFY2(qAbs(bar.booked - bookedShare) < 1e-4, qPrintable(QString::number(bar.booked)));
    QVERIFY2(qAbs(bar.target - targetShare) < 1e-4, qPrintable(QString::number(bar.target)));
}

void TestDayBar::scaleIsTheLongestDay()
{
    QCOMPARE(DayBar::scaleOf({day(9 * Hour, 8 * Hour), day(0, 8 * Hour), day(11 * Hour, 0)}), 11 * Hour);
    // An unknown day's booked time does not stretch the week.
    QCOMPARE(DayBar::scaleOf({day(20 * Hour, 8 * Hour, false), day(0, 8 * Hour)}), 8 * Hour);
    // An empty week still has a scale: nothing is divided by zero.
    QCOMPARE(DayBar::scaleOf({day(0, 0), day(0, 0)}), Hour);
}

void TestDayBar::coloursStandOut_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << lightPalette();
    QTest::newRow("dark") << darkPalette();
    // A selected row: the bar stands on the highlight.
    QPalette selected = lightPalette();
    selected.setColor(QPalette::Base, selected.color(QPalette::Highlight));
    selected.setColor(QPalette::Text, selected.color(QPalette::HighlightedText));
    QTest::newRow("selected") << selected;
}

void TestDayBar::coloursStandOut()
{
    QFETCH(QPalette, palette);
    const DayBarColours colours = dayBarColours(palette);
    const QColor base = palette.color(QPalette::Base);
    for (const QColor &colour : {colours.booked, colours.over, colours.shortfall, colours.target})
        QVERIFY2(contrastRatio(colour, base) >= 3.0,
                 qPrintable(colour.name() + QStringLiteral(" on ") + base.name() + QStringLiteral(": ") +
                            QString::number(contrastRatio(colour, base))));
    // The booked part and the target mark are told apart where they meet.
    QVERIFY(colours.booked != colours.target);
}

// Paints one bar into an image at the scale factor and in the palette given and reads the pixels back:
// beyond the target the bar is hatched (both the hatch's colour and the background inside), a shortfall
// is hollow (the background inside a border of its colour), and neither depends on colour alone.
void TestDayBar::shapesTellTheSign_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<qreal>("scaleFactor");
    QTest::newRow("light, 1x") << lightPalette() << qreal(1);
    QTest::newRow("dark, 2x") << darkPalette() << qreal(2);
}

void TestDayBar::shapesTellTheSign()
{
    QFETCH(QPalette, palette);
    QFETCH(qreal, scaleFactor);
    QTreeView view;
    view.setPalette(palette);
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QVariant::fromValue(DayBar::of(day(10 * Hour, 5 * Hour), 10 * Hour)),
                  Qt::UserRole);
    model.setData(model.index(1, 0), QVariant::fromValue(DayBar::of(day(2 * Hour, 8 * Hour), 10 * Hour)), Qt::UserRole);
    view.setModel(&model);
    DayBarDelegate delegate;
    const DayBarColours colours = dayBarColours(palette);
    const QSize cell(200, 24);

    const auto paint = [&](int row) {
        QImage image(cell * scaleFactor, QImage::Format_ARGB32);
        image.setDevicePixelRatio(scaleFactor);
        image.fill(palette.color(QPalette::Base));
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.palette = palette;
        option.rect = QRect(QPoint(0, 0), cell);
        option.state &= ~QStyle::State_Selected;
        delegate.paint(&painter, option, model.index(row, 0));
        painter.end();
        return image;
    };
    // Pixels near a colour in one row (by default the bar's middle), between two shares of the width, in
    // device pixels; near, as the edges are smoothed.
    const auto count = [&](const QImage &image, double from, double to, const QColor &colour, int y = -1) {
        if (y < 0)
            y = image.height() / 2;
        int n = 0;
        for (int x = int(from * image.width()); x < int(to * image.width()); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            n += qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green()) +
                     qAbs(pixel.blue() - colour.blue()) <
                 60;
        }
        return n;
    };
    const QColor base = palette.color(QPalette::Base);

    const QImage over = paint(0);
    QVERIFY(count(over, 0.1, 0.4, colours.booked) > 0.25 * over.width()); // solid up to the target
    QVERIFY(count(over, 0.6, 0.9, colours.over) > 0.02 * over.width());   // the hatch ...
    QVERIFY(count(over, 0.6, 0.9, base) > 0.05 * over.width());           // ... with gaps between its lines

    const QImage shortfall = paint(1);
    QVERIFY(count(shortfall, 0.05, 0.15, colours.booked) > 0.08 * shortfall.width());
    QCOMPARE(count(shortfall, 0.3, 0.7, colours.shortfall), 0); // hollow inside
    QCOMPARE(count(shortfall, 0.3, 0.7, colours.over), 0);
    // Its outline is there: the top edge of the gap.
    int edge = 0;
    for (int y = 0; y < shortfall.height() / 2; ++y)
        edge = std::max(edge, count(shortfall, 0.3, 0.7, colours.shortfall, y));
    QVERIFY2(edge > 0.1 * shortfall.width(), qPrintable(QString::number(edge)));
}

QTEST_MAIN(TestDayBar)
#include "tst_daybar.moc"
