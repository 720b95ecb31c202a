#include "mainwindowfixture.h"

#include "bookingdialog.h"
#include "bookingsmodel.h"
#include "clock.h"
#include "startup.h"
#include "timeassignmentdialog.h"
#include "timeassignmentsmodel.h"
#include "timeassignmentstrip.h"
#include "updatedialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>

#include <algorithm>

using namespace mwtest;
using standin::Operation;

namespace {

// The stand-in's records in a compact form: "K 080000" and "000000 023000 P1/S/W/T".
QStringList comboItems(QComboBox *box)
{
    QStringList items;
    // QComboBox marks a separator through the accessible description role and gives it no text of
    // its own. Mapping it to "---" makes its position comparable, so a box with one recent project
    // reads for example "Beta (P2)", "---", "Alpha (P1)".
    for (int i = 0; i < box->count(); ++i)
        items << (box->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                      ? QStringLiteral("---")
                      : box->itemText(i));
    return items;
}

// Builds a scripted error answer with an empty JSON object as its body. One pushed answer serves a
// single request, and the next request of that operation is answered normally again; the tests
// that refresh or retry after an error depend on that.
standin::Override failure(int status = 500)
{
    standin::Override answer;
    answer.status = status;
    answer.body = "{}";
    return answer;
}

} // namespace

// Takes the place of the desktop's file opener. QDesktopServices finds the slot by the name handed
// to setUrlHandler(), so "open" and its single QUrl parameter must stay as they are. The recorder
// has to outlive the registration, which is why the tests unset the handler while the object is
// still in scope.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Kept in the order of opening and with duplicates, so opening the same file twice would show
    // up as two equal entries.
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// Qt Test runs the private slots as tests: initTestCase() once, then init() and cleanup() around
// each test and each data row. Rows therefore share no window, server records or scripted answers,
// and no test may count on what an earlier one left behind.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructionRequestsAndTitle();
    void updateCheck_data();
    void updateCheck();

    void dayCheckRunsOnceAfterLaterAnswer_data();
    void dayCheckRunsOnceAfterLaterAnswer();
    void refusedListLoad_data();
    void refusedListLoad();
    void failedListLoad_data();
    void failedListLoad();
    void dayNavigation();
    void comboBoxes_data();
    void comboBoxes();
    void stripsNamedWhenProjectsArriveLate();

    void startAndEnd_data();
    void startAndEnd();
    void startFillsRecentLists();
    void failedPressStep_data();
    void failedPressStep();
    void secondPressIgnored_data();
    void secondPressIgnored();

    void reportFromStandin_data();
    void reportFromStandin();
    void reportLabels_data();
    void reportLabels();
    void reportRequestRules();
    void reportFailureRequestsAgain();
    void reportRequestedWhileOneLoads_data();
    void reportRequestedWhileOneLoads();
    void openReportWritesNewFiles();

    void menuEntries_data();
    void menuEntries();
    void createBooking();
    void createBookingOnTheClocksMinute();
    void editBookingReloadsOnlyBookings();
    void deleteBooking_data();
    void deleteBooking();
    void createTimeAssignment();
    void editTimeAssignment();
    void deleteTimeAssignment();
    void retryAfterFailure_data();
    void retryAfterFailure();
    void failedDeleteLeavesWindowUsable();
    void cancelledDialogSendsNothing();

    void wholeWorkingDay();
    void invalidTimeSendsNothing();
    void serverTextShownAsText();

private:
    QPoint rowPos(QTreeView *view, int row);
    QPoint belowRows(QTreeView *view);

    // Created once and kept for the whole run. It is declared before the fixture, so it is
    // destroyed after it, members being destroyed in reverse order.
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    // Lives for one test or one data row: init() creates it and cleanup() destroys it, so pointers
    // taken from it must not be kept across tests.
    std::unique_ptr<Fixture> f;
};

// The organization and application names come first because Qt derives its default settings store
// and standard paths from them. The temporary settings location and the resources follow, all
// before init() builds the first Fixture.
void TestMainWindow::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-tst-mainwindow"));
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    horolanInitResources();
}

// Signing in is part of the setup because the tests create the window for a known user. If it
// fails, QVERIFY marks init() as failed and Qt Test does not run the test function for this row.
void TestMainWindow::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestMainWindow::cleanup()
{
    f.reset();
}

