// Everything without a mouse: tab chains in visual order, unique mnemonics, and the keys of the two lists.

#include "everydialog.h"
#include "mainwindowfixture.h"

#include "bookingdialog.h"
#include "clock.h"
#include "qtcompat.h"
#include "startup.h"
#include "timeassignmentdialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>

using namespace mwtest;

namespace {

// The control a focus widget belongs to: a part that hands its focus on (the field of a spin box) or an
// unnamed inner widget (the bar of a tab widget) stands for the named control around it; a button
// without a name is its text.
QString controlName(QWidget *widget)
{
    // Without an active window there is no focus widget, so a lost focus shows up in a comparison
    // as "(none)" instead of crashing the test.
    if (!widget)
        return QStringLiteral("(none)");
    // The climb ends at the first ancestor with a usable name, or at the window, which has no
    // parent. Unnamed buttons stop it on purpose: otherwise each button of a button box would be
    // reported as the box or dialog around it.
    while (widget->parentWidget() && ((widget->focusProxy() && widget->focusProxy()->isAncestorOf(widget)) ||
                                      widget->objectName().startsWith(QLatin1String("qt_")) ||
                                      (widget->objectName().isEmpty() && !qobject_cast<QAbstractButton *>(widget))))
        widget = widget->parentWidget();
    // An empty name is left here for an unnamed button, so "&OK" gives "OK", or for a window
    // without a name, which gives the empty string.
    if (widget->objectName().isEmpty())
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            return button->text().remove(QLatin1Char('&'));
    return widget->objectName();
}

// Key clicks in these tests go to QApplication::focusWidget(), which is null until a window of the
// application is active. Callers therefore have to check the result before they send keys; false
// means the window was not active within WaitMs.
bool activate(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, testsupport::WaitMs);
}

// Presses `key` from the focus on until the focus is back where it began; the controls it passed, the
// first one last. Date and time fields take Tab through their sections first: a control counts once.
QStringList chain(Qt::Key key)
{
    // The start is remembered before the first key. If nothing has the focus, the loop does not
    // run and the result is empty, which fails against any expected chain.
    QStringList passed;
    QWidget *start = QApplication::focusWidget();
    QWidget *last = start;
    // The limit of 80 presses ends the loop when the focus never returns to the start, for example
    // when it is caught between two other controls. The list then differs from the expected one
    // and the test fails instead of hanging.
    for (int i = 0; i < 80 && QApplication::focusWidget(); ++i) {
        // The focus widget is looked up anew for each press because the previous one moved it. A
        // real Shift+Tab arrives as Key_Backtab with Shift held, so the modifier is sent along.
        QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *now = QApplication::focusWidget();
        // A press that only moves between the sections of a date or time field leaves the focus
        // widget unchanged. It uses up one of the 80 presses but adds no name.
        if (now == last)
            continue;
        // The name is added before the test for the start, so a complete round ends with the
        // control it began at: from a, with b and c following, the result is b, c, a.
        passed << controlName(now);
        last = now;
        if (now == start)
            break;
    }
    return passed;
}

// The controls of a window that Tab reaches, in reading order: rows from top to bottom (a control whose
// middle is level with a row's first control joins that row), each row from left to right.
QList<QWidget *> readingOrder(QWidget *window)
{
    QList<QWidget *> controls;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // The mask keeps StrongFocus and WheelFocus, which contain the TabFocus bit, and drops
        // ClickFocus and NoFocus. Hidden controls, such as those on a tab page that is not
        // current, are left out because Tab skips them too.
        if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        // The inner field of a spin box or an editable combo box hands its focus to the control
        // around it. That control is in the list itself, so counting the field as well would give
        // it two entries.
        if (widget->focusProxy() && widget->focusProxy()->isAncestorOf(widget))
            continue;
        controls << widget;
    }
    // A widget's own geometry is relative to its parent. Mapping to the window makes controls from
    // different group boxes and pages comparable.
    const auto rect = [window](QWidget *widget) { return QRect(widget->mapTo(window, QPoint()), widget->size()); };
    // Sorting by the top edge first means that a row's first control is its highest one, which the
    // grouping below relies on.
    std::stable_sort(controls.begin(), controls.end(),
                     [&](QWidget *a, QWidget *b) { return rect(a).top() < rect(b).top(); });
    QList<QWidget *> ordered;
    for (int first = 0; first < controls.size();) {
        int end = first + 1;
        // With a first control at top 10 and height 24, its bottom is 33. A control at top 14 and
        // height 20 has its middle at 23 and joins the row; one at top 30 and height 24 has its
        // middle at 41 and starts the next row.
        while (end < controls.size() && rect(controls.at(end)).center().y() <= rect(controls.at(first)).bottom())
            ++end;
        QList<QWidget *> row = controls.mid(first, end - first);
        // Inside a row only the left edge counts, so controls of different heights whose tops
        // differ by a few pixels still come out from left to right.
        std::stable_sort(row.begin(), row.end(),
                         [&](QWidget *a, QWidget *b) { return rect(a).left() < rect(b).left(); });
        ordered << row;
        first = end;
    }
    return ordered;
}

