// The export files read back by real parsers: Python's csv module and python3-icalendar. Hostile texts
// (separators, quotes, line breaks, a semicolon, a backslash, non-ASCII) must come back exactly.

#include "weekexport.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>

namespace {

const QString Hostile = QStringLiteral("a, \"quoted\"; semi\\colon\nsecond line\r\nthird – Grüße 日本 ✓");

weekexport::Entries sample()
{
    weekexport::Entries entries;
    Horolan::Booking in;
    in.id = 1;
    in.date = QDate(2026, 10, 25);
    in.time = QTime(1, 0);
    in.timespan = QTime(0, 0);
    in.type = QStringLiteral("K");
    in.text = Hostile;
    Horolan::Booking out = in;
    out.id = 2;
    out.time = QTime(4, 0);
    out.type = QStringLiteral("G");
    out.text = QString();
    Horolan::Booking monday = out;
    monday.id = 3;
    monday.date = QDate(2026, 12, 21);
    monday.time = QTime(8, 0);
    monday.type = QStringLiteral("K");
    entries.bookings = {in, out, monday};

    Horolan::TimeAssignment across;
    across.id = 41;
    across.date = QDate(2026, 10, 25);
    across.time = QTime(0, 0);     // the assigned time before it: the first of the day
    across.timespan = QTime(3, 0); // over the change: ends at 03:00 local, three real hours on
    across.project = QStringLiteral("P,1");
    across.subproject = QStringLiteral("sub;\"x\"");
    across.workpackage = QStringLiteral("wp\nnext");
    across.text = Hostile;
    Horolan::TimeAssignment plain;
    plain.id = 42;
    plain.date = QDate(2026, 12, 21);
    plain.time = QTime(0, 0);
    plain.timespan = QTime(4, 30);
    plain.project = QStringLiteral("P2");
    Horolan::TimeAssignment running = plain;
    running.id = 43;
    running.time = QTime(4, 30);
    running.timespan = QTime(0, 0);
    entries.timeAssignments = {across, plain, running};
    entries.labels = {{QStringLiteral("P,1"), QStringLiteral("Alpha – \"α\"")}, {QStringLiteral("P2"), "Beta"}};
    return entries;
}

QString python()
{
    // Debian's interpreter, where python3-icalendar is installed.
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

QJsonDocument readBack(const QString &kind, const QString &path, QString *error)
{
    QProcess process;
    process.start(python(), {qEnvironmentVariable("HOROLAN_EXPORT_READER"), kind, path});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError());
        return QJsonDocument();
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput());
}

QString lf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

class TestWeekExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void csvReadBack();
    void icalendarReadBack();
    void icalendarLines();
    void failedWriteLeavesNoFile();

private:
    QTemporaryDir m_dir;
};

void TestWeekExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (python().isEmpty())
        QSKIP("no python3");
}

void TestWeekExport::csvReadBack()
{
    const QString path = m_dir.filePath(QStringLiteral("week.csv"));
    QString error;
    QVERIFY(weekexport::writeExport(path, weekexport::csv(sample()), &error));
    const QJsonDocument document = readBack(QStringLiteral("csv"), path, &error);
    QVERIFY2(document.isArray(), qPrintable(error));
    const QJsonArray rows = document.array();
    QCOMPARE(rows.size(), 7);
    const auto row = [&rows](int i) {
        QStringList out;
        for (const QJsonValue &value : rows.at(i).toArray())
            out << value.toString();
        return out;
    };
    QCOMPARE(row(0), (QStringList{"Date", "Time", "End", "Duration", "Entry", "Type", "Project label", "Project",
                                  "Subproject", "Work package", "Text"}));
    QCOMPARE(row(1), (QStringList{"2026-10-25", "01:00:00", "", "", "Booking", "K", "", "", "", "", Hostile}));
    QCOMPARE(row(2), (QStringList{"2026-10-25", "04:00:00", "", "", "Booking", "G", "", "", "", "", ""}));
    QCOMPARE(row(4), (QStringList{"2026-10-25", "01:00:00", "2026-10-25T03:00:00+01:00", "03:00:00", "Time assignment",
                                  "", "Alpha – \"α\"", "P,1", "sub;\"x\"", "wp\nnext", Hostile}));
    QCOMPARE(row(5).mid(0, 8), (QStringList{"2026-12-21", "08:00:00", "2026-12-21T12:30:00+01:00", "04:30:00",
                                            "Time assignment", "", "Beta", "P2"}));
    // The running one has no end yet.
    QCOMPARE(row(6).mid(0, 4), (QStringList{"2026-12-21", "12:30:00", "", "00:00:00"}));

    // Line ends are CRLF, also the last; the quoted line break inside a field is kept as it was.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "Date,Time,"));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count("\r\n"), 7 + 2 /* the hostile text's own CRLF, twice */);
}

