/*
 * Builds booking and time assignment strips as real widgets and checks what they show: label
 * texts, fixed heights, column positions, style sheets and readable text colours. The strips take
 * their colours from one HorolanSettings object, which initTestCase() creates on a temporary
 * settings location and init() resets to known colours before every test. The tests find labels by
 * object name, so those names are part of what the strips must keep. Where properties alone prove
 * too little, the widget is grabbed and its pixels are examined. Tests of the dark theme change
 * the whole application's style and palette and put them back through DarkTheme.
 */
#include "bookingstrip.h"
#include "contrast.h"
#include "horolansettings.h"
#include "testsupport.h"
#include "timeassignmentstrip.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include <memory>

namespace {

// The colours all differ, so a strip that took the colour of another kind fails the comparison of
// its style sheet.
const QString StartColor = QStringLiteral("#101010");
const QString EndColor = QStringLiteral("#202020");
const QString OtherColor = QStringLiteral("#303030");
const QString TimeAssignmentColor =
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #404040, stop:1 #505050)");

// A missing label comes back as text such as "<no labelTime>", so the comparison fails with a
// readable message instead of dereferencing null.
QString label(const QWidget &strip, const char *name)
{
    const auto *widget = strip.findChild<QLabel *>(QString::fromLatin1(name));
    return widget ? widget->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// The columns a label's drawing covers beyond its background, from the first to the last inked one.
int inkedWidth(QWidget *widget)
{
    // grab() renders the widget into an image. The top left pixel serves as the background, so the
    // text must not reach that corner and the background has to be of one colour.
    const QImage image = widget->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // One differing pixel makes the column count, and the break goes on to the next
            // column. `first` is set once, `last` moves along.
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    // Both ends are included: columns 3 to 10 give 8. Without any ink the width is 0.
    return first < 0 ? 0 : last - first + 1;
}

// The darkest usual desktop theme: Fusion with a dark palette, for the lifetime of the object.
class DarkTheme
{
public:
    // Style and palette are read before the body replaces them. The style is remembered by name
    // because QApplication owns its style and deletes the old one when a new one is set, so a
    // pointer to it would dangle.
    DarkTheme() : m_style(QApplication::style()->objectName()), m_palette(QApplication::palette())
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Set after the style, since changing the style can bring in another palette.
        QApplication::setPalette(testsupport::darkPalette());
    }
    ~DarkTheme()
    {
        // Builds a new style from the remembered name, then sets the old palette, in the same
        // order as the constructor.
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setPalette(m_palette);
    }

private:
    QString m_style;
    QPalette m_palette;
};

// The best contrast a drawn pixel of the label has against the background beside the text: its right
// end, which left-aligned texts leave free. Low when the text is drawn in a colour close to the background.
double drawnContrast(QWidget *strip, QLabel *label)
{
    // Grabs the part of the strip under the label, not the label itself, so that the strip's own
    // background is in the picture.
    const QImage image = strip->grab(label->geometry()).toImage();
    // 1 is the ratio of two equal colours, the lowest there is; it remains the result when nothing
    // is drawn.
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        // Taken anew for each row, because a strip may have a gradient from top to bottom and one
        // colour for the whole label would then count the gradient itself as contrast.
        const QColor background = image.pixelColor(image.width() - 2, y);
        for (int x = 0; x < image.width() - 2; ++x)
            best = qMax(best, contrastRatio(image.pixelColor(x, y), background));
    }
    return best;
}

} // namespace

class TestStrips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void bookingType_data();
    void bookingType();
    void timespan_data();
    void timespan();
    void timeAssignmentTexts();
    void markupShownAsText();
    void idRightAlignedDecimal();
    void heightFixedFromPlaceholders();
    void timeColumnLinesUp();
    void colourChangeAffectsLaterStripsOnly();
    void textsReadable_data();
    void textsReadable();
    void textColours_data();
    void textColours();

private:
    // Declared before the settings and so destroyed after them: the temporary folder still exists
    // when the settings object goes away.
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<HorolanSettings> m_settings;
};

