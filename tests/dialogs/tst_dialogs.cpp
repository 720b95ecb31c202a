/*
 * Exercises the booking, time assignment, settings and about-me dialogs by operating their widgets
 * from code, and checks what the dialogs return or leave in the settings. The tests build dialogs
 * as local objects, reach widgets by object name through child(), and press buttons through
 * save(), whose effects are complete when it returns. The shared state is the settings store:
 * init() empties it before every test and data row, so a comparison with allKeys() shows exactly
 * which keys the dialog or the test itself wrote. Tests of saving often open a second dialog on
 * the same settings to see that the stored values come back.
 */
#include "aboutmedialog.h"
#include "autostart.h"
#include "bookingdialog.h"
#include "contrast.h"
#include "horolansettings.h"
#include "reminders.h"
#include "settingsdialog.h"
#include "testlanguages.h"
#include "testsupport.h"
#include "timeassignmentdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

using testsupport::TempSettingsLocation;

namespace {

// Finds a widget by exact object name and type anywhere below the parent. A wrong type counts as
// missing, just like a wrong name. qFatal ends the whole test program instead of failing one test,
// which is why callers use the result without checking it for null.
template <typename T> T *child(QWidget *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// Flattens a combo box into its row texts, with "---" for a separator, so that one list comparison
// covers entries, order and the place of the separator.
QStringList items(QComboBox *comboBox)
{
    QStringList texts;
    for (int i = 0; i < comboBox->count(); ++i) {
        // QComboBox marks a separator row with the text "separator" under this role. Its item text
        // is empty, so itemText() alone could not tell it from an entry without text.
        const bool separator =
            comboBox->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
        texts.append(separator ? QStringLiteral("---") : comboBox->itemText(i));
    }
    return texts;
}

// Replaces the text of an editable combo box as a user would. Return matters here: it is the key
// on which QComboBox may add the typed text to its list, so callers can check afterwards that the
// list stayed as it was. A combo box that is not editable has no line edit and cannot be passed
// in.
void typeAndEnter(QComboBox *comboBox, const QString &text)
{
    // Typed keys go in at the cursor, so text left standing would end up mixed with the new text.
    comboBox->lineEdit()->clear();
    QTest::keyClicks(comboBox->lineEdit(), text);
    QTest::keyClick(comboBox->lineEdit(), Qt::Key_Return);
}

// Presses a standard button of the dialog's button box, Save unless told otherwise;
// settingsCancelStoresNothing() passes Cancel. click() runs the connected slots before it returns,
// so result() and the settings can be checked on the next line. If the save brings up a message
// box, a MessageBoxes object has to exist beforehand.
void save(QDialog &dialog, QDialogButtonBox::StandardButton which = QDialogButtonBox::Save)
{
    child<QDialogButtonBox>(&dialog, "buttonBox")->button(which)->click();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Each row is a run of its own with its own init(), so rows cannot see each
// other's settings.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void forms();

    void bookingDefaults();
    void bookingType();

    void timeAssignmentProjects_data();
    void timeAssignmentProjects();
    void timeAssignmentSetProject();
    void timeAssignmentSuggestions();

    void settingsUnchangedWritesNothing();
    void settingsLanguage_data();
    void settingsLanguage();
    void settingsEmptiedColour();
    void settingsCancelStoresNothing();
    void settingsChooseColour_data();
    void settingsChooseColour();
    void settingsPreview_data();
    void settingsPreview();
    void settingsPreviewOnOpening_data();
    void settingsPreviewOnOpening();
    void settingsReminders();
    void settingsReminderLimits_data();
    void settingsReminderLimits();
    void settingsReminderSwitches_data();
    void settingsReminderSwitches();
    void settingsReminderLimitRefused_data();
    void settingsReminderLimitRefused();
    void startAtLogin();
    void autostartExec_data();
    void autostartExec();

    void aboutMeUserId_data();
    void aboutMeUserId();
    void aboutMeReadOnly();

private:
    // A member, so that it exists before initTestCase() runs and lasts until the last test has
    // finished.
    TempSettingsLocation m_location;
};

// Runs once, before the first init(). QSettings built without arguments derives its storage from
// these two names, so they have to be set before a settings object is created.
void TestDialogs::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan"));
}

// Without this, a key stored by one test would show up in the allKeys() comparisons of the next,
// and dialogs would open with leftover values in place of the defaults.
void TestDialogs::init()
{
    HorolanSettings settings;
    settings.clear();
    settings.sync();
}

// Each dialog repeats its window title in a 20-point title label.
void TestDialogs::forms()
{
    HorolanSettings settings;
    BookingDialog booking;
    TimeAssignmentDialog timeAssignment({}, settings);
    SettingsDialog settingsDialog(settings);
    AboutMeDialog aboutMe(Horolan::UserInfo{});
    // Adding a dialog to this list is enough to have its title, title label and height limit
    // checked.
    const QList<QPair<QDialog *, QString>> dialogs{{&booking, "Booking"},
                                                   {&timeAssignment, "Time assignment"},
                                                   {&settingsDialog, "Settings"},
                                                   {&aboutMe, "About me"}};
    for (const auto &dialog : dialogs) {
        QCOMPARE(dialog.first->windowTitle(), dialog.second);
        auto *title = child<QLabel>(dialog.first, "labelTitle");
        QCOMPARE(title->text(), dialog.second);
        QCOMPARE(title->font().pointSize(), 20);
        // A maximum height of 0 does not hide the dialog: Qt lets the minimum size win over a
        // smaller maximum, so the height stays at what the layout needs.
        QCOMPARE(dialog.first->maximumHeight(), 0);
    }
    // This dialog offers nothing to save or cancel; aboutMeReadOnly() closes it with Escape.
    QVERIFY(!aboutMe.findChild<QDialogButtonBox *>());
    QCOMPARE(child<QLabel>(&settingsDialog, "labelLanguage")->text(), QStringLiteral("language"));
    // The buddy is the widget that takes the focus when the label's shortcut is pressed, so it has
    // to be the field beside this label and not one of the other colour fields.
    QCOMPARE(child<QLabel>(&settingsDialog, "labelTimeAssignmentBackgroundColor")->buddy(),
             child<QLineEdit>(&settingsDialog, "lineEditTimeAssignmentBackgroundColor"));
}

// Checks a fresh booking, then that seconds survive the setters and are displayed. A span of 59
// seconds would turn into 00:00 if a field worked in whole minutes.
void TestDialogs::bookingDefaults()
{
    BookingDialog dialog;
    QCOMPARE(dialog.time(), QTime(0, 0, 0));
    QCOMPARE(dialog.timespan(), QTime(0, 0, 0));
    QCOMPARE(dialog.type(), QStringLiteral("K"));
    QCOMPARE(dialog.text(), QString());

    dialog.setTime(QTime(7, 8, 9));
    dialog.setTimespan(QTime(0, 0, 59));
    QCOMPARE(dialog.time(), QTime(7, 8, 9));
    QCOMPARE(dialog.timespan(), QTime(0, 0, 59));
    QCOMPARE(child<QTimeEdit>(&dialog, "timeEditTime")->text(), QStringLiteral("07:08:09"));
    QCOMPARE(child<QTimeEdit>(&dialog, "timeEditTimespan")->text(), QStringLiteral("00:00:59"));
}

// The type is free text with K and G as suggestions. Whether another value arrives through
// setType() or the keyboard, type() returns it unchanged and the list keeps its two rows.
void TestDialogs::bookingType()
{
    BookingDialog dialog;
    auto *comboBox = child<QComboBox>(&dialog, "comboBoxType");
    const QStringList kg{QStringLiteral("K"), QStringLiteral("G")};

    dialog.setType(QStringLiteral("G"));
    QCOMPARE(dialog.type(), QStringLiteral("G"));
    dialog.setType(QStringLiteral("Dienstgang"));
    QCOMPARE(dialog.type(), QStringLiteral("Dienstgang"));
    QCOMPARE(items(comboBox), kg);

    // With QComboBox's default insert policy, Return would append "X" as a third row; the
    // comparison below catches that.
    typeAndEnter(comboBox, QStringLiteral("X"));
    QCOMPARE(dialog.type(), QStringLiteral("X"));
    QCOMPARE(items(comboBox), kg);
}

using ProjectMap = QMap<QString, QString>;

// The project map goes from key to name, and a row of the combo box reads "name (key)". recent
// holds the stored keys, expected the resulting rows, current the key project() returns on
// opening, and missing the recent keys that have no project and must each be warned about.
void TestDialogs::timeAssignmentProjects_data()
{
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<ProjectMap>("projects");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("missing");

    // In the first row B is known and moves above the separator, X is unknown and is dropped with
    // a warning, and A, which is not recent, follows below the separator.
    const ProjectMap ab{{"A", "a"}, {"B", "b"}};
    QTest::newRow("recent B and X") << QStringList{"B", "X"} << ab << QStringList{"b (B)", "---", "a (A)"} << "B"
                                    << QStringList{"X"};
    // The map is written C, A, B but expected as a, b, c, because QMap iterates in key order. With
    // no recent list there is no separator either.
    QTest::newRow("no recent list") << QStringList{} << ProjectMap{{"C", "c"}, {"A", "a"}, {"B", "b"}}
                                    << QStringList{"a (A)", "b (B)", "c (C)"} << "A" << QStringList{};
    // The separator is there even though nothing stands above it. It is then row 0 and the current
    // row, so project() returns an empty key.
    QTest::newRow("recent list all unknown")
        << QStringList{"X", "Y"} << ab << QStringList{"---", "a (A)", "b (B)"} << "" << QStringList{"X", "Y"};
    // The recent part follows the stored order, C before A, and not the key order of the rest.
    QTest::newRow("recent order kept") << QStringList{"C", "A"} << ProjectMap{{"A", "a"}, {"B", "b"}, {"C", "c"}}
                                       << QStringList{"c (C)", "a (A)", "---", "b (B)"} << "C" << QStringList{};
    // "b" is the name of project B but not its key, so it counts as unknown.
    QTest::newRow("case matters") << QStringList{"b"} << ab << QStringList{"---", "a (A)", "b (B)"} << ""
                                  << QStringList{"b"};
    QTest::newRow("no projects at all") << QStringList{} << ProjectMap{} << QStringList{} << "" << QStringList{};
}

void TestDialogs::timeAssignmentProjects()
{
    QFETCH(QStringList, recent);
    QFETCH(ProjectMap, projects);
    QFETCH(QStringList, expected);
    QFETCH(QString, current);
    QFETCH(QStringList, missing);

    HorolanSettings settings;
    // Has to be stored before the dialog is built, since the rows are compared straight after
    // construction.
    settings.setProjects(recent);
    // The expected warnings are registered before the dialog is built, because they are logged
    // while it fills its list. Qt Test fails a test whose announced message never arrives, so this
    // also proves that each missing key is reported.
    for (const QString &value : missing)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot find project \"" + value + "\"$"));

    TimeAssignmentDialog dialog(projects, settings);
    auto *comboBox = child<QComboBox>(&dialog, "comboBoxProject");
    QCOMPARE(items(comboBox), expected);
    // The first row is selected on opening, even when it is the separator; only an empty list
    // leaves no selection, which is index -1.
    QCOMPARE(comboBox->currentIndex(), expected.isEmpty() ? -1 : 0);
    QCOMPARE(dialog.project(), current);
}

