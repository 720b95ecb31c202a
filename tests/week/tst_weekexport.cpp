// The export files read back by real parsers: Python's csv module and python3-icalendar. Hostile texts
// (separators, quotes, line breaks, a semicolon, a backslash, non-ASCII) must come back exactly.

#include "weekexport.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "clocktimes.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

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
    across.timespan = QTime(3, 0); // the period's clock time: ends at 04:00 local, four real hours on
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

// "K01:00 G04:00" on `date`, in the order given.
QVector<Horolan::Booking> bookingsOf(const QDate &date, const QString &text)
{
    QVector<Horolan::Booking> bookings;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Horolan::Booking booking;
        booking.id = bookings.size() + 1;
        booking.date = date;
        booking.type = item.left(1);
        booking.time = QTime::fromString(item.mid(1), QStringLiteral("HH:mm"));
        booking.timespan = QTime(0, 0);
        bookings.append(booking);
    }
    return bookings;
}

// "0:00+2:30 2:30+0:30": the assigned time before each and its length, numbered from 41.
QVector<Horolan::TimeAssignment> timeAssignmentsOf(const QDate &date, const QString &text)
{
    QVector<Horolan::TimeAssignment> timeAssignments;
    for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('+'));
        Horolan::TimeAssignment timeAssignment;
        timeAssignment.id = 41 + timeAssignments.size();
        timeAssignment.date = date;
        timeAssignment.time = QTime::fromString(parts.at(0), QStringLiteral("H:mm"));
        timeAssignment.timespan = QTime::fromString(parts.at(1), QStringLiteral("H:mm"));
        timeAssignment.project = QStringLiteral("P1");
        timeAssignments.append(timeAssignment);
    }
    return timeAssignments;
}