// Returns the letter after the first single ampersand in lower case, or a null QChar if there is
// none. "&&" stands for a literal ampersand and is stepped over as a pair: "R&&D &Save" gives "s".
// Because of the lower case, "&Edit" and "&end" count as the same key.
QChar mnemonic(const QString &text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        // Skips the second half of the pair. Without this step the second ampersand of "&&D" would
        // be taken for a mnemonic marker and "d" returned.
        ++i;
    }
    return QChar();
}

// Mnemonics that occur twice among the texts of one scope, as "scope: x in A, B".
void findTwice(const QString &scope, const QStringList &texts, QStringList &twice)
{
    // Texts are grouped by key, so three texts with the same letter give one line with all three.
    // The map is sorted, which keeps the order of the report the same from run to run. Two equal
    // texts are a clash as well.
    QMap<QChar, QStringList> byKey;
    for (const QString &text : texts) {
        const QChar key = mnemonic(text);
        if (!key.isNull())
            byKey[key] << text;
    }
    for (auto it = byKey.constBegin(); it != byKey.constEnd(); ++it)
        if (it.value().size() > 1)
            twice << scope + QStringLiteral(": ") + it.key() + QStringLiteral(" in ") + it.value().join(", ");
}

// A window's own mnemonics (buttons, labels with a buddy, group boxes, tabs, the menu bar) form one scope,
// each of its menus another.
QStringList duplicateMnemonics(QWidget *window)
{
    // Unlike readingOrder, this does not filter by visibility. Controls on tab pages that are not
    // current are compared too, so a letter used on two different pages is reported.
    QStringList texts;
    QStringList twice;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts << button->text();
    // A label acts on its ampersand only if it has a buddy to pass the focus to; without one the
    // ampersand is plain text and must not count.
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy())
            texts << label->text();
    for (QGroupBox *group : window->findChildren<QGroupBox *>())
        texts << group->title();
    for (QTabBar *bar : window->findChildren<QTabBar *>())
        for (int i = 0; i < bar->count(); ++i)
            texts << bar->tabText(i);
    // The titles in the menu bar are reached with Alt and a letter just like the buttons, so they
    // belong in the same list of texts.
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        for (QAction *action : bar->actions())
            texts << action->text();
    findTwice(window->objectName(), texts, twice);
    // While a menu is open its letters apply to its own entries only, so the same letter may occur
    // in two menus. Separators have no text, hence no mnemonic, and drop out in findTwice.
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << action->text();
        findTwice(window->objectName() + QLatin1Char('/') + menu->objectName(), entries, twice);
    }
    return twice;
}

// The day behind the row numbers in the data tables. The booking rows are 0 to 3: 08:00 K, 12:00
// G, 12:30 K and 14:00 G. The time assignment rows are 0 for P1 and 1 for P2. The lengths match
// the bookings: 4 hours from 08:00 to 12:00 and 1.5 hours from 12:30 to 14:00, so P2 starts at
// 04:00 of working time, not at a time of day. Changing an entry here shifts the expectations of
// several tests.
const QStringList LongDay{"B K 080000", "T 000000 040000 P1", "B G 120000",
                          "B K 123000", "T 040000 013000 P2", "B G 140000"};

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mainWindowTabChain_data();
    void mainWindowTabChain();
    void dialogTabChains_data();
    void dialogTabChains();
    void mnemonics_data();
    void mnemonics();

    void listMenuKeys_data();
    void listMenuKeys();
    void enterEdits_data();
    void enterEdits();
    void deleteAsks_data();
    void deleteAsks();
    void insertCreates_data();
    void insertCreates();
    void editMenuCreates_data();
    void editMenuCreates();
    void enterPressesButtons_data();
    void enterPressesButtons();

    void focusReturns_data();
    void focusReturns();
    void focusReturnsToTheRow_data();
    void focusReturnsToTheRow();
    void focusLeftToADialog();
    void timelineWalk();
    void focusStaysOnTheStrip_data();
    void focusStaysOnTheStrip();

