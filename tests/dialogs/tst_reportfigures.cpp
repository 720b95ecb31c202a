/*
 * Feeds byte arrays to ReportFigures::extract() and compares the two figures it looks for, the
 * balance on a "Gleitzeit" line and the holidays on an "Urlaubsanspruch" line. The inputs are
 * plain text, PDF files read from the test data directory and deliberately damaged copies of one
 * of them. One test checks the PDF files themselves, because the rows that use them prove
 * something only while the lines can't be read in the raw bytes. HOROLAN_TEST_DATA must name the
 * data directory before the tests start.
 */
#include "reportfigures.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

class TestReportFigures : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void fixturesHideTheLines_data();
    void fixturesHideTheLines();
    void garbage_data();
    void garbage();
};

namespace {

// Ends the whole program if the file can't be opened. It is also called while data tables are
// built, and an empty array would look like a valid input with nothing to find.
QByteArray fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("HOROLAN_TEST_DATA") + QStringLiteral("/report/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// Stands for a cleared found flag, so one text column can hold both the flag and the value.
const QString notFound = QStringLiteral("<not found>");

} // namespace

void TestReportFigures::figures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("holidays");

    // The second number of the line is the figure. A trailing minus moves to the front for the
    // balance: "5:15-" becomes "-5:15".
    QTest::newRow("negative balance") << QByteArray("Gleitzeit  10:30  5:15-\n") << "-5:15" << notFound;
    QTest::newRow("positive balance") << QByteArray("Gleitzeit 0:00 12:45") << "12:45" << notFound;
    QTest::newRow("holidays") << QByteArray("Urlaubsanspruch 30.0 12.5") << notFound << "12.5";
    // Unlike the balance, the holidays keep their minus at the end.
    QTest::newRow("negative holidays kept as found") << QByteArray("Urlaubsanspruch 30.0 2.5-") << notFound << "2.5-";
    // Each figure takes its own first line, whichever of the two comes first: 2:00 rather than
    // 4:00, and 12.5 rather than 2.0.
    QTest::newRow("first match wins") << QByteArray("x\nUrlaubsanspruch 30.0 12.5\nGleitzeit 1:00 2:00\n"
                                                    "Gleitzeit 3:00 4:00\nUrlaubsanspruch 1.0 2.0\n")
                                      << "2:00"
                                      << "12.5";
    // The balance needs colons and the holidays need dots. This row has neither, and the next one
    // has them the wrong way round.
    QTest::newRow("number without separator")
        << QByteArray("Gleitzeit 10 5\nUrlaubsanspruch 30 12") << notFound << notFound;
    QTest::newRow("separators swapped") << QByteArray("Gleitzeit 10.30 5.15\nUrlaubsanspruch 30:0 12:5") << notFound
                                        << notFound;
    QTest::newRow("tab is no blank in the raw text") << QByteArray("Gleitzeit\t0:00\t12:45") << notFound << notFound;
    // The zero byte is appended as a single char; inside a string literal it would end the text.
    // The search stops there, so only the holidays are found.
    QTest::newRow("zero byte hides the later line")
        << QByteArray("Urlaubsanspruch 30.0 12.5\n") + '\0' + QByteArray("Gleitzeit 0:00 12:45\n") << notFound
        << "12.5";
    QTest::newRow("empty") << QByteArray() << notFound << notFound;
    QTest::newRow("utf-8 around the line") << QByteArray("J\xc3\xa4nner\nGleitzeit 0:00 1:05\n") << "1:05" << notFound;
    QTest::newRow("uncompressed pdf, raw search")
        << QByteArray("%PDF-1.4\nBT (Gleitzeit 0:00 1:00) Tj ET\n") << "1:00" << notFound;