// Gives the centre of the row's first cell in viewport coordinates, the system visualRect() works
// in. The model must already hold the row: an invalid index yields an empty rectangle whose centre
// says nothing about the row. The callers therefore wait for the lists first.
QPoint TestMainWindow::rowPos(QTreeView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

// Picks a point three pixels above the viewport's lower edge. This counts on the list being short
// enough to leave that area empty; with rows down to the edge the point would hit one of them and
// bring up the row's menu instead of the create menu.
QPoint TestMainWindow::belowRows(QTreeView *view)
{
    return QPoint(5, view->viewport()->height() - 3);
}

void TestMainWindow::constructionRequestsAndTitle()
{
    f->createWindow();
    QVERIFY(f->waitIdle());
    // Both arguments go into a single arg() call, which fills the markers in ascending order, %0
    // before %1, and does not search the inserted user text for further markers.
    QCOMPARE(f->window->windowTitle(), QStringLiteral("Horolan - %0 (%1)").arg(f->user.text, f->user.email));
    QCOMPARE(f->window->size(), QSize(1242, 581));
    QCOMPARE(f->child<QAction>("actionQuit")->shortcut(), QKeySequence(QKeySequence::Quit));
    QCOMPARE(f->child<QAction>("actionRefresh")->shortcut(), QKeySequence(QKeySequence::Refresh));
    QCOMPARE(f->child<QDateEdit>("dateEditDate")->date(), QDate::currentDate());

    // Creating the window is enough to ask for the projects once, for today's date, and for one
    // report. The counts taken here are the base for those after the refresh below: the projects
    // stay at one while bookings and report reach two.
    const auto projects = f->standin->server().received(Operation::GetProjects);
    QCOMPARE(projects.size(), size_t(1));
    QVERIFY(QString::fromStdString(projects.front().query).contains(QStringLiteral("date=%1").arg(Fixture::today())));
    QCOMPARE(requests(f->standin->server(), Operation::ReportPath), size_t(1));

    // Later refreshes ask for the lists and the report again, never for the projects.
    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    QCOMPARE(requests(f->standin->server(), Operation::GetProjects), size_t(1));
    QCOMPARE(requests(f->standin->server(), Operation::GetBookings), size_t(2));
    QCOMPARE(requests(f->standin->server(), Operation::ReportPath), size_t(2));
}

void TestMainWindow::updateCheck_data()
{
    QTest::addColumn<int>("years"); // the program's clock, years from the machine's; 0: not set
    QTest::addColumn<QDate>("lastUpdateCheck");
    QTest::addColumn<bool>("checks");
    const QDate today = QDate::currentDate();
    // An invalid QDate stands for a check that was never made. A check is due when there is no
    // earlier one or when it lies before the current day; one from today or from a day still to
    // come suppresses it.
    QTest::newRow("never") << 0 << QDate() << true;
    QTest::newRow("yesterday") << 0 << today.addDays(-1) << true;
    QTest::newRow("today") << 0 << today << false;
    QTest::newRow("tomorrow") << 0 << today.addDays(1) << false;
    // Whether a check is due is read on the program's clock, as everything else of the day is.
    QTest::newRow("clock ahead, checked the day before") << 5 << today.addYears(5).addDays(-1) << true;
    // By the machine's date this last check is five years old and would be due. On the clock set
    // back by five years it took place on the same day, so no request may go out.
    QTest::newRow("clock back, checked that day") << -5 << today.addYears(-5) << false;
}

void TestMainWindow::updateCheck()
{
    QFETCH(int, years);
    QFETCH(QDate, lastUpdateCheck);
    QFETCH(bool, checks);
    // Zero leaves the running clock alone. Otherwise the program's clock stands still at 10:00 on
    // the shifted day, and it has to be set before the window is created, because the check
    // belongs to the window's start.
    if (years)
        Clock::setFixed(QDateTime(QDate::currentDate().addYears(years), QTime(10, 0)));
    // Scope guard: a shared_ptr with a custom deleter calls it on destruction even for a null
    // pointer, also when a failing check returns early. The clock is static, so without the reset
    // the following tests would still see the shifted day.
    const std::shared_ptr<void> realClock(nullptr, [](void *) { Clock::setFixed(QDateTime()); });
    f->settings->setLastUpdateCheck(lastUpdateCheck);
    // With no releases to offer, a check that does take place ends in its request, which is what
    // the test counts.
    f->standin->server().setReleases({});
    f->createWindow();
    QVERIFY(f->waitIdle());
    // A request that must come can be polled for. One that must not come has no event to wait for,
    // so the other branch gives it 300 ms to appear and then expects a count of zero.
    if (checks) {
        QTRY_COMPARE(requests(f->standin->server(), Operation::Releases), size_t(1));
    } else {
        QVERIFY(!f->window->findChild<UpdateDialog *>());
        QTest::qWait(300);
        QCOMPARE(requests(f->standin->server(), Operation::Releases), size_t(0));
    }
}

void TestMainWindow::dayCheckRunsOnceAfterLaterAnswer_data()
{
    QTest::addColumn<bool>("bookingsLate");
    QTest::addColumn<bool>("legal");
    QTest::newRow("bookings later, clean day") << true << true;
    QTest::newRow("time assignments later, clean day") << false << true;
    QTest::newRow("bookings later, illegal day") << true << false;
    QTest::newRow("time assignments later, illegal day") << false << false;
}

// The day can be judged only when both lists are in. One list is held back while the other arrives
// at once, and the test checks that nothing is unlocked in between and that the check then runs
// exactly once, whichever list is the late one.
void TestMainWindow::dayCheckRunsOnceAfterLaterAnswer()
{
    QFETCH(bool, bookingsLate);
    QFETCH(bool, legal);
    auto &server = f->standin->server();
    const int day = Fixture::today();
    // Times and spans are numbers in HHMMSS form, so 80000 is 08:00:00 and 40000 is four hours.
    // The legal day books 08:00 to 12:00 and assigns those four hours. The illegal one has no end
    // booking although its one-hour assignment is already closed.
    const int k = addBooking(server, day, 80000, "K");
    const int g = legal ? addBooking(server, day, 120000, "G") : 0;
    const int t = addTimeAssignment(server, day, 0, legal ? 40000 : 10000, "P1");

    // The late list is answered by a scripted copy of the stored one, held back well past the other one.
    standin::Override late;
    late.delayMs = 4000;
    if (bookingsLate) {
        // The scripted body repeats the IDs, date and times of the records just stored, so the
        // client gets the same day from the late answer as from a normal one. The end booking is
        // added only on the legal day, as g stays 0 otherwise.
        std::string body = "[{\"bookingNr\":" + std::to_string(k) + ",\"bookingDate\":" + std::to_string(day) +
                           ",\"bookingTime\":80000,\"bookingTimespan\":0,\"bookingType\":\"K\",\"text\":\"\"}";
        if (legal)
            body += ",{\"bookingNr\":" + std::to_string(g) + ",\"bookingDate\":" + std::to_string(day) +
                    ",\"bookingTime\":120000,\"bookingTimespan\":0,\"bookingType\":\"G\",\"text\":\"\"}";
        late.body = body + "]";
        server.pushOverride(Operation::GetBookings, late);
    } else {
        late.body = "[{\"bookingNr\":" + std::to_string(t) + ",\"bookingDate\":" + std::to_string(day) +
                    ",\"bookingTime\":0,\"bookingTimespan\":" + (legal ? "40000" : "10000") +
                    ",\"text\":\"\",\"koWertList\":[{\"value\":\"P1\"},{\"value\":\"\"},{\"value\":\"\"}]}]";
        server.pushOverride(Operation::GetTimeAssignments, late);
    }

    f->createWindow();
    // The prompt answer is in, the held one is not: a check run now would already unlock the navigation.
    auto *prompt = f->child<QTreeView>(bookingsLate ? "treeViewTimeAssignments" : "treeViewBookings");
    // The prompt list's row count shows that its answer was processed: one time assignment, or the
    // bookings, which are two on the legal day and one on the illegal day. Only then does the
    // locked refresh action prove that the window is still waiting for the other list.
    QTRY_COMPARE(prompt->model()->rowCount(), bookingsLate ? 1 : (legal ? 2 : 1));
    QVERIFY(!f->child<QAction>("actionRefresh")->isEnabled());
    QVERIFY(f->waitIdle());
    QTest::qWait(600); // past the held answer, so a second check would have shown by now

    // The strip counts and the box count both reveal a check that ran twice: strips drawn twice
    // would double the first, and an illegal day would raise a second box. On the illegal day the
    // strips drawn before the problem was found remain.
    QCOMPARE(f->bookingStrips(), legal ? 2 : 1);
    QCOMPARE(f->timeAssignmentStrips(), 1);
    QCOMPARE(f->boxes->count(QStringLiteral("Illegal state!")), legal ? 0 : 1);
    QCOMPARE(f->boxes->boxes.size(), legal ? 0 : 1);
    QCOMPARE(f->child<QPushButton>("pushButtonStart")->isEnabled(), legal);
    // The first label in the status bar is the assigned total, and findChildren() returns the
    // labels in the order they became children. The illegal day has no total to compare; there the
    // timeline must end with the abort notice instead.
    if (legal)
        QCOMPARE(f->window->statusBar()->findChildren<QLabel *>().at(0)->text(),
                 QStringLiteral("Assigned time: 04:00h"));
    else
        QCOMPARE(f->timelineLabels().last(), QStringLiteral("Strip rendering aborted due error."));
}

void TestMainWindow::refusedListLoad_data()
{
    QTest::addColumn<bool>("bookingsRefused");
    QTest::addColumn<bool>("timeAssignmentsRefused");
    QTest::newRow("bookings") << true << false;
    QTest::newRow("time assignments") << false << true;
    QTest::newRow("both") << true << true;
}

// Covers a refresh that the client turns down at once, because the same operation is still
// pending, as opposed to a request the server answers with an error. The window must report it,
// stay navigable and recover with the next refresh.
void TestMainWindow::refusedListLoad()
{
    QFETCH(bool, bookingsRefused);
    QFETCH(bool, timeAssignmentsRefused);
    seed(f->standin->server(), {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    QCOMPARE(f->bookingStrips(), 2);

    // A request of the client's own keeps the operation pending, so the model's refresh is refused.
    const QDate today = QDate::currentDate();
    // The spies are set up before the requests so that no answer can slip past them. Each one has
    // to count a single answer later, either to the request made here or to the window's own.
    QSignalSpy bookingAnswers(f->horolan.get(), &Horolan::getBookingsFinished);
    QSignalSpy timeAssignmentAnswers(f->horolan.get(), &Horolan::getTimeAssignmentsFinished);
    if (bookingsRefused)
        QVERIFY(f->horolan->doGetBookings(f->user.userId, today, today));
    if (timeAssignmentsRefused)
        QVERIFY(f->horolan->doGetTimeAssignments(f->user.userId, today, today));
    f->window->refresh(false);
    QVERIFY(f->waitIdle(false));
    // One box is expected in all three rows, so two refused lists must not lead to two messages.
    QTRY_COMPARE(f->boxes->titles(), QStringList{QStringLiteral("Unknown error occured!")});
    QCOMPARE(f->boxes->boxes.at(0).text, QStringLiteral("Unknown error occured!"));
    QVERIFY(f->boxes->boxes.at(0).parent == f->window.get());
    // Leaving the day must remain possible, while the controls that would write to it are locked.
    // Only the view of a refused list is disabled; the other list did load, but without its
    // counterpart no strips may be drawn.
    QVERIFY(!f->child<QDateEdit>("dateEditDate")->isReadOnly());
    QVERIFY(f->child<QPushButton>("pushButtonPrev")->isEnabled());
    QVERIFY(f->child<QPushButton>("pushButtonNext")->isEnabled());
    QVERIFY(f->child<QAction>("actionToday")->isEnabled());
    QVERIFY(!f->child<QPushButton>("pushButtonStart")->isEnabled());
    QVERIFY(!f->child<QTimeEdit>("timeEditTime")->isEnabled());
    QVERIFY(!f->child<QComboBox>("comboBoxProject")->isEnabled());
    QCOMPARE(f->child<QTreeView>("treeViewBookings")->isEnabled(), !bookingsRefused);
    QCOMPARE(f->child<QTreeView>("treeViewTimeAssignments")->isEnabled(), !timeAssignmentsRefused);
    QCOMPARE(f->bookingStrips() + f->timeAssignmentStrips(), 0);

    // Once the lists are answered (the client's own request or the window's), the next refresh goes through.
    QTRY_COMPARE(bookingAnswers.size(), 1);
    QTRY_COMPARE(timeAssignmentAnswers.size(), 1);
    // This refresh has to wait for both answers above. Started earlier, it would meet the
    // operation still pending and be refused like the first one. The box count staying at one
    // shows that it was accepted.
    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());
    QCOMPARE(f->bookingStrips(), 2);
    QCOMPARE(f->boxes->boxes.size(), 1);
}

void TestMainWindow::failedListLoad_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("view");
    // The operation travels through the table as an int, a type the meta-type system already
    // knows, and is cast back where it is used.
    QTest::newRow("bookings") << int(Operation::GetBookings) << "Could not load bookings!"
                              << "treeViewBookings";
    QTest::newRow("time assignments") << int(Operation::GetTimeAssignments) << "Could not load time assignments!"
                                      << "treeViewTimeAssignments";
}

void TestMainWindow::failedListLoad()
{
    QFETCH(int, operation);
    QFETCH(QString, title);
    QFETCH(QString, view);
    seed(f->standin->server(), {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    // Only the first load of this list fails. The refresh at the end of the test gets the seeded
    // records, which is how the recovery can be checked.
    f->standin->server().pushOverride(Operation(operation), failure());
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->boxes->boxes.size(), 1);

    const SeenBox box = f->boxes->boxes.at(0);
    QCOMPARE(box.title, title);
    // The message repeats the title, then a blank line, then a detail. The size must exceed the
    // title by more than the two line breaks, so an empty detail fails the test without its
    // wording being fixed here.
    QVERIFY2(box.text.startsWith(title + "\n\n") && box.text.size() > title.size() + 2, qPrintable(box.text));
    // This box has no parent, unlike the one for a refused refresh, which belongs to the window.
    QVERIFY(box.parent == nullptr);
    QVERIFY(!f->window->findChild<QTreeView *>(view)->isEnabled());
    QCOMPARE(f->bookingStrips() + f->timeAssignmentStrips(), 0);
    QVERIFY(!f->child<QPushButton>("pushButtonStart")->isEnabled());
    QVERIFY(f->child<QPushButton>("pushButtonNext")->isEnabled());
    QCOMPARE(f->window->statusBar()->findChildren<QLabel *>().at(0)->text(), QStringLiteral("Assigned time: ???"));

    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());
    QCOMPARE(f->bookingStrips(), 2);
    QVERIFY(f->window->findChild<QTreeView *>(view)->isEnabled());
}

void TestMainWindow::dayNavigation()
{
    f->createWindow();
    QVERIFY(f->waitIdle());
    auto &server = f->standin->server();
    auto *date = f->child<QDateEdit>("dateEditDate");
    const QDate today = QDate::currentDate();
    // Reads the query of the newest bookings request. It may be used only after at least one such
    // request has arrived, since back() on an empty container is undefined; the first load before
    // it takes care of that.
    const auto lastQuery = [&]() {
        return QString::fromStdString(server.received(Operation::GetBookings).back().query);
    };

    // The date changes at once, within the click, while the lists are still on their way. The
    // checks that follow must therefore come before the wait, or the lock would already be lifted.
    QTest::mouseClick(f->child<QPushButton>("pushButtonPrev"), Qt::LeftButton);
    QCOMPARE(date->date(), today.addDays(-1));
    // Locked while loading.
    QVERIFY(date->isReadOnly());
    QVERIFY(!f->child<QAction>("actionToday")->isEnabled());
    QVERIFY(!f->child<QPushButton>("pushButtonNext")->isEnabled());
    QVERIFY(f->waitIdle(false));
    QVERIFY(lastQuery().contains(QStringLiteral("start=%1").arg(today.addDays(-1).toString("yyyyMMdd"))));

    f->child<QAction>("actionToday")->trigger();
    QCOMPARE(date->date(), today);
    QVERIFY(f->waitIdle(false));
    QVERIFY(lastQuery().contains(QStringLiteral("start=%1").arg(today.toString("yyyyMMdd"))));

    QTest::mouseClick(f->child<QPushButton>("pushButtonNext"), Qt::LeftButton);
    QCOMPARE(date->date(), today.addDays(1));
    QVERIFY(f->waitIdle(false));
    QVERIFY(lastQuery().contains(QStringLiteral("end=%1").arg(today.addDays(1).toString("yyyyMMdd"))));

    f->child<QAction>("actionToday")->trigger();
    QVERIFY(f->waitIdle(false));
    // Going to today from today leaves the date unchanged and must not load anything. One count
    // serves for both operations because the loads so far asked for the two lists together.
    const size_t before = requests(server, Operation::GetBookings);
    f->child<QAction>("actionToday")->trigger();
    QTest::qWait(300);
    QCOMPARE(requests(server, Operation::GetBookings), before);
    QCOMPARE(requests(server, Operation::GetTimeAssignments), before);
    QVERIFY(f->boxes->boxes.isEmpty());
}

void TestMainWindow::comboBoxes_data()
{
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("afterData");
    QTest::addColumn<QStringList>("missingAfter");
    // Before the projects arrive neither recent value has a label, so only the separator is shown.
    // Afterwards P2 moves to the top and PX stays out because the server does not know it. P2 thus
    // gets one warning, and PX a second one when the lookup is repeated.
    QTest::newRow("recent with an unknown value")
        << QStringList{"P2", "PX"} << QStringList{"---"} << QStringList{"Beta2 (P2)", "---", "Alpha (P1)", "Gamma (P3)"}
        << QStringList{"P2", "", "P1", "P3"} << QStringList{"PX"};
    // Without recent values there is nothing to set apart, so no separator may appear either
    // before or after the projects arrive.
    QTest::newRow("no recent values") << QStringList{} << QStringList{}
                                      << QStringList{"Alpha (P1)", "Beta2 (P2)", "Gamma (P3)"}
                                      << QStringList{"P1", "P2", "P3"} << QStringList{};
    // "p1" does not match the project P1. The upper part stays empty, the separator comes first
    // with empty item data, and P1 remains in its usual place below.
    QTest::newRow("case-sensitive") << QStringList{"p1"} << QStringList{"---"}
                                    << QStringList{"---", "Alpha (P1)", "Beta2 (P2)", "Gamma (P3)"}
                                    << QStringList{"", "P1", "P2", "P3"} << QStringList{"p1"};
}

void TestMainWindow::comboBoxes()
{
    QFETCH(QStringList, recent);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, afterData);
    QFETCH(QStringList, missingAfter);
    f->settings->setProjects(recent);
    f->settings->setSubprojects({"s1", "s2"});
    f->settings->setTexte({"t1"});
    standin::Override projects;
    // P2 is listed twice on purpose. The expected result holds a single entry for it, between P1
    // and P3, with the later label Beta2.
    projects.body = R"({"elements":[{"label":"Alpha","value":"P1"},{"label":"Beta","value":"P2"},)"
                    R"({"label":"Gamma","value":"P3"},{"label":"Beta2","value":"P2"}]})";
    // The delay keeps the window without projects long enough to compare its first state; the
    // settings have to be filled before that, as the recent values are read while the window is
    // built.
    projects.delayMs = 200;
    f->standin->server().pushOverride(Operation::GetProjects, projects);

    // Must exist before the window, because the first round of "cannot find project" warnings is
    // expected as soon as createWindow() returns.
    WarningLog log;
    f->createWindow();
    auto *project = f->child<QComboBox>("comboBoxProject");
    QCOMPARE(comboItems(project), before);
    for (const QString &value : recent)
        QCOMPARE(log.count(QStringLiteral("cannot find project \"%1\"").arg(value)), 1);

    QVERIFY(f->waitIdle());
    QTRY_COMPARE(comboItems(project), after);
    // Item texts are for display, whereas the data holds the bare project value that lookups with
    // findData() rely on. Both are compared, including the empty data of the separator.
    QStringList data;
    for (int i = 0; i < project->count(); ++i)
        data << project->itemData(i).toString();
    QCOMPARE(data, afterData);
    for (const QString &value : recent)
        QCOMPARE(log.count(QStringLiteral("cannot find project \"%1\"").arg(value)), 1 + missingAfter.count(value));

    // These boxes take their recent values from the settings alone and do not wait for the server.
    // Their edit field starts empty even when there are entries, so an old value is not picked up
    // unnoticed and the placeholder stays visible.
    auto *subproject = f->child<QComboBox>("comboBoxSubproject");
    QCOMPARE(comboItems(subproject), (QStringList{"s1", "s2"}));
    QCOMPARE(subproject->currentText(), QString());
    QCOMPARE(f->child<QComboBox>("comboBoxWorkpackage")->count(), 0);
    QCOMPARE(f->child<QComboBox>("comboBoxText")->currentText(), QString());
    QCOMPARE(subproject->lineEdit()->placeholderText(), QStringLiteral("Subproject"));
}