private:
    // The long day in the advanced view, the list `view` focused.
    QTreeView *advancedView(const QString &view);
    // "HH:mm:ss type" of a booking dialog, "HH:mm:ss project" of a time assignment dialog.
    static QString dialogValues(QDialog *dialog);
    // Waits a moment and says whether any change was sent.
    bool nothingChanged();

    // Set once in initTestCase and held until the test object is destroyed, so it covers the
    // fixtures of all tests.
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    // Made anew by init and dropped by cleanup, which Qt Test calls around each data row.
    // Bookings, queued answers and request counts of one row therefore do not reach the next.
    std::unique_ptr<Fixture> f;
    // Dialogs get only a pointer to it. As a member it outlives the dialogs, which are local to
    // the test functions.
    QNetworkAccessManager m_manager;
};

void TestKeyboard::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-keyboard"));
}

void TestKeyboard::init()
{
    // If the sign-in fails, Qt Test skips the test function, so the tests can take a signed-in
    // fixture for granted.
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestKeyboard::cleanup()
{
    // Runs after a failed check as well, so the window of a failed row is gone before the next row
    // makes its own.
    f.reset();
}

// Returns null if loading or activation fails, since QVERIFY cannot be used in a function that
// returns a value; callers check the pointer with QVERIFY. `view` has to be the object name of a
// tree view in the window.
QTreeView *TestKeyboard::advancedView(const QString &view)
{
    // The server is filled before the window is made, so that its first load already finds the
    // day. The focus is set last, after loading and activation, because both can move it.
    seed(f->standin->server(), LongDay);
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    if (!f->waitIdle() || !activate(f->window.get()))
        return nullptr;
    auto *tree = f->window->findChild<QTreeView *>(view);
    tree->setFocus(Qt::TabFocusReason);
    return tree;
}

void TestKeyboard::mainWindowTabChain_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("views");

    QTest::newRow("optimized view") << 0 << QStringList{"scrollArea"};
    QTest::newRow("advanced view") << 1 << QStringList{"treeViewBookings", "treeViewTimeAssignments"};
    // Built when first shown, yet in the chain where they are shown, before the status bar.
    QTest::newRow("week view") << 2 << QStringList{"treeWidgetDays", "treeWidgetProjects"};
    QTest::newRow("month view") << 3 << QStringList{"tableWidgetMonth", "treeWidgetMonthProjects"};
}

// Left to right along the top line, then the tabs and what the current tab shows.
void TestKeyboard::mainWindowTabChain()
{
    QFETCH(int, tab);
    QFETCH(QStringList, views);
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(tab);
    QVERIFY(f->waitIdle());
    QVERIFY(activate(f->window.get()));
    f->child<QWidget>("dateEditDate")->setFocus(Qt::TabFocusReason);

    const QStringList forward =
        QStringList{"pushButtonPrev",      "pushButtonNext", "timeEditTime",    "comboBoxProject", "comboBoxSubproject",
                    "comboBoxWorkpackage", "comboBoxText",   "pushButtonStart", "pushButtonEnd",   "tabWidget"} +
        views + QStringList{"labelAssignedTime", "labelBalance", "labelHolidays", "todayTimeLabel", "dateEditDate"};
    QCOMPARE(chain(Qt::Key_Tab), forward);
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    backward.removeFirst();
    backward << QStringLiteral("dateEditDate");
    QCOMPARE(chain(Qt::Key_Backtab), backward);
}

void TestKeyboard::dialogTabChains_data()
{
    addDialogRows();
}

// Tab passes every control once, in reading order, and comes back to the first.
void TestKeyboard::dialogTabChains()
{
    QFETCH(QString, dialog);
    f->settings->setTexte({"T1"});
    std::unique_ptr<QDialog> shown = makeDialog(dialog, *f, &m_manager);
    QVERIFY(activate(shown.get()));

    const QList<QWidget *> order = readingOrder(shown.get());
    // Every dialog has a control besides its buttons; an empty order would pass any chain.
    QVERIFY(order.size() > 1);
    QStringList expected;
    for (QWidget *widget : order)
        expected << controlName(widget);
    expected << expected.takeFirst();
    order.first()->setFocus(Qt::TabFocusReason);
    QCOMPARE(chain(Qt::Key_Tab), expected);
}

void TestKeyboard::mnemonics_data()
{
    QTest::addColumn<bool>("german");
    QTest::newRow("English") << false;
    QTest::newRow("German") << true;
}

