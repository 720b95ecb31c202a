/*
 * Checks the colour functions of contrast.h with tables of inputs and expected results: contrast
 * ratios, colours read from style sheet values, and the text colour chosen for a background.
 * QtTest fills each table from the _data slot and then runs the slot of the same name once per
 * row. Two slots lean on functions that others check: textColour_data names rows through
 * colorStops, and timelineLabels measures its result with contrastRatio. When several slots fail
 * together, ratio and stops are therefore the ones to read first.
 */
#include "contrast.h"

#include <QtTest>

Q_DECLARE_METATYPE(QVector<QColor>)

namespace {

// Setting a role without naming a colour group sets it for the active, inactive and disabled
// groups alike, so the rows do not depend on which group is read. The other roles keep their
// defaults.
QPalette palette(const QColor &window, const QColor &text)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    return p;
}

const QPalette Light = palette(QColor(0xef, 0xef, 0xef), Qt::black);
const QPalette Dark = palette(QColor(0x35, 0x35, 0x35), Qt::white);

// The four default strip colours.
const QStringList Defaults = {
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #7FFF7F, stop:1 #6FBF6F)"),
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #FF7F7F, stop:1 #BF6F6F)"),
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #FFFF7F, stop:1 #BFBF6F)"),
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #7FFFFF, stop:1 #6FBFBF)"),
};

} // namespace

// The slot names matter: QtTest finds a table by appending _data to the test's name, so both must
// be renamed together. Since Q_OBJECT stands in a .cpp file, the moc output has to be included at
// the end.
class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data();
    void ratio();
    void stops_data();
    void stops();
    void styleSheetBackground_data();
    void styleSheetBackground();
    void textColour_data();
    void textColour();
    void timelineLabels_data();
    void timelineLabels();
};

// Reference values of the WCAG 2.1 definitions.
void TestContrast::ratio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    // The same pair swapped: the ratio must not depend on argument order. The lighter luminance
    // goes on top, (1 + 0.05) / (0 + 0.05) = 21.
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor(0x77, 0x77, 0x77) << QColor(0x77, 0x77, 0x77) << 1.0;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.4784;
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.5422;
    // Below the linear threshold of the sRGB curve (0.04045 * 255 = 10.3).
    QTest::newRow("#0A0A0A on black") << QColor(0x0a, 0x0a, 0x0a) << QColor(Qt::black) << 1.0606;
    QTest::newRow("#333333 on black") << QColor(0x33, 0x33, 0x33) << QColor(Qt::black) << 1.6621;
    // The pure primaries isolate the channel weights. Red has luminance 0.2126, so white on it
    // gives 1.05 / 0.2626 = 3.9985; swapped weights would pass the grey rows but fail here.
    QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 3.9985;
    QTest::newRow("pure green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.3042;
    QTest::newRow("pure blue on white") << QColor(Qt::blue) << QColor(Qt::white) << 8.5925;
}

void TestContrast::ratio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    const double got = contrastRatio(a, b);
    // The table holds four decimals, so an absolute tolerance is used; QCOMPARE on doubles is far
    // stricter and would reject the rounding.
    QVERIFY2(qAbs(got - ratio) < 0.001, qPrintable(QString::number(got, 'f', 4)));
}

void TestContrast::stops_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVector<QColor>>("stops");
    QTest::newRow("default start") << Defaults.at(0)
                                   << QVector<QColor>{QColor(0x7f, 0xff, 0x7f), QColor(0x6f, 0xbf, 0x6f)};
    QTest::newRow("hex") << "#102030" << QVector<QColor>{QColor(0x10, 0x20, 0x30)};
    QTest::newRow("short hex, spaces") << "  #fff " << QVector<QColor>{QColor(Qt::white)};
    QTest::newRow("name") << "orange" << QVector<QColor>{QColor(0xff, 0xa5, 0x00)};
    QTest::newRow("rgb") << "rgb(10, 20, 30)" << QVector<QColor>{QColor(10, 20, 30)};
    // Covers upper case and percentages at once; 50% of 255 is 127.5, which has to round up to
    // 128.
    QTest::newRow("rgb percent") << "RGB(100%, 0%, 50%)" << QVector<QColor>{QColor(255, 0, 128)};
    QTest::newRow("rgba") << "rgba(255, 0, 0, 128)" << QVector<QColor>{QColor(255, 0, 0, 128)};
    // QColor equality also compares the colour spec, so the result must be in RGB form; an equal
    // colour still held as HSV would fail.
    QTest::newRow("hsv") << "hsv(120, 255, 255)" << QVector<QColor>{QColor(0, 255, 0)};
    // The commas inside rgb(0, 0, 0) must not be taken for the ones that separate stops.
    QTest::newRow("radial, rgb stops, three of them")
        << "qradialgradient(cx:0.5, cy:0.5, radius: 1, fx:0.5, fy:0.5, stop:0 rgb(0, 0, 0), stop:0.5 white, "
           "stop:1 #00f)"
        << QVector<QColor>{QColor(Qt::black), QColor(Qt::white), QColor(Qt::blue)};
    QTest::newRow("conical, upper case") << "QCONICALGRADIENT(cx:0.5, cy:0.5, angle:0, STOP:0 red, stop:1 blue)"
                                         << QVector<QColor>{QColor(Qt::red), QColor(Qt::blue)};
    // From here on the input cannot be read, and the answer is an empty list, not a black or
    // invalid colour.
    QTest::newRow("empty") << "" << QVector<QColor>{};
    QTest::newRow("unknown name") << "notacolour" << QVector<QColor>{};
    QTest::newRow("bad hex") << "#12345" << QVector<QColor>{};
    QTest::newRow("rgb out of range") << "rgb(300, 0, 0)" << QVector<QColor>{};
    QTest::newRow("rgb missing part") << "rgb(1, 2)" << QVector<QColor>{};
    // A role has no colour without a palette, and colorStops is given only the string.
    QTest::newRow("palette role") << "palette(window)" << QVector<QColor>{};
    // One bad stop voids the whole gradient. Returning just the readable stop would let a text
    // colour be chosen without regard to the rest of the strip.
    QTest::newRow("gradient with a bad stop")
        << "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7FFF7F, stop:1 nocolour)" << QVector<QColor>{};
    QTest::newRow("gradient without stops") << "qlineargradient(x1:0, y1:0, x2:0, y2:1)" << QVector<QColor>{};
    QTest::newRow("unclosed gradient") << "qlineargradient(x1:0, stop:0 red" << QVector<QColor>{};
}

