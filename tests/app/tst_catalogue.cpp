// The embedded translation catalogues, loaded the way start-up loads them: the German one holds exactly
// the agreed entries per context, the English one none, and lookups match context and source exactly.

#include <startup.h>

#include <QDataStream>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString CatalogueDirectory = QStringLiteral(":/horolan/translations");

// What a compiled catalogue holds, read from its sections and message records.
struct Catalogue
{
    bool valid = false;
    QString error;
    int hashEntries = 0;
    QMap<QString, int> entriesPerContext;
    int entriesWithComment = 0;
    int entriesWithPlurals = 0;
    QByteArray numerusRules;

    int entries() const
    {
        int sum = 0;
        for (int n : entriesPerContext)
            sum += n;
        return sum;
    }
};

enum Section : quint8
{
    Contexts = 0x2f,
    Hashes = 0x42,
    Messages = 0x69,
    NumerusRules = 0x88,
    Dependencies = 0x96,
    Language = 0xa7
};

enum Tag : quint8
{
    End = 1,
    SourceText16 = 2,
    Translation = 3,
    Context16 = 4,
    Obsolete1 = 5,
    SourceText = 6,
    Context = 7,
    Comment = 8
};

const QByteArray Magic = QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd");

// Every record field but the obsolete one is a 32-bit length (all ones for a null value) and its bytes.
bool readField(QDataStream &in, QByteArray &value)
{
    quint32 length = 0;
    in >> length;
    value.clear();
    if (length == 0xffffffffu)
        return in.status() == QDataStream::Ok;
    if (length > quint32(in.device()->bytesAvailable()))
        return false;
    value = in.device()->read(length);
    return in.status() == QDataStream::Ok;
}

QString parseMessages(const QByteArray &section, Catalogue &catalogue)
{
    QDataStream in(section);
    while (!in.atEnd()) {
        QByteArray context;
        int translations = 0;
        bool comment = false;
        for (;;) {
            if (in.atEnd())
                return QStringLiteral("message without end tag");
            quint8 tag = 0;
            in >> tag;
            QByteArray value;
            if (tag == End)
                break;
            if (tag == Obsolete1) {
                quint32 ignored;
                in >> ignored;
                continue;
            }
            // The release tool writes 8-bit contexts and sources only; the 16-bit ones are from old files.
            if ((tag != Translation && (tag < SourceText || tag > Comment)) || !readField(in, value))
                return QStringLiteral("bad record tag %1").arg(tag);
            if (tag == Translation)
                ++translations;
            else if (tag == Context)
                context = value;
            else if (tag == Comment)
                comment = !value.isEmpty();
        }
        catalogue.entriesPerContext[QString::fromUtf8(context)]++;
        if (comment)
            ++catalogue.entriesWithComment;
        if (translations != 1)
            ++catalogue.entriesWithPlurals;
    }
    return {};
}

Catalogue parseCatalogue(const QString &path)
{
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = QStringLiteral("cannot open ") + path;
        return catalogue;
    }
    const QByteArray data = file.readAll();
    if (!data.startsWith(Magic)) {
        catalogue.error = QStringLiteral("no catalogue magic");
        return catalogue;
    }
    QDataStream in(data.mid(Magic.size()));
    while (!in.atEnd()) {
        quint8 tag = 0;
        QByteArray body;
        in >> tag;
        if (!readField(in, body)) {
            catalogue.error = QStringLiteral("truncated section %1").arg(tag);
            return catalogue;
        }
        switch (tag) {
        case Hashes:
            catalogue.hashEntries = body.size() / 8;
            break;
        case Messages:
            catalogue.error = parseMessages(body, catalogue);
            if (!catalogue.error.isEmpty())
                return catalogue;
            break;
        case NumerusRules:
            catalogue.numerusRules = body;
            break;
        case Language:
        case Contexts:
        case Dependencies:
            break;
        default:
            catalogue.error = QStringLiteral("unknown section %1").arg(tag);
            return catalogue;
        }
    }
    catalogue.valid = true;
    return catalogue;
}