// A strip can be drawn before its project's label is known. It then shows the bare value "P1" and
// has to become "Alpha (P1)" when the projects arrive, without strips being added or the day's
// state being disturbed.
void TestMainWindow::stripsNamedWhenProjectsArriveLate()
{
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    standin::Override late;
    late.delayMs = 8000;
    late.body = R"({"elements":[{"label":"Alpha","value":"P1"}]})";
    server.pushOverride(Operation::GetProjects, late);
    f->createWindow();
    QVERIFY(f->waitIdle(false));

    // Finds the strips anew on each call, since QTRY_COMPARE evaluates it repeatedly and the
    // strips may have been replaced in the meantime.
    auto projectTexts = [this]() {
        QStringList texts;
        for (auto *strip : f->window->findChildren<TimeAssignmentStrip *>())
            texts << strip->findChild<QLabel *>(QStringLiteral("labelProject"))->text();
        return texts;
    };
    QCOMPARE(projectTexts(), QStringList{"P1"});
    QTRY_COMPARE(projectTexts(), QStringList{"Alpha (P1)"});
    QCOMPARE(f->bookingStrips(), 2);
    QCOMPARE(f->timelineLabels(), QStringList());
    QVERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());
    QVERIFY(f->boxes->boxes.isEmpty());
}

// Seeds read "B type time" and "T start span project". A time assignment's start is counted in
// working time from the first booking of the day, and a span of 000000 marks the one still
// running. The expected lists use the stored form, with project, subproject, workpackage and text
// joined by slashes.
void TestMainWindow::startAndEnd_data()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QStringList>("timeAssignments");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QTime>("minimum");

    QTest::newRow("start on an empty day")
        << QStringList{} << "pushButtonStart" << QTime(8, 0) << QStringList{"K 080000"}
        << QStringList{"000000 000000 P1/S/W/T"} << "Switch" << QTime(8, 1);
    // The booking drops the seconds: pressed at 08:00:45, it is stored as 080000, and the next
    // press is possible from 08:01.
    QTest::newRow("start with seconds") << QStringList{} << "pushButtonStart" << QTime(8, 0, 45)
                                        << QStringList{"K 080000"} << QStringList{"000000 000000 P1/S/W/T"} << "Switch"
                                        << QTime(8, 1);
    // Switching writes no booking. P2 has been running since 08:00, so at 10:30 its span becomes
    // 023000, and the new assignment starts at that same offset with an open span.
    QTest::newRow("switch") << QStringList{"B K 080000", "T 000000 000000 P2"} << "pushButtonStart" << QTime(10, 30)
                            << QStringList{"K 080000"} << QStringList{"000000 023000 P2///", "023000 000000 P1/S/W/T"}
                            << "Switch" << QTime(10, 31);
    // Unlike a booking, a span keeps its seconds: 08:00:00 to 10:30:45 gives 023045. The earliest
    // next time follows from it, 08:00:00 plus 02:30:45 plus one minute, which is 10:31:45.
    QTest::newRow("switch with seconds") << QStringList{"B K 080000", "T 000000 000000 P2"} << "pushButtonStart"
                                         << QTime(10, 30, 45) << QStringList{"K 080000"}
                                         << QStringList{"000000 023045 P2///", "023045 000000 P1/S/W/T"} << "Switch"
                                         << QTime(10, 31, 45);
    // The break does not count as working time. The new assignment begins at 040000, right after
    // the four hours of the morning, although 04:30 have passed on the clock; the earliest next
    // time does follow the clock and is 12:31.
    QTest::newRow("start after a break") << QStringList{"B K 080000", "T 000000 040000 P2", "B G 120000"}
                                         << "pushButtonStart" << QTime(12, 30)
                                         << QStringList{"K 080000", "G 120000", "K 123000"}
                                         << QStringList{"000000 040000 P2///", "040000 000000 P1/S/W/T"} << "Switch"
                                         << QTime(12, 31);
    // From 08:30 to 12:00 are 03:30 of working time. The running assignment started at 02:00, so
    // ending the day closes it with 013000.
    QTest::newRow("end") << QStringList{"B K 083000", "T 000000 020000 P1", "T 020000 000000 P2"} << "pushButtonEnd"
                         << QTime(12, 0) << QStringList{"K 083000", "G 120000"}
                         << QStringList{"000000 020000 P1///", "020000 013000 P2///"} << "Start" << QTime(12, 1);
}

