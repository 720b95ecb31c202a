// The edit dialogs and presses from outside the window: a press for the day a dialog edits waits or is
// refused, and a dialog never writes over an entry that was changed after it opened.

#include "bookingdialog.h"
#include "mainwindowfixture.h"
#include "timeassignmentdialog.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <optional>

using namespace mwtest;
using standin::Operation;

class TestEditDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pressWhileEditing_data();
    void pressWhileEditing();
    void answerWaitsForTheDialog();
    void changedUnderneath_data();
    void changedUnderneath();

private:
    // A window on a running day (clocked in at 08:00, P1 open since then) with the lists shown.
    bool runningDay();
    // Opens the edit dialog of the first row of the bookings (or time assignments) and runs `whileOpen`
    // in it; then OK, with the text set to "edited".
    void editFirstRow(bool booking, const std::function<void()> &whileOpen);

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
};

void TestEditDialogs::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-editdialogs"));
}

void TestEditDialogs::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestEditDialogs::cleanup()
{
    f.reset();
}

bool TestEditDialogs::runningDay()
{
    seed(f->standin->server(), {"B K 080000", "T 000000 000000 P1"});
    f->createWindow();
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    return f->waitIdle() &&
           QTest::qWaitFor([this]() { return f->child<QComboBox>("comboBoxProject")->findData("P2") >= 0; },
                           testsupport::WaitMs);
}

void TestEditDialogs::editFirstRow(bool booking, const std::function<void()> &whileOpen)
{
    auto *tree = f->child<QTreeView>(booking ? "treeViewBookings" : "treeViewTimeAssignments");
    whenMenu(booking ? QStringLiteral("Edit booking") : QStringLiteral("Edit time assignment"), nullptr);
    if (booking)
        whenDialog<BookingDialog>([whileOpen](BookingDialog *dialog) {
            whileOpen();
            dialog->setText(QStringLiteral("edited"));
            dialog->accept();
        });
    else
        whenDialog<TimeAssignmentDialog>([whileOpen](TimeAssignmentDialog *dialog) {
            whileOpen();
            dialog->setText(QStringLiteral("edited"));
            dialog->accept();
        });
    emit tree->customContextMenuRequested(tree->visualRect(tree->model()->index(0, 0)).center());
}

void TestEditDialogs::pressWhileEditing_data()
{
    QTest::addColumn<bool>("booking");
    QTest::addColumn<bool>("switchPress");
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QStringList>("timeAssignments");
    QTest::newRow("time assignment dialog, switch")
        << false << true << QStringList{"K 080000"} << QStringList{"000000 000000 P1///edited"};
    QTest::newRow("time assignment dialog, end")
        << false << false << QStringList{"K 080000"} << QStringList{"000000 000000 P1///edited"};
    QTest::newRow("booking dialog, switch")
        << true << true << QStringList{"K 080000"} << QStringList{"000000 000000 P1///"};
}

// A command (or the tray) presses while a dialog edits the running day: the press is refused with the
// reason and sends nothing, and OK in the dialog then writes onto the day as the dialog saw it.
void TestEditDialogs::pressWhileEditing()
{
    QFETCH(bool, booking);
    QFETCH(bool, switchPress);
    QFETCH(QStringList, bookings);
    QFETCH(QStringList, timeAssignments);
    FixedClock clock(QTime(10, 0));
    QVERIFY(runningDay());
    auto &server = f->standin->server();

    std::optional<PressOutcome> outcome;
    editFirstRow(booking, [&]() {
        Press press;
        press.kind = switchPress ? Press::Kind::Start : Press::Kind::End;
        if (switchPress)
            press.project = QStringLiteral("P2");
        press.showWarnings = false;
        f->window->press(press, [&outcome](const PressOutcome &o) { outcome = o; });
        (void)QTest::qWaitFor([&]() { return outcome.has_value(); }, testsupport::WaitMs);
    });
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(f->waitIdle(false));
    QVERIFY(!outcome->success);
    QCOMPARE(outcome->sentence, QStringLiteral("A dialog is open in the window."));
    QCOMPARE(requests(server, Operation::CreateBooking), size_t(0));
    QCOMPARE(requests(server, Operation::CreateTimeAssignment), size_t(0));
    // The dialog's own values were written.
    QTRY_COMPARE(requests(server, Operation::UpdateBooking) + requests(server, Operation::UpdateTimeAssignment),
                 size_t(1));
    QCOMPARE(requests(server, Operation::UpdateBooking), size_t(booking));
    if (booking)
        QCOMPARE(server.bookings(standin::DemoPersNr).front().text, std::string("edited"));
    QCOMPARE(storedBookings(server), bookings);
    QCOMPARE(storedTimeAssignments(server), timeAssignments);
    // The day is still one consistent running day.
    QCOMPARE(f->child<QPushButton>("pushButtonStart")->text(), QStringLiteral("Switch"));
    QCOMPARE(f->boxes->titles(), QStringList());
}