bool loadAsStartup(QTranslator &translator, const QLocale &locale)
{
    return translator.load(locale, QStringLiteral("horolan"), QStringLiteral("_"), CatalogueDirectory);
}

const QLocale GermanLocale(QLocale::German, QLocale::Austria);

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void germanCatalogueHoldsTheAgreedEntries();
    void germanTexts_data();
    void germanTexts();
    void textsWithoutGermanEntry_data();
    void textsWithoutGermanEntry();
    void onlyTheAgreedTextsStayEnglish();
    void englishCatalogueHoldsNoMessages();
    void englishShowsTheSourceTexts_data();
    void englishShowsTheSourceTexts();
};

void TestCatalogue::initTestCase()
{
    horolanInitResources();
}

void TestCatalogue::germanCatalogueHoldsTheAgreedEntries()
{
    QTranslator translator;
    QVERIFY(loadAsStartup(translator, GermanLocale));
    QCOMPARE(translator.filePath(), CatalogueDirectory + QStringLiteral("/horolan_de.qm"));
    QCOMPARE(translator.language(), QStringLiteral("de"));

    const Catalogue catalogue = parseCatalogue(translator.filePath());
    QVERIFY2(catalogue.valid, qPrintable(catalogue.error));

    const QMap<QString, int> expected{
        {QStringLiteral("AboutMeDialog"), 6},
        {QStringLiteral("AuthenticationDialog"), 3},
        {QStringLiteral("BookingDialog"), 5},
        {QStringLiteral("BookingStrip"), 4},
        {QStringLiteral("BookingsModel"), 5},
        {QStringLiteral("Horolan"), 1},
        {QStringLiteral("LanguageSelectionDialog"), 5},
        {QStringLiteral("MainWindow"), 66},
        {QStringLiteral("Reminders"), 10},
        {QStringLiteral("RemindersSettings"), 8},
        {QStringLiteral("SettingsDialog"), 12},
        {QStringLiteral("TimeAssignmentDialog"), 7},
        {QStringLiteral("TimeAssignmentStrip"), 8},
        {QStringLiteral("TimeAssignmentsModel"), 7},
        {QStringLiteral("TodayGlance"), 6},
        {QStringLiteral("TrayIndicator"), 8},
        {QStringLiteral("UpdateDialog"), 4},
        {QStringLiteral("main"), 11},
    };
    QCOMPARE(catalogue.entriesPerContext, expected);
    QCOMPARE(catalogue.entries(), 176);
    QCOMPARE(catalogue.hashEntries, 176);
    QCOMPARE(catalogue.entriesWithComment, 0);
    QCOMPARE(catalogue.entriesWithPlurals, 0);
    QVERIFY(!catalogue.numerusRules.isEmpty());
}

