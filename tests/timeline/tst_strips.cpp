#include "bookingstrip.h"
#include "horolansettings.h"
#include "testsupport.h"
#include "timeassignmentstrip.h"

#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

const QString StartColor = QStringLiteral("#101010");
const QString EndColor = QStringLiteral("#202020");
const QString OtherColor = QStringLiteral("#303030");
const QString TimeAssignmentColor =
    QStringLiteral("qlineargradient( x1:0 y1:0, x2:0 y2:1, stop:0 #404040, stop:1 #505050)");

QString label(const QWidget &strip, const char *name)
{
    const auto *widget = strip.findChild<QLabel *>(QString::fromLatin1(name));
    return widget ? widget->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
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
    void idRightAlignedDecimal();
    void heightFixedFromPlaceholders();
    void timeColumnLinesUp();
    void colourChangeAffectsLaterStripsOnly();

private:
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<HorolanSettings> m_settings;
};

void TestStrips::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    m_settings = std::make_unique<HorolanSettings>();
}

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

    BookingStrip strip(17, QTime(7, 45, 30), type, *m_settings);
    QCOMPARE(label(strip, "labelType"), text);
    QCOMPARE(label(strip, "labelTime"), QStringLiteral("07:45"));
    QCOMPARE(strip.styleSheet(), QStringLiteral("BookingStrip { background-color: %1; }").arg(color));
}

void TestStrips::timespan_data()
{
    QTest::addColumn<QTime>("timespan");
    QTest::addColumn<QString>("text");
    QTest::newRow("running") << QTime(0, 0) << "Open";
    QTest::newRow("one and a half hours") << QTime(1, 30) << "01:30";
    QTest::newRow("seconds not shown") << QTime(1, 30, 59) << "01:30";
    // Only exactly 00:00:00.000 is the running one.
    QTest::newRow("one millisecond") << QTime(0, 0, 0, 1) << "00:00";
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

void TestStrips::idRightAlignedDecimal()
{
    // A German locale would group thousands if the number went through QLocale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    BookingStrip booking(1234567, QTime(8, 0), QStringLiteral("K"), *m_settings);
    TimeAssignmentStrip timeAssignment(-12345, QTime(1, 0), QString(), QString(), QString(), QString(), *m_settings);
    QLocale::setDefault(QLocale::c());

    QCOMPARE(label(booking, "labelId"), QStringLiteral("1234567"));
    QCOMPARE(label(timeAssignment, "labelId"), QStringLiteral("-12345"));
    for (const QWidget *strip :
         {static_cast<const QWidget *>(&booking), static_cast<const QWidget *>(&timeAssignment)}) {
        const auto *id = strip->findChild<QLabel *>(QStringLiteral("labelId"));
        QVERIFY(id);
        QVERIFY(id->alignment() & Qt::AlignRight);
        QVERIFY(id->alignment() & Qt::AlignVCenter);
    }
}

void TestStrips::heightFixedFromPlaceholders()
{
    const QString tall = QStringLiteral("one\ntwo\nthree\nfour\nfive");

    BookingStrip start(1, QTime(8, 0), QStringLiteral("K"), *m_settings);
    BookingStrip other(2, QTime(8, 0), QStringLiteral("something else"), *m_settings);
    TimeAssignmentStrip plain(1, QTime(1, 0), QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("W"),
                              QStringLiteral("T"), *m_settings);
    TimeAssignmentStrip tallTexts(2, QTime(1, 0), tall, tall, tall, tall, *m_settings);

    QVERIFY(start.minimumHeight() > 0);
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
    QVERIFY(project->sizeHint().height() > tallTexts.maximumHeight());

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
        strip->resize(500, strip->minimumHeight());
        strip->show();
        QVERIFY(QTest::qWaitForWindowExposed(strip, testsupport::WaitMs));
        const auto labels = strip->findChildren<QLabel *>();
        for (QLabel *label : labels)
            if (label->objectName() == QLatin1String("labelType") ||
                label->objectName() == QLatin1String("labelProject"))
                starts << label->x();
    }
    QCOMPARE(starts.size(), 3);
    QCOMPARE(starts.at(1), starts.at(0));
    QCOMPARE(starts.at(2), starts.at(0));
}

void TestStrips::colourChangeAffectsLaterStripsOnly()
{
    BookingStrip before(1, QTime(8, 0), QStringLiteral("K"), *m_settings);
    TimeAssignmentStrip beforeTimeAssignment(2, QTime(1, 0), QString(), QString(), QString(), QString(), *m_settings);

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

QTEST_MAIN(TestStrips)
#include "tst_strips.moc"
