// Editable combo boxes return what was typed: Enter neither completes nor replaces by an item that
// matches ignoring case, in both dialogs and in the entry line.

#include "mainwindowfixture.h"

#include "bookingdialog.h"
#include "startup.h"
#include "timeassignmentdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace mwtest;

namespace {

// Enter goes where a keyboard sends it: to the suggestion list while it is open.
void typeAndEnter(QComboBox *box, const QString &text)
{
    // Completion only follows the field that has the keyboard focus.
    QApplication::setActiveWindow(box->window());
    // Waiting for the focus matters because keys typed earlier would reach the line edit without
    // the completer following them.
    box->setFocus(Qt::TabFocusReason);
    // QTRY_VERIFY returns from the function it stands in, which is why this helper returns void. A
    // failure here ends the helper, while the calling test goes on to its next statement.
    QTRY_VERIFY(box->lineEdit()->hasFocus());
    QTest::keyClicks(box->lineEdit(), text);
    // Null when nothing typed matches a suggestion; Enter then goes to the line edit itself.
    QWidget *popup = QApplication::activePopupWidget();
    QTest::keyClick(popup ? popup : box->lineEdit(), Qt::Key_Return);
    // A list still open would be taken for the next field's popup, so it has to be gone before the
    // caller types into another box.
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

} // namespace

class TestTypedText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void dialogs_data();
    void dialogs();
    void entryLine_data();
    void entryLine();

private:
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
};

void TestTypedText::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-typedtext"));
}

// The tests write recent entries into the settings. Clearing them after each row keeps one row's
// suggestions out of the next.
void TestTypedText::cleanup()
{
    HorolanSettings().clear();
}

// Most rows type something that a listed entry matches only when case is ignored, or only as a
// prefix; these are the inputs a completer would be tempted to replace. "meeting notes" goes past
// the listed entry, and "G" is the plain case.
void TestTypedText::dialogs_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QString>("typed");

    QTest::newRow("type g") << "comboBoxType" << QStringList{} << "g";
    QTest::newRow("type k") << "comboBoxType" << QStringList{} << "k";
    QTest::newRow("type as listed") << "comboBoxType" << QStringList{} << "G";
    QTest::newRow("subproject") << "comboBoxSubproject" << QStringList{"Design"} << "design";
    QTest::newRow("workpackage") << "comboBoxWorkpackage" << QStringList{"WP-A", "wp-b"} << "wp-a";
    QTest::newRow("text") << "comboBoxText" << QStringList{"Meeting"} << "meeting";
    QTest::newRow("text prefix") << "comboBoxText" << QStringList{"Meeting"} << "mee";
    QTest::newRow("text prefix in case") << "comboBoxText" << QStringList{"Meeting"} << "Mee";
    QTest::newRow("text longer") << "comboBoxText" << QStringList{"Meeting"} << "meeting notes";
}

void TestTypedText::dialogs()
{
    QFETCH(QString, box);
    QFETCH(QStringList, recent);
    QFETCH(QString, typed);
    HorolanSettings settings;
    // All three lists get the same entries, since only the box named by the row is typed into and
    // read.
    settings.setSubprojects(recent);
    settings.setWorkpackages(recent);
    settings.setTexte(recent);

    std::unique_ptr<QDialog> dialog;
    // Reads the result through the dialog's own getter, so the test covers what a caller of the
    // dialog receives and not just what the box displays.
    std::function<QString()> value;
    if (box == QLatin1String("comboBoxType")) {
        // The unique_ptr owns the dialog, while the lambda keeps a plain pointer of the concrete
        // type to reach its getter. It may only be called while the dialog lives.
        auto *booking = new BookingDialog;
        dialog.reset(booking);
        value = [booking]() { return booking->type(); };
    } else {
        auto *timeAssignment = new TimeAssignmentDialog({{"P1", "Alpha"}}, settings);
        dialog.reset(timeAssignment);
        if (box == QLatin1String("comboBoxSubproject"))
            value = [timeAssignment]() { return timeAssignment->subproject(); };
        else if (box == QLatin1String("comboBoxWorkpackage"))
            value = [timeAssignment]() { return timeAssignment->workpackage(); };
        else
            value = [timeAssignment]() { return timeAssignment->text(); };
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), testsupport::WaitMs));
    auto *comboBox = dialog->findChild<QComboBox *>(box);
    QVERIFY(comboBox);
    const int items = comboBox->count();
    // Typing adds to what the field already holds, so a preset text would end up in front of the
    // typed one.
    comboBox->lineEdit()->clear();
    typeAndEnter(comboBox, typed);

    QCOMPARE(value(), typed);
    // An editable QComboBox by default inserts the typed text as a new item on Enter; the
    // unchanged count shows that this does not happen either.
    QCOMPARE(comboBox->count(), items);
}

void TestTypedText::entryLine_data()
{
    QTest::addColumn<QString>("subproject");
    QTest::addColumn<QString>("workpackage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    QTest::newRow("other case") << "design"
                                << "wp-a"
                                << "meeting"
                                << "P1/design/wp-a/meeting";
    // "Meet" is a prefix of both recent texts, "Meeting" and "meeting minutes", so a completion
    // could go to either.
    QTest::newRow("prefixes") << "Des"
                              << "WP"
                              << "Meet"
                              << "P1/Des/WP/Meet";
    QTest::newRow("as listed") << "Design"
                               << "WP-A"
                               << "Meeting"
                               << "P1/Design/WP-A/Meeting";
}

// What the three boxes hold after Enter is what Start sends.
void TestTypedText::entryLine()
{
    QFETCH(QString, subproject);
    QFETCH(QString, workpackage);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    // Built here and not in an init(), because the dialog rows need neither a server nor a main
    // window.
    Fixture f;
    QVERIFY(f.signIn());
    // Set before the window is created, so that the recent entries are there when its boxes are
    // built.
    f.settings->setSubprojects({"Design", "Other"});
    f.settings->setWorkpackages({"WP-A"});
    f.settings->setTexte({"Meeting", "meeting minutes"});
    f.createWindow();
    QVERIFY(f.waitIdle());
    // The projects arrive after the window is up. The test picks none itself: the P1 in the
    // expected result is the one the box stands on.
    QTRY_COMPARE(f.child<QComboBox>("comboBoxProject")->count(), 2);

    typeAndEnter(f.child<QComboBox>("comboBoxSubproject"), subproject);
    typeAndEnter(f.child<QComboBox>("comboBoxWorkpackage"), workpackage);
    typeAndEnter(f.child<QComboBox>("comboBoxText"), text);
    QCOMPARE(f.child<QComboBox>("comboBoxText")->currentText(), text);
    f.pressAt("pushButtonStart", QTime(8, 0));
    QVERIFY(f.waitIdle());

    // The two zeros are the start, counted from the clock-in, and the length, which stays zero
    // while the period is open.
    QCOMPARE(storedTimeAssignments(f.standin->server()), QStringList{"000000 000000 " + stored});
}

QTEST_MAIN(TestTypedText)
#include "tst_typedtext.moc"