void TestWeekExport::icalendarReadBack()
{
    const QString path = m_dir.filePath(QStringLiteral("week.ics"));
    const QTimeZone vienna("Europe/Vienna");
    QVERIFY(vienna.isValid());
    QString error;
    QVERIFY(weekexport::writeExport(
        path,
        weekexport::icalendar(sample(), vienna, QStringLiteral("evoapps.example.com"), QDateTime::currentDateTimeUtc()),
        &error));
    const QJsonDocument document = readBack(QStringLiteral("ics"), path, &error);
    QVERIFY2(document.isObject(), qPrintable(error));
    QCOMPARE(document.object().value("tzids").toArray(), QJsonArray{"Europe/Vienna"});
    const QJsonArray events = document.object().value("events").toArray();
    // Finished time assignments only.
    QCOMPARE(events.size(), 2);
    const QJsonObject across = events.at(0).toObject();
    QCOMPARE(across.value("uid").toString(), QStringLiteral("timeassignment-41@evoapps.example.com"));
    QCOMPARE(across.value("tzid").toString(), QStringLiteral("Europe/Vienna"));
    // 01:00 summer time to 03:00 winter time: three real hours, as the parser reads the zone.
    QCOMPARE(across.value("startUtc").toString(), QStringLiteral("2026-10-24T23:00:00+00:00"));
    QCOMPARE(across.value("endUtc").toString(), QStringLiteral("2026-10-25T02:00:00+00:00"));
    QCOMPARE(across.value("summary").toString(), lf(QStringLiteral("Alpha – \"α\": ") + Hostile));
    QCOMPARE(across.value("description").toString(), QStringLiteral("Alpha – \"α\" (P,1)\nsub;\"x\"\nwp\nnext"));
    const QJsonObject plain = events.at(1).toObject();
    QCOMPARE(plain.value("uid").toString(), QStringLiteral("timeassignment-42@evoapps.example.com"));
    QCOMPARE(plain.value("start").toString().left(19), QStringLiteral("2026-12-21T08:00:00"));
    QCOMPARE(plain.value("endUtc").toString(), QStringLiteral("2026-12-21T11:30:00+00:00"));
    QCOMPARE(plain.value("summary").toString(), QStringLiteral("Beta"));
}

// What the parser forgives, the RFC does not: CRLF everywhere, no line over 75 octets, a fold never
// inside a UTF-8 sequence, and the same UID for the same entry in a later export.
void TestWeekExport::icalendarLines()
{
    weekexport::Entries entries = sample();
    entries.timeAssignments[1].text = QString(40, QChar(0x00FC)) + QStringLiteral("x") + QString(40, QChar(0x65E5));
    const QByteArray first =
        weekexport::icalendar(entries, QTimeZone("Europe/Vienna"), "h", QDateTime::currentDateTimeUtc());
    QVERIFY(first.endsWith("END:VCALENDAR\r\n"));
    QVERIFY(!first.contains("\n\n"));
    for (const QByteArray &line : first.split('\n')) {
        QVERIFY2(line.isEmpty() || line.endsWith('\r'), line.constData());
        QVERIFY2(line.size() <= 76, line.constData());
        QVERIFY2(QString::fromUtf8(line).toUtf8() == line, "a fold split a character");
    }
    // The escapes as the RFC writes them, which a tolerant parser would not miss.
    QByteArray unfolded = first;
    unfolded.replace("\r\n ", "");
    QVERIFY(unfolded.contains(QStringLiteral("\r\nSUMMARY:Alpha – \"α\": a\\, \"quoted\"\\; semi\\\\colon\\nsecond "
                                             "line\\nthird – Grüße 日本 ✓\r\n")
                                  .toUtf8()));
    const QByteArray again =
        weekexport::icalendar(entries, QTimeZone("Europe/Vienna"), "h", QDateTime::currentDateTimeUtc());
    QCOMPARE(again.count("UID:timeassignment-42@h\r\n"), 1);
    QCOMPARE(first.count("UID:timeassignment-42@h\r\n"), 1);
}

void TestWeekExport::failedWriteLeavesNoFile()
{
    // A directory that does not exist: nothing can be written, and nothing is left.
    const QString path = m_dir.filePath(QStringLiteral("missing/week.csv"));
    QString error;
    QVERIFY(!weekexport::writeExport(path, weekexport::csv(sample()), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(path));

    // A directory in the way: the write fails and leaves no temporary file beside it.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("taken")));
    error.clear();
    QVERIFY(!weekexport::writeExport(dir.filePath(QStringLiteral("taken")), weekexport::csv(sample()), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    qputenv("TZ", "Europe/Vienna");
    tzset();
#endif
    QCoreApplication app(argc, argv);
    TestWeekExport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_weekexport.moc"