// setProject() looks a project up by its key alone. For a key it does not know it logs a warning
// and leaves the selection alone, so a failed call must not be taken as having cleared the
// project.
void TestDialogs::timeAssignmentSetProject()
{
    HorolanSettings settings;
    settings.setProjects({"B"});
    TimeAssignmentDialog dialog({{"A", "a"}, {"B", "b"}}, settings);
    auto *comboBox = child<QComboBox>(&dialog, "comboBoxProject");

    dialog.setProject(QStringLiteral("A"));
    QCOMPARE(dialog.project(), QStringLiteral("A"));
    QCOMPARE(comboBox->currentText(), QStringLiteral("a (A)"));

    // Besides a key that does not exist, these are the name of project A and its displayed text.
    // Neither may be accepted in place of the key.
    for (const QString &unknown : {QStringLiteral("Z"), QStringLiteral("a"), QStringLiteral("a (A)")}) {
        // The escaping is needed for "a (A)": its brackets would otherwise form a group, and the
        // pattern would expect the text "a A".
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^could not find project \"" +
                                                              QRegularExpression::escape(unknown) + "\"$"));
        dialog.setProject(unknown);
        QCOMPARE(dialog.project(), QStringLiteral("A"));
    }
}

// Subproject, work package and text each offer stored values as suggestions but start out empty,
// unlike the project, where the first row is selected on opening.
void TestDialogs::timeAssignmentSuggestions()
{
    HorolanSettings settings;
    settings.setSubprojects({"S1", "S2"});
    settings.setWorkpackages({"W1"});
    settings.setTexte({"T1", "T2", "T3"});
    TimeAssignmentDialog dialog({}, settings);
    auto *subproject = child<QComboBox>(&dialog, "comboBoxSubproject");
    auto *workpackage = child<QComboBox>(&dialog, "comboBoxWorkpackage");
    auto *text = child<QComboBox>(&dialog, "comboBoxText");

    QCOMPARE(dialog.time(), QTime(0, 0, 0));
    QCOMPARE(dialog.timespan(), QTime(0, 0, 0));
    QCOMPARE(dialog.subproject(), QString());
    QCOMPARE(dialog.workpackage(), QString());
    QCOMPARE(dialog.text(), QString());
    QCOMPARE(items(subproject), QStringList({"S1", "S2"}));
    QCOMPARE(items(workpackage), QStringList({"W1"}));
    QCOMPARE(items(text), QStringList({"T1", "T2", "T3"}));

    // S9 is not among the suggestions and W1 is. Both must come back from the getters, and setting
    // S9 must not add it to the list.
    dialog.setSubproject(QStringLiteral("S9"));
    dialog.setWorkpackage(QStringLiteral("W1"));
    dialog.setText(QStringLiteral("new text"));
    QCOMPARE(dialog.subproject(), QStringLiteral("S9"));
    QCOMPARE(dialog.workpackage(), QStringLiteral("W1"));
    QCOMPARE(dialog.text(), QStringLiteral("new text"));
    QCOMPARE(items(subproject), QStringList({"S1", "S2"}));
    QCOMPARE(items(text), QStringList({"T1", "T2", "T3"}));

    // Setting a text from code and typing it with Return take different paths through the combo
    // box, so the list is checked again after typing.
    typeAndEnter(text, QStringLiteral("typed"));
    QCOMPARE(dialog.text(), QStringLiteral("typed"));
    QCOMPARE(items(text), QStringList({"T1", "T2", "T3"}));
}

