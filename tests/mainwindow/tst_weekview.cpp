// The week tab against the stand-in: one request of each kind for the seven days, the seeded week's
// figures, a day opened from the week, and a Start that the week follows.

#include "clock.h"
#include "mainwindowfixture.h"
#include "monthview.h"
#include "weekview.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrlQuery>

using namespace mwtest;

namespace {

int yyyymmdd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toInt();
}

// The ranges the stand-in was asked for, as "start-end" of the query.
QStringList ranges(standin::Server &server, standin::Operation operation)
{
    QStringList out;
    for (const standin::ReceivedRequest &request : server.received(operation)) {
        const QUrlQuery query(QString::fromStdString(request.query));
        out << query.queryItemValue(QStringLiteral("start")) + QLatin1Char('-') +
                   query.queryItemValue(QStringLiteral("end"));
    }
    return out;
}

} // namespace

class TestWeekView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loadsTheWeekOnce();
    void showsTheSeededWeek();
    void opensADay();
    void followsAStart();
    void arrowsMoveTheWeek();
    void exportsTheShownWeek();
    void exportThatCannotBeWritten();
    void showsTheMonth();
    void arrowsMoveTheMonth();
    void sevenDaysFitALargeFont();
    void failedLoadKeepsNothing_data();
    void failedLoadKeepsNothing();

private:
    void showWeek();
    QTreeWidget *days() const { return f->child<QTreeWidget>("treeWidgetDays"); }
    QTreeWidgetItem *dayRow(const QDate &date) const
    {
        for (int i = 0; i < days()->topLevelItemCount(); ++i)
            if (days()->topLevelItem(i)->data(0, Qt::UserRole).toDate() == date)
                return days()->topLevelItem(i);
        return nullptr;
    }

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
    std::unique_ptr<FixedClock> m_clock;
    QDate m_monday;
};

void TestWeekView::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-weekview"));
    // The export suggests a file in the home folder: a stray answer never writes into the real one.
    qputenv("HOME", QFile::encodeName(m_location->path()));
}

void TestWeekView::init()
{
    m_clock = std::make_unique<FixedClock>(QTime(12, 0));
    m_monday = weekMonday(Clock::now().date());
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestWeekView::cleanup()
{
    f.reset();
    m_clock.reset();
}

// Shows the week tab once the day is loaded, with the stand-in's log emptied before.
void TestWeekView::showWeek()
{
    f->createWindow();
    QVERIFY(f->waitIdle());
    f->standin->server().clearReceived();
    auto *tabs = f->child<QTabWidget>("tabWidget");
    tabs->setCurrentWidget(f->child<QWidget>("tabWeek"));
    QTRY_VERIFY(f->child<WeekView>("weekView")->isCurrent());
}

void TestWeekView::loadsTheWeekOnce()
{
    auto &server = f->standin->server();
    showWeek();
    const QString week = m_monday.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
                         m_monday.addDays(6).toString(QStringLiteral("yyyyMMdd"));
    QCOMPARE(ranges(server, standin::Operation::GetBookings), QStringList{week});
    QCOMPARE(ranges(server, standin::Operation::GetTimeAssignments), QStringList{week});
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));

    // F5 loads the day and the week again, once each.
    server.clearReceived();
    f->child<QAction>("actionRefresh")->trigger();
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<WeekView>("weekView")->isCurrent());
    QTRY_COMPARE(ranges(server, standin::Operation::GetBookings).size(), 2);
    QVERIFY(ranges(server, standin::Operation::GetBookings).contains(week));
    QVERIFY(ranges(server, standin::Operation::GetTimeAssignments).contains(week));
    QCOMPARE(ranges(server, standin::Operation::GetTimeAssignments).size(), 2);
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
}