// Runs once before all tests, and the order matters. The application identity decides which
// settings file is used, and the temporary location has to be in place before the settings object
// is created, or the tests would work on the user's real settings.
void TestStrips::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    m_settings = std::make_unique<HorolanSettings>();
}

// QtTest calls this before each test function and again for each data row, so colours changed or
// removed by one test do not reach the next.
void TestStrips::init()
{
    m_settings->setBookingStartBackgroundColor(StartColor);
    m_settings->setBookingEndBackgroundColor(EndColor);
    m_settings->setBookingOtherBackgroundColor(OtherColor);
    m_settings->setTimeAssignmentBackgroundColor(TimeAssignmentColor);
}

void TestStrips::bookingType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::newRow("start") << "K"
                           << "START" << StartColor;
    QTest::newRow("end") << "G"
                         << "END" << EndColor;
    // Only exactly "K" and "G" are known. Lower case, an empty type and a trailing space are
    // neither corrected nor trimmed and end up as UNKNOWN in the colour for other bookings.
    QTest::newRow("lower case k") << "k"
                                  << "UNKNOWN" << OtherColor;
    QTest::newRow("lower case g") << "g"
                                  << "UNKNOWN" << OtherColor;
    QTest::newRow("empty") << ""
                           << "UNKNOWN" << OtherColor;
    QTest::newRow("K with space") << "K "
                                  << "UNKNOWN" << OtherColor;
}

void TestStrips::bookingType()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, color);

    // The seconds in the time are there to show that they are cut: 07:45:30 is displayed as 07:45.
    BookingStrip strip(17, QTime(7, 45, 30), type, *m_settings);
    QCOMPARE(label(strip, "labelType"), text);
    QCOMPARE(label(strip, "labelTime"), QStringLiteral("07:45"));
    // The rule names the strip's class, so the background applies to the strip and is not set on
    // the labels inside it.
    QCOMPARE(strip.styleSheet(), QStringLiteral("BookingStrip { background-color: %1; }").arg(color));
}

void TestStrips::timespan_data()
{
    QTest::addColumn<QTime>("timespan");
    QTest::addColumn<QString>("text");
    // A timespan of exactly zero is the mark of a running entry and is shown as a word, not as
    // 00:00.
    QTest::newRow("running") << QTime(0, 0) << "Open";
    QTest::newRow("one and a half hours") << QTime(1, 30) << "01:30";
    QTest::newRow("seconds not shown") << QTime(1, 30, 59) << "01:30";
    // Only exactly 00:00:00.000 is the running one.
    QTest::newRow("one millisecond") << QTime(0, 0, 0, 1) << "00:00";
    // A null time is not zero: it leaves the label empty and must not look like a running entry.
    QTest::newRow("null") << QTime() << "";
}

void TestStrips::timespan()
{
    QFETCH(QTime, timespan);
    QFETCH(QString, text);

    TimeAssignmentStrip strip(5, timespan, QStringLiteral("P"), QString(), QString(), QString(), *m_settings);
    QCOMPARE(label(strip, "labelTime"), text);
}

void TestStrips::timeAssignmentTexts()
{
    // "Sub %1" and the tags must come out unchanged. A text used as a pattern for arg() would lose
    // its placeholder.
    TimeAssignmentStrip strip(42, QTime(2, 0), QStringLiteral("Project One (4711)"), QStringLiteral("Sub %1"),
                              QStringLiteral("WP 3"), QStringLiteral("<b>free</b> text"), *m_settings);
    QCOMPARE(label(strip, "labelProject"), QStringLiteral("Project One (4711)"));
    QCOMPARE(label(strip, "labelSubproject"), QStringLiteral("Sub %1"));
    QCOMPARE(label(strip, "labelWorkpackage"), QStringLiteral("WP 3"));
    QCOMPARE(label(strip, "labelText"), QStringLiteral("<b>free</b> text"));
    QCOMPARE(label(strip, "labelId"), QStringLiteral("42"));
    QCOMPARE(strip.styleSheet(),
             QStringLiteral("TimeAssignmentStrip { background-color: %1; }").arg(TimeAssignmentColor));
}