// The answer to the time-away question is the user's own: it waits for the dialog and then books.
void TestEditDialogs::answerWaitsForTheDialog()
{
    FixedClock clock(QTime(10, 0));
    QVERIFY(runningDay());
    auto &server = f->standin->server();

    std::optional<PressOutcome> outcome;
    editFirstRow(false, [&]() {
        Press end;
        end.kind = Press::Kind::End;
        end.time = QTime(9, 30);
        end.waitForDialogs = true;
        f->window->press(end, [&outcome](const PressOutcome &o) { outcome = o; });
        QTest::qWait(0);
        QVERIFY(!outcome);
        QCOMPARE(requests(server, Operation::CreateBooking), size_t(0));
    });
    QTRY_VERIFY(outcome.has_value());
    QVERIFY2(outcome->success, qPrintable(outcome->message));
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 093000"}));
    // The end finished what the dialog wrote.
    QCOMPARE(storedTimeAssignments(server), QStringList{"000000 013000 P1///edited"});
}

void TestEditDialogs::changedUnderneath_data()
{
    QTest::addColumn<bool>("booking");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QStringList>("timeAssignments");
    QTest::addColumn<QString>("reason");
    QTest::newRow("time assignment changed")
        << false << false << QStringList{"K 080000"} << QStringList{"000000 013000 P1///elsewhere"}
        << "The time assignment was changed after the dialog opened.";
    QTest::newRow("time assignment deleted") << false << true << QStringList{"K 080000"} << QStringList{}
                                             << "The time assignment was deleted after the dialog opened.";
    QTest::newRow("booking changed") << true << false << QStringList{"K 081500"} << QStringList{"000000 000000 P1///"}
                                     << "The booking was changed after the dialog opened.";
    QTest::newRow("booking deleted") << true << true << QStringList{} << QStringList{"000000 000000 P1///"}
                                     << "The booking was deleted after the dialog opened.";
}

// Another client (the web pages, a second computer) changes or deletes the entry while the dialog is
// open: OK writes nothing, says why, and the day shows the server's entry.
void TestEditDialogs::changedUnderneath()
{
    QFETCH(bool, booking);
    QFETCH(bool, deleted);
    QFETCH(QStringList, bookings);
    QFETCH(QStringList, timeAssignments);
    QFETCH(QString, reason);
    FixedClock clock(QTime(10, 0));
    QVERIFY(runningDay());
    auto &server = f->standin->server();

    Horolan other(f->standin->baseUrl());
    QSignalSpy page(&other, &Horolan::loginPageFinished);
    QSignalSpy login(&other, &Horolan::loginFinished);
    other.doLoginPage();
    QTRY_COMPARE(page.count(), 1);
    other.doLogin(QString::fromLatin1(standin::DemoUsername), standin::DemoPassword);
    QTRY_COMPARE(login.count(), 1);
    QVERIFY(login.first().first().toBool());

    const QDate today = Fixture::date(Fixture::today());
    const int user = f->user.userId;
    editFirstRow(booking, [&]() {
        std::optional<bool> answered;
        const auto answer = [&answered](bool success) { answered = success; };
        QObject scope;
        connect(&other, &Horolan::updateBookingFinished, &scope, answer);
        connect(&other, &Horolan::deleteBookingFinished, &scope, answer);
        connect(&other, &Horolan::updateTimeAssignmentFinished, &scope, answer);
        connect(&other, &Horolan::deleteTimeAssignmentFinished, &scope, answer);
        if (booking) {
            const int id = server.bookings(standin::DemoPersNr).front().id;
            if (deleted)
                other.doDeleteBooking(id);
            else
                other.doUpdateBooking(id, user, today, QTime(8, 15), QTime(0, 0), QStringLiteral("K"),
                                      QStringLiteral("elsewhere"));
        } else {
            const int id = server.timeAssignments(standin::DemoPersNr).front().id;
            if (deleted)
                other.doDeleteTimeAssignment(id);
            else
                other.doUpdateTimeAssignment(id, user, today, QTime(0, 0), QTime(1, 30), QStringLiteral("P1"),
                                             QString(), QString(), QStringLiteral("elsewhere"));
        }
        QVERIFY(QTest::qWaitFor([&]() { return answered.has_value(); }, testsupport::WaitMs));
        QVERIFY(*answered);
    });
    QTRY_VERIFY(!f->boxes->boxes.isEmpty());
    QVERIFY(f->waitIdle(false));
    const SeenBox box = f->boxes->boxes.first();
    QCOMPARE(box.title,
             booking ? QStringLiteral("Could not edit booking!") : QStringLiteral("Could not edit time assignment!"));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(requests(server, Operation::UpdateBooking), size_t(booking && !deleted));
    QCOMPARE(requests(server, Operation::UpdateTimeAssignment), size_t(!booking && !deleted));
    QCOMPARE(storedBookings(server), bookings);
    QCOMPARE(storedTimeAssignments(server), timeAssignments);
    // The day shown is the server's, loaded after the report.
    auto *tree = f->child<QTreeView>(booking ? "treeViewBookings" : "treeViewTimeAssignments");
    QTRY_COMPARE(tree->model()->rowCount(), deleted ? 0 : 1);
}

QTEST_MAIN(TestEditDialogs)
#include "tst_editdialogs.moc"