void TestWeekView::showsTheSeededWeek()
{
    auto &server = f->standin->server();
    const int monday = yyyymmdd(m_monday);
    const int tuesday = yyyymmdd(m_monday.addDays(1));
    addBooking(server, monday, 80000, "K");
    addTimeAssignment(server, monday, 0, 30000, "P1", "sub", "wp", "text");
    addTimeAssignment(server, monday, 30000, 60000, "P2");
    addBooking(server, monday, 170000, "G");
    addBooking(server, tuesday, 80000, "G"); // a clock-out first: illegal
    // Outside the week: not counted.
    addBooking(server, yyyymmdd(m_monday.addDays(-1)), 80000, "K");
    addBooking(server, yyyymmdd(m_monday.addDays(-1)), 100000, "G");
    showWeek();

    QCOMPARE(days()->topLevelItemCount(), 7);
    QTreeWidgetItem *first = dayRow(m_monday);
    QVERIFY(first);
    QCOMPARE(first->text(1), QStringLiteral("09:00"));
    QCOMPARE(first->text(2), QStringLiteral("07:42"));
    QCOMPARE(first->text(3), QStringLiteral("+01:18"));
    // The bar against the target is drawn; a screen reader reads it as the figures beside it.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(days());
    QVERIFY(list && list->tableInterface());
    const int mondayRow = days()->indexOfTopLevelItem(first);
    QAccessibleInterface *bar = list->tableInterface()->cellAt(mondayRow, 5);
    QVERIFY(bar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("09:00 of 07:42, +01:18"));
    QTreeWidgetItem *second = dayRow(m_monday.addDays(1));
    QCOMPARE(second->text(1), QStringLiteral("???"));
    QCOMPARE(list->tableInterface()->cellAt(mondayRow + 1, 5)->text(QAccessible::Name),
             QStringLiteral("??? of 07:42, ???"));
    QVERIFY(!second->toolTip(4).isEmpty());
    QCOMPARE(second->data(4, Qt::AccessibleDescriptionRole).toString(), second->toolTip(4));
    QCOMPARE(f->child<QLabel>("labelBookedTotal")->text(), QStringLiteral("09:00"));
    // The illegal Tuesday is left out of the totals, and they say so.
    QCOMPARE(f->child<QLabel>("labelTargetTotal")->text(), QStringLiteral("30:48"));
    QVERIFY2(f->child<QLabel>("labelWeekStatus")->text().endsWith(QStringLiteral("(???): 1")),
             qPrintable(f->child<QLabel>("labelWeekStatus")->text()));

    auto *projects = f->child<QTreeWidget>("treeWidgetProjects");
    QCOMPARE(projects->topLevelItemCount(), 2);
    QVERIFY2(projects->topLevelItem(0)->text(0).endsWith(QLatin1String("(P2)")),
             qPrintable(projects->topLevelItem(0)->text(0)));
    QCOMPARE(projects->topLevelItem(0)->text(3), QStringLiteral("06:00"));
    QCOMPARE(projects->topLevelItem(1)->text(1), QStringLiteral("sub"));
    QCOMPARE(projects->topLevelItem(1)->text(2), QStringLiteral("wp"));
    QCOMPARE(projects->topLevelItem(1)->text(3), QStringLiteral("03:00"));
}

void TestWeekView::opensADay()
{
    showWeek();
    const QDate wednesday = m_monday.addDays(2);
    QTreeWidgetItem *row = dayRow(wednesday);
    QVERIFY(row);
    days()->setFocus();
    days()->setCurrentItem(row);
    QTest::keyClick(days(), Qt::Key_Return);
    QCOMPARE(f->child<QTabWidget>("tabWidget")->currentIndex(), 0);
    QCOMPARE(f->child<QDateEdit>("dateEditDate")->date(), wednesday);
    QVERIFY(f->waitIdle(false));
}

void TestWeekView::followsAStart()
{
    auto &server = f->standin->server();
    showWeek();
    const QDate today = Clock::now().date();
    QCOMPARE(dayRow(today)->text(4), QStringLiteral("OK"));
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    auto *project = f->child<QComboBox>("comboBoxProject");
    project->setCurrentIndex(project->findData(QStringLiteral("P1")));
    server.clearReceived();
    f->pressAt("pushButtonStart", QTime(9, 0));
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(dayRow(today)->text(4), QStringLiteral("Running"));
    QTRY_VERIFY(f->child<WeekView>("weekView")->isCurrent());
    // Clocked in at 09:00, now 12:00.
    QCOMPARE(dayRow(today)->text(1), QStringLiteral("03:00"));
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
}

void TestWeekView::arrowsMoveTheWeek()
{
    showWeek();
    auto *date = f->child<QDateEdit>("dateEditDate");
    const QDate before = date->date();
    QTest::mouseClick(f->child<QPushButton>("pushButtonNext"), Qt::LeftButton);
    QCOMPARE(date->date(), before.addDays(7));
    QVERIFY(f->waitIdle(false));
    QTRY_VERIFY(f->child<WeekView>("weekView")->isCurrent());
    QCOMPARE(f->child<WeekView>("weekView")->figures().monday, m_monday.addDays(7));
    QTest::mouseClick(f->child<QPushButton>("pushButtonPrev"), Qt::LeftButton);
    QCOMPARE(date->date(), before);
}