void TestCatalogue::germanTexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("german");

    const auto row = [](const char *context, const char *source, const char *german) {
        QTest::addRow("%s: %s", context, source)
            << QString::fromUtf8(context) << QString::fromUtf8(source) << QString::fromUtf8(german);
    };
    row("main", "Loading settings...", "Lade Einstellungen...");
    row("main", "Please enter the base url to the Horolan:", "Bitte geben Sie die Basis URL zur Horolan ein:");
    row("main", "Invalid language selection!", "Ungültige Sprachauswahl!");
    row("LanguageSelectionDialog", "Please select a language:", "Bitte wählen Sie eine Sprache:");
    row("AuthenticationDialog", "Password:", "Passwort:");
    row("SettingsDialog", "To apply the new language a restart is required!",
        "Um die neue Sprache anzuwenden, ist ein Neustart erforderlich!");
    row("SettingsDialog", "German", "Deutsch");
    row("RemindersSettings", "Keep running in the tray when the window is closed",
        "Beim Schließen des Fensters im Infobereich weiterlaufen");
    row("Reminders", "Time for a break", "Zeit für eine Pause");
    row("TodayGlance", "Today", "Heute");
    row("TrayIndicator", "Switch to %0", "Wechseln zu %0");
    row("AboutMeDialog", "Long username:", "Langer Benutzername:");
    row("AboutMeDialog", "E-Mail:", "E-Mail:");
    row("UpdateDialog", "Dont show today anymore", "Heute nicht mehr anzeigen");
    row("BookingDialog", "Timespan:", "Zeitspanne:");
    row("TimeAssignmentDialog", "Time assignment", "Kontierung");
    row("TimeAssignmentDialog", "Workpackage:", "Arbeitspaket:");
    row("BookingsModel", "ID", "ID");
    row("BookingsModel", "Type", "Typ");
    row("TimeAssignmentsModel", "Subproject", "Subprojekt");
    row("BookingStrip", "START", "KOMMEN");
    row("BookingStrip", "END", "GEHEN");
    row("TimeAssignmentStrip", "Open", "Offen");
    // Access keys, placeholders and texts that read the same in both languages.
    row("MainWindow", "&About", "&Über");
    row("MainWindow", "About &Me", "Über &mich");
    row("MainWindow", "About &horolan", "Über &horolan");
    row("MainWindow", "Horolan - %0 (%1)", "Horolan - %0 (%1)");
    row("MainWindow", "%0: %1", "%0: %1");
    row("MainWindow", "%0h", "%0h");
    row("MainWindow", "???", "???");
    row("MainWindow", "Text", "Text");
    row("MainWindow", "Start", "Kommen");
    row("MainWindow", "Switch", "Wechseln");
    row("MainWindow", "Missing booking!", "Kontierung fehlend!");
    row("MainWindow", "Holidays", "Urlaubstage");
    row("MainWindow", "Create booking", "Buchung erstellen");
    row("MainWindow", "Could not delete time assignment!", "Konnte Kontierung nicht löschen!");
    row("MainWindow", "Could not load bookings!", "Konnte Buchungen nicht laden!");
    row("MainWindow", "Your bookings and time assignments for this day are in an illegal state!",
        "Ihre Buchungen und Kontierungen für diesen Tag sind in einem ungültigen Zustand!");
    // Texts added by later mends, which would otherwise stand in English under a German title.
    row("MainWindow", "Could not load projects!", "Konnte Projekte nicht laden!");
    row("MainWindow", "Another request of this kind is still running.", "Eine andere Anfrage dieser Art läuft noch.");
    row("MainWindow", "Invalid time in booking.\nBooking ID: %0", "Ungültige Zeit in Buchung.\nBuchungs-ID: %0");
    row("MainWindow", "Invalid time in time assignment.\nTime assignment ID: %0",
        "Ungültige Zeit in Kontierung.\nKontierungs-ID: %0");
    row("Horolan", "The session has ended and could not be renewed.",
        "Die Sitzung ist abgelaufen und konnte nicht erneuert werden.");
    // The colour buttons and the preview of the settings dialog.
    row("SettingsDialog", "Choose…", "Wählen…");
    row("SettingsDialog", "Preview", "Vorschau");
    row("SettingsDialog", "Choose the colour of time assignments", "Farbe der Kontierungen wählen");
    row("SettingsDialog", "Time assignment", "Kontierung");
}

void TestCatalogue::germanTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, german);

    QTranslator translator;
    QVERIFY(loadAsStartup(translator, GermanLocale));
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), german);
}

// Each of these must fall back to English: texts kept English on purpose, near misses of an entry by
// one character, and an entry's source under another context.
void TestCatalogue::textsWithoutGermanEntry_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");

    const auto row = [](const char *tag, const char *context, const char *source) {
        QTest::newRow(tag) << QString::fromUtf8(context) << QString::fromUtf8(source);
    };
    row("server client message", "Horolan", "Authentication failure. Please check username and password.");
    row("server client message with placeholder", "Horolan", "Request error occured: %0");
    row("settings label", "SettingsDialog", "language");
    row("settings colour label", "SettingsDialog", "timeAssignmentBackgroundColor");
    row("report menu entry", "MainWindow", "&Auswertung");
    row("report load failure", "MainWindow", "Could not load Auswertung!");
    row("report open failure", "MainWindow", "Could not open auswertung!");
    row("day check detail", "MainWindow", "Expected start booking, instead got type %0\nBooking ID: %1");
    row("day check missing time assignment", "MainWindow", "Missing time assignment!");
    row("timeline abort label", "MainWindow", "Strip rendering aborted due error.");
    row("time display format", "BookingDialog", "HH:mm:ss");
    row("ampersand dropped", "MainWindow", "File");
    row("ampersand moved", "MainWindow", "About &me");
    row("ampersand added", "MainWindow", "&Start");
    row("trailing colon dropped", "AuthenticationDialog", "Username");
    row("trailing colon added", "BookingsModel", "Time:");
    row("exclamation mark dropped", "MainWindow", "Illegal state");
    row("case changed", "BookingStrip", "Start");
    row("entry of another context", "MainWindow", "Open");
    row("context case changed", "Main", "Loading settings...");
}

