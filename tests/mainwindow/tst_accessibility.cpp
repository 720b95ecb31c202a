// What assistive technology finds in the main window and the dialogs: every control that can take the
// keyboard focus has a role, a name and the interfaces of its kind; strips and timeline labels read as
// sentences.

#include "everydialog.h"
#include "mainwindowfixture.h"

#include "middleelide.h"
#include "startup.h"
#include "timeassignmentstrip.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>

using namespace mwtest;

namespace {

// "comboBoxText/QLineEdit": the nearest named widget and the class.
QString describe(QWidget *widget)
{
    // The class part is the widget's own, even when the name comes from a parent further up: an
    // unnamed line edit inside comboBoxText gives "comboBoxText/QLineEdit". If no parent has a
    // name either, the text starts with the slash.
    QWidget *named = widget;
    while (named && named->objectName().isEmpty())
        named = named->parentWidget();
    return (named ? named->objectName() : QString()) + QLatin1Char('/') +
           QString::fromLatin1(widget->metaObject()->className());
}

// Typed text must reach assistive technology: an edit is editable text with a name.
void checkEdit(QWidget *widget, QAccessibleInterface *interface, QStringList &faults)
{
    // The role alone is not enough: a reader gets the text through the text interface and changes
    // it through the editable one. `interface` must not be null; both callers check that before
    // the call.
    if (interface->role() != QAccessible::EditableText || !interface->textInterface() ||
        !interface->editableTextInterface())
        faults << describe(widget) + ": not editable text";
    if (interface->text(QAccessible::Name).trimmed().isEmpty())
        faults << describe(widget) + ": no name";
}

// One line per fault of every visible control under `root` that can take the focus, and of the edits
// assistive technology finds inside them (the line edit of an editable combo box).
QStringList accessibilityFaults(QWidget *root)
{
    QStringList faults;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // isVisible() is false for everything under a window that is not shown, and for the pages
        // of tabs that are not current. A root that was never shown would therefore give an empty
        // list and look faultless, so callers show it and choose the tab first.
        if (!widget->isVisible() || widget->focusPolicy() == Qt::NoFocus)
            continue;
        // A part that hands its focus to the control around it is checked as part of that control.
        if (widget->focusProxy() && widget->focusProxy()->isAncestorOf(widget))
            continue;
        // The interface belongs to Qt's accessibility cache and must not be deleted here.
        QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(widget);
        if (!interface) {
            faults << describe(widget) + ": no accessible object";
            // The checks below all use the interface, so a widget without one gets this single
            // line and no more.
            continue;
        }
        if (interface->role() == QAccessible::NoRole)
            faults << describe(widget) + ": no role";
        if (interface->text(QAccessible::Name).trimmed().isEmpty())
            faults << describe(widget) + ": no name";
        if (qobject_cast<QLineEdit *>(widget))
            checkEdit(widget, interface, faults);
        // This covers the time and date edits too, as they derive from QAbstractSpinBox. A reader
        // needs the value interface and the text interface both.
        if (qobject_cast<QAbstractSpinBox *>(widget) && (!interface->valueInterface() || !interface->textInterface()))
            faults << describe(widget) + ": no value";
        if (qobject_cast<QAbstractButton *>(widget) && !interface->actionInterface())
            faults << describe(widget) + ": no action";
        // An inner edit that passes its focus to its combo box was skipped by the proxy check
        // above, so it is reached here, as an accessible child of the box. A null child, or one
        // without a QObject behind it, is passed over.
        for (int i = 0; i < interface->childCount(); ++i) {
            QAccessibleInterface *child = interface->child(i);
            if (auto *edit = child ? qobject_cast<QLineEdit *>(child->object()) : nullptr)
                checkEdit(edit, child, faults);
        }
    }
    return faults;
}