// Saving an untouched dialog has to leave the store empty. Defaults apply only while a key is
// absent, so writing them out would pin the present defaults for this user.
void TestDialogs::settingsUnchangedWritesNothing()
{
    HorolanSettings settings;
    testsupport::MessageBoxes boxes;
    {
        SettingsDialog dialog(settings);
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    settings.sync();
    QCOMPARE(settings.allKeys(), QStringList());
    // A newly built settings object is asked as well, so the result does not depend on what the
    // first object holds.
    QCOMPARE(HorolanSettings().allKeys(), QStringList());
    QVERIFY(boxes.seen.isEmpty());
}

// Row 0 of the combo box is English and row 1 German. openedRow is the row expected before
// anything is chosen, and warned tells whether saving must bring up the restart message.
void TestDialogs::settingsLanguage_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("choose"); // combo box row, -1 leaves it as opened
    QTest::addColumn<int>("openedRow");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("warned");

    QTest::newRow("English to German") << int(QLocale::English) << 1 << 0 << int(QLocale::German) << true;
    QTest::newRow("German kept") << int(QLocale::German) << -1 << 1 << int(QLocale::German) << false;
    QTest::newRow("German to English") << int(QLocale::German) << 0 << 1 << int(QLocale::English) << true;
    // A stored language without a row opens with nothing selected. Saving it untouched still
    // counts as a change: 0, which is QLocale::AnyLanguage, replaces the stored value and the
    // restart message appears.
    QTest::newRow("unknown stored language") << int(testsupport::languageWeDoNotHave()) << -1 << -1 << 0 << true;
}

void TestDialogs::settingsLanguage()
{
    QFETCH(int, stored);
    QFETCH(int, choose);
    QFETCH(int, openedRow);
    QFETCH(int, expected);
    QFETCH(bool, warned);

    HorolanSettings settings;
    settings.setLanguage(QLocale::Language(stored));
    // Has to exist before save(), because the restart message comes up during the click; seen then
    // holds a title and text pair for each box.
    testsupport::MessageBoxes boxes;
    SettingsDialog dialog(settings);
    auto *comboBox = child<QComboBox>(&dialog, "comboBoxLanguage");
    // Checked before a row is chosen, because afterwards the stored language could no longer be
    // told from the new choice.
    QCOMPARE(comboBox->currentIndex(), openedRow);
    QCOMPARE(items(comboBox), testsupport::languageNames());
    if (choose >= 0)
        comboBox->setCurrentIndex(choose);
    save(dialog);

    QCOMPARE(int(settings.language()), expected);
    // language() gives a value whether or not the key is stored, so the key itself is checked as
    // well.
    QVERIFY(settings.contains(QStringLiteral("language")));
    const QList<QPair<QString, QString>> restart{
        {QStringLiteral("Restart required!"), QStringLiteral("To apply the new language a restart is required!")}};
    const QList<QPair<QString, QString>> none;
    QCOMPARE(boxes.seen, warned ? restart : none);
    QCOMPARE(settings.allKeys(), QStringList{QStringLiteral("language")});
}