void TestMainWindow::startAndEnd()
{
    QFETCH(QStringList, day);
    QFETCH(QString, button);
    QFETCH(QTime, time);
    QFETCH(QStringList, bookings);
    QFETCH(QStringList, timeAssignments);
    QFETCH(QString, startText);
    QFETCH(QTime, minimum);
    auto &server = f->standin->server();
    seed(server, day);
    f->createWindow();
    QVERIFY(f->waitIdle());
    // The projects may arrive after the lists. findData() would return -1 until they are in, and
    // the press would then go out without a project.
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    QVERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());

    auto *project = f->child<QComboBox>("comboBoxProject");
    project->setCurrentIndex(project->findData(QStringLiteral("P1")));
    f->child<QComboBox>("comboBoxSubproject")->setCurrentText(QStringLiteral("S"));
    f->child<QComboBox>("comboBoxWorkpackage")->setCurrentText(QStringLiteral("W"));
    f->child<QComboBox>("comboBoxText")->setCurrentText(QStringLiteral("T"));
    // Counted just before the press, so that the comparison below sees nothing but the closing
    // refresh.
    const size_t reports = requests(server, Operation::ReportPath);
    f->pressAt(button.toLatin1().constData(), time);
    QVERIFY(f->waitIdle());

    QCOMPARE(storedBookings(server), bookings);
    QCOMPARE(storedTimeAssignments(server), timeAssignments);
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());
    QCOMPARE(f->child<QPushButton>("pushButtonStart")->text(), startText);
    // End is available exactly while something is running, which is also when the start button
    // reads "Switch".
    QCOMPARE(f->child<QPushButton>("pushButtonEnd")->isEnabled(), startText == QLatin1String("Switch"));
    QCOMPARE(f->child<QTimeEdit>("timeEditTime")->minimumTime(), minimum);
    // The closing refresh is a forced one: the report is fetched again.
    QCOMPARE(requests(server, Operation::ReportPath), reports + 1);
    // The form was filled in for this button too, but ending the day starts no assignment and so
    // must not add to the recent values.
    if (button == QLatin1String("pushButtonEnd"))
        QVERIFY(f->settings->projects().isEmpty());
}

void TestMainWindow::startFillsRecentLists()
{
    auto &server = f->standin->server();
    f->settings->setTexte({"Old"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    auto *project = f->child<QComboBox>("comboBoxProject");
    project->setCurrentIndex(project->findData(QStringLiteral("P2")));
    // One field holds three spaces and the other nothing at all. Both count as blank for the
    // recent lists, yet they must reach the server as different values, which the stored "P2/
    // //Work" shows.
    f->child<QComboBox>("comboBoxSubproject")->setCurrentText(QStringLiteral("   "));
    f->child<QComboBox>("comboBoxWorkpackage")->setCurrentText(QString());
    f->child<QComboBox>("comboBoxText")->setCurrentText(QStringLiteral("Work"));
    f->pressAt("pushButtonStart", QTime(9, 0));
    QVERIFY(f->waitIdle());

    // Blank values travel as they are but stay out of the recent lists.
    QCOMPARE(storedTimeAssignments(server), QStringList{"000000 000000 P2/   //Work"});
    QCOMPARE(f->settings->projects(), QStringList{"P2"});
    QCOMPARE(f->settings->subprojects(), QStringList{});
    QCOMPARE(f->settings->workpackages(), QStringList{});
    // New values go in front of older ones. After the press the boxes are refilled from these
    // lists, so P2 moves above the separator, and the text field is emptied for the next entry.
    QCOMPARE(f->settings->texte(), (QStringList{"Work", "Old"}));
    QCOMPARE(comboItems(project), (QStringList{"Beta (P2)", "---", "Alpha (P1)"}));
    QCOMPARE(comboItems(f->child<QComboBox>("comboBoxText")), (QStringList{"Work", "Old"}));
    QCOMPARE(f->child<QComboBox>("comboBoxText")->currentText(), QString());
}

// A press is a chain of two writes, and each row breaks one link. Starting creates the booking and
// then the assignment, switching closes the running assignment and then creates the new one, and
// ending creates the booking and then closes the assignment. Steps after the broken one must not
// be requested, and bookings lists what was stored up to then.
void TestMainWindow::failedPressStep_data()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<int>>("notRequested");
    QTest::addColumn<QStringList>("bookings");

    const QStringList running{"B K 080000", "T 000000 000000 P2"};
    QTest::newRow("start booking") << QStringList{} << "pushButtonStart" << int(Operation::CreateBooking)
                                   << "Could not create booking!"
                                   << QList<int>{int(Operation::UpdateTimeAssignment),
                                                 int(Operation::CreateTimeAssignment)}
                                   << QStringList{};
    QTest::newRow("finishing the running one")
        << running << "pushButtonStart" << int(Operation::UpdateTimeAssignment) << "Could not edit time assignment!"
        << QList<int>{int(Operation::CreateBooking), int(Operation::CreateTimeAssignment)} << QStringList{"K 080000"};
    // The booking was written before the assignment failed, and it is not taken back: K 090000
    // stays in the store.
    QTest::newRow("new time assignment") << QStringList{} << "pushButtonStart" << int(Operation::CreateTimeAssignment)
                                         << "Could not create time assignment!"
                                         << QList<int>{int(Operation::UpdateTimeAssignment)} << QStringList{"K 090000"};
    QTest::newRow("end booking") << running << "pushButtonEnd" << int(Operation::CreateBooking)
                                 << "Could not create booking!" << QList<int>{int(Operation::UpdateTimeAssignment)}
                                 << QStringList{"K 080000"};
    QTest::newRow("finishing at the end")
        << running << "pushButtonEnd" << int(Operation::UpdateTimeAssignment) << "Could not edit time assignment!"
        << QList<int>{int(Operation::CreateTimeAssignment)} << QStringList{"K 080000", "G 090000"};
}

void TestMainWindow::failedPressStep()
{
    QFETCH(QStringList, day);
    QFETCH(QString, button);
    QFETCH(int, failing);
    QFETCH(QString, title);
    QFETCH(QList<int>, notRequested);
    QFETCH(QStringList, bookings);
    auto &server = f->standin->server();
    seed(server, day);
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    // Gives the press something that would enter the recent lists. They must still be empty at the
    // end, because a press that breaks off records nothing there.
    f->child<QComboBox>("comboBoxText")->setCurrentText(QStringLiteral("T"));

    server.pushOverride(Operation(failing), failure());
    f->pressAt(button.toLatin1().constData(), QTime(9, 0));
    QVERIFY(f->waitIdle());

    // Only the first box is examined. The lists are loaded again after the failure, and a day left
    // half written may add a message of its own behind it.
    QVERIFY(!f->boxes->boxes.isEmpty());
    const SeenBox box = f->boxes->boxes.at(0);
    QCOMPARE(box.title, title);
    QVERIFY2(box.text.startsWith(title + "\n\n") && box.text.size() > title.size() + 2, qPrintable(box.text));
    QVERIFY(box.parent == f->window.get());
    for (int operation : notRequested)
        QCOMPARE(requests(server, Operation(operation)), size_t(0));
    QCOMPARE(storedBookings(server), bookings);
    QVERIFY(f->settings->texte().isEmpty());

    // Whatever the day check makes of the half-done sequence, the window stays usable.
    QVERIFY(f->child<QPushButton>("pushButtonPrev")->isEnabled());
    const size_t loads = requests(server, Operation::GetBookings);
    // Exactly one more load shows that the failed chain left nothing pending that would refuse or
    // repeat a refresh.
    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    QCOMPARE(requests(server, Operation::GetBookings), loads + 1);
}

void TestMainWindow::secondPressIgnored_data()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QStringList>("timeAssignments");
    QTest::newRow("start") << QStringList{} << "pushButtonStart" << QStringList{"K 090000"}
                           << QStringList{"000000 000000 P1///"};
    QTest::newRow("switch") << QStringList{"B K 080000", "T 000000 000000 P2"} << "pushButtonStart"
                            << QStringList{"K 080000"} << QStringList{"000000 010000 P2///", "010000 000000 P1///"};
    QTest::newRow("end") << QStringList{"B K 080000", "T 000000 000000 P2"} << "pushButtonEnd"
                         << QStringList{"K 080000", "G 090000"} << QStringList{"000000 010000 P2///"};
}

// A press must not start a second chain while the first is running. The requests are slowed down
// and the button is pressed again during each of the two writes; the stored records must look as
// if it had been pressed once.
void TestMainWindow::secondPressIgnored()
{
    QFETCH(QStringList, day);
    QFETCH(QString, button);
    QFETCH(QStringList, bookings);
    QFETCH(QStringList, timeAssignments);
    auto &server = f->standin->server();
    seed(server, day);
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    auto *project = f->child<QComboBox>("comboBoxProject");
    project->setCurrentIndex(project->findData(QStringLiteral("P1")));
    // Set only after the window is idle, so the first loads run at full speed and the delay
    // applies to the requests of the press.
    server.setLatency(500);

    auto *start = f->child<QPushButton>("pushButtonStart");
    auto *end = f->child<QPushButton>("pushButtonEnd");
    auto *pressed = f->child<QPushButton>(button.toLatin1().constData());
    QVector<bool> lockedDuringPress;
    // Pressed again while each of the press's two requests is held at the stand-in.
    const size_t before = server.received().size();
    QTimer again;
    // Acts once per write. With n requests received before the press, the first repeat waits for n
    // + 1 and the second for n + 2; after that the handler does nothing more. Each time it notes
    // whether the controls were locked. The 5 ms interval is far shorter than the 500 ms latency,
    // so it fires well within each held request.
    connect(&again, &QTimer::timeout, pressed, [&, pressed]() {
        if (lockedDuringPress.size() == 2 || server.received().size() < before + 1 + lockedDuringPress.size())
            return;
        lockedDuringPress << (!start->isEnabled() && !end->isEnabled() &&
                              !f->child<QComboBox>("comboBoxProject")->isEnabled());
        QTest::mouseClick(pressed, Qt::LeftButton);
        emit pressed->pressed(); // past the disabled button, straight at the slot
    });
    again.start(5);
    f->pressAt(button.toLatin1().constData(), QTime(9, 0));
    QVERIFY(f->waitIdle());
    again.stop();
    server.setLatency(0);

    // Two entries prove that the repeated presses did happen during both writes; without this
    // check the comparisons below would also pass if the timer had never acted.
    QCOMPARE(lockedDuringPress, (QVector<bool>{true, true}));
    QCOMPARE(storedBookings(server), bookings);
    QCOMPARE(storedTimeAssignments(server), timeAssignments);
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
}

void TestMainWindow::reportFromStandin_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("plain") << false;
    QTest::newRow("compressed") << true;
}