// The accessible names of the timeline, top to bottom (the closing stretch has none).
QStringList timelineNames(QWidget *area)
{
    // The order of the layout's items is the order on the screen. An area with no box layout gives
    // an empty list, which then fails the comparison in the test instead of crashing.
    QStringList names;
    auto *layout = qobject_cast<QBoxLayout *>(area->layout());
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (QWidget *widget = layout->itemAt(i)->widget())
            names << QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    }
    return names;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mainWindow_data();
    void mainWindow();
    void dialogs_data();
    void dialogs();
    void timeline_data();
    void timeline();
    void stripDescription_data();
    void stripDescription();
    void listsReadAsShown_data();
    void listsReadAsShown();
    void comboBoxLabels_data();
    void comboBoxLabels();
    void reminderFieldNames();
    void projectBoxShowsAll();
    void noIdentityOfAnEndedDialog_data();
    void noIdentityOfAnEndedDialog();

private:
    // Lives as long as the test object. It is declared before the fixture, so it is destroyed
    // after it.
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
};

void TestAccessibility::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-accessibility"));
}

void TestAccessibility::init()
{
    // The fixture must exist before signIn() can be called on it. If signing in fails, QVERIFY
    // ends init() and Qt Test does not run the test function.
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestAccessibility::cleanup()
{
    f.reset();
}

void TestAccessibility::mainWindow_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("day");

    // One clock-in at 08:00 and one time assignment with a timespan of 0, which means it is still
    // open.
    const QStringList running{"B K 080000", "T 000000 000000 P1"};
    QTest::newRow("optimized view, empty day") << 0 << QStringList{};
    QTest::newRow("optimized view, running day") << 0 << running;
    QTest::newRow("advanced view, running day") << 1 << running;
}