void TestCatalogue::textsWithoutGermanEntry()
{
    QFETCH(QString, context);
    QFETCH(QString, source);

    QTranslator translator;
    QVERIFY(loadAsStartup(translator, GermanLocale));
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), QString());
}

// The catalogue's source against the program's texts: a text added without a German entry would stand in
// English under a German title. The server client's messages stay English as a whole context.
void TestCatalogue::onlyTheAgreedTextsStayEnglish()
{
    QFile file(QStringLiteral(HOROLAN_SOURCE_DIR "/resources/translations/horolan_de.ts"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QStringList open;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            if ((unfinished || xml.readElementText().isEmpty()) && context != QLatin1String("Horolan"))
                open << context + QStringLiteral(": ") + source;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    open.sort();

    QStringList agreed{
        "MainWindow: &Auswertung",
        "MainWindow: Could not load Auswertung!",
        "MainWindow: Could not open auswertung!",
        "MainWindow: Expected %0 but received %1 in time assignment.\nTime assignment ID: %2",
        "MainWindow: Expected end booking, instead got type %0\nBooking ID: %1",
        "MainWindow: Expected start booking, instead got type %0\nBooking ID: %1",
        "MainWindow: Missing time assignment!",
        "MainWindow: Missing time assignment! Missing: %0h",
        "MainWindow: Strip rendering aborted due error.",
        "MainWindow: The last time assignment is finished without end booking\nTime assignment ID: %0",
        "MainWindow: There is another booking after an unfinished time assignment.\nBooking ID: %0\n"
        "Time assignment ID: %1",
        "MainWindow: There is another time assignment after an unfinished time assignment.\nTime assignment ID: "
        "%0\nTime assignment ID: %1",
        "MainWindow: Time assignment time longer than booking time! Time assignment: %0 Booking: %1",
        "SettingsDialog: bookingEndBackgroundColor",
        "SettingsDialog: bookingOtherBackgroundColor",
        "SettingsDialog: bookingStartBackgroundColor",
        "SettingsDialog: language",
        "SettingsDialog: timeAssignmentBackgroundColor",
    };
    agreed.sort();
    for (const QString &text : qAsConst(open))
        QVERIFY2(agreed.contains(text), qPrintable(QStringLiteral("no German text for ") + text));
    QCOMPARE(open, agreed);
}

void TestCatalogue::englishCatalogueHoldsNoMessages()
{
    QTranslator translator;
    QVERIFY(loadAsStartup(translator, QLocale(QLocale::English)));
    QCOMPARE(translator.filePath(), CatalogueDirectory + QStringLiteral("/horolan_en.qm"));
    // An empty translator is what the application refuses to install.
    QVERIFY(translator.isEmpty());

    const Catalogue catalogue = parseCatalogue(translator.filePath());
    QVERIFY2(catalogue.valid, qPrintable(catalogue.error));
    QCOMPARE(catalogue.entries(), 0);
    QCOMPARE(catalogue.hashEntries, 0);
    QVERIFY(!catalogue.numerusRules.isEmpty());
}

void TestCatalogue::englishShowsTheSourceTexts_data()
{
    germanTexts_data();
}

void TestCatalogue::englishShowsTheSourceTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);

    QTranslator translator;
    QVERIFY(loadAsStartup(translator, QLocale(QLocale::English)));
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), QString());
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