void TestMainWindow::reportFromStandin()
{
    QFETCH(bool, compressed);
    auto &server = f->standin->server();
    server.setCompressReport(compressed);
    // Known figures in the stand-in's report: -5:15 carried into the month, then every weekday before
    // today booked with exactly its 7:42, the first one with an hour more.
    server.setCarriedBalance(standin::DemoPersNr, -(5 * 60 + 15));
    server.setHolidays(standin::DemoPersNr, 30.0, 12.5);
    const QDate today = QDate::currentDate();
    bool overtime = false;
    // Runs from the first of the month up to but not including today, skipping Saturday and
    // Sunday. If no weekday lies before today the loop adds nothing, overtime stays false and the
    // carried balance is expected unchanged.
    for (QDate day(today.year(), today.month(), 1); day < today; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        const int date = day.toString(QStringLiteral("yyyyMMdd")).toInt();
        addBooking(server, date, 80000, "K");
        // 08:00 to 15:42 is the regular 7:42. The first weekday ends at 16:42 instead, one hour
        // more, which turns the carried -5:15 into -4:15.
        addBooking(server, date, overtime ? 154200 : 164200, "G");
        overtime = true;
    }
    WarningLog log;
    f->createWindow();
    QVERIFY(f->waitIdle());
    const QList<QLabel *> labels = f->window->statusBar()->findChildren<QLabel *>();
    // The three of the day and the month, then today's time.
    QCOMPARE(labels.size(), 4);
    QCOMPARE(labels.at(3)->text(), QStringLiteral("Today: 00:00h"));
    QCOMPARE(labels.at(1)->text(), overtime ? QStringLiteral("Balance: -4:15h") : QStringLiteral("Balance: -5:15h"));
    QCOMPARE(labels.at(2)->text(), QStringLiteral("Holidays: 12.5"));
    QCOMPARE(log.count(QStringLiteral("Gleitzeit not found")), 0);

    // The report opened is the document the figures came from.
    UrlRecorder recorder;
    // Catches the window's request to open a file URL, so no external viewer starts and the path
    // of the written file becomes known.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    f->child<QAction>("actionAuswertung")->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(recorder.urls.size(), 1);
    QFile file(recorder.urls.at(0).toLocalFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    file.close();
    file.remove();
    QVERIFY(content.startsWith("%PDF"));
    // The marker for Flate streams occurs only in the compressed variant. This confirms that the
    // two rows really delivered different documents and that the figures were read from both.
    QCOMPARE(content.contains("/FlateDecode"), compressed);
}

void TestMainWindow::reportLabels_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("holidays");
    // The document puts the minus sign behind the number. The second figure of the line is the one
    // shown, so "10:30  5:15-" becomes -5:15h, and the holidays come from the last number, 12.5.
    QTest::newRow("negative balance") << QByteArray("Gleitzeit  10:30  5:15-\nUrlaubsanspruch 30.0 12.5\n")
                                      << "Balance: -5:15h"
                                      << "Holidays: 12.5";
    // Only the balance has its trailing sign moved to the front; the holidays are shown as the
    // document has them, "2.0-" included.
    QTest::newRow("positive balance") << QByteArray("Gleitzeit 0:00 12:45\nUrlaubsanspruch 30.0 2.0-\n")
                                      << "Balance: 12:45h"
                                      << "Holidays: 2.0-";
    QTest::newRow("no figures") << QByteArray("Gleitzeit 10 5\nUrlaub 30\n") << "Balance: ???"
                                << "Holidays: ???";
}

void TestMainWindow::reportLabels()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, balance);
    QFETCH(QString, holidays);
    standin::Override answer;
    answer.body = document.toStdString();
    answer.contentType = "application/pdf";
    // Only the document is replaced. The request for its path, which comes first, is answered
    // normally.
    f->standin->server().pushOverride(Operation::ReportDocument, answer);
    WarningLog log;
    f->createWindow();
    QVERIFY(f->waitIdle());
    const QList<QLabel *> labels = f->window->statusBar()->findChildren<QLabel *>();
    QCOMPARE(labels.at(1)->text(), balance);
    QCOMPARE(labels.at(2)->text(), holidays);
    // Each figure that cannot be found is logged once, and one that was found is not logged at
    // all, so a label and its warning have to agree.
    QCOMPARE(log.count(QStringLiteral("Gleitzeit not found")), balance.endsWith(QLatin1String("???")) ? 1 : 0);
    QCOMPARE(log.count(QStringLiteral("Urlaubsanspruch not found")), holidays.endsWith(QLatin1String("???")) ? 1 : 0);
}

// The report covers a whole month. Another day of the same month keeps the one already loaded,
// another month discards it and asks for a new one, and a forced refresh asks again in either
// case.
void TestMainWindow::reportRequestRules()
{
    auto &server = f->standin->server();
    f->createWindow();
    QVERIFY(f->waitIdle());
    const QList<QLabel *> labels = f->window->statusBar()->findChildren<QLabel *>();
    const QString balance = labels.at(1)->text();
    QVERIFY(!balance.endsWith(QLatin1String("???")));
    QCOMPARE(requests(server, Operation::ReportPath), size_t(1));

    auto *date = f->child<QDateEdit>("dateEditDate");
    const QDate today = QDate::currentDate();
    // Picks a neighbouring day that is certain to lie in the same month: the second on the first
    // of a month, otherwise the day before.
    date->setDate(today.day() == 1 ? today.addDays(1) : today.addDays(-1));
    QVERIFY(f->waitIdle());
    QTest::qWait(200);
    QCOMPARE(requests(server, Operation::ReportPath), size_t(1));
    QCOMPARE(labels.at(1)->text(), balance);
    QVERIFY(f->child<QAction>("actionAuswertung")->isEnabled());

    const QDate lastMonth = today.addMonths(-1);
    date->setDate(lastMonth);
    // Compared without waiting: the old month's figures must vanish with the date change itself,
    // and the report of that month can no longer be opened.
    QCOMPARE(labels.at(1)->text(), QStringLiteral("Balance: ???"));
    QCOMPARE(labels.at(2)->text(), QStringLiteral("Holidays: ???"));
    QVERIFY(!f->child<QAction>("actionAuswertung")->isEnabled());
    QVERIFY(f->waitIdle());
    const auto reports = server.received(Operation::ReportPath);
    QCOMPARE(reports.size(), size_t(2));
    // Whatever day is selected, the report is requested for the first of its month.
    QVERIFY(QString::fromStdString(reports.back().query)
                .contains(
                    QStringLiteral("date=%1").arg(QDate(lastMonth.year(), lastMonth.month(), 1).toString("yyyyMMdd"))));

    // A forced refresh asks again within the same month.
    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    QCOMPARE(requests(server, Operation::ReportPath), size_t(3));
}

// A failed report leaves the month without one, so the next change of day asks again even within
// the same month. With a loaded report the same step sends no request, as reportRequestRules()
// shows.
void TestMainWindow::reportFailureRequestsAgain()
{
    auto &server = f->standin->server();
    server.pushOverride(Operation::ReportPath, failure());
    f->createWindow();
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE(f->boxes->boxes.size(), 1);
    const SeenBox box = f->boxes->boxes.at(0);
    QCOMPARE(box.title, QStringLiteral("Could not load Auswertung!"));
    QVERIFY(box.text.startsWith(QStringLiteral("Could not load Auswertung!\n\n")));
    QVERIFY(box.parent == f->window.get());
    const QList<QLabel *> labels = f->window->statusBar()->findChildren<QLabel *>();
    QCOMPARE(labels.at(1)->text(), QStringLiteral("Balance: ???"));
    QVERIFY(!f->child<QAction>("actionAuswertung")->isEnabled());

    const QDate today = QDate::currentDate();
    f->child<QDateEdit>("dateEditDate")->setDate(today.day() == 1 ? today.addDays(1) : today.addDays(-1));
    QVERIFY(f->waitIdle());
    QCOMPARE(requests(server, Operation::ReportPath), size_t(2));
    QVERIFY(!labels.at(1)->text().endsWith(QLatin1String("???")));
}

void TestMainWindow::reportRequestedWhileOneLoads_data()
{
    QTest::addColumn<bool>("monthChange"); // else a press of Start
    QTest::newRow("Start right after the window opens") << false;
    QTest::newRow("month change") << true;
}

// The first report takes its time; meanwhile the window wants another one. No warning; the labels end
// with the newest answer for the month shown, never with the outdated one.
void TestMainWindow::reportRequestedWhileOneLoads()
{
    QFETCH(bool, monthChange);
    auto &server = f->standin->server();
    // Builds a report answer with its own delay, so that the two documents can be told apart by
    // their figures and made to overlap.
    const auto report = [](const char *text, int delayMs) {
        standin::Override answer;
        answer.body = text;
        answer.contentType = "application/pdf";
        answer.delayMs = delayMs;
        return answer;
    };
    // Scripted answers are used up in order. The first document shows 1:11 and takes five seconds,
    // the second shows 2:22 and takes half a second, so any 1:11 in a label would come from the
    // outdated report.
    server.pushOverride(Operation::ReportDocument, report("Gleitzeit 0:00 1:11\nUrlaubsanspruch 30.0 1.0\n", 5000));
    server.pushOverride(Operation::ReportDocument, report("Gleitzeit 0:00 2:22\nUrlaubsanspruch 30.0 2.0\n", 500));
    f->createWindow();
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);

    const QDate today = QDate::currentDate();
    QDate month(today.year(), today.month(), 1);
    if (monthChange) {
        month = month.addMonths(-1);
        // Nine days after the first gives the tenth of the previous month, while the request must
        // still carry the first, which month holds for the comparison below.
        f->child<QDateEdit>("dateEditDate")->setDate(month.addDays(9));
    } else {
        f->pressAt("pushButtonStart", QTime(8, 0));
    }
    // A document request that already has a status has been answered. Then the two reports no
    // longer overlap and the row has nothing to test, so it is skipped and not failed.
    const auto documents = server.received(Operation::ReportDocument);
    if (std::any_of(documents.begin(), documents.end(), [](const auto &request) { return request.status != 0; }))
        QSKIP("the first report arrived before the second was wanted");

    // The outdated answer is dropped, then the report of the month shown is asked for.
    const QList<QLabel *> labels = f->window->statusBar()->findChildren<QLabel *>();
    QTRY_COMPARE_WITH_TIMEOUT(requests(server, Operation::ReportPath), size_t(2), testsupport::WaitMs);
    QVERIFY2(!labels.at(1)->text().contains(QLatin1String("1:11")), qPrintable(labels.at(1)->text()));
    QVERIFY(f->waitIdle(true));
    QCOMPARE(labels.at(1)->text(), QStringLiteral("Balance: 2:22h"));
    QCOMPARE(labels.at(2)->text(), QStringLiteral("Holidays: 2.0"));
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
    QVERIFY(QString::fromStdString(server.received(Operation::ReportPath).back().query)
                .contains(QStringLiteral("date=%1").arg(month.toString("yyyyMMdd"))));
    // Exactly two documents were fetched: the outdated answer led to one new request and not to a
    // series of them.
    QCOMPARE(requests(server, Operation::ReportDocument), size_t(2));
    if (!monthChange)
        QCOMPARE(storedBookings(server), QStringList{"K 080000"});
}