// File → Export… through the save dialog: the type chooses the range and the format.
void TestWeekView::exportsTheShownWeek()
{
    auto &server = f->standin->server();
    const int monday = yyyymmdd(m_monday);
    addBooking(server, monday, 80000, "K");
    addTimeAssignment(server, monday, 0, 30000, "P1", "sub", "wp", "comma, \"quote\"");
    addBooking(server, monday, 110000, "G");
    // The week before: not in this week's file.
    addBooking(server, yyyymmdd(m_monday.addDays(-7)), 90000, "K");
    showWeek();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week"));
    whenFileDialog(QStringLiteral("CSV, the shown week (*.csv)"), path);
    server.clearReceived();
    f->child<QAction>("actionExport")->trigger();
    QTRY_VERIFY(QFileInfo::exists(path + QStringLiteral(".csv")));
    QFile file(path + QStringLiteral(".csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 5); // header, two bookings, one time assignment, the empty rest after the last CRLF
    QVERIFY(lines.at(3).contains(",Time assignment,,"));
    QVERIFY(lines.at(3).endsWith(",\"comma, \"\"quote\"\"\"\r"));
    const QString week = m_monday.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
                         m_monday.addDays(6).toString(QStringLiteral("yyyyMMdd"));
    QCOMPARE(ranges(server, standin::Operation::GetBookings), QStringList{week});
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
}

void TestWeekView::exportThatCannotBeWritten()
{
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/month.ics"));
    whenFileDialog(QStringLiteral("iCalendar, the shown month (*.ics)"), path);
    f->child<QAction>("actionExport")->trigger();
    QTRY_COMPARE(f->boxes->count(QStringLiteral("Could not export!")), 1);
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// The month tab: one request of each kind for the month, the calendar of ISO weeks with the day's
// figures, the totals beside the server's balance, and Enter on a day opens it.
void TestWeekView::showsTheMonth()
{
    auto &server = f->standin->server();
    // The shown month is today's, whose week may begin in the month before.
    const QDate today = Clock::now().date();
    const QDate first(today.year(), today.month(), 1);
    addBooking(server, yyyymmdd(first), 80000, "K");
    addTimeAssignment(server, yyyymmdd(first), 0, 30000, "P1");
    addBooking(server, yyyymmdd(first), 110000, "G");
    f->createWindow();
    QVERIFY(f->waitIdle());
    server.clearReceived();
    QVERIFY(!f->window->findChild<MonthView *>("monthView")); // built when first shown
    f->child<QTabWidget>("tabWidget")->setCurrentWidget(f->child<QWidget>("tabMonth"));
    QTRY_VERIFY(f->child<MonthView>("monthView")->isCurrent());
    const QString month = first.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
                          first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    QCOMPARE(ranges(server, standin::Operation::GetBookings), QStringList{month});
    QCOMPARE(ranges(server, standin::Operation::GetTimeAssignments), QStringList{month});

    auto *table = f->child<QTableWidget>("tableWidgetMonth");
    const int row = 0;
    const int column = first.dayOfWeek() - 1;
    QTableWidgetItem *cell = table->item(row, column);
    QVERIFY(cell);
    QVERIFY2(cell->text().startsWith(QStringLiteral("1\n03:00 of ")), qPrintable(cell->text()));
    QVERIFY2(table->item(row, 7)->text().startsWith(QStringLiteral("03:00 of ")),
             qPrintable(table->item(row, 7)->text()));
    QCOMPARE(f->child<QLabel>("labelMonthBooked")->text(), QStringLiteral("03:00"));
    QVERIFY(!f->child<QLabel>("labelServerBalance")->text().isEmpty());
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));

    table->setFocus();
    table->setCurrentItem(cell);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(f->child<QTabWidget>("tabWidget")->currentIndex(), 0);
    QCOMPARE(f->child<QDateEdit>("dateEditDate")->date(), first);
}

// On the month tab the arrows move by a month, and say so.
void TestWeekView::arrowsMoveTheMonth()
{
    auto &server = f->standin->server();
    f->createWindow();
    QVERIFY(f->waitIdle());
    auto *date = f->child<QDateEdit>("dateEditDate");
    auto *next = f->child<QPushButton>("pushButtonNext");
    QCOMPARE(next->accessibleName(), QStringLiteral("Next day"));
    f->child<QTabWidget>("tabWidget")->setCurrentWidget(f->child<QWidget>("tabMonth"));
    QTRY_VERIFY(f->child<MonthView>("monthView")->isCurrent());
    QCOMPARE(next->accessibleName(), QStringLiteral("Next month"));
    QCOMPARE(f->child<QPushButton>("pushButtonPrev")->accessibleName(), QStringLiteral("Previous month"));
    const QDate before = date->date();
    server.clearReceived();
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(date->date(), before.addMonths(1));
    QVERIFY(f->waitIdle(false));
    QTRY_VERIFY(f->child<MonthView>("monthView")->isCurrent());
    const QDate first(before.addMonths(1).year(), before.addMonths(1).month(), 1);
    const QString month = first.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') +
                          first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    QVERIFY2(ranges(server, standin::Operation::GetBookings).contains(month),
             qPrintable(ranges(server, standin::Operation::GetBookings).join(", ")));
    QTest::mouseClick(f->child<QPushButton>("pushButtonPrev"), Qt::LeftButton);
    QCOMPARE(date->date(), before);
    QVERIFY(f->waitIdle(false));
    f->child<QTabWidget>("tabWidget")->setCurrentWidget(f->child<QWidget>("tabWeek"));
    QCOMPARE(next->accessibleName(), QStringLiteral("Next week"));
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
}

// A larger theme font makes every row taller: the list still shows the whole week without scrolling.
void TestWeekView::sevenDaysFitALargeFont()
{
    QFont large = QApplication::font();
    large.setPointSize(large.pointSize() * 2);
    QApplication::setFont(large);
    const auto restore = qScopeGuard([]() { QApplication::setFont(QFont()); });
    showWeek();
    QCOMPARE(days()->topLevelItemCount(), 7);
    QTreeWidgetItem *sunday = dayRow(m_monday.addDays(6));
    QVERIFY(sunday);
    const QRect last = days()->visualItemRect(sunday);
    QVERIFY2(
        !last.isEmpty() && last.bottom() < days()->viewport()->height(),
        qPrintable(
            QStringLiteral("Sunday at %1, the list %2 high").arg(last.bottom()).arg(days()->viewport()->height())));
}

void TestWeekView::failedLoadKeepsNothing_data()
{
    QTest::addColumn<bool>("month");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QString>("failure");
    QTest::newRow("week") << false
                          << QStringList{"labelBookedTotal", "labelTargetTotal", "labelDifferenceTotal", "labelBalance"}
                          << "Could not load the week!\n";
    QTest::newRow("month") << true
                           << QStringList{"labelMonthBooked", "labelMonthTarget", "labelMonthDifference",
                                          "labelMonthBalance"}
                           << "Could not load the month!\n";
}

// A load that fails after one that worked: no row, project or total of the earlier one stays, and the
// status line says why.
void TestWeekView::failedLoadKeepsNothing()
{
    QFETCH(bool, month);
    QFETCH(QStringList, totals);
    QFETCH(QString, failure);
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 030000 P1", "B G 110000"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    f->child<QTabWidget>("tabWidget")->setCurrentWidget(f->child<QWidget>(month ? "tabMonth" : "tabWeek"));
    QWidget *view = month ? static_cast<QWidget *>(f->child<MonthView>("monthView"))
                          : static_cast<QWidget *>(f->child<WeekView>("weekView"));
    auto *projects = view->findChild<QTreeWidget *>(month ? "treeWidgetMonthProjects" : "treeWidgetProjects");
    QVERIFY(projects);
    QTRY_COMPARE(projects->topLevelItemCount(), 1);
    QCOMPARE(view->findChild<QLabel *>(totals.first())->text(), QStringLiteral("03:00"));

    // F5 loads the day and the range again: both fail.
    standin::Override failed;
    failed.status = 500;
    failed.body = "internal error";
    server.pushOverride(standin::Operation::GetBookings, failed);
    server.pushOverride(standin::Operation::GetBookings, failed);
    f->child<QAction>("actionRefresh")->trigger();
    auto *status = view->findChild<QLabel *>(month ? "labelMonthStatus" : "labelWeekStatus");
    QTRY_VERIFY2(status->text().startsWith(failure), qPrintable(status->text()));
    QVERIFY(status->text().size() > failure.size());
    QCOMPARE(projects->topLevelItemCount(), 0);
    if (month)
        QCOMPARE(view->findChild<QTableWidget *>("tableWidgetMonth")->rowCount(), 0);
    else
        QCOMPARE(view->findChild<QTreeWidget *>("treeWidgetDays")->topLevelItemCount(), 0);
    for (const QString &name : totals)
        QCOMPARE(view->findChild<QLabel *>(name)->text(), QStringLiteral("???"));
}

QTEST_MAIN(TestWeekView)
#include "tst_weekview.moc"