// An emptied colour field is stored as an empty value and does not bring the default back. Text is
// stored exactly as typed, blanks included: " red " keeps both of its spaces.
void TestDialogs::settingsEmptiedColour()
{
    HorolanSettings settings;
    const QString defaultEnd = settings.bookingEndBackgroundColor();
    SettingsDialog dialog(settings);
    QCOMPARE(child<QLineEdit>(&dialog, "lineEditBookingEndBackgroundColor")->text(), defaultEnd);
    child<QLineEdit>(&dialog, "lineEditBookingEndBackgroundColor")->clear();
    child<QLineEdit>(&dialog, "lineEditTimeAssignmentBackgroundColor")->setText(QStringLiteral(" red "));
    save(dialog);

    QCOMPARE(settings.allKeys(), QStringList({"bookingEndBackgroundColor", "timeAssignmentBackgroundColor"}));
    // A missing key would read as an empty text here too; it is the allKeys() comparison above
    // that shows the empty value was really written.
    QCOMPARE(settings.value(QStringLiteral("bookingEndBackgroundColor")).toString(), QString(""));
    QCOMPARE(settings.bookingEndBackgroundColor(), QString(""));
    QCOMPARE(settings.timeAssignmentBackgroundColor(), QStringLiteral(" red "));

    // Reopened, the empty value stands; the other fields still show the defaults.
    SettingsDialog again(settings);
    QCOMPARE(child<QLineEdit>(&again, "lineEditBookingEndBackgroundColor")->text(), QString());
    QCOMPARE(child<QLineEdit>(&again, "lineEditBookingStartBackgroundColor")->text(),
             settings.bookingStartBackgroundColor());
}

// Covers both ways out without saving, the Cancel button and the Escape key. The changed language
// must not bring up the restart message either, since the choice is thrown away.
void TestDialogs::settingsCancelStoresNothing()
{
    HorolanSettings settings;
    testsupport::MessageBoxes boxes;
    SettingsDialog dialog(settings);
    child<QComboBox>(&dialog, "comboBoxLanguage")->setCurrentIndex(1);
    child<QLineEdit>(&dialog, "lineEditBookingStartBackgroundColor")->setText(QStringLiteral("blue"));
    save(dialog, QDialogButtonBox::Cancel);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    SettingsDialog escaped(settings);
    // Shown first, because a dialog that was never visible would pass the isVisible() check below
    // without Escape having done anything.
    escaped.show();
    child<QLineEdit>(&escaped, "lineEditBookingOtherBackgroundColor")->setText(QStringLiteral("blue"));
    QTest::keyClick(&escaped, Qt::Key_Escape);
    QVERIFY(!escaped.isVisible());

    QCOMPARE(settings.allKeys(), QStringList());
    QVERIFY(boxes.seen.isEmpty());
}

// Two rows for each colour key, one accepting the colour dialog and one cancelling it. The keys
// double as parts of the widget names, so a new colour setting can join the list if its field and
// button follow the same naming.
void TestDialogs::settingsChooseColour_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");
    for (const char *key : {"bookingStartBackgroundColor", "bookingEndBackgroundColor", "bookingOtherBackgroundColor",
                            "timeAssignmentBackgroundColor"}) {
        QTest::addRow("%s chosen", key) << QString::fromLatin1(key) << true;
        QTest::addRow("%s cancelled", key) << QString::fromLatin1(key) << false;
    }
}

// The button's colour lands in its own field as #RRGGBB and is the only value saved; cancelling leaves all as it was.
void TestDialogs::settingsChooseColour()
{
    QFETCH(QString, key);
    QFETCH(bool, accepted);
    // Turns bookingStartBackgroundColor into BookingStartBackgroundColor, which gives the widget
    // names lineEditBookingStartBackgroundColor and pushButtonChooseBookingStartBackgroundColor.
    const QString name = key.at(0).toUpper() + key.mid(1);

    HorolanSettings settings;
    SettingsDialog dialog(settings);
    dialog.show();
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit") + name);
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonChoose") + name);
    QVERIFY(field && button);
    // Kept as the expected value for the cancelled rows and as the source of the colour the dialog
    // should open with.
    const QString before = field->text();
    // Screen readers announce this name; without it the buttons would be hard to tell apart for
    // someone who cannot see which field they stand beside.
    QVERIFY(!button->accessibleName().isEmpty());

    QColor opened;
    // Stays false when the modal widget is not a colour dialog, which the check after the click
    // reports.
    bool answered = false;
    // Has to be armed before the click: the colour dialog is modal and runs its own event loop
    // inside click(), so code after the click could not answer it. The callback has finished when
    // click() returns, which is why it can write to these locals by reference.
    testsupport::whenShown(
        &dialog, []() { return QApplication::activeModalWidget(); },
        [&](QWidget *modal) {
            auto *colorDialog = qobject_cast<QColorDialog *>(modal);
            answered = colorDialog != nullptr;
            // Some other modal widget is closed so that click() can return and the test fails on
            // answered instead of hanging.
            if (!colorDialog) {
                modal->close();
                return;
            }
            opened = colorDialog->currentColor();
            colorDialog->setCurrentColor(QColor(0x12, 0xab, 0xef));
            if (accepted)
                colorDialog->accept();
            else
                colorDialog->reject();
        },
        "no colour dialog");
    button->click();
    QVERIFY(answered);
    // A gradient's dialog opens at its first stop.
    QCOMPARE(opened, colorStops(before).value(0));

    // The red, green and blue values 0x12, 0xab and 0xef become "#12ABEF". QColor::name() gives
    // lower-case letters, so the upper case is part of what is checked.
    const QString expected = accepted ? QStringLiteral("#12ABEF") : before;
    QCOMPARE(field->text(), expected);
    save(dialog);
    QCOMPARE(settings.allKeys(), accepted ? QStringList{key} : QStringList());
    // After cancelling, the key is absent and value() falls back to before, so the one comparison
    // fits both outcomes.
    QCOMPARE(settings.value(key, before).toString(), expected);
}