void TestMainWindow::openReportWritesNewFiles()
{
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. It adds up as 9 bytes for the header line, 20 for the words, 3 control bytes and 12 for
    // the tail, 44 in all; it has to change together with the text.
    const QByteArray document("%PDF-1.4\nnot much of a report\0\x01\x02 binary tail", 44);
    standin::Override answer;
    answer.body = document.toStdString();
    answer.contentType = "application/pdf";
    f->standin->server().pushOverride(Operation::ReportDocument, answer);
    f->createWindow();
    QVERIFY(f->waitIdle());

    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    // Opened twice from one loaded report: each time a new file has to be written, so that a
    // viewer still holding the first one is not affected.
    f->child<QAction>("actionAuswertung")->trigger();
    f->child<QAction>("actionAuswertung")->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QCOMPARE(recorder.urls.size(), 2);
    QVERIFY(recorder.urls.at(0) != recorder.urls.at(1));
    for (const QUrl &url : recorder.urls) {
        QVERIFY(url.isLocalFile());
        const QFileInfo info(url.toLocalFile());
        QCOMPARE(info.absolutePath(), QDir::temp().absolutePath());
        // The name is a fixed prefix, six characters that vary and the suffix. Together with the
        // differing URLs this shows that the files are created under unique names in the temporary
        // directory.
        QVERIFY2(QRegularExpression(QStringLiteral("^auswertung.{6}\\.pdf$")).match(info.fileName()).hasMatch(),
                 qPrintable(info.fileName()));
        QFile file(url.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), document);
        file.close();
        // The window leaves its files behind for the viewer, so the test has to remove them
        // itself.
        file.remove();
    }
    QVERIFY(f->boxes->boxes.isEmpty());
}

void TestMainWindow::menuEntries_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("booking row") << "treeViewBookings" << true << QStringList{"Edit booking", "Delete booking"};
    QTest::newRow("below the bookings") << "treeViewBookings" << false << QStringList{"Create booking"};
    QTest::newRow("time assignment row") << "treeViewTimeAssignments" << true
                                         << QStringList{"Edit time assignment", "Delete time assignment"};
    QTest::newRow("below the time assignments")
        << "treeViewTimeAssignments" << false << QStringList{"Create time assignment"};
}

void TestMainWindow::menuEntries()
{
    QFETCH(QString, view);
    QFETCH(bool, onRow);
    QFETCH(QStringList, entries);
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    // The lists are on the second tab. It is brought to the front before the wait so that the
    // views are visible and laid out when positions in them are computed.
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    auto *tree = f->window->findChild<QTreeView *>(view);

    QStringList seen;
    // With an empty choice the handler notes the menu's entries and picks none. The comparison
    // directly after the emit works because the menu is opened and closed within it.
    whenMenu(QString(), &seen);
    emit tree->customContextMenuRequested(onRow ? rowPos(tree, 0) : belowRows(tree));
    QCOMPARE(seen, entries);
    QTest::qWait(100);
    for (Operation operation :
         {Operation::CreateBooking, Operation::UpdateBooking, Operation::DeleteBooking, Operation::CreateTimeAssignment,
          Operation::UpdateTimeAssignment, Operation::DeleteTimeAssignment})
        QCOMPARE(requests(server, operation), size_t(0));
    QVERIFY(f->boxes->boxes.isEmpty());
}

void TestMainWindow::createBooking()
{
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    const size_t timeAssignmentLoads = requests(server, Operation::GetTimeAssignments);
    const size_t reports = requests(server, Operation::ReportPath);
    auto *tree = f->child<QTreeView>("treeViewBookings");

    QTime shown;
    QString shownType;
    // Menu and dialog each block until they are closed, so both handlers must be armed before the
    // signal is emitted. The menu handler picks the entry, and the dialog it opens is then filled
    // in and accepted by the second one.
    whenMenu(QStringLiteral("Create booking"), nullptr);
    whenDialog<BookingDialog>([&](BookingDialog *dialog) {
        shown = dialog->time();
        shownType = dialog->type();
        dialog->setTime(QTime(13, 15));
        dialog->setType(QStringLiteral("K"));
        dialog->setText(QStringLiteral("note"));
        dialog->accept();
    });
    const QTime before = QTime::currentTime();
    emit tree->customContextMenuRequested(belowRows(tree));
    QVERIFY(f->waitIdle(false));

    QCOMPARE(shown.second(), 0);
    // Compared in whole minutes, since the dialog proposes a time without seconds. The minute may
    // move on between reading the clock and opening the dialog, hence "not earlier" in place of
    // equality.
    QVERIFY(shown.hour() * 60 + shown.minute() >= before.hour() * 60 + before.minute());
    QCOMPARE(shownType, QStringLiteral("K"));
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 120000", "K 131500"}));
    const auto created = server.bookings(standin::DemoPersNr).back();
    QCOMPARE(created.text, std::string("note"));
    QCOMPARE(created.date, Fixture::today());
    QCOMPARE(tree->model()->rowCount(), 3);
    // Creating a booking reloads the bookings alone; the other list and the report keep the counts
    // taken before.
    QCOMPARE(requests(server, Operation::GetTimeAssignments), timeAssignmentLoads);
    QCOMPARE(requests(server, Operation::ReportPath), reports);
    // K after G, K: the timeline was rebuilt by the day check, which now finds the day illegal.
    QCOMPARE(f->boxes->titles(), QStringList{"Illegal state!"});
    QVERIFY(f->bookingStrips() > 0);
}

// A new booking proposes the minute of the program's clock, as the time field does.
void TestMainWindow::createBookingOnTheClocksMinute()
{
    const QTime now = QTime::currentTime();
    // Half a day away from the machine's time, so a dialog that used the system clock could not
    // match by chance. At 15:20, for example, the program's clock stands at 03:47:20 and the
    // dialog has to propose 03:47.
    FixedClock clock(QTime((now.hour() + 12) % 24, 47, 20));
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTime shown;
    whenMenu(QStringLiteral("Create booking"), nullptr);
    whenDialog<BookingDialog>([&](BookingDialog *dialog) {
        shown = dialog->time();
        dialog->reject();
    });
    // No records were seeded, so this point near the corner lies on empty space and brings up the
    // create menu.
    emit f->child<QTreeView>("treeViewBookings")->customContextMenuRequested(QPoint(1, 1));
    QTRY_VERIFY(shown.isValid());
    QCOMPARE(shown, QTime((now.hour() + 12) % 24, 47));
}

void TestMainWindow::editBookingReloadsOnlyBookings()
{
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    const size_t bookingLoads = requests(server, Operation::GetBookings);
    const size_t timeAssignmentLoads = requests(server, Operation::GetTimeAssignments);
    auto *tree = f->child<QTreeView>("treeViewBookings");
    // The last stored booking is the one at 12:00, which is also row 1 of the list. Its ID must
    // later appear in the path of the update.
    const int id = server.bookings(standin::DemoPersNr).back().id;

    QTime shown;
    whenMenu(QStringLiteral("Edit booking"), nullptr);
    whenDialog<BookingDialog>([&](BookingDialog *dialog) {
        shown = dialog->time();
        dialog->setTime(QTime(12, 15));
        dialog->accept();
    });
    emit tree->customContextMenuRequested(rowPos(tree, 1));
    QVERIFY(f->waitIdle(false));

    QCOMPARE(shown, QTime(12, 0));
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 121500"}));
    const auto updates = server.received(Operation::UpdateBooking);
    QCOMPARE(updates.size(), size_t(1));
    QCOMPARE(QString::fromStdString(updates.front().path), QStringLiteral("/evoApps/json/booking/%1").arg(id));
    // The fresh load before the write and the reload after it.
    QCOMPARE(requests(server, Operation::GetBookings), bookingLoads + 2);
    QCOMPARE(requests(server, Operation::GetTimeAssignments), timeAssignmentLoads);
    // The untouched list kept its rows; the day check ran again on both.
    QCOMPARE(f->child<QTreeView>("treeViewTimeAssignments")->model()->rowCount(), 1);
    QCOMPARE(f->bookingStrips(), 2);
    QCOMPARE(f->timeAssignmentStrips(), 1);
    QCOMPARE(f->boxes->titles(), QStringList{"Illegal state!"}); // 04:15 booked, 04:00 assigned
}

void TestMainWindow::deleteBooking_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("yes") << true;
    QTest::newRow("cancel") << false;
}