// Texts come from the server: markup in them is shown, not applied.
void TestStrips::markupShownAsText()
{
    const QString markup = QStringLiteral("<b>free</b> text");
    BookingStrip booking(1, QTime(8, 0), QStringLiteral("<b>K</b>"), *m_settings);
    TimeAssignmentStrip strip(2, QTime(1, 0), markup, markup, markup, markup, *m_settings);
    // The casts give the list a single element type, as the two strips are of different classes.
    for (const QWidget *widget : {static_cast<const QWidget *>(&booking), static_cast<const QWidget *>(&strip)}) {
        for (const QLabel *label : widget->findChildren<QLabel *>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }

    // Shown at a generous width, because the check that follows compares what is really drawn and
    // a clipped text would measure too short.
    strip.resize(900, strip.minimumHeight());
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip, testsupport::WaitMs));
    auto *text = strip.findChild<QLabel *>(QStringLiteral("labelText"));
    QVERIFY(text);
    // The same text drawn by plain labels of the same font, once taken as text and once as markup.
    QLabel asText(markup);
    // Set explicitly, since QLabel's default format guesses and would take this text for markup.
    asText.setTextFormat(Qt::PlainText);
    QLabel asMarkup(markup);
    asMarkup.setTextFormat(Qt::RichText);
    // Same font and size as the label in the strip, otherwise the widths could not be compared.
    for (QLabel *reference : {&asText, &asMarkup}) {
        reference->setFont(text->font());
        reference->resize(text->size());
    }
    const int expected = inkedWidth(&asText);
    // Guards the comparison below. The visible tags make the plain version clearly wider; where no
    // text is drawn both widths are 0, and the test fails here instead of passing without having
    // seen anything.
    QVERIFY2(expected > inkedWidth(&asMarkup) + 5, "this platform draws no text to tell the two apart");
    const int drawn = inkedWidth(text);
    // One column more or less is allowed.
    QVERIFY2(qAbs(drawn - expected) <= 1,
             qPrintable(QStringLiteral("%1 columns, %2 expected").arg(drawn).arg(expected)));
}

void TestStrips::idRightAlignedDecimal()
{
    // A German locale would group thousands if the number went through QLocale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    BookingStrip booking(1234567, QTime(8, 0), QStringLiteral("K"), *m_settings);
    TimeAssignmentStrip timeAssignment(-12345, QTime(1, 0), QString(), QString(), QString(), QString(), *m_settings);
    // Put back before the first check: a failing QCOMPARE returns at once and would leave the
    // German locale, which writes 1.234.567, to the tests after it.
    QLocale::setDefault(QLocale::c());

    QCOMPARE(label(booking, "labelId"), QStringLiteral("1234567"));
    QCOMPARE(label(timeAssignment, "labelId"), QStringLiteral("-12345"));
    for (const QWidget *strip :
         {static_cast<const QWidget *>(&booking), static_cast<const QWidget *>(&timeAssignment)}) {
        const auto *id = strip->findChild<QLabel *>(QStringLiteral("labelId"));
        QVERIFY(id);
        // alignment() holds horizontal and vertical flags together, so each is tested on its own.
        QVERIFY(id->alignment() & Qt::AlignRight);
        QVERIFY(id->alignment() & Qt::AlignVCenter);
    }
}

void TestStrips::heightFixedFromPlaceholders()
{
    // Five lines need more room than a strip has, so a height that depended on the texts would
    // show.
    const QString tall = QStringLiteral("one\ntwo\nthree\nfour\nfive");

    BookingStrip start(1, QTime(8, 0), QStringLiteral("K"), *m_settings);
    BookingStrip other(2, QTime(8, 0), QStringLiteral("something else"), *m_settings);
    TimeAssignmentStrip plain(1, QTime(1, 0), QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("W"),
                              QStringLiteral("T"), *m_settings);
    TimeAssignmentStrip tallTexts(2, QTime(1, 0), tall, tall, tall, tall, *m_settings);

    QVERIFY(start.minimumHeight() > 0);
    // Equal minimum and maximum mean a fixed height. The next two lines ask the same height of a
    // booking of unknown type.
    QCOMPARE(start.maximumHeight(), start.minimumHeight());
    QCOMPARE(other.minimumHeight(), start.minimumHeight());
    QCOMPARE(other.maximumHeight(), start.minimumHeight());

    QVERIFY(plain.minimumHeight() > start.minimumHeight()); // two rows
    QCOMPARE(plain.maximumHeight(), plain.minimumHeight());
    QCOMPARE(tallTexts.minimumHeight(), plain.minimumHeight());
    QCOMPARE(tallTexts.maximumHeight(), plain.minimumHeight());
    // Taken after the texts were set, the height would have followed the five-line labels.
    const auto *project = tallTexts.findChild<QLabel *>(QStringLiteral("labelProject"));
    QVERIFY(project);
    // Makes sure the test has a point: the label really asks for more than the strip allows.
    QVERIFY(project->sizeHint().height() > tallTexts.maximumHeight());

    // Showing activates the layout, which must not stretch the strip to fit its tall labels.
    tallTexts.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tallTexts, testsupport::WaitMs));
    QCOMPARE(tallTexts.height(), plain.minimumHeight());
}