// One row for each preview label, each with a different way of writing a colour: hexadecimal, by
// name, rgb() and a gradient. drawn is the colour the background must have on screen.
void TestDialogs::settingsPreview_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("drawn");
    QTest::newRow("start, navy") << "lineEditBookingStartBackgroundColor"
                                 << "labelPreviewBookingStart"
                                 << "START"
                                 << "#000080" << QColor(0, 0, 0x80);
    QTest::newRow("end, name") << "lineEditBookingEndBackgroundColor"
                               << "labelPreviewBookingEnd"
                               << "END"
                               << "yellow" << QColor(Qt::yellow);
    QTest::newRow("other, rgb") << "lineEditBookingOtherBackgroundColor"
                                << "labelPreviewBookingOther"
                                << "UNKNOWN"
                                << "rgb(20, 20, 20)" << QColor(20, 20, 20);
    // Both stops have the same colour, so the gradient is painted through the gradient path and
    // yet gives one exact colour at every pixel.
    QTest::newRow("time assignment, flat gradient")
        << "lineEditTimeAssignmentBackgroundColor"
        << "labelPreviewTimeAssignment"
        << "Time assignment"
        << "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #F0F0F0, stop:1 #F0F0F0)" << QColor(0xf0, 0xf0, 0xf0);
}

// The preview shows what the field holds, unsaved, in the text colour the strips will take.
void TestDialogs::settingsPreview()
{
    QFETCH(QString, field);
    QFETCH(QString, preview);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QColor, drawn);

    HorolanSettings settings;
    SettingsDialog dialog(settings);
    dialog.show();
    // Until the window is on screen its layout may not be final, and the grabbed label could have
    // the wrong size.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testsupport::WaitMs));
    auto *label = dialog.findChild<QLabel *>(preview);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    dialog.findChild<QLineEdit *>(field)->setText(value);

    const QImage image = label->grab().toImage();
    // Inside the frame and the margin, beside the centred text.
    QCOMPARE(image.pixelColor(4, image.height() / 2), drawn);
    // Looks for the pixel that stands out most from the background. The smoothed edges of letters
    // are blends with less contrast, so the maximum over the whole label is taken. 1 is the lowest
    // contrast ratio there is, and 4.5 is what WCAG asks of normal text.
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = qMax(best, contrastRatio(image.pixelColor(x, y), drawn));
    QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
    save(dialog);
    // "lineEdit" has eight characters, so lineEditBookingStartBackgroundColor gives "b" from
    // position 8 and the rest from position 9: bookingStartBackgroundColor. Only the edited
    // field's key may have been stored.
    QCOMPARE(settings.allKeys(), QStringList{field.mid(8, 1).toLower() + field.mid(9)});
}

// Mixes defaults with stored colours, and light backgrounds that need black text with dark ones
// that need white. Here the colours are in place before the dialog opens, whereas
// settingsPreview() types them in afterwards.
void TestDialogs::settingsPreviewOnOpening_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("stored"); // empty: the default
    QTest::addColumn<QColor>("drawn");
    QTest::addColumn<QColor>("text");
    QTest::newRow("start, default") << "bookingStartBackgroundColor"
                                    << "labelPreviewBookingStart" << QString() << QColor(0x7f, 0xff, 0x7f)
                                    << QColor(Qt::black);
    QTest::newRow("end, navy") << "bookingEndBackgroundColor"
                               << "labelPreviewBookingEnd"
                               << "#000080" << QColor(0, 0, 0x80) << QColor(Qt::white);
    QTest::newRow("other, default") << "bookingOtherBackgroundColor"
                                    << "labelPreviewBookingOther" << QString() << QColor(0xff, 0xff, 0x7f)
                                    << QColor(Qt::black);
    QTest::newRow("time assignment, dark gradient")
        << "timeAssignmentBackgroundColor"
        << "labelPreviewTimeAssignment"
        << "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #202020, stop:1 #202020)" << QColor(0x20, 0x20, 0x20)
        << QColor(Qt::white);
}

// Opened, each preview shows the stored colour (or the default) with the text colour the strips take.
void TestDialogs::settingsPreviewOnOpening()
{
    QFETCH(QString, key);
    QFETCH(QString, preview);
    QFETCH(QString, stored);
    QFETCH(QColor, drawn);
    QFETCH(QColor, text);

    HorolanSettings settings;
    // Rows for the default leave the key absent; storing an empty text would count as an empty
    // colour, as settingsEmptiedColour() shows.
    if (!stored.isEmpty())
        settings.setValue(key, stored);
    SettingsDialog dialog(settings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testsupport::WaitMs));
    auto *label = dialog.findChild<QLabel *>(preview);
    QVERIFY(label);
    const QImage image = label->grab().toImage();
    // A gradient's top rows are close to its first stop.
    const QColor top = image.pixelColor(4, 4);
    // Adds up the differences of the three channels and allows 24 in all. Against #7FFF7F, which
    // is (127, 255, 127), a pixel of (135, 255, 135) differs by 16 and passes, while (140, 255,
    // 140) differs by 26 and fails.
    QVERIFY2(qAbs(top.red() - drawn.red()) + qAbs(top.green() - drawn.green()) + qAbs(top.blue() - drawn.blue()) <= 24,
             qPrintable(top.name()));
    // One pixel of exactly the text colour is enough. Smoothed edges are blends, but the inside of
    // a stroke carries the full colour. The loops stop at the first match.
    bool textSeen = false;
    for (int y = 0; y < image.height() && !textSeen; ++y)
        for (int x = 0; x < image.width() && !textSeen; ++x)
            textSeen = image.pixelColor(x, y) == text;
    QVERIFY2(textSeen, qPrintable(text.name()));
}