void TestContrast::stops()
{
    QFETCH(QString, value);
    QFETCH(QVector<QColor>, stops);
    QCOMPARE(colorStops(value), stops);
}

void TestContrast::styleSheetBackground_data()
{
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("background");
    // The value itself contains colons and commas, so it has to run up to the semicolon, which is
    // not part of the result.
    QTest::newRow("time label") << "QLabel { background-color: qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #EEEEEE, "
                                   "stop:1 #BBBBBB); }"
                                << "qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #EEEEEE, stop:1 #BBBBBB)";
    QTest::newRow("shorthand, no semicolon") << "QLabel { background: red }"
                                             << "red";
    // The text colour must not be mistaken for a background.
    QTest::newRow("colour only") << "QLabel { color: red; }"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestContrast::styleSheetBackground()
{
    QFETCH(QString, styleSheet);
    QFETCH(QString, background);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside the class.
    QCOMPARE(::styleSheetBackground(styleSheet), background);
}

void TestContrast::textColour_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("expected"); // invalid: the text colour is left alone
    for (const QString &value : Defaults) {
        // value(0) yields a default colour when the list is empty, so a parsing failure shows up
        // as failed rows instead of an out-of-range access while the table is built.
        const QString name = colorStops(value).value(0).name();
        QTest::addRow("default %s, light theme", qPrintable(name)) << value << Light << QColor(Qt::black);
        // The theme's white text would be light on light.
        QTest::addRow("default %s, dark theme", qPrintable(name)) << value << Dark << QColor(Qt::black);
    }
    QTest::newRow("user dark colour, light theme") << "#202060" << Light << QColor(Qt::white);
    QTest::newRow("user dark colour, dark theme") << "#202060" << Dark << QColor(Qt::white);
    // Light enough at the top for black, dark enough at the bottom for white: black has the better worst ratio.
    QTest::newRow("gradient across the middle") << "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 "
                                                   "#606060)"
                                                << Dark << QColor(Qt::black);
    // The theme's dark grey reads on the upper stop only.
    QTest::newRow("lower stop decides") << "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #C0C0C0)"
                                        << palette(Qt::white, QColor(0x55, 0x55, 0x55)) << QColor(Qt::black);
    // A dark grey theme text is kept where it reads; on a translucent strip the window shows through.
    QTest::newRow("theme text kept") << "#F0F0F0" << palette(Qt::white, QColor(0x33, 0x33, 0x33))
                                     << QColor(0x33, 0x33, 0x33);
    // White at alpha 20 over #353535 comes to roughly #454545, where white text reads. Ignoring
    // the alpha would treat the strip as white and pick black.
    QTest::newRow("translucent over dark window") << "rgba(255, 255, 255, 20)" << Dark << QColor(Qt::white);
    // Qt stores transparent as black with alpha 0, so here ignoring the alpha would pick white.
    QTest::newRow("translucent over light window") << "transparent" << Light << QColor(Qt::black);
    QTest::newRow("unreadable value") << "no colour" << Dark << QColor();
    QTest::newRow("empty value") << "" << Light << QColor();
}

void TestContrast::textColour()
{
    QFETCH(QString, background);
    // This local hides the palette() helper for the rest of the function; QFETCH needs the
    // variable to carry the column's name.
    QFETCH(QPalette, palette);
    QFETCH(QColor, expected);
    const QColor got = readableTextColor(background, palette);
    QCOMPARE(got, expected);
}

void TestContrast::timelineLabels_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("break, light") << Light << false << QColor(Qt::black);
    QTest::newRow("break, dark") << Dark << false << QColor(Qt::white);
    // #AAAAAA on white reaches only about 2.3.
    QTest::newRow("break, theme text too faint")
        << palette(Qt::white, QColor(0xaa, 0xaa, 0xaa)) << false << QColor(Qt::black);
    QTest::newRow("error, light") << Light << true << QColor(0xb0, 0x00, 0x20);
    QTest::newRow("error, dark") << Dark << true << QColor(0xff, 0x8a, 0x80);
    // Neither red reads on a mid grey: the theme's text colour does.
    QTest::newRow("error, mid grey") << palette(QColor(0x80, 0x80, 0x80), Qt::black) << true << QColor(Qt::black);
}

void TestContrast::timelineLabels()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, error);
    QFETCH(QColor, expected);
    const QColor got = timelineLabelColor(palette, error);
    QCOMPARE(got, expected);
    // Guards the table as well as the function: an expected colour below 4.5, the WCAG AA minimum
    // for normal text, fails even when it matches.
    QVERIFY(contrastRatio(got, palette.color(QPalette::Window)) >= 4.5);
}

// No application object is created, so code tested here must not need one; QColor and QPalette
// values work without it.
QTEST_APPLESS_MAIN(TestContrast)
#include "tst_contrast.moc"