// "Open", a duration and a clock time take the same width, so project and type texts start in one column.
void TestStrips::timeColumnLinesUp()
{
    BookingStrip start(1, QTime(8, 0), QStringLiteral("K"), *m_settings);
    TimeAssignmentStrip finished(2, QTime(1, 30), QStringLiteral("P"), QString(), QString(), QString(), *m_settings);
    TimeAssignmentStrip running(3, QTime(0, 0), QStringLiteral("P"), QString(), QString(), QString(), *m_settings);
    QList<QWidget *> strips{&start, &finished, &running};
    QList<int> starts;
    for (QWidget *strip : strips) {
        // All strips get the same width and are shown first, since label positions are settled
        // only once the layout has run.
        strip->resize(500, strip->minimumHeight());
        strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(strip, testsupport::WaitMs));
        const auto labels = strip->findChildren<QLabel *>();
        for (QLabel *label : labels)
            if (label->objectName() == QLatin1String("labelType") ||
                label->objectName() == QLatin1String("labelProject"))
                starts << label->x();
    }
    // Each strip contributes one label, labelType for the booking and labelProject for the time
    // assignments. The count also protects the at() calls below from an index out of range.
    QCOMPARE(starts.size(), 3);
    QCOMPARE(starts.at(1), starts.at(0));
    QCOMPARE(starts.at(2), starts.at(0));
}

void TestStrips::colourChangeAffectsLaterStripsOnly()
{
    BookingStrip before(1, QTime(8, 0), QStringLiteral("K"), *m_settings);
    TimeAssignmentStrip beforeTimeAssignment(2, QTime(1, 0), QString(), QString(), QString(), QString(), *m_settings);

    // Both changes come after the first two strips were built. Those keep their old style sheets,
    // so colours are read when a strip is created and not followed later.
    m_settings->setBookingStartBackgroundColor(QStringLiteral("orange"));
    m_settings->setTimeAssignmentBackgroundColor(QString());

    BookingStrip after(3, QTime(8, 0), QStringLiteral("K"), *m_settings);
    TimeAssignmentStrip afterTimeAssignment(4, QTime(1, 0), QString(), QString(), QString(), QString(), *m_settings);

    QCOMPARE(before.styleSheet(), QStringLiteral("BookingStrip { background-color: %1; }").arg(StartColor));
    QCOMPARE(after.styleSheet(), QStringLiteral("BookingStrip { background-color: orange; }"));
    QCOMPARE(beforeTimeAssignment.styleSheet(),
             QStringLiteral("TimeAssignmentStrip { background-color: %1; }").arg(TimeAssignmentColor));
    // An empty colour goes into the rule unchanged.
    QCOMPARE(afterTimeAssignment.styleSheet(), QStringLiteral("TimeAssignmentStrip { background-color: ; }"));
}