// The second group stores only what changed, like the first; a switched-off reminder's limit is locked.
void TestDialogs::settingsReminders()
{
    HorolanSettings settings;
    // Stored by the test itself, so this key is part of the expected list after saving although
    // the dialog does not change it.
    settings.setReminderClockInAt(QTime(8, 45));
    SettingsDialog dialog(settings);
    QCOMPARE(child<QTimeEdit>(&dialog, "timeEditClockInAt")->time(), QTime(8, 45));
    QCOMPARE(child<QTimeEdit>(&dialog, "timeEditDailyLimit")->time(), QTime(10, 0));
    auto *clockOut = child<QCheckBox>(&dialog, "checkBoxClockOut");
    QVERIFY(clockOut->isChecked());
    // The switch is on by default, so one click turns it off, and its time field has to lock at
    // once, before anything is saved.
    clockOut->click();
    QVERIFY(!child<QTimeEdit>(&dialog, "timeEditClockOutAt")->isEnabled());
    child<QTimeEdit>(&dialog, "timeEditBreakAfter")->setTime(QTime(5, 45));
    child<QCheckBox>(&dialog, "checkBoxKeepRunningInTray")->click();
    save(dialog);

    // Three keys come from the three changes and reminderClockInAt from the setup. The daily limit
    // was shown as 10:00 but not touched, so it must be missing here.
    QCOMPARE(settings.allKeys(),
             QStringList({"keepRunningInTray", "reminderBreakAfter", "reminderClockInAt", "reminderClockOutEnabled"}));
    QVERIFY(!settings.reminderClockOutEnabled());
    QCOMPARE(settings.reminderBreakAfter(), QTime(5, 45));
    QVERIFY(settings.keepRunningInTray());

    SettingsDialog again(settings);
    QVERIFY(!child<QCheckBox>(&again, "checkBoxClockOut")->isChecked());
    QVERIFY(!child<QTimeEdit>(&again, "timeEditClockOutAt")->isEnabled());
    QCOMPARE(child<QTimeEdit>(&again, "timeEditBreakAfter")->time(), QTime(5, 45));
}

// Each row names a field, its key, the value stored beforehand and the value entered. The entered
// values keep to the rules that settingsReminderLimitRefused() tests, otherwise the save would be
// refused: a shortest part of 00:20, for example, fits into the default break of 30 minutes.
void TestDialogs::settingsReminderLimits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QTime>("stored");
    QTest::addColumn<QTime>("entered");
    QTest::newRow("break after") << "timeEditBreakAfter"
                                 << "reminderBreakAfter" << QTime(5, 30) << QTime(4, 0);
    QTest::newRow("break length") << "timeEditBreakLength"
                                  << "reminderBreakLength" << QTime(0, 45) << QTime(0, 40);
    QTest::newRow("shortest break part") << "timeEditBreakShortestPart"
                                         << "reminderBreakShortestPart" << QTime(0, 10) << QTime(0, 20);
    QTest::newRow("daily limit") << "timeEditDailyLimit"
                                 << "reminderDailyLimit" << QTime(9, 0) << QTime(8, 15);
    QTest::newRow("warning") << "timeEditDailyLimitWarning"
                             << "reminderDailyLimitWarning" << QTime(0, 45) << QTime(1, 0);
    QTest::newRow("clock out") << "timeEditClockOutAt"
                               << "reminderClockOutAt" << QTime(19, 0) << QTime(21, 15);
    QTest::newRow("clock in") << "timeEditClockInAt"
                              << "reminderClockInAt" << QTime(8, 45) << QTime(10, 5);
}

// Each limit shows its stored value on opening and stores what was entered, under its own key only.
void TestDialogs::settingsReminderLimits()
{
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QTime, stored);
    QFETCH(QTime, entered);

    HorolanSettings settings;
    // Times are stored as text in the form "HH:mm", the same form the dialog is expected to write
    // further down.
    settings.setValue(key, stored.toString(QStringLiteral("HH:mm")));
    testsupport::MessageBoxes boxes;
    // The expected defaults are taken from a default-built ReminderSettings, so a changed default
    // needs no change here.
    const ReminderSettings defaults;
    const QMap<QString, QTime> shownByDefault{{"timeEditBreakAfter", defaults.breakAfter},
                                              {"timeEditBreakLength", defaults.breakLength},
                                              {"timeEditBreakShortestPart", defaults.breakShortestPart},
                                              {"timeEditDailyLimit", defaults.dailyLimit},
                                              {"timeEditDailyLimitWarning", defaults.dailyLimitWarning},
                                              {"timeEditClockOutAt", defaults.clockOutAt},
                                              {"timeEditClockInAt", defaults.clockInAt}};
    {
        SettingsDialog dialog(settings);
        // Looks at all the limits on opening, not just the one under test: the stored value must
        // appear in its own field while the others keep their defaults. This catches a key that is
        // read into the wrong field.
        for (auto it = shownByDefault.cbegin(); it != shownByDefault.cend(); ++it)
            QCOMPARE(child<QTimeEdit>(&dialog, qPrintable(it.key()))->time(), it.key() == field ? stored : it.value());
        auto *edit = child<QTimeEdit>(&dialog, qPrintable(field));
        QVERIFY(edit->isEnabled());
        edit->setTime(entered);
        save(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(settings.allKeys(), QStringList{key});
    // An entered QTime(4, 0) has to be stored as "04:00", with the leading zero.
    QCOMPARE(settings.value(key).toString(), entered.toString(QStringLiteral("HH:mm")));
    SettingsDialog again(settings);
    QCOMPARE(child<QTimeEdit>(&again, qPrintable(field))->time(), entered);
}

// locked lists the time fields a switch controls. The break switch controls three, the tray switch
// none, and the daily limit and its warning are switched separately, each with its own field.
void TestDialogs::settingsReminderSwitches_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("locked"); // the limits the switch locks
    QTest::newRow("break") << "checkBoxBreak"
                           << "reminderBreakEnabled"
                           << QStringList{"timeEditBreakAfter", "timeEditBreakLength", "timeEditBreakShortestPart"};
    QTest::newRow("daily limit") << "checkBoxDailyLimit"
                                 << "reminderDailyLimitEnabled" << QStringList{"timeEditDailyLimit"};
    QTest::newRow("warning") << "checkBoxDailyLimitWarning"
                             << "reminderDailyLimitWarningEnabled" << QStringList{"timeEditDailyLimitWarning"};
    QTest::newRow("clock out") << "checkBoxClockOut"
                               << "reminderClockOutEnabled" << QStringList{"timeEditClockOutAt"};
    QTest::newRow("clock in") << "checkBoxClockIn"
                              << "reminderClockInEnabled" << QStringList{"timeEditClockInAt"};
    QTest::newRow("tray") << "checkBoxKeepRunningInTray"
                          << "keepRunningInTray" << QStringList();
}