void TestKeyboard::mnemonics()
{
    QFETCH(bool, german);
    QTranslator own;
    QTranslator framework;
    if (german) {
        // The translators are installed before the window and dialogs are made, because the texts
        // are looked up while those are built. The second catalogue covers texts that come from Qt
        // itself, such as standard buttons.
        QVERIFY(own.load(QStringLiteral(":/horolan/translations/horolan_de.qm")));
        const QString frameworkCatalogues = qtcompat::frameworkTranslationsPath();
        QVERIFY(framework.load(QStringLiteral("qtbase_de"), frameworkCatalogues));
        QCoreApplication::installTranslator(&own);
        QCoreApplication::installTranslator(&framework);
    }
    f->createWindow();
    QVERIFY(f->waitIdle());
    QStringList twice = duplicateMnemonics(f->window.get());
    // The temporary dialog lives until the end of the statement, long enough to be searched, and
    // is destroyed before the next one is made.
    for (const QString &name : dialogNames())
        twice << duplicateMnemonics(makeDialog(name, *f, &m_manager).get());
    // The duplicates are held as plain strings by now, so the translators can go before the check,
    // which leaves the function on failure. In the English row nothing was installed and the calls
    // have no effect.
    QCoreApplication::removeTranslator(&framework);
    QCoreApplication::removeTranslator(&own);
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
}

void TestKeyboard::listMenuKeys_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("key"); // 0: the context menu event a platform makes of the Menu key
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("row"); // -1: no current row
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("edited"); // what the dialog of the first entry shows; empty for a new entry

    const QStringList bookingRow{"Edit booking", "Delete booking"};
    const QStringList timeAssignmentRow{"Edit time assignment", "Delete time assignment"};
    const int menu = Qt::Key_Menu;
    const int f10 = Qt::Key_F10;
    const int shift = int(Qt::ShiftModifier);
    QTest::newRow("bookings, Menu key, row") << "treeViewBookings" << menu << 0 << 1 << bookingRow << "12:00:00 G";
    QTest::newRow("bookings, Shift+F10, row") << "treeViewBookings" << f10 << shift << 2 << bookingRow << "12:30:00 K";
    QTest::newRow("bookings, Menu key, no row")
        << "treeViewBookings" << menu << 0 << -1 << QStringList{"Create booking"} << "";
    QTest::newRow("time assignments, Shift+F10, row")
        << "treeViewTimeAssignments" << f10 << shift << 1 << timeAssignmentRow << "04:00:00 P2";
    QTest::newRow("time assignments, Shift+F10, no row")
        << "treeViewTimeAssignments" << f10 << shift << -1 << QStringList{"Create time assignment"} << "";
    QTest::newRow("time assignments, Menu key, row")
        << "treeViewTimeAssignments" << menu << 0 << 0 << timeAssignmentRow << "00:00:00 P1";
    // Some platforms deliver the Menu key as a ready-made event instead of a key press; this row
    // sends that event directly and expects the same result as the first row.
    QTest::newRow("bookings, context menu event, row")
        << "treeViewBookings" << 0 << 0 << 1 << bookingRow << "12:00:00 G";
}

// The menu belongs to the current row (or to the empty area): its first entry opens the dialog for it.
void TestKeyboard::listMenuKeys()
{
    QFETCH(QString, view);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, row);
    QFETCH(QStringList, entries);
    QFETCH(QString, edited);
    QTreeView *tree = advancedView(view);
    QVERIFY(tree);
    tree->setCurrentIndex(row < 0 ? QModelIndex() : tree->model()->index(row, 0));

    QStringList seen;
    whenMenu(entries.first(), &seen);
    QString shown;
    bool opened = false;
    whenDialog<QDialog>([&](QDialog *dialog) {
        opened = true;
        shown = dialogValues(dialog);
        dialog->reject();
    });
    if (key == 0) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint());
        QApplication::sendEvent(tree, &event);
    } else {
        QTest::keyClick(tree, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    // Opened from the keyboard, the menu starts on an entry (a screen reader hears it with the menu).
    QCOMPARE(seen, entries + QStringList{"(preselected)"});
    QTRY_VERIFY(opened);
    if (!edited.isEmpty())
        QCOMPARE(shown, edited);
    QVERIFY(nothingChanged());
}

void TestKeyboard::enterEdits_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("edited");

    QTest::newRow("booking") << "treeViewBookings" << 3 << "14:00:00 G";
    QTest::newRow("time assignment") << "treeViewTimeAssignments" << 1 << "04:00:00 P2";
}