void TestAccessibility::mainWindow()
{
    QFETCH(int, tab);
    QFETCH(QStringList, day);
    seed(f->standin->server(), day);
    f->settings->setTexte({"Meeting"});
    f->createWindow();
    // Only the current page's controls are visible and so get checked, which is why the data has
    // rows for both tabs.
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(tab);
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);

    const QStringList faults = accessibilityFaults(f->window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibility::dialogs_data()
{
    addDialogRows();
}

void TestAccessibility::dialogs()
{
    QFETCH(QString, dialog);
    QNetworkAccessManager manager;
    const std::unique_ptr<QDialog> shown = showDialog(dialog, *f, &manager);
    QVERIFY(shown);

    const QStringList faults = accessibilityFaults(shown.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibility::timeline_data()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QStringList>("names"); // %1, %2, … stand for the entries' numbers in seeding order

    // The times of a T line are its start, counted in working time from the first clock-in, and
    // its length. P2 starts after 02:30 hours, and 08:00 plus 02:30 gives "open since 10:30".
    QTest::newRow("running") << QStringList{"B K 080000", "T 000000 023000 P1", "T 023000 000000 P2"}
                             << QStringList{"START at 08:00, booking %1", "Alpha (P1), 02:30 hours",
                                            "Beta (P2), open since 10:30"};
    // The break does not count as working time: P2 starts at 04:00 although the clock shows 12:30,
    // and its 01:30 hours end at 14:00. The time assignments use up the numbers %2 and %5, but
    // their names don't show them.
    QTest::newRow("break") << QStringList{"B K 080000", "T 000000 040000 P1", "B G 120000",
                                          "B K 123000", "T 040000 013000 P2", "B G 140000"}
                           << QStringList{"START at 08:00, booking %1", "Alpha (P1), 04:00 hours",
                                          "END at 12:00, booking %3",   "Break: 00:30h",
                                          "START at 12:30, booking %4", "Beta (P2), 01:30 hours",
                                          "END at 14:00, booking %6"};
    // A clock-out while the only time assignment is still open: the strips stop there, so no END
    // is expected.
    QTest::newRow("illegal") << QStringList{"B K 080000", "T 000000 000000 P1", "B G 120000"}
                             << QStringList{"START at 08:00, booking %1", "Alpha (P1), open",
                                            "Strip rendering aborted due error."};
    // From 08:00 to 12:00 is 4 hours, of which 1 is assigned, so 03:00:00 is missing. Here the END
    // strip still appears before the abort.
    QTest::newRow("missing time") << QStringList{"B K 080000", "T 000000 010000 P1", "B G 120000"}
                                  << QStringList{"START at 08:00, booking %1", "Alpha (P1), 01:00 hours",
                                                 "Missing time assignment! Missing: 03:00:00h",
                                                 "END at 12:00, booking %3", "Strip rendering aborted due error."};
}

void TestAccessibility::timeline()
{
    QFETCH(QStringList, day);
    QFETCH(QStringList, names);
    QStringList ids;
    for (const QString &line : day) {
        const QStringList parts = line.split(QLatin1Char(' '));
        const int today = Fixture::today();
        ids << QString::number(
            parts.at(0) == QLatin1String("B")
                ? addBooking(f->standin->server(), today, parts.at(2).toInt(), parts.at(1).toLatin1().constData())
                : addTimeAssignment(f->standin->server(), today, parts.at(1).toInt(), parts.at(2).toInt(),
                                    parts.at(3).toLatin1().constData()));
    }
    for (QString &name : names) {
        // Counts down so that %1 cannot match the start of %10 or a higher placeholder. In the
        // pattern "%%1" only the "%1" is replaced by arg(), so i = 3 gives "%3".
        for (int i = ids.size(); i >= 1; --i)
            name.replace(QStringLiteral("%%1").arg(i), ids.at(i - 1));
    }
    f->createWindow();
    QVERIFY(f->waitIdle());
    // The strips are named again once the project list has arrived.
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    QTRY_COMPARE(timelineNames(f->child<QWidget>("scrollAreaWidgetContents")), names);
}

void TestAccessibility::stripDescription_data()
{
    QTest::addColumn<QString>("subproject");
    QTest::addColumn<QString>("workpackage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description"); // %1: the time assignment's number

    QTest::newRow("all") << "S1"
                         << "WP 2"
                         << "Review"
                         << "subproject S1, work package WP 2, text Review, time assignment %1";
    // Empty parts are left out together with their labels. The comma inside the text is passed on
    // as it is, though commas also separate the parts.
    QTest::newRow("text only") << ""
                               << ""
                               << "a, b"
                               << "text a, b, time assignment %1";
    QTest::newRow("none") << ""
                          << ""
                          << ""
                          << "time assignment %1";
}

// The second row of a time assignment strip and its number, read after its name.
void TestAccessibility::stripDescription()
{
    QFETCH(QString, subproject);
    QFETCH(QString, workpackage);
    QFETCH(QString, text);
    QFETCH(QString, description);
    auto &server = f->standin->server();
    addBooking(server, Fixture::today(), 80000, "K");
    // The temporary byte arrays behind constData() live until the call returns, so the pointers
    // are valid for the whole call.
    const int id = addTimeAssignment(server, Fixture::today(), 0, 0, "P1", subproject.toUtf8().constData(),
                                     workpackage.toUtf8().constData(), text.toUtf8().constData());
    f->createWindow();
    QVERIFY(f->waitIdle());
    const auto strips = f->child<QWidget>("scrollAreaWidgetContents")->findChildren<TimeAssignmentStrip *>();
    QCOMPARE(strips.size(), 1);
    QCOMPARE(QAccessible::queryAccessibleInterface(strips.first())->text(QAccessible::Description),
             description.arg(id));
}

void TestAccessibility::listsReadAsShown_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QLocale>("locale");
    // The program's languages as it sets them; German and English group thousands differently.
    const QLocale german(QLocale::German, QLocale::Austria);
    const QLocale english(QLocale::English, QLocale::Austria);
    QTest::newRow("bookings, German") << "treeViewBookings" << german;
    QTest::newRow("bookings, English") << "treeViewBookings" << english;
    QTest::newRow("time assignments, German") << "treeViewTimeAssignments" << german;
    QTest::newRow("time assignments, English") << "treeViewTimeAssignments" << english;
}

// A cell is read as the list draws it: times without seconds' fractions, texts as they are, and ids
// (numbers past a thousand here) as plain digits, not grouped like a quantity.
void TestAccessibility::listsReadAsShown()
{
    QFETCH(QString, view);
    QFETCH(QLocale, locale);
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&before]() { QLocale::setDefault(before); });
    // Numbers are drawn from one sequence: another user's entries use up the first thousand.
    auto &server = f->standin->server();
    standin::StoredBooking other;
    other.persNr = standin::DemoPersNr + 1;
    other.date = 20200101;
    other.type = "K";
    while (server.addBooking(other) < 1000) {
    }
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    auto *tree = f->child<QTreeView>(view.toLatin1().constData());
    auto *delegate = qobject_cast<QStyledItemDelegate *>(tree->itemDelegate());
    QVERIFY(delegate);
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(tree)->tableInterface();
    QVERIFY(table);
    const QAbstractItemModel *model = tree->model();
    QVERIFY(model->rowCount() > 0);
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QVariant value = model->index(row, column).data();
            const QString heard = table->cellAt(row, column)->text(QAccessible::Name);
            QCOMPARE(heard, delegate->displayText(value, tree->locale()));
            QVERIFY2(!heard.contains(QLatin1String(".000")), qPrintable(heard));
        }
        const int id = model->index(row, 0).data().toInt();
        QVERIFY(id > 1000);
        QCOMPARE(table->cellAt(row, 0)->text(QAccessible::Name), QString::number(id));
    }
}