// Each switch opens as stored, locks its own limits only, and stores its own key only.
void TestDialogs::settingsReminderSwitches()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(QStringList, locked);

    // The reminder switches are on by default and the tray switch is off. So the break row stores
    // false, opens unchecked with its three fields locked, and stores true after the click; the
    // tray row stores true, opens checked and ends with false.
    const bool tray = key == QLatin1String("keepRunningInTray");
    // Stored the other way round from the default.
    HorolanSettings settings;
    settings.setValue(key, tray);
    testsupport::MessageBoxes boxes;
    const QStringList limits{"timeEditBreakAfter", "timeEditBreakLength",       "timeEditBreakShortestPart",
                             "timeEditDailyLimit", "timeEditDailyLimitWarning", "timeEditClockOutAt",
                             "timeEditClockInAt"};
    {
        SettingsDialog dialog(settings);
        auto *checkBox = child<QCheckBox>(&dialog, qPrintable(box));
        QCOMPARE(checkBox->isChecked(), tray);
        for (const QString &limit : limits)
            QCOMPARE(child<QTimeEdit>(&dialog, qPrintable(limit))->isEnabled(), !locked.contains(limit));
        checkBox->click();
        // After the click every reminder switch is on again, so no limit may remain locked.
        for (const QString &limit : limits)
            QVERIFY(child<QTimeEdit>(&dialog, qPrintable(limit))->isEnabled());
        save(dialog);
    }
    QVERIFY(boxes.seen.isEmpty());
    // The click brings the value back to its default, yet the key stays: the save overwrites a
    // stored key and does not remove it.
    QCOMPARE(settings.allKeys(), QStringList{key});
    QCOMPARE(settings.value(key).toBool(), !tray);
}

// Each row pairs a refused value with one that must be accepted. mended has to satisfy the rules
// of the neighbouring fields too: a daily limit of 00:01 would leave no room for a warning that is
// longer than 00:00 and shorter than the limit, so that row uses 00:31.
void TestDialogs::settingsReminderLimitRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QTime>("entered");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QTime>("mended");

    QTest::newRow("break after 00:00") << "timeEditBreakAfter" << QTime(0, 0)
                                       << "The working time before a break reminder must be longer than 00:00."
                                       << QTime(0, 1);
    QTest::newRow("break 00:00") << "timeEditBreakLength" << QTime(0, 0)
                                 << "The length of the break must be longer than 00:00." << QTime(0, 15);
    // With the default break of 30 minutes, 00:31 is one minute too long and 00:30 just fits: the
    // part may be as long as the break.
    QTest::newRow("part longer than the break")
        << "timeEditBreakShortestPart" << QTime(0, 31)
        << "The shortest part of the break must be longer than 00:00 and not longer than the break." << QTime(0, 30);
    QTest::newRow("daily limit 00:00") << "timeEditDailyLimit" << QTime(0, 0)
                                       << "The daily limit must be longer than 00:00." << QTime(0, 31);
    // Here equality is refused: against the default limit of 10:00 a warning of 10:00 fails and
    // 09:59 passes.
    QTest::newRow("warning as long as the limit")
        << "timeEditDailyLimitWarning" << QTime(10, 0)
        << "The warning before the daily limit must be longer than 00:00 and shorter than the limit." << QTime(9, 59);
    QTest::newRow("warning 00:00")
        << "timeEditDailyLimitWarning" << QTime(0, 0)
        << "The warning before the daily limit must be longer than 00:00 and shorter than the limit." << QTime(0, 1);
}

// A limit that would remind at once is refused with a message; nothing at all is stored until it is mended.
void TestDialogs::settingsReminderLimitRefused()
{
    QFETCH(QString, field);
    QFETCH(QTime, entered);
    QFETCH(QString, message);
    QFETCH(QTime, mended);

    HorolanSettings settings;
    testsupport::MessageBoxes boxes;
    SettingsDialog dialog(settings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, testsupport::WaitMs));
    // A valid change elsewhere in the dialog. It must be held back along with the refused limit
    // and stored once the limit is mended.
    child<QLineEdit>(&dialog, "lineEditBookingStartBackgroundColor")->setText(QStringLiteral("blue"));
    auto *edit = child<QTimeEdit>(&dialog, qPrintable(field));
    edit->setTime(entered);
    // Shows that the field itself takes the value, so that the refusal comes from saving and not
    // from a minimum or maximum of the editor.
    QCOMPARE(edit->time(), entered);
    save(dialog);
    const QList<QPair<QString, QString>> refused{{QStringLiteral("Reminders and tray"), message}};
    QCOMPARE(boxes.seen, refused);
    // A QDialog's result is Rejected from the start, so the result alone does not show that the
    // dialog is still open; its visibility does.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(settings.allKeys(), QStringList());
    // The field at fault gets the focus, so the user can correct it straight away.
    QCOMPARE(dialog.focusWidget(), edit);

    edit->setTime(mended);
    save(dialog);
    // Still the one message from the first attempt: the second save must not add another.
    QCOMPARE(boxes.seen, refused);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(settings.contains(QStringLiteral("bookingStartBackgroundColor")));
}