    // Ghostscript compresses the content streams: only poppler's text holds the lines.
    QTest::newRow("compressed pdf") << fixture("report-gs.pdf") << "-5:15"
                                    << "12.5";
    QTest::newRow("compressed pdf, columns as separate runs") << fixture("report-columns.pdf") << "12:45"
                                                              << "3.5";
    QTest::newRow("compressed pdf, lines on page 10") << fixture("report-10pages.pdf") << "-5:15"
                                                      << "12.5";
    // Up to 1,024 bytes may come before the header; what comes later is no PDF.
    const QByteArray preamble = "HTTP-ish preamble\r\n";
    QTest::newRow("compressed pdf, 1 byte before the header") << QByteArray("\n") + fixture("report-gs.pdf") << "-5:15"
                                                              << "12.5";
    // Padding the 19-byte preamble to 1,023 puts the header at offset 1,023, the last one
    // accepted. One blank more and the bytes are searched raw, where the compressed lines can't be
    // seen.
    QTest::newRow("compressed pdf, 1,023 bytes before the header")
        << preamble.leftJustified(1023, ' ') + fixture("report-gs.pdf") << "-5:15"
        << "12.5";
    QTest::newRow("compressed pdf, 1,024 bytes before the header")
        << preamble.leftJustified(1024, ' ') + fixture("report-gs.pdf") << notFound << notFound;
}

void TestReportFigures::figures()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, balance);
    QFETCH(QString, holidays);

    const ReportFigures figures = ReportFigures::extract(content);
    QCOMPARE(figures.balanceFound ? figures.balance : notFound, balance);
    QCOMPARE(figures.holidaysFound ? figures.holidays : notFound, holidays);
}

void TestReportFigures::fixturesHideTheLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("report-gs") << "report-gs.pdf";
    QTest::newRow("report-columns") << "report-columns.pdf";
    QTest::newRow("report-10pages") << "report-10pages.pdf";
}

// Guards the fixtures: were the lines readable in the raw bytes, the poppler path would go untested.
void TestReportFigures::fixturesHideTheLines()
{
    QFETCH(QString, name);
    const QByteArray content = fixture(name);
    QVERIFY(content.startsWith("%PDF-"));
    QVERIFY(!content.contains("Gleitzeit"));
    QVERIFY(!content.contains("Urlaubsanspruch"));
}

void TestReportFigures::garbage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("mustFindNothing");

    // The array starts uninitialized, but the loop fills every byte. The fixed seed gives the same
    // bytes on each run, so a failure can be repeated.
    QByteArray random(4096, Qt::Uninitialized);
    QRandomGenerator generator(4711);
    for (char &byte : random)
        byte = char(generator.bounded(256));
    const QByteArray real = fixture("report-gs.pdf");

    QTest::newRow("header only") << QByteArray("%PDF-") << true;
    QTest::newRow("header and random bytes") << QByteArray("%PDF-1.7\n") + random << true;
    // The label and its numbers are on different lines, so even a raw search finds no match.
    QTest::newRow("header and text") << QByteArray("%PDF-1.4\nGleitzeit\n1:00 2:00\n%%EOF\n") << true;
    QTest::newRow("truncated report") << real.left(real.size() / 2) << false;
    QTest::newRow("report without trailer") << real.left(real.lastIndexOf("xref")) << false;
    QByteArray flipped = real;
    // Starting at 400 leaves the header intact, so the data still counts as a PDF. Then every 97th
    // byte is inverted: 400, 497, 594 and so on.
    for (int i = 400; i < flipped.size(); i += 97)
        flipped[i] = char(~flipped.at(i));
    QTest::newRow("report with flipped bytes") << flipped << false;
}

// Broken documents end as "not found" (or whatever poppler can still read), never as a crash.
void TestReportFigures::garbage()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, mustFindNothing);

    const ReportFigures figures = ReportFigures::extract(content);
    // For the other rows the result is open, and returning from extract() at all is the test.
    if (mustFindNothing) {
        QVERIFY(!figures.balanceFound);
        QVERIFY(!figures.holidaysFound);
    }
}

QTEST_GUILESS_MAIN(TestReportFigures)
#include "tst_reportfigures.moc"