void TestKeyboard::enterEdits()
{
    QFETCH(QString, view);
    QFETCH(int, row);
    QFETCH(QString, edited);
    QTreeView *tree = advancedView(view);
    QVERIFY(tree);
    tree->setCurrentIndex(tree->model()->index(row, 0));

    QString shown;
    whenDialog<QDialog>([&](QDialog *dialog) {
        shown = dialogValues(dialog);
        dialog->reject();
    });
    // Return on the main keyboard and Enter on the keypad are different key codes; the test uses
    // the first with a row and the second without one.
    QTest::keyClick(tree, Qt::Key_Return);
    QTRY_COMPARE(shown, edited);
    QVERIFY(nothingChanged());

    // Without a current row Enter does nothing.
    tree->setCurrentIndex(QModelIndex());
    QTest::keyClick(tree, Qt::Key_Enter, Qt::KeypadModifier);
    // That no dialog appears cannot be waited for as a condition, so the event loop runs for a
    // fixed time before the check.
    QTest::qWait(100);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestKeyboard::deleteAsks_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("left");

    const QString booking = QStringLiteral("Do you really want to delete the booking?");
    const QString timeAssignment = QStringLiteral("Do you really want to delete the time assignment?");
    // Row 1 is the booking at 12:00, so after Yes the other three are left; after Cancel all four
    // are.
    QTest::newRow("booking, yes") << "treeViewBookings" << 1 << int(QMessageBox::Yes) << booking
                                  << QStringList{"K 080000", "K 123000", "G 140000"};
    QTest::newRow("booking, cancel") << "treeViewBookings" << 1 << int(QMessageBox::Cancel) << booking
                                     << QStringList{"K 080000", "G 120000", "K 123000", "G 140000"};
    // The remaining time assignment is expected to keep its start at 04:00: deleting the first one
    // does not move the second forward.
    QTest::newRow("time assignment, yes") << "treeViewTimeAssignments" << 0 << int(QMessageBox::Yes) << timeAssignment
                                          << QStringList{"040000 013000 P2///"};
}

void TestKeyboard::deleteAsks()
{
    QFETCH(QString, view);
    QFETCH(int, row);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, left);
    QTreeView *tree = advancedView(view);
    QVERIFY(tree);
    tree->setCurrentIndex(tree->model()->index(row, 0));

    // The answer is queued before the key, since the question is asked while the deletion is being
    // handled.
    f->boxes->questionAnswers << QMessageBox::StandardButton(answer);
    QTest::keyClick(tree, Qt::Key_Delete);
    QTRY_COMPARE(f->boxes->boxes.size(), 1);
    QCOMPARE(f->boxes->boxes.first().text, question);
    // With Cancel as the default button, pressing Enter by reflex deletes nothing.
    QCOMPARE(f->boxes->boxes.first().defaultButton, QMessageBox::Cancel);
    QVERIFY(f->waitIdle(false));
    auto &server = f->standin->server();
    // The comparison uses what the server has stored, not what the list shows, so a deletion that
    // only changed the view would fail.
    QCOMPARE(view == QLatin1String("treeViewBookings") ? storedBookings(server) : storedTimeAssignments(server), left);
}

void TestKeyboard::insertCreates_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("row"); // -1: no current row
    // Operations travel through the table as int, which needs no metatype declaration, and are
    // cast back in the test.
    QTest::addColumn<int>("created");

    QTest::newRow("bookings, row") << "treeViewBookings" << 2 << int(standin::Operation::CreateBooking);
    QTest::newRow("bookings, no row") << "treeViewBookings" << -1 << int(standin::Operation::CreateBooking);
    QTest::newRow("time assignments, row")
        << "treeViewTimeAssignments" << 1 << int(standin::Operation::CreateTimeAssignment);
}

// Insert makes a new entry of the list's kind, whichever row is current.
void TestKeyboard::insertCreates()
{
    QFETCH(QString, view);
    QFETCH(int, row);
    QFETCH(int, created);
    QTreeView *tree = advancedView(view);
    QVERIFY(tree);
    tree->setCurrentIndex(row < 0 ? QModelIndex() : tree->model()->index(row, 0));

    QString shown;
    whenDialog<QDialog>([&](QDialog *dialog) {
        // The dialog's name doubles as the sign that it was shown: the test waits until the string
        // is no longer empty.
        shown = dialog->objectName();
        dialog->accept();
    });
    QTest::keyClick(tree, Qt::Key_Insert);
    QTRY_VERIFY(!shown.isEmpty());
    QVERIFY(f->waitIdle(false));
    auto &server = f->standin->server();
    // Exactly one create request and no update: with a current row, Insert must not turn into an
    // edit of that row. QCOMPARE needs the same type on both sides, hence the size_t.
    QCOMPARE(requests(server, standin::Operation(created)), size_t(1));
    QCOMPARE(requests(server, standin::Operation::UpdateBooking) +
                 requests(server, standin::Operation::UpdateTimeAssignment),
             size_t(0));
}