void TestAccessibility::comboBoxLabels_data()
{
    QTest::addColumn<QString>("dialog"); // empty: the main window
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("entry line") << QString()
                                << QStringList{"comboBoxProject", "comboBoxSubproject", "comboBoxWorkpackage",
                                               "comboBoxText"}
                                << QStringList{"Project", "Subproject", "Workpackage", "Text"};
    QTest::newRow("time assignment dialog")
        << "TimeAssignmentDialog"
        << QStringList{"comboBoxProject", "comboBoxSubproject", "comboBoxWorkpackage", "comboBoxText"}
        << QStringList{"Project:", "Subproject:", "Workpackage:", "Text:"};
    QTest::newRow("booking dialog") << "BookingDialog" << QStringList{"comboBoxType"} << QStringList{"Type:"};
}

// Qt on Linux names a combo box by its value: what it is for comes from exactly one label related to it.
void TestAccessibility::comboBoxLabels()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, labels);
    QNetworkAccessManager manager;
    std::unique_ptr<QDialog> shown;
    // Only borrowed: the fixture owns the main window, and `shown` owns a dialog.
    QWidget *window;
    if (dialog.isEmpty()) {
        f->createWindow();
        QVERIFY(f->waitIdle());
        window = f->window.get();
    } else {
        shown = makeDialog(dialog, *f, &manager);
        window = shown.get();
    }
    window->show();
    for (int i = 0; i < boxes.size(); ++i) {
        auto *box = window->findChild<QComboBox *>(boxes.at(i));
        QVERIFY(box);
        const auto relations = QAccessible::queryAccessibleInterface(box)->relations(QAccessible::Label);
        QStringList names;
        for (const auto &relation : relations)
            names << relation.first->text(QAccessible::Name);
        // Comparing whole lists demands exactly one label: none, a second one or a different text
        // fails.
        QCOMPARE(names, QStringList{labels.at(i)});
    }
}

// Each time field of the reminders is named by the switch of its row, not by the group around them.
void TestAccessibility::reminderFieldNames()
{
    QNetworkAccessManager manager;
    std::unique_ptr<QDialog> shown = makeDialog(QStringLiteral("SettingsDialog"), *f, &manager);
    auto *group = shown->findChild<QGroupBox *>(QStringLiteral("RemindersSettings"));
    QVERIFY(group);
    QStringList names;
    // findChildren() also finds hidden widgets, so the dialog needn't be shown for this.
    for (QTimeEdit *field : group->findChildren<QTimeEdit *>())
        names << QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
    QCOMPARE(names.size(), 8);
    QStringList expected;
    for (const char *name : {"checkBoxBreak", "labelBreakLength", "labelBreakShortestPart", "checkBoxDailyLimit",
                             "checkBoxDailyLimitWarning", "checkBoxClockOut", "checkBoxClockIn", "checkBoxAwayAsk"}) {
        QWidget *row = group->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY(row);
        // Buttons and labels share no base class with text(), so the widget's kind decides which
        // cast is used.
        const QString text = qobject_cast<QAbstractButton *>(row) ? qobject_cast<QAbstractButton *>(row)->text()
                                                                  : qobject_cast<QLabel *>(row)->text();
        // The "&" only marks the shortcut letter and is not part of the accessible name.
        expected << QString(text).remove(QLatin1Char('&'));
    }
    // The fields come in the order of the object tree, which need not match the list above, so
    // both sides are sorted before they are compared.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(names, expected);
}