// `entries` as a Vienna calendar file, read back by the parser as `kind`; `error` says why not.
QJsonDocument calendarRead(const QString &kind, const weekexport::Entries &entries, const QString &path, QString *error,
                           const QDateTime &now = QDateTime::currentDateTimeUtc())
{
    if (!weekexport::writeExport(path, weekexport::icalendar(entries, QTimeZone("Europe/Vienna"), "h", now), error))
        return QJsonDocument();
    return readBack(kind, path, error);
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
    void clockTimes_data();
    void clockTimes();
    void timezoneTransitions();
    void unpairedDay();
    void csvFormulas();
    void csvFormulasInSpreadsheet();
    void fullDiskSaysWhy();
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
    QVERIFY(weekexport::writeExport(path, weekexport::csv(sample(), QTimeZone("Europe/Vienna")), &error));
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
    QCOMPARE(row(4), (QStringList{"2026-10-25", "01:00:00", "2026-10-25T04:00:00+01:00", "03:00:00", "Time assignment",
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
    // 01:00 summer time to 04:00 winter time: the whole period, as the parser reads the zone.
    QCOMPARE(across.value("startUtc").toString(), QStringLiteral("2026-10-24T23:00:00+00:00"));
    QCOMPARE(across.value("endUtc").toString(), QStringLiteral("2026-10-25T03:00:00+00:00"));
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

// The time assignments laid into the booked periods by clock time, as a calendar reads the file: the
// instants in UTC, uid by uid ("41" the first, "41-2" its part after a break).
void TestWeekExport::clockTimes_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("bookings");
    QTest::addColumn<QString>("timeAssignments");
    QTest::addColumn<QStringList>("events");

    // 02:00 CET becomes 03:00 CEST: the first period spans three hours on the clock, two really.
    QTest::newRow("spring forward") << QDate(2027, 3, 28) << "K01:00 G04:00 K05:00 G06:00"
                                    << "0:00+2:30 2:30+0:30 3:00+1:00"
                                    << QStringList{"41 2027-03-28T00:00 2027-03-28T01:30",
                                                   "42 2027-03-28T01:30 2027-03-28T02:00",
                                                   "43 2027-03-28T03:00 2027-03-28T04:00"};
    // 03:00 CEST becomes 02:00 CET: three hours on the clock, four really; the second period's work stays there.
    QTest::newRow("fall back") << QDate(2026, 10, 25) << "K01:00 G04:00 K05:00 G06:00"
                               << "0:00+3:00 3:00+1:00"
                               << QStringList{"41 2026-10-24T23:00 2026-10-25T03:00",
                                              "42 2026-10-25T04:00 2026-10-25T05:00"};
    // 02:30 is shown twice: a time assignment ends at the first, the next one starts there.
    QTest::newRow("fall back, inside the hour")
        << QDate(2026, 10, 25) << "K01:00 G04:00"
        << "0:00+1:30 1:30+1:30"
        << QStringList{"41 2026-10-24T23:00 2026-10-25T00:30", "42 2026-10-25T00:30 2026-10-25T03:00"};
    QTest::newRow("night") << QDate(2026, 11, 10) << "K22:00 G06:00"
                           << "0:00+5:00 5:00+3:00"
                           << QStringList{"41 2026-11-10T21:00 2026-11-11T02:00",
                                          "42 2026-11-11T02:00 2026-11-11T05:00"};
    QTest::newRow("night over the fall change") << QDate(2026, 10, 24) << "K22:00 G03:30"
                                                << "0:00+5:30" << QStringList{"41 2026-10-24T20:00 2026-10-25T02:30"};
    QTest::newRow("night over the spring change")
        << QDate(2027, 3, 27) << "K22:00 G04:00"
        << "0:00+3:00 3:00+3:00"
        << QStringList{"41 2027-03-27T21:00 2027-03-28T00:00", "42 2027-03-28T00:00 2027-03-28T02:00"};
    QTest::newRow("over a break") << QDate(2026, 12, 21) << "K08:00 G10:00 K10:30 G12:00"
                                  << "0:00+2:30 2:30+1:00"
                                  << QStringList{"41 2026-12-21T07:00 2026-12-21T09:00",
                                                 "41-2 2026-12-21T09:30 2026-12-21T10:00",
                                                 "42 2026-12-21T10:00 2026-12-21T11:00"};
    // Work past the last clock-out goes on from it on the clock.
    QTest::newRow("past the clock-out") << QDate(2026, 12, 21) << "K08:00 G09:00"
                                        << "0:00+1:30" << QStringList{"41 2026-12-21T07:00 2026-12-21T08:30"};
}

void TestWeekExport::clockTimes()
{
    QFETCH(QDate, date);
    QFETCH(QString, bookings);
    QFETCH(QString, timeAssignments);
    QFETCH(QStringList, events);

    weekexport::Entries entries;
    entries.bookings = bookingsOf(date, bookings);
    entries.timeAssignments = timeAssignmentsOf(date, timeAssignments);
    QString error;
    const QJsonDocument document =
        calendarRead(QStringLiteral("ics"), entries, m_dir.filePath(QStringLiteral("clock.ics")), &error);
    QVERIFY2(document.isObject(), qPrintable(error));
    QStringList read;
    for (const QJsonValue &value : document.object().value("events").toArray()) {
        const QJsonObject event = value.toObject();
        QString uid = event.value("uid").toString();
        uid = uid.mid(15, uid.indexOf(QLatin1Char('@')) - 15); // "timeassignment-" and "@h"
        read << uid + QLatin1Char(' ') + event.value("startUtc").toString().left(16) + QLatin1Char(' ') +
                    event.value("endUtc").toString().left(16);
    }
    QCOMPARE(read, events);

    // The CSV says the same: the clock time of the start and the end with its offset.
    const QVector<PlacedTimeAssignment> placed =
        placeTimeAssignments(entries.bookings, entries.timeAssignments, QTimeZone("Europe/Vienna"));
    const QList<QByteArray> lines = weekexport::csv(entries, QTimeZone("Europe/Vienna")).split('\n');
    for (int i = 0; i < entries.timeAssignments.size(); ++i) {
        const QDateTime start = placed.at(i).start.toTimeZone(QTimeZone("Europe/Vienna"));
        const QDateTime end = placed.at(i).end.toTimeZone(QTimeZone("Europe/Vienna"));
        const QByteArray line = lines.at(1 + entries.bookings.size() + i);
        QVERIFY2(line.contains("," + start.toString("HH:mm:ss").toLatin1() + ","), line.constData());
        QVERIFY2(line.contains(end.toOffsetFromUtc(end.offsetFromUtc()).toString(Qt::ISODate).toLatin1()),
                 line.constData());
    }
}

// The zone as the parser builds it from the file: each change at its instant, to its offset. The onset
// is written in the clock time before the change, so a wrong onset moves the instant by the offset.
void TestWeekExport::timezoneTransitions()
{
    weekexport::Entries entries;
    entries.bookings = bookingsOf(QDate(2027, 3, 28), "K01:00 G04:00");
    entries.timeAssignments = timeAssignmentsOf(QDate(2027, 3, 28), "0:00+3:00");
    QString error;
    const QJsonDocument document =
        calendarRead(QStringLiteral("tz"), entries, m_dir.filePath(QStringLiteral("zone.ics")), &error,
                     QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    QVERIFY2(document.isArray(), qPrintable(error));
    QStringList transitions;
    for (const QJsonValue &value : document.array())
        transitions << value.toArray().at(0).toString() + QLatin1Char(' ') +
                           QString::number(value.toArray().at(1).toInt());
    for (const char *expected : {"2026-03-29T01:00:00+00:00 7200", "2026-10-25T01:00:00+00:00 3600",
                                 "2027-03-28T01:00:00+00:00 7200", "2027-10-31T01:00:00+00:00 3600"})
        QVERIFY2(transitions.contains(QString::fromLatin1(expected)), qPrintable(transitions.join(", ")));
}

// Bookings that do not pair up say nothing of when the work was done: the time assignment is still in
// both files, as a whole-day event that says why and as a row with its length.
void TestWeekExport::unpairedDay()
{
    weekexport::Entries entries;
    entries.bookings = bookingsOf(QDate(2026, 12, 22), "K08:00 K09:00");
    entries.timeAssignments = timeAssignmentsOf(QDate(2026, 12, 22), "0:00+2:00");
    QString error;
    const QJsonDocument document =
        calendarRead(QStringLiteral("ics"), entries, m_dir.filePath(QStringLiteral("unpaired.ics")), &error);
    QVERIFY2(document.isObject(), qPrintable(error));
    const QJsonArray events = document.object().value("events").toArray();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).toObject().value("start").toString(), QStringLiteral("2026-12-22T00:00:00+00:00"));
    QCOMPARE(events.at(0).toObject().value("end").toString(), QStringLiteral("2026-12-23T00:00:00+00:00"));
    QVERIFY(events.at(0).toObject().value("description").toString().contains(QStringLiteral("02:00 assigned")));
    const QList<QByteArray> lines = weekexport::csv(entries, QTimeZone("Europe/Vienna")).split('\n');
    QVERIFY2(lines.at(3).startsWith("2026-12-22,,,02:00:00,Time assignment"), lines.at(3).constData());
}

// Texts a spreadsheet would take for a formula (OWASP's list) begin with an apostrophe; the figures do not.
void TestWeekExport::csvFormulas()
{
    weekexport::Entries entries;
    entries.bookings = bookingsOf(QDate(2026, 12, 21), "K08:00 G12:00");
    entries.bookings[0].text = QStringLiteral("=2+3*4");
    entries.bookings[1].text = QStringLiteral("@SUM(A1)");
    entries.timeAssignments = timeAssignmentsOf(QDate(2026, 12, 21), "0:00+4:00");
    entries.timeAssignments[0].project = QStringLiteral("+P1");
    entries.timeAssignments[0].subproject = QStringLiteral("-1");
    entries.timeAssignments[0].workpackage = QStringLiteral("\tx");
    entries.timeAssignments[0].text = QStringLiteral("=HYPERLINK(\"http://x.example/\",\"y\")");
    entries.labels = {{QStringLiteral("+P1"), QStringLiteral("\rlabel")}};
    const QString path = m_dir.filePath(QStringLiteral("formulas.csv"));
    QString error;
    QVERIFY(weekexport::writeExport(path, weekexport::csv(entries, QTimeZone("Europe/Vienna")), &error));
    const QJsonDocument document = readBack(QStringLiteral("csv"), path, &error);
    QVERIFY2(document.isArray(), qPrintable(error));
    const QJsonArray rows = document.array();
    QCOMPARE(rows.at(1).toArray().at(10).toString(), QStringLiteral("'=2+3*4"));
    QCOMPARE(rows.at(2).toArray().at(10).toString(), QStringLiteral("'@SUM(A1)"));
    QStringList assignment;
    for (const QJsonValue &value : rows.at(3).toArray())
        assignment << value.toString();
    QCOMPARE(assignment,
             (QStringList{"2026-12-21", "08:00:00", "2026-12-21T12:00:00+01:00", "04:00:00", "Time assignment", "",
                          "'\rlabel", "'+P1", "'-1", "'\tx", "'=HYPERLINK(\"http://x.example/\",\"y\")"}));
}

// What a spreadsheet makes of the file: LibreOffice reads it as a user's import would (formulas
// evaluated) and writes the cells back out as shown.
void TestWeekExport::csvFormulasInSpreadsheet()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice, Debian package libreoffice-calc-nogui) is not installed");
    weekexport::Entries entries;
    entries.bookings = bookingsOf(QDate(2026, 12, 21), "K08:00 G12:00");
    entries.bookings[0].text = QStringLiteral("=2+3*4");
    entries.timeAssignments = timeAssignmentsOf(QDate(2026, 12, 21), "0:00+4:00");
    entries.timeAssignments[0].text = QStringLiteral("-1+1");
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in/week.csv"));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("in")));
    QString error;
    QVERIFY(weekexport::writeExport(in, weekexport::csv(entries, QTimeZone("Europe/Vienna")), &error));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir.path()); // a profile of its own
    process.setProcessEnvironment(environment);
    // Comma, double quote, UTF-8, from line 1, formulas evaluated on import (token 13).
    process.start(soffice,
                  {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                   QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                   QStringLiteral("--infilter=CSV:44,34,76,1,,1033,false,false,false,false,false,false,true"),
                   QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                   QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")), in});
    QVERIFY(process.waitForFinished(180000));
    QFile out(dir.filePath(QStringLiteral("out/week.csv")));
    QVERIFY2(out.open(QIODevice::ReadOnly), process.readAllStandardError().constData());
    const QList<QByteArray> lines = out.readAll().split('\n');
    QVERIFY2(lines.size() > 3, lines.join('|').constData());
    QVERIFY2(lines.at(1).trimmed().endsWith(",\"'=2+3*4\""), lines.at(1).constData());
    QVERIFY2(lines.at(3).trimmed().endsWith(",\"'-1+1\""), lines.at(3).constData());
}

// A disk that takes no more: the reason is the system's, not "Unknown error".
void TestWeekExport::fullDiskSaysWhy()
{
#ifdef Q_OS_UNIX
    struct rlimit old;
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const QString path = m_dir.filePath(QStringLiteral("full.csv"));
    QString error;
    const bool written = weekexport::writeExport(path, QByteArray(64 * 1024, 'x'), &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);
    QVERIFY(!written);
    QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QVERIFY(!QFileInfo::exists(path));
#else
    QSKIP("needs a file size limit");
#endif
}

void TestWeekExport::failedWriteLeavesNoFile()
{
    // A directory that does not exist: nothing can be written, and nothing is left.
    const QString path = m_dir.filePath(QStringLiteral("missing/week.csv"));
    QString error;
    QVERIFY(!weekexport::writeExport(path, weekexport::csv(sample(), QTimeZone("Europe/Vienna")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(path));

    // A directory in the way: the write fails and leaves no temporary file beside it.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("taken")));
    error.clear();
    QVERIFY(!weekexport::writeExport(dir.filePath(QStringLiteral("taken")),
                                     weekexport::csv(sample(), QTimeZone("Europe/Vienna")), &error));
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