void TestKeyboard::editMenuCreates_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("created");

    QTest::newRow("booking") << 0 << "treeViewBookings" << int(standin::Operation::CreateBooking);
    QTest::newRow("time assignment") << 1 << "treeViewTimeAssignments" << int(standin::Operation::CreateTimeAssignment);
}

// The menu bar's Edit menu comes after File and creates entries from either view; while its list loads, an
// entry cannot be chosen.
void TestKeyboard::editMenuCreates()
{
    QFETCH(int, entry);
    QFETCH(QString, list);
    QFETCH(int, created);
    seed(f->standin->server(), LongDay);
    f->createWindow();
    QVERIFY(f->waitIdle());
    const QList<QAction *> menus = f->window->menuBar()->actions();
    // The menus and entries are addressed by position, so the counts are checked first; a new menu
    // or entry has to be taken into account here.
    QCOMPARE(menus.size(), 5);
    QCOMPARE(menus.at(1)->text(), QStringLiteral("&Edit"));
    const QList<QAction *> entries = menus.at(1)->menu()->actions();
    QCOMPARE(entries.size(), 2);
    QAction *action = entries.at(entry);

    auto *tree = f->window->findChild<QTreeView *>(list);
    // Disabling the list by hand imitates the state during loading. There is no wait before the
    // checks, so the action has to follow the list's enabled state at once, even when the list's
    // tab is not current.
    tree->setEnabled(false);
    QVERIFY(!action->isEnabled());
    tree->setEnabled(true);
    QVERIFY(action->isEnabled());

    bool shown = false;
    whenDialog<QDialog>([&](QDialog *dialog) {
        shown = true;
        dialog->accept();
    });
    action->trigger();
    QTRY_VERIFY(shown);
    QVERIFY(f->waitIdle(false));
    QCOMPARE(requests(f->standin->server(), standin::Operation(created)), size_t(1));
}

void TestKeyboard::enterPressesButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("bookings");

    // Only K 080000 remains after Start because the day is already running: the key books the time
    // on the project without a second K. End adds G 090000.
    QTest::newRow("Start, Return") << "pushButtonStart" << int(Qt::Key_Return) << 0 << QStringList{"K 080000"};
    QTest::newRow("End, keypad Enter") << "pushButtonEnd" << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                       << QStringList{"K 080000", "G 090000"};
}

void TestKeyboard::enterPressesButtons()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, bookings);
    // The clock is fixed before the window is made and stays so until the function ends, so the
    // result does not depend on when the test runs.
    FixedClock clock(QTime(9, 0));
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    QVERIFY(activate(f->window.get()));
    f->child<QTimeEdit>("timeEditTime")->setTime(QTime(9, 0));
    auto *pressed = f->window->findChild<QWidget *>(button);
    pressed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(f->waitIdle());
    QCOMPARE(storedBookings(f->standin->server()), bookings);
    // Either button books the time since 08:00. At 09:00 that is one hour, so the open assignment
    // of length 000000 becomes 010000.
    QCOMPARE(storedTimeAssignments(f->standin->server()).first(), QStringLiteral("000000 010000 P1///"));
}

void TestKeyboard::focusReturns_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused"); // after the reload
    QTest::addColumn<int>("days");        // the day shown after the reload, from today

    QTest::newRow("Switch") << "pushButtonStart" << int(Qt::Key_Space) << "pushButtonStart" << 0;
    QTest::newRow("End, then Start") << "pushButtonEnd" << int(Qt::Key_Space) << "pushButtonStart" << 0;
    QTest::newRow("previous day") << "pushButtonPrev" << int(Qt::Key_Space) << "pushButtonPrev" << -1;
    QTest::newRow("next day, Enter") << "pushButtonNext" << int(Qt::Key_Return) << "pushButtonNext" << 1;
    QTest::newRow("refresh") << "comboBoxText" << int(Qt::Key_F5) << "comboBoxText" << 0;
}