// The longest project is shown whole, and what the box shows is its tooltip as well.
void TestAccessibility::projectBoxShowsAll()
{
    f->standin->server().addProject("P-3000", "Zeiterfassung Wartung und Weiterentwicklung");
    f->createWindow();
    QVERIFY(f->waitIdle());
    auto *box = f->child<QComboBox>("comboBoxProject");
    QTRY_COMPARE(box->count(), 3);
    const QString longest = QStringLiteral("Zeiterfassung Wartung und Weiterentwicklung (P-3000)");
    // The exact label must be found: findText() gives -1 otherwise, which clears the selection and
    // makes the checks below fail.
    box->setCurrentIndex(box->findText(longest));
    f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f->window.get(), testsupport::WaitMs));
    // The field the box draws its text in, at the box's current size.
    QStyleOptionComboBox option;
    option.initFrom(box);
    const int field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    const QString shown = MiddleElide::shownText(box);
    // Whether the label fits depends on the font and style of the machine, so the width is
    // measured and the matching result demanded. 0x2026 is the ellipsis character.
    if (box->fontMetrics().horizontalAdvance(longest) <= field) {
        QCOMPARE(shown, longest);
    } else {
        // Too narrow: the start of the label and the value in brackets stay.
        QVERIFY2(shown.startsWith(QLatin1String("Zeit")) && shown.endsWith(QLatin1String("(P-3000)")) &&
                     shown.contains(QChar(0x2026)),
                 qPrintable(shown));
    }
    // Much narrower still, the end of the text stays in view.
    box->resize(150, box->height());
    // Read straight after the resize, with no event processing in between in which the layout
    // could restore the width.
    const QString narrow = MiddleElide::shownText(box);
    QVERIFY2(narrow.endsWith(QLatin1String(")")) && narrow.contains(QChar(0x2026)), qPrintable(narrow));
    // However little the box can draw, the tooltip and the accessible value keep the full label.
    QCOMPARE(box->toolTip(), longest);
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), longest);
}

QTEST_MAIN(TestAccessibility)
void TestAccessibility::noIdentityOfAnEndedDialog_data()
{
    addDialogRows();
}

// A screen reader keeps what it learnt of an object under the object's identity on the bus: an identity
// that a closed dialog's objects had and that the window's fields get again is read with the dialog's role
// and interfaces (the date field was "Date dialog" after the sign-in, its parts unheard).
void TestAccessibility::noIdentityOfAnEndedDialog()
{
    QFETCH(QString, dialog);
    QNetworkAccessManager manager;
    std::unique_ptr<QDialog> shown = showDialog(dialog, *f, &manager);
    QVERIFY(shown);
    QSet<QAccessible::Id> ended{QAccessible::uniqueId(QAccessible::queryAccessibleInterface(shown.get()))};
    // Every object of the dialog as a reader walks it; the last one made is the identity Qt hands out next.
    const QList<QWidget *> parts = shown->findChildren<QWidget *>();
    for (QWidget *part : parts)
        ended.insert(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(part)));
    shown.reset();

    f->createWindow();
    QVERIFY(f->waitIdle());
    // The date field first, as the first field of the window, then every other control.
    auto *date = f->child<QWidget>("dateEditDate");
    QList<QWidget *> widgets = f->window->findChildren<QWidget *>();
    widgets.removeOne(date);
    widgets.prepend(date);
    QStringList faults;
    for (QWidget *widget : std::as_const(widgets)) {
        if (ended.contains(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget))))
            faults << describe(widget);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char(' '))));

    // Every date field reads as a spin button with its date.
    const QList<QDateTimeEdit *> dates = f->window->findChildren<QDateTimeEdit *>();
    for (QDateTimeEdit *date : dates) {
        QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(date);
        QCOMPARE(interface->role(), QAccessible::SpinBox);
        QCOMPARE(interface->text(QAccessible::Value), date->text());
        QVERIFY(interface->textInterface());
        QCOMPARE(interface->textInterface()->text(0, interface->textInterface()->characterCount()), date->text());
    }
}

#include "tst_accessibility.moc"