// The autostart entry is written and removed by switching the setting, and only then: an entry edited by
// hand survives a save of other settings.
void TestDialogs::startAtLogin()
{
    QTemporaryDir config;
    // The autostart folder is found through this variable. Pointing it at a temporary folder keeps
    // the test away from the autostart entries of whoever runs it.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The QVERIFY and QCOMPARE macros return from the function when they fail, so the variable is
    // restored by a scope guard and not by a line at the end.
    const auto restore = qScopeGuard([&oldConfig]() { qputenv("XDG_CONFIG_HOME", oldConfig); });
    const QString entry = config.path() + QStringLiteral("/autostart/horolan.desktop");
    // Opens the file anew on every call, so it shows the present content, and gives an empty text
    // when there is no file.
    const auto read = [&entry]() {
        QFile file(entry);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    HorolanSettings settings;
    {
        SettingsDialog dialog(settings);
        auto *start = child<QCheckBox>(&dialog, "checkBoxStartAtLogin");
        QVERIFY(!start->isChecked());
        start->click();
        save(dialog);
    }
    QVERIFY(settings.startAtLogin());
    const QStringList lines = read().split(QLatin1Char('\n'));
    // The entry starts the program that is running, which here is the test itself. The path is
    // compared unquoted, so the test expects to lie in a folder whose name needs none of the
    // quoting shown in autostartExec_data().
    QVERIFY2(lines.contains(QStringLiteral("Exec=%1 --minimized").arg(QCoreApplication::applicationFilePath())),
             qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));

    {
        // The inner block closes the file, which writes the content out before read() looks at it.
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Desktop Entry]\nType=Application\nName=Mine\nExec=horolan --minimized --mine\n");
    }
    const QString handEdited = read();
    {
        SettingsDialog dialog(settings);
        QVERIFY(child<QCheckBox>(&dialog, "checkBoxStartAtLogin")->isChecked());
        // Changes a different setting, so the dialog really has something to save while the
        // autostart box stays checked.
        child<QCheckBox>(&dialog, "checkBoxKeepRunningInTray")->click();
        save(dialog);
    }
    QCOMPARE(read(), handEdited);

    {
        SettingsDialog dialog(settings);
        // Switching off deletes the entry, including one that was edited by hand.
        child<QCheckBox>(&dialog, "checkBoxStartAtLogin")->click();
        save(dialog);
    }
    QVERIFY(!settings.startAtLogin());
    QVERIFY(!QFile::exists(entry));
}

// Checks how a program path is written in the Exec line of a desktop entry. A space or a dollar
// sign puts the path in double quotes; plain names and paths stay bare.
void TestDialogs::autostartExec_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("on the path") << "horolan"
                                 << "Exec=horolan --minimized";
    QTest::newRow("plain path") << "/usr/lib/horolan/horolan"
                                << "Exec=/usr/lib/horolan/horolan --minimized";
    QTest::newRow("space") << "/opt/my apps/horolan"
                           << "Exec=\"/opt/my apps/horolan\" --minimized";
    // Quoted `\$`, then the backslash doubled by the string escaping.
    QTest::newRow("dollar") << "/opt/a$b/horolan"
                            << "Exec=\"/opt/a\\\\$b/horolan\" --minimized";
    // A single per cent sign begins a field code in an Exec line, so a literal one is doubled;
    // 100% becomes 100%% and needs no quotes.
    QTest::newRow("per cent") << "/opt/100%/horolan"
                              << "Exec=/opt/100%%/horolan --minimized";
}

void TestDialogs::autostartExec()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    const QStringList lines = Autostart::entryText(program).split(QLatin1Char('\n'));
    // Compares the whole line, so surplus quotes or a missing --minimized fail too. On failure the
    // lines are printed joined by "|" to keep the message on one line.
    QVERIFY2(lines.contains(exec), qPrintable(lines.join(QLatin1Char('|'))));
}

// The spin box runs from 0 to 16777215, and QSpinBox moves a value outside its range to the
// nearest end: 16777216 and the largest int both show as 16777215, and -5 shows as 0.
void TestDialogs::aboutMeUserId_data()
{
    QTest::addColumn<int>("userId");
    QTest::addColumn<int>("shown");
    QTest::newRow("ordinary") << 4711 << 4711;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("largest") << 16777215 << 16777215;
    QTest::newRow("above range") << 16777216 << 16777215;
    QTest::newRow("far above range") << 2147483647 << 16777215;
    QTest::newRow("negative") << -5 << 0;
}

void TestDialogs::aboutMeUserId()
{
    QFETCH(int, userId);
    QFETCH(int, shown);
    Horolan::UserInfo userInfo;
    userInfo.userId = userId;
    AboutMeDialog dialog(userInfo);
    QCOMPARE(child<QSpinBox>(&dialog, "spinBoxUserId")->value(), shown);
}

// Sends real key presses, because isReadOnly() alone would not show that the content stays put.
void TestDialogs::aboutMeReadOnly()
{
    Horolan::UserInfo userInfo;
    userInfo.userId = 4711;
    userInfo.email = QStringLiteral("demo@example.org");
    userInfo.longUsername = QStringLiteral("Demo User");
    userInfo.text = QString();
    userInfo.username = QStringLiteral("demo");
    AboutMeDialog dialog(userInfo);
    dialog.show();

    const QList<QPair<const char *, QString>> fields{{"lineEditEmail", "demo@example.org"},
                                                     {"lineEditLongUsername", "Demo User"},
                                                     {"lineEditText", ""},
                                                     {"lineEditUsername", "demo"}};
    for (const auto &field : fields) {
        auto *lineEdit = child<QLineEdit>(&dialog, field.first);
        QVERIFY(lineEdit->isReadOnly());
        // In an editable field, "xy" followed by Backspace would leave an extra "x", so the two
        // steps do not cancel each other out. This works for the empty text field as well.
        QTest::keyClicks(lineEdit, QStringLiteral("xy"));
        QTest::keyClick(lineEdit, Qt::Key_Backspace);
        QCOMPARE(lineEdit->text(), field.second);
    }
    auto *spinBox = child<QSpinBox>(&dialog, "spinBoxUserId");
    QVERIFY(spinBox->isReadOnly());
    // Tries stepping and typing separately; a read-only spin box has to ignore both the arrow key
    // and the digit.
    QTest::keyClick(spinBox, Qt::Key_Up);
    QTest::keyClicks(spinBox, QStringLiteral("9"));
    QCOMPARE(spinBox->value(), 4711);

    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