// The control that started a reload has the focus again once it ends, and the new figures are announced,
// after the date when the day shown has changed.
void TestKeyboard::focusReturns()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, focused);
    QFETCH(int, days);
    FixedClock clock(QTime(9, 0));
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    QVERIFY(activate(f->window.get()));
    f->child<QTimeEdit>("timeEditTime")->setTime(QTime(9, 0));
    auto *start = f->window->findChild<QWidget *>(control);
    start->setFocus(Qt::TabFocusReason);
    auto *announcement = f->child<QLabel>("labelAnnouncement");
    announcement->clear();

    QTest::keyClick(start, Qt::Key(key));
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(controlName(QApplication::focusWidget()), focused);
    const QString figures = f->child<QLabel>("labelAssignedTime")->text();
    QVERIFY(figures.startsWith(QLatin1String("Assigned time: ")));
    QCOMPARE(announcement->text(), days == 0
                                       ? figures
                                       : QLocale().toString(Clock::now().date().addDays(days), QLocale::LongFormat) +
                                             QStringLiteral(". ") + figures);
}

void TestKeyboard::focusReturnsToTheRow_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("current"); // after the reload

    QTest::newRow("booking edited") << "treeViewBookings" << int(Qt::Key_Return) << 2 << 2;
    QTest::newRow("time assignment edited") << "treeViewTimeAssignments" << int(Qt::Key_Return) << 0 << 0;
    // Once row 3 of four is deleted, rows 0 to 2 remain and the new last row, 2, is expected to be
    // current.
    QTest::newRow("last booking deleted") << "treeViewBookings" << int(Qt::Key_Delete) << 3 << 2;
    // The row number stays 0 but now means the former second assignment.
    QTest::newRow("first time assignment deleted") << "treeViewTimeAssignments" << int(Qt::Key_Delete) << 0 << 0;
}

// After OK in an edit dialog or Yes to a deletion the list has the focus again, on the same row or, once
// the row is gone, on its neighbour; not the other list.
void TestKeyboard::focusReturnsToTheRow()
{
    QFETCH(QString, view);
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, current);
    QTreeView *tree = advancedView(view);
    QVERIFY(tree);
    tree->setCurrentIndex(tree->model()->index(row, 0));
    // Counted before the key, since the check below needs the difference: 1 after a deletion, 0
    // after an edit.
    const int rows = tree->model()->rowCount();

    // A deletion asks through a message box and takes its answer from the queue; an edit opens a
    // real dialog, which is accepted unchanged.
    if (key == Qt::Key_Delete)
        f->boxes->questionAnswers << QMessageBox::Yes;
    else
        whenDialog<QDialog>([](QDialog *dialog) { dialog->accept(); });
    QTest::keyClick(tree, Qt::Key(key));
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE(rows - tree->model()->rowCount(), key == Qt::Key_Delete ? 1 : 0);
    // The platform activates the window again once the dialog has gone; this one does not.
    QVERIFY(activate(f->window.get()));
    QTRY_COMPARE(controlName(QApplication::focusWidget()), view);
    QCOMPARE(tree->currentIndex().row(), current);
}

// A dialog opened while the day loads keeps the focus; the window's control gets it back when it closes.
void TestKeyboard::focusLeftToADialog()
{
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    QVERIFY(activate(f->window.get()));
    auto *time = f->child<QWidget>("timeEditTime");
    time->setFocus(Qt::TabFocusReason);

    // A child of the window but kept on the stack: it is destroyed when the function returns,
    // before cleanup destroys the window.
    QDialog dialog(f->window.get());
    auto *field = new QLineEdit(&dialog);
    dialog.setModal(true);
    QVERIFY(activate(&dialog));
    field->setFocus(Qt::TabFocusReason);
    // The answers are handled only once the event loop runs again: the dialog is up before the reload ends.
    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    // The reload has ended, so the window has had its chance to restore the focus to timeEditTime
    // and must not have taken it from the open dialog.
    QCOMPARE(QApplication::focusWidget(), field);
    dialog.close();
    QVERIFY(activate(f->window.get()));
    QTRY_COMPARE(controlName(QApplication::focusWidget()), QStringLiteral("timeEditTime"));
}