void TestStrips::textsReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("type");  // empty: a time assignment strip
    QTest::addColumn<QString>("color"); // empty: the default
    // Every case is added once per theme, with the theme in its name to keep the row names apart.
    for (bool dark : {false, true}) {
        const char *theme = dark ? "dark theme" : "default theme";
        QTest::addRow("default start, %s", theme) << dark << "K" << QString();
        QTest::addRow("default end, %s", theme) << dark << "G" << QString();
        QTest::addRow("default other, %s", theme) << dark << "X" << QString();
        QTest::addRow("default time assignment, %s", theme) << dark << QString() << QString();
        QTest::addRow("user navy start, %s", theme) << dark << "K"
                                                    << "#000080";
        QTest::addRow("user gradient time assignment, %s", theme)
            << dark << QString() << "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFC0, stop:1 #FFFF00)";
    }
}

// Every label reads on what it is drawn on, whatever the theme's own text colour.
void TestStrips::textsReadable()
{
    QFETCH(bool, dark);
    QFETCH(QString, type);
    QFETCH(QString, color);

    // init() has stored test colours; removing the keys brings back the built-in defaults that the
    // rows without a colour are about.
    m_settings->remove(QStringLiteral("bookingStartBackgroundColor"));
    m_settings->remove(QStringLiteral("bookingEndBackgroundColor"));
    m_settings->remove(QStringLiteral("bookingOtherBackgroundColor"));
    m_settings->remove(QStringLiteral("timeAssignmentBackgroundColor"));
    if (!color.isEmpty()) {
        // The rows with a colour of their own are either time assignments or start bookings, so
        // these two setters are enough.
        if (type.isEmpty())
            m_settings->setTimeAssignmentBackgroundColor(color);
        else
            m_settings->setBookingStartBackgroundColor(color);
    }
    // Created before the strip, which is then built under the dark palette, and declared before
    // it, so the strip is gone when the old style returns.
    std::unique_ptr<DarkTheme> theme(dark ? new DarkTheme : nullptr);

    std::unique_ptr<QWidget> strip;
    QString background;
    if (type.isEmpty()) {
        strip = std::make_unique<TimeAssignmentStrip>(1, QTime(1, 30), QStringLiteral("Project (P-1)"),
                                                      QStringLiteral("Sub"), QStringLiteral("Package"),
                                                      QStringLiteral("Text"), *m_settings);
        background = m_settings->timeAssignmentBackgroundColor();
    } else {
        strip = std::make_unique<BookingStrip>(1, QTime(8, 0), type, *m_settings);
        background = type == QLatin1String("K")   ? m_settings->bookingStartBackgroundColor()
                     : type == QLatin1String("G") ? m_settings->bookingEndBackgroundColor()
                                                  : m_settings->bookingOtherBackgroundColor();
    }
    // Confirms that the theme is really in effect; otherwise the dark rows would only repeat the
    // light ones.
    QCOMPARE(QApplication::palette().color(QPalette::WindowText), dark ? QColor(Qt::white) : QColor(Qt::black));
    strip->resize(600, strip->minimumHeight());
    strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(strip.get(), testsupport::WaitMs));

    // A gradient yields several colours, and the text has to be readable on each of them. An empty
    // list would let the loop below pass without checking anything, hence the guard.
    const QVector<QColor> stripStops = colorStops(background);
    QVERIFY(!stripStops.isEmpty());
    const auto labels = strip->findChildren<QLabel *>();
    QVERIFY(labels.size() >= 3);
    for (QLabel *label : labels) {
        // The time label has a light gradient of its own, from #eeeeee to #bbbbbb, so its text is
        // measured against that and not against the strip.
        const bool own = label->objectName() == QLatin1String("labelTime");
        const QVector<QColor> stops =
            own ? QVector<QColor>{QColor(0xee, 0xee, 0xee), QColor(0xbb, 0xbb, 0xbb)} : stripStops;
        const QColor text = label->palette().color(label->foregroundRole());
        for (const QColor &stop : stops)
            QVERIFY2(contrastRatio(text, stop) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3").arg(label->objectName(), text.name(), stop.name())));
    }
    // And drawn so: the big type or project text stands out from the strip beside it.
    auto *big =
        strip->findChild<QLabel *>(type.isEmpty() ? QStringLiteral("labelProject") : QStringLiteral("labelType"));
    QVERIFY(big);
    // The palette says which colour is meant, the pixels which one was used; a style sheet could
    // make the two differ.
    const double drawn = drawnContrast(strip.get(), big);
    QVERIFY2(drawn >= 4.5, qPrintable(QString::number(drawn)));
}