void TestMainWindow::deleteBooking()
{
    QFETCH(bool, confirm);
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    const size_t bookingLoads = requests(server, Operation::GetBookings);
    auto *tree = f->child<QTreeView>("treeViewBookings");
    const int id = server.bookings(standin::DemoPersNr).back().id;

    // The answer is queued in advance because the question appears while the signal is being
    // handled.
    f->boxes->questionAnswers << (confirm ? QMessageBox::Yes : QMessageBox::Cancel);
    whenMenu(QStringLiteral("Delete booking"), nullptr);
    emit tree->customContextMenuRequested(rowPos(tree, 1));
    QVERIFY(f->waitIdle(false));
    if (confirm)
        QTRY_COMPARE(requests(server, Operation::GetBookings), bookingLoads + 1);
    else
        QTest::qWait(100); // nothing may follow the cancelled question

    QVERIFY(!f->boxes->boxes.isEmpty());
    // Only the first box is the question. After a confirmed deletion the reloaded day lacks its
    // end booking, so another message may follow; that is why the number of boxes is fixed only
    // for the cancelled case.
    const SeenBox question = f->boxes->boxes.at(0);
    QCOMPARE(question.text, QStringLiteral("Do you really want to delete the booking?"));
    QVERIFY(question.parent == nullptr);
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::Cancel);
    // Cancel is the default, so pressing Enter by accident deletes nothing.
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);
    if (confirm) {
        const auto deletes = server.received(Operation::DeleteBooking);
        QCOMPARE(deletes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(deletes.front().path), QStringLiteral("/evoApps/json/booking/%1").arg(id));
        QCOMPARE(storedBookings(server), QStringList{"K 080000"});
        // Deleting needs one load, the one afterwards, whereas editing also loads before it
        // writes.
        QCOMPARE(requests(server, Operation::GetBookings), bookingLoads + 1);
    } else {
        QCOMPARE(requests(server, Operation::DeleteBooking), size_t(0));
        QCOMPARE(requests(server, Operation::GetBookings), bookingLoads);
        QCOMPARE(f->boxes->boxes.size(), 1);
    }
}

void TestMainWindow::createTimeAssignment()
{
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    QLabel *assignedTime = f->window->statusBar()->findChildren<QLabel *>().at(0);
    QCOMPARE(assignedTime->text(), QStringLiteral("Assigned time: 04:00h"));
    const size_t bookingLoads = requests(server, Operation::GetBookings);
    auto *tree = f->child<QTreeView>("treeViewTimeAssignments");

    QTime shownTime, shownSpan;
    whenMenu(QStringLiteral("Create time assignment"), nullptr);
    whenDialog<TimeAssignmentDialog>([&](TimeAssignmentDialog *dialog) {
        shownTime = dialog->time();
        shownSpan = dialog->timespan();
        // Four hours are booked and already assigned. One more hour from offset 04:00 makes five,
        // so the day check must object after the reload.
        dialog->setTime(QTime(4, 0));
        dialog->setTimespan(QTime(1, 0));
        dialog->setProject(QStringLiteral("P2"));
        dialog->setSubproject(QStringLiteral("s"));
        dialog->setWorkpackage(QStringLiteral("w"));
        dialog->setText(QStringLiteral("t"));
        dialog->accept();
    });
    emit tree->customContextMenuRequested(belowRows(tree));
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE(f->boxes->titles(), QStringList{"Illegal state!"});

    QCOMPARE(shownTime, QTime(0, 0));
    QCOMPARE(shownSpan, QTime(0, 0));
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 040000 P1///", "040000 010000 P2/s/w/t"}));
    QCOMPARE(requests(server, Operation::GetBookings), bookingLoads);
    // Values entered in the dialog go into the stored recent lists just as those of the start
    // button do.
    QCOMPARE(f->settings->projects(), QStringList{"P2"});
    QCOMPARE(f->settings->subprojects(), QStringList{"s"});
    QCOMPARE(f->settings->workpackages(), QStringList{"w"});
    QCOMPARE(f->settings->texte(), QStringList{"t"});
    // The window's own boxes are refilled only by Start.
    QCOMPARE(f->child<QComboBox>("comboBoxText")->count(), 0);
    QCOMPARE(f->boxes->titles(), QStringList{"Illegal state!"});
    // The day is no longer clean: the earlier total must not stay in the status bar.
    QCOMPARE(assignedTime->text(), QStringLiteral("Assigned time: ???"));
}

void TestMainWindow::editTimeAssignment()
{
    auto &server = f->standin->server();
    // Four hours are booked but only three are assigned, so the day starts out illegal. Extending
    // the span to four hours repairs it, which unlocks the start button and brings the total back.
    seed(server, {"B K 080000", "T 000000 030000 P1", "B G 120000"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    f->boxes->boxes.clear(); // the seeded day is short of an hour
    const size_t bookingLoads = requests(server, Operation::GetBookings);
    auto *tree = f->child<QTreeView>("treeViewTimeAssignments");

    QString shownProject;
    QTime shownSpan;
    whenMenu(QStringLiteral("Edit time assignment"), nullptr);
    whenDialog<TimeAssignmentDialog>([&](TimeAssignmentDialog *dialog) {
        shownProject = dialog->project();
        shownSpan = dialog->timespan();
        dialog->setTimespan(QTime(4, 0));
        dialog->setText(QStringLiteral("edited"));
        dialog->accept();
    });
    emit tree->customContextMenuRequested(rowPos(tree, 0));
    QVERIFY(f->waitIdle(false));
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());

    QCOMPARE(shownProject, QStringLiteral("P1"));
    QCOMPARE(shownSpan, QTime(3, 0));
    QCOMPARE(storedTimeAssignments(server), QStringList{"000000 040000 P1///edited"});
    QCOMPARE(requests(server, Operation::GetBookings), bookingLoads);
    QCOMPARE(f->settings->projects(), QStringList{"P1"});
    QCOMPARE(f->settings->texte(), QStringList{"edited"});
    QVERIFY(f->boxes->boxes.isEmpty());
    QCOMPARE(f->window->statusBar()->findChildren<QLabel *>().at(0)->text(), QStringLiteral("Assigned time: 04:00h"));
}

void TestMainWindow::deleteTimeAssignment()
{
    auto &server = f->standin->server();
    // The second assignment is still running and there is no end booking, so row 1 is the open
    // one. Removing it must leave the closed first row untouched.
    seed(server, {"B K 080000", "T 000000 040000 P1", "T 040000 000000 P2"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    auto *tree = f->child<QTreeView>("treeViewTimeAssignments");

    f->boxes->questionAnswers << QMessageBox::Yes;
    whenMenu(QStringLiteral("Delete time assignment"), nullptr);
    emit tree->customContextMenuRequested(rowPos(tree, 1));
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE(storedTimeAssignments(server), QStringList{"000000 040000 P1///"});

    QCOMPARE(f->boxes->boxes.at(0).text, QStringLiteral("Do you really want to delete the time assignment?"));
    QCOMPARE(f->boxes->boxes.at(0).defaultButton, QMessageBox::Cancel);
    // Deleting uses no values from a form, so the recent lists stay empty.
    QVERIFY(f->settings->projects().isEmpty());
}

void TestMainWindow::retryAfterFailure_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("operation");
    QTest::newRow("create booking") << "Create booking" << int(Operation::CreateBooking);
    QTest::newRow("edit booking") << "Edit booking" << int(Operation::UpdateBooking);
    QTest::newRow("create time assignment") << "Create time assignment" << int(Operation::CreateTimeAssignment);
    QTest::newRow("edit time assignment") << "Edit time assignment" << int(Operation::UpdateTimeAssignment);
}

// The first attempt fails and the dialog must come back with everything that was entered, so that
// accepting it unchanged succeeds. Two dialogs and two requests are expected, and the error box
// has to appear between them.
void TestMainWindow::retryAfterFailure()
{
    QFETCH(QString, choice);
    QFETCH(int, operation);
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    const bool bookings = choice.endsWith(QLatin1String("booking"));
    auto *tree = f->child<QTreeView>(bookings ? "treeViewBookings" : "treeViewTimeAssignments");
    server.pushOverride(Operation(operation), failure());

    int opened = 0;
    QStringList secondShows;
    // Has to be a std::function declared beforehand, as the handler arms itself again by name. It
    // captures the locals by reference, so they must live until the second dialog is closed.
    std::function<void()> answerNext;
    if (bookings) {
        answerNext = [&]() {
            whenDialog<BookingDialog>([&](BookingDialog *dialog) {
                if (++opened == 1) {
                    dialog->setTime(QTime(12, 30));
                    dialog->setType(QStringLiteral("G"));
                    dialog->setText(QStringLiteral("again"));
                    // Armed from within the first dialog and before accept(): the second dialog
                    // opens as a result of that accept, and there is no later moment at which the
                    // test could step in.
                    answerNext();
                } else {
                    secondShows << dialog->time().toString() << dialog->type() << dialog->text();
                }
                dialog->accept();
            });
        };
    } else {
        answerNext = [&]() {
            whenDialog<TimeAssignmentDialog>([&](TimeAssignmentDialog *dialog) {
                if (++opened == 1) {
                    dialog->setTime(QTime(0, 0));
                    dialog->setTimespan(QTime(4, 0));
                    dialog->setProject(QStringLiteral("P2"));
                    dialog->setText(QStringLiteral("again"));
                    answerNext();
                } else {
                    secondShows << dialog->timespan().toString() << dialog->project() << dialog->text();
                }
                dialog->accept();
            });
        };
    }
    answerNext();
    whenMenu(choice, nullptr);
    // Row 1 of the bookings is the end booking, which matches the type G entered above; the only
    // time assignment is row 0. The create entries are found below the rows.
    emit tree->customContextMenuRequested(choice.startsWith(QLatin1String("Create")) ? belowRows(tree)
                                                                                     : rowPos(tree, bookings ? 1 : 0));
    QVERIFY(f->waitIdle(false));
    if (bookings)
        QTRY_VERIFY(storedBookings(server).contains(QStringLiteral("G 123000")));
    else
        QTRY_VERIFY(storedTimeAssignments(server).contains(QStringLiteral("000000 040000 P2///again")));

    QCOMPARE(opened, 2);
    QCOMPARE(requests(server, Operation(operation)), size_t(2));
    const QString title = (choice.startsWith(QLatin1String("Create")) ? QStringLiteral("Could not create ")
                                                                      : QStringLiteral("Could not edit ")) +
                          (bookings ? QStringLiteral("booking!") : QStringLiteral("time assignment!"));
    QCOMPARE(f->boxes->boxes.at(0).title, title);
    QVERIFY(f->boxes->boxes.at(0).text.startsWith(title + "\n\n"));
    QVERIFY(f->boxes->boxes.at(0).parent == f->window.get());
    // The values must be those typed into the first dialog, not the ones stored on the server.
    // QTime::toString() adds the seconds.
    if (bookings)
        QCOMPARE(secondShows, (QStringList{"12:30:00", "G", "again"}));
    else
        QCOMPARE(secondShows, (QStringList{"04:00:00", "P2", "again"}));
}

void TestMainWindow::failedDeleteLeavesWindowUsable()
{
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    const size_t bookingLoads = requests(server, Operation::GetBookings);
    auto *tree = f->child<QTreeView>("treeViewBookings");
    server.pushOverride(Operation::DeleteBooking, failure());

    f->boxes->questionAnswers << QMessageBox::Yes;
    whenMenu(QStringLiteral("Delete booking"), nullptr);
    emit tree->customContextMenuRequested(rowPos(tree, 0));
    // The question comes first and the error second. Nothing was deleted, so the list is not
    // loaded again, the strips stay and no day check adds a third box.
    QTRY_COMPARE(f->boxes->titles(), (QStringList{"Delete booking", "Could not delete booking!"}));
    QCOMPARE(requests(server, Operation::DeleteBooking), size_t(1));
    QCOMPARE(requests(server, Operation::GetBookings), bookingLoads);
    QCOMPARE(f->bookingStrips(), 2);
    QVERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());

    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());
    QCOMPARE(f->bookingStrips(), 2);
}