// Down and Up walk the timeline's strips and labels; Tab leaves it for the status bar.
void TestKeyboard::timelineWalk()
{
    seed(f->standin->server(), LongDay);
    f->createWindow();
    QVERIFY(f->waitIdle());
    QVERIFY(activate(f->window.get()));
    auto *area = f->child<QWidget>("scrollArea");
    area->setFocus(Qt::TabFocusReason);
    QWidget *contents = f->child<QWidget>("scrollAreaWidgetContents");
    QList<QWidget *> items;
    // Only direct children with an accessible name count as stops. findChildren returns siblings
    // in child order, so the walk is expected to follow that order.
    for (QWidget *child : contents->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->accessibleName().isEmpty())
            items << child;
    // With at least five items the first, second, last but one and last are all different, so a
    // key that did not move the focus cannot pass by chance.
    QVERIFY(items.size() > 4);

    QStringList heard;
    // The name is read from whichever widget has the focus after the key, as a screen reader would
    // announce it.
    const auto walk = [&](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        heard << QApplication::focusWidget()->accessibleName();
    };
    // From the area itself the first Down goes to item 0, not past it. Then come item 1, the last
    // with End, the last but one with Up, and item 0 again with Home.
    walk(Qt::Key_Down);
    walk(Qt::Key_Down);
    walk(Qt::Key_End);
    walk(Qt::Key_Up);
    walk(Qt::Key_Home);
    const QStringList expected{items.at(0)->accessibleName(), items.at(1)->accessibleName(),
                               items.last()->accessibleName(), items.at(items.size() - 2)->accessibleName(),
                               items.at(0)->accessibleName()};
    QCOMPARE(heard, expected);
    QVERIFY(heard.first().startsWith(QLatin1String("START at 08:00")));
    // Pressed on the first item, a single Tab has to leave the whole timeline instead of stepping
    // to the next item.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("labelAssignedTime"));
    // Tab from the field before never lands on a strip.
    f->child<QWidget>("tabWidget")->setFocus(Qt::TabFocusReason);
    QCOMPARE(chain(Qt::Key_Tab).mid(0, 2), (QStringList{"scrollArea", "labelAssignedTime"}));
}

void TestKeyboard::focusStaysOnTheStrip_data()
{
    QTest::addColumn<QString>("strip");
    QTest::addColumn<QStringList>("serverDay"); // what the server holds before the refresh; empty: unchanged
    QTest::addColumn<QString>("focused");       // after the refresh

    QTest::newRow("same entry") << "END at 12:00" << QStringList() << "END at 12:00";
    QTest::newRow("entry gone, its neighbour")
        << "END at 14:00" << QStringList{"B K 080000", "T 000000 040000 P1", "B G 120000"} << "END at 12:00";
}

// F5 rebuilds every strip: the focus goes to the new strip of the entry it was on, or to the one at its
// place once the entry is gone, and not nowhere.
void TestKeyboard::focusStaysOnTheStrip()
{
    QFETCH(QString, strip);
    QFETCH(QStringList, serverDay);
    QFETCH(QString, focused);
    seed(f->standin->server(), LongDay);
    f->createWindow();
    QVERIFY(f->waitIdle());
    QVERIFY(activate(f->window.get()));
    QWidget *contents = f->child<QWidget>("scrollAreaWidgetContents");
    QPointer<QWidget> before;
    for (QWidget *child : contents->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->accessibleName().startsWith(strip))
            before = child;
    QVERIFY(before);
    before->setFocus(Qt::OtherFocusReason);
    if (!serverDay.isEmpty()) {
        f->standin->server().clearEntries();
        seed(f->standin->server(), serverDay);
    }

    QTest::keyClick(before, Qt::Key_F5);
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(!before);
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->parentWidget(), contents);
    QVERIFY2(QApplication::focusWidget()->accessibleName().startsWith(focused),
             qPrintable(QApplication::focusWidget()->accessibleName()));
}

// The format matches the `edited` columns, for example "12:00:00 G". Any other dialog gives a text
// that none of the tables contains, so opening the wrong one fails the comparison.
QString TestKeyboard::dialogValues(QDialog *dialog)
{
    if (auto *booking = qobject_cast<BookingDialog *>(dialog))
        return booking->time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + booking->type();
    if (auto *timeAssignment = qobject_cast<TimeAssignmentDialog *>(dialog))
        return timeAssignment->time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') +
               timeAssignment->project();
    return QStringLiteral("(other dialog)");
}

bool TestKeyboard::nothingChanged()
{
    // The wait keeps the event loop running, so a change sent with a delay is still counted. The
    // counts cover the whole data row, so this holds only in tests that make no change themselves;
    // requests that only read are not looked at.
    QTest::qWait(100);
    for (standin::Operation operation :
         {standin::Operation::CreateBooking, standin::Operation::UpdateBooking, standin::Operation::DeleteBooking,
          standin::Operation::CreateTimeAssignment, standin::Operation::UpdateTimeAssignment,
          standin::Operation::DeleteTimeAssignment})
        if (requests(f->standin->server(), operation) != 0)
            return false;
    return true;
}

// The include of the moc output is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