void TestStrips::textColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("type");  // empty: a time assignment strip
    QTest::addColumn<QString>("color"); // the strip's colour
    QTest::addColumn<QColor>("onStrip");
    QTest::addColumn<QColor>("onTime"); // the time label has a light grey background of its own
    const QColor black(Qt::black), white(Qt::white);
    for (bool dark : {false, true}) {
        const char *theme = dark ? "dark" : "light";
        // Light strips: black, also where the theme's text is white.
        QTest::addRow("light start, %s", theme) << dark << "K"
                                                << "#7FFF7F" << black << black;
        QTest::addRow("light time assignment, %s", theme)
            << dark << QString() << "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7FFFFF, stop:1 #6FBFBF)" << black
            << black;
        // Dark strips: white, also where the theme's text is black; the time label stays black on its grey.
        QTest::addRow("navy end, %s", theme) << dark << "G"
                                             << "#000080" << white << black;
        QTest::addRow("dark other, %s", theme) << dark << "X"
                                               << "rgb(40, 40, 40)" << white << black;
        QTest::addRow("dark time assignment, %s", theme) << dark << QString() << "#202060" << white << black;
        // Mid grey reads with black and with white: the theme's own text colour is kept.
        QTest::addRow("mid grey start, %s", theme) << dark << "K"
                                                   << "#767676" << (dark ? white : black) << black;
    }
}

// Which label takes which colour: the strip's labels the one that reads on the strip, the time label the one
// that reads on its own background, whatever the theme.
void TestStrips::textColours()
{
    QFETCH(bool, dark);
    QFETCH(QString, type);
    QFETCH(QString, color);
    QFETCH(QColor, onStrip);
    QFETCH(QColor, onTime);

    // The other kinds' colours ask for the other text colour: only this strip's own colour may count.
    const QString opposite = onStrip == QColor(Qt::white) ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000");
    // All kinds first get the opposite colour, then the chain below overwrites the one under test.
    // For white text on navy the others are white, which asks for black text, so a strip that
    // looked at the wrong setting would fail.
    m_settings->setBookingStartBackgroundColor(opposite);
    m_settings->setBookingEndBackgroundColor(opposite);
    m_settings->setBookingOtherBackgroundColor(opposite);
    m_settings->setTimeAssignmentBackgroundColor(opposite);
    if (type.isEmpty())
        m_settings->setTimeAssignmentBackgroundColor(color);
    else if (type == QLatin1String("K"))
        m_settings->setBookingStartBackgroundColor(color);
    else if (type == QLatin1String("G"))
        m_settings->setBookingEndBackgroundColor(color);
    else
        m_settings->setBookingOtherBackgroundColor(color);
    // Has to be in place before the strip is built, as the theme's text colour can decide the
    // result.
    std::unique_ptr<DarkTheme> theme(dark ? new DarkTheme : nullptr);

    std::unique_ptr<QWidget> strip;
    if (type.isEmpty())
        strip = std::make_unique<TimeAssignmentStrip>(1, QTime(1, 30), QStringLiteral("Project (P-1)"),
                                                      QStringLiteral("Sub"), QStringLiteral("Package"),
                                                      QStringLiteral("Text"), *m_settings);
    else
        strip = std::make_unique<BookingStrip>(1, QTime(8, 0), type, *m_settings);
    // The strip is not shown in this test, so the style has to be applied by hand before palettes
    // are read; the labels get the same in the loop.
    strip->ensurePolished();
    const auto labels = strip->findChildren<QLabel *>();
    // Without this a strip that had no labels would pass the loop unchecked.
    QVERIFY(labels.size() >= 3);
    for (QLabel *label : labels) {
        label->ensurePolished();
        const QColor expected = label->objectName() == QLatin1String("labelTime") ? onTime : onStrip;
        QVERIFY2(label->palette().color(label->foregroundRole()) == expected,
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(label->objectName(), label->palette().color(label->foregroundRole()).name(),
                                     expected.name())));
    }
}

// Creates a QApplication, which widgets, styles and palettes need, before the tests run.
QTEST_MAIN(TestStrips)
#include "tst_strips.moc"