void TestMainWindow::cancelledDialogSendsNothing()
{
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    // The sum of both operations lets one comparison cover an unwanted load of either list.
    const size_t loads = requests(server, Operation::GetBookings) + requests(server, Operation::GetTimeAssignments);

    whenMenu(QStringLiteral("Create booking"), nullptr);
    whenDialog<BookingDialog>([](BookingDialog *dialog) { dialog->reject(); });
    auto *bookings = f->child<QTreeView>("treeViewBookings");
    emit bookings->customContextMenuRequested(belowRows(bookings));

    whenMenu(QStringLiteral("Edit time assignment"), nullptr);
    whenDialog<TimeAssignmentDialog>([](TimeAssignmentDialog *dialog) { dialog->reject(); });
    auto *timeAssignments = f->child<QTreeView>("treeViewTimeAssignments");
    emit timeAssignments->customContextMenuRequested(rowPos(timeAssignments, 0));
    // Neither cancelled dialog may send anything, so there is no answer to wait for; the pause
    // lets a stray request show up before the counts are compared.
    QTest::qWait(100);

    QCOMPARE(requests(server, Operation::CreateBooking), size_t(0));
    QCOMPARE(requests(server, Operation::UpdateTimeAssignment), size_t(0));
    QCOMPARE(requests(server, Operation::GetBookings) + requests(server, Operation::GetTimeAssignments), loads);
    QVERIFY(f->settings->projects().isEmpty());
}

// Plays a day with a switch and a break: P1 from 08:00, P2 from 10:30, the end at 12:00, then P1
// from 12:30 to 17:00. Each press waits until the buttons have the state that the next one needs.
void TestMainWindow::wholeWorkingDay()
{
    auto &server = f->standin->server();
    server.setHolidays(standin::DemoPersNr, 30.0, 21.5);
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    auto *project = f->child<QComboBox>("comboBoxProject");
    // Selects a project by its value. findData() returns -1 for an unknown one, which the check
    // then reports.
    const auto choose = [&](const char *value) {
        project->setCurrentIndex(project->findData(QString::fromLatin1(value)));
        QVERIFY(project->currentIndex() >= 0);
    };

    choose("P1");
    f->pressAt("pushButtonStart", QTime(8, 0));
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QPushButton>("pushButtonStart")->text(), QStringLiteral("Switch"));
    choose("P2");
    f->pressAt("pushButtonStart", QTime(10, 30));
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonEnd")->isEnabled());
    f->pressAt("pushButtonEnd", QTime(12, 0));
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());
    QCOMPARE(f->child<QPushButton>("pushButtonStart")->text(), QStringLiteral("Start"));
    choose("P1");
    f->pressAt("pushButtonStart", QTime(12, 30));
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonEnd")->isEnabled());
    f->pressAt("pushButtonEnd", QTime(17, 0));
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());

    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 120000", "K 123000", "G 170000"}));
    // The offsets run on without the break: 02:30 from 0, 01:30 from 02:30 and 04:30 from 04:00.
    // Together they make the 08:30 shown in the status bar, while the half hour between 12:00 and
    // 12:30 appears only as the break label.
    QCOMPARE(storedTimeAssignments(server),
             (QStringList{"000000 023000 P1///", "023000 013000 P2///", "040000 043000 P1///"}));
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
    QCOMPARE(f->child<QPushButton>("pushButtonStart")->text(), QStringLiteral("Start"));
    QVERIFY(!f->child<QPushButton>("pushButtonEnd")->isEnabled());
    QCOMPARE(f->child<QTimeEdit>("timeEditTime")->minimumTime(), QTime(17, 1));
    const QList<QLabel *> labels = f->window->statusBar()->findChildren<QLabel *>();
    QCOMPARE(labels.at(0)->text(), QStringLiteral("Assigned time: 08:30h"));
    QCOMPARE(f->bookingStrips(), 4);
    QCOMPARE(f->timeAssignmentStrips(), 3);
    QCOMPARE(f->timelineLabels(), QStringList{"Break: 00:30h"});
    QVERIFY2(labels.at(2)->text().startsWith(QStringLiteral("Holidays: 21.5")), qPrintable(labels.at(2)->text()));
    // The balance depends on how many weekdays of the month have passed when the test runs, so
    // only its form is checked.
    QVERIFY2(QRegularExpression(QStringLiteral("^Balance: -?[0-9]+:[0-9]{2}h$")).match(labels.at(1)->text()).hasMatch(),
             qPrintable(labels.at(1)->text()));
    // P1 was used first and last. It moves to the front again and is not listed twice.
    QCOMPARE(f->settings->projects(), (QStringList{"P1", "P2"}));
}

// A start booking whose time the client cannot decode, shown after a day running since 08:00: the day is
// illegal, and a press that arrives anyway measures nothing from the other day's clock.
void TestMainWindow::invalidTimeSendsNothing()
{
    auto &server = f->standin->server();
    const int yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd")).toInt();
    addBooking(server, yesterday, 80000, "K");
    addTimeAssignment(server, yesterday, 0, 0, "P1");
    // 250000 would be hour 25, which QTime cannot represent.
    const int invalid = addBooking(server, Fixture::today(), 250000, "K");
    addTimeAssignment(server, Fixture::today(), 0, 0, "P1");

    f->createWindow();
    QVERIFY(f->waitIdle());
    // Yesterday is shown first so that the window has worked with a valid day running since 08:00.
    // Its "Switch" proves that this state was taken in before the illegal day replaces it.
    QTest::mouseClick(f->child<QPushButton>("pushButtonPrev"), Qt::LeftButton);
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE(f->child<QPushButton>("pushButtonStart")->text(), QStringLiteral("Switch"));
    f->boxes->boxes.clear();
    QTest::mouseClick(f->child<QPushButton>("pushButtonNext"), Qt::LeftButton);
    QVERIFY(f->waitIdle(false));

    QTRY_COMPARE(f->boxes->titles(), QStringList{"Illegal state!"});
    QCOMPARE(f->boxes->boxes.at(0).text,
             QStringLiteral("Your bookings and time assignments for this day are in an illegal state!\n\n"
                            "Invalid time in booking.\nBooking ID: %1")
                 .arg(invalid));
    QCOMPARE(f->timelineLabels(), QStringList{"Strip rendering aborted due error."});
    auto *start = f->child<QPushButton>("pushButtonStart");
    auto *end = f->child<QPushButton>("pushButtonEnd");
    QCOMPARE(start->text(), QStringLiteral("Start"));
    QVERIFY(!start->isEnabled());
    QVERIFY(!end->isEnabled());

    // A press that reaches the window anyway is refused with the day's state and sends nothing.
    f->child<QTimeEdit>("timeEditTime")->setTime(QTime(10, 0));
    for (QPushButton *button : {start, end}) {
        // The buttons are disabled and would ignore a click, so the signal is emitted directly.
        // Each of the two presses adds one box to the one from the day check, which makes three.
        emit button->pressed();
        QVERIFY(f->waitIdle(false));
    }
    QTRY_COMPARE(f->boxes->titles(), (QStringList{"Illegal state!", "Illegal state!", "Illegal state!"}));
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 000000 P1///", "000000 000000 P1///"}));
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "K 250000"}));
    QCOMPARE(requests(server, Operation::CreateBooking), size_t(0));
    QCOMPARE(requests(server, Operation::UpdateTimeAssignment), size_t(0));
    QCOMPARE(requests(server, Operation::CreateTimeAssignment), size_t(0));
}

// A booking type with markup reaches the warning; no label of the timeline or the status bar, nor the box,
// takes the server's text for markup.
void TestMainWindow::serverTextShownAsText()
{
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    // After the start and the end the day check expects another start booking. The markup is part
    // of the type, so it does not equal "K" and is quoted in the message.
    const int odd = addBooking(server, Fixture::today(), 130000, "<b>K</b>");
    f->createWindow();
    QVERIFY(f->waitIdle());

    QTRY_COMPARE(f->boxes->titles(), QStringList{"Illegal state!"});
    const SeenBox &box = f->boxes->boxes.at(0);
    QCOMPARE(box.text, QStringLiteral("Your bookings and time assignments for this day are in an illegal state!\n\n"
                                      "Expected start booking, instead got type <b>K</b>\nBooking ID: %1")
                           .arg(odd));
    // In Qt's automatic text mode the tags would be recognized and rendered. Plain text keeps them
    // visible and stops the server's data from shaping the box.
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(f->timelineLabels(), QStringList{"Strip rendering aborted due error."});
    QList<QLabel *> labels = f->child<QWidget>("scrollAreaWidgetContents")->findChildren<QLabel *>();
    labels += f->window->statusBar()->findChildren<QLabel *>();
    // The valid part of the day was drawn before the odd booking stopped the rendering, so there
    // are labels with content to examine.
    QCOMPARE(f->bookingStrips(), 2);
    QCOMPARE(f->timeAssignmentStrips(), 1);
    // qAsConst() keeps the range-based loop from detaching the implicitly shared list.
    for (const QLabel *label : qAsConst(labels))
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName() + ": " + label->text()));
}

// Supplies main() with an application object and runs the slots of the class. The generated moc
// code is included after it because the two classes with Q_OBJECT are defined in this source file
// and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
