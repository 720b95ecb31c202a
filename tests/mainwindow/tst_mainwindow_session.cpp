// The signed-in window outlives its server session: an ended session in the middle of a refresh or of
// a Start press is renewed by the client without the user noticing; a renewal the server refuses shows
// the usual warnings and leaves the window usable.

#include "mainwindowfixture.h"

#include "dayengine.h"
#include "pendingstore.h"
#include "startup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimeEdit>

#include <algorithm>

using namespace mwtest;
using standin::Operation;

namespace {

enum class Ending
{
    Expired,         // every session ends; the server answers 401
    ExpiredRedirect, // every session ends; the server sends the request to its login page
    Idle,            // the session has been idle longer than the server keeps it
    Scripted401,     // one answer of the operation says 401
    ScriptedRedirect // one answer of the operation is a redirect to the login page
};

// How many answers of the operation told the client that its session had ended.
int endedAnswers(standin::Server &server, Operation operation)
{
    int n = 0;
    for (const auto &request : server.received(operation))
        n += request.status == 401 || request.status == 302;
    return n;
}

// Ends the session the way the row says; scripted endings hit the next request of `operation`.
void endSession(standin::Server &server, Ending ending, Operation operation)
{
    switch (ending) {
    case Ending::Expired:
        server.expireSessions();
        break;
    case Ending::ExpiredRedirect:
        server.setExpiredSessionRedirects(true);
        server.expireSessions();
        break;
    case Ending::Idle:
        server.setSessionIdleSeconds(1);
        QTest::qWait(1200);
        break;
    case Ending::Scripted401: {
        standin::Override answer;
        answer.status = 401;
        answer.body = "not signed in";
        answer.contentType = "text/plain";
        server.pushOverride(operation, answer);
        break;
    }
    case Ending::ScriptedRedirect: {
        standin::Override answer;
        answer.status = 302;
        answer.headers = {{"Location", "/evoApps/pages/login.jsp"}};
        answer.contentType = "text/html";
        server.pushOverride(operation, answer);
        break;
    }
    }
}

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestMainWindowSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refreshRenews_data();
    void refreshRenews();
    void startPressRenews_data();
    void startPressRenews();
    void refusedRenewal_data();
    void refusedRenewal();

private:
    void checkNavigationUnlocked();

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
};

void TestMainWindowSession::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-tst-mainwindow-session"));
    m_location = std::make_unique<testsupport::TempSettingsLocation>();
    horolanInitResources();
    qRegisterMetaType<Ending>();
}

void TestMainWindowSession::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestMainWindowSession::cleanup()
{
    f.reset();
}

void TestMainWindowSession::checkNavigationUnlocked()
{
    QVERIFY(f->child<QAction>("actionRefresh")->isEnabled());
    QVERIFY(f->child<QAction>("actionToday")->isEnabled());
    QVERIFY(!f->child<QDateEdit>("dateEditDate")->isReadOnly());
    QVERIFY(f->child<QPushButton>("pushButtonPrev")->isEnabled());
    QVERIFY(f->child<QPushButton>("pushButtonNext")->isEnabled());
}

void TestMainWindowSession::refreshRenews_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("401") << Ending::Expired;
    QTest::newRow("redirect to the login page") << Ending::ExpiredRedirect;
    QTest::newRow("idle") << Ending::Idle;
}

// Both lists and the report meet the ended session; the day shows as before, without a box.
void TestMainWindowSession::refreshRenews()
{
    QFETCH(Ending, ending);
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());
    QCOMPARE(f->bookingStrips(), 2);
    server.clearReceived();

    endSession(server, ending, Operation::Unknown);
    f->child<QAction>("actionRefresh")->trigger();
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());

    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
    // The session had really ended, and was renewed.
    QCOMPARE(endedAnswers(server, Operation::GetBookings), 1);
    QCOMPARE(endedAnswers(server, Operation::GetTimeAssignments), 1);
    QCOMPARE(endedAnswers(server, Operation::ReportPath), 1);
    // One renewal serves the answers that meet it; one that arrives after it may start another.
    QVERIFY(requests(server, Operation::Login) >= 1 && requests(server, Operation::Login) <= 3);
    QCOMPARE(requests(server, Operation::ReportDocument), size_t(1));
    QCOMPARE(requests(server, Operation::GetProjects), size_t(0));

    QCOMPARE(f->bookingStrips(), 2);
    QCOMPARE(f->timeAssignmentStrips(), 1);
    QVERIFY(f->child<QAction>("actionAuswertung")->isEnabled());
    const QList<QLabel *> labels = f->window->statusBar()->findChildren<QLabel *>();
    QCOMPARE(labels.at(0)->text(), QStringLiteral("Assigned time: 04:00h"));
    QVERIFY2(QRegularExpression(QStringLiteral("^Balance: -?[0-9]+:[0-9]{2}h$")).match(labels.at(1)->text()).hasMatch(),
             qPrintable(labels.at(1)->text()));
    QCOMPARE(f->child<QPushButton>("pushButtonStart")->text(), QStringLiteral("Start"));
}

void TestMainWindowSession::startPressRenews_data()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("endedAt"); // the operation that meets the ended session
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QStringList>("bookings");
    QTest::addColumn<QStringList>("timeAssignments");

    const QStringList running{"B K 080000", "T 000000 000000 P2"};
    const QStringList startedBookings{"K 080000"};
    const QStringList startedTimeAssignments{"000000 000000 P1/S/W/T"};
    const QStringList switchedTimeAssignments{"000000 023000 P2///", "023000 000000 P1/S/W/T"};

    QTest::newRow("empty day, 401") << QStringList{} << Ending::Expired << int(Operation::CreateBooking) << QTime(8, 0)
                                    << startedBookings << startedTimeAssignments;
    QTest::newRow("empty day, redirect") << QStringList{} << Ending::ExpiredRedirect << int(Operation::CreateBooking)
                                         << QTime(8, 0) << startedBookings << startedTimeAssignments;
    QTest::newRow("running day, 401") << running << Ending::Expired << int(Operation::UpdateTimeAssignment)
                                      << QTime(10, 30) << startedBookings << switchedTimeAssignments;
    QTest::newRow("running day, redirect") << running << Ending::ExpiredRedirect << int(Operation::UpdateTimeAssignment)
                                           << QTime(10, 30) << startedBookings << switchedTimeAssignments;
    QTest::newRow("running day, idle") << running << Ending::Idle << int(Operation::UpdateTimeAssignment)
                                       << QTime(10, 30) << startedBookings << switchedTimeAssignments;
    // Later steps of the same press.
    QTest::newRow("new time assignment, 401")
        << QStringList{} << Ending::Scripted401 << int(Operation::CreateTimeAssignment) << QTime(8, 0)
        << startedBookings << startedTimeAssignments;
    QTest::newRow("new time assignment after a switch, redirect")
        << running << Ending::ScriptedRedirect << int(Operation::CreateTimeAssignment) << QTime(10, 30)
        << startedBookings << switchedTimeAssignments;
}

// Every entry of the press is written once, no box appears, and the window ends Running.
void TestMainWindowSession::startPressRenews()
{
    QFETCH(QStringList, day);
    QFETCH(Ending, ending);
    QFETCH(int, endedAt);
    QFETCH(QTime, time);
    QFETCH(QStringList, bookings);
    QFETCH(QStringList, timeAssignments);
    auto &server = f->standin->server();
    seed(server, day);
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE(f->child<QComboBox>("comboBoxProject")->count(), 2);
    QVERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());

    auto *project = f->child<QComboBox>("comboBoxProject");
    project->setCurrentIndex(project->findData(QStringLiteral("P1")));
    f->child<QComboBox>("comboBoxSubproject")->setCurrentText(QStringLiteral("S"));
    f->child<QComboBox>("comboBoxWorkpackage")->setCurrentText(QStringLiteral("W"));
    f->child<QComboBox>("comboBoxText")->setCurrentText(QStringLiteral("T"));
    server.clearReceived();

    endSession(server, ending, Operation(endedAt));
    f->pressAt("pushButtonStart", time);
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());

    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
    QCOMPARE(endedAnswers(server, Operation(endedAt)), 1);
    QVERIFY(requests(server, Operation::Login) >= 1);
    QCOMPARE(storedBookings(server), bookings);
    QCOMPARE(storedTimeAssignments(server), timeAssignments);
    QCOMPARE(f->child<QPushButton>("pushButtonStart")->text(), QStringLiteral("Switch"));
    QVERIFY(f->child<QPushButton>("pushButtonEnd")->isEnabled());
    QCOMPARE(f->timeAssignmentStrips(), timeAssignments.size());
    QCOMPARE(f->settings->projects(), QStringList{"P1"});
}

// The server no longer takes the credentials the client signed in with: the refresh reports the
// failure, and the window can still be refreshed; once the old password is valid again the next
// refresh renews the session and shows the day.
void TestMainWindowSession::refusedRenewal_data()
{
    QTest::addColumn<bool>("kept");
    QTest::newRow("nothing kept") << false;
    QTest::newRow("a press kept") << true;
}

// Requests that needed a session, of every kind the window sends.
size_t sessionRequests(standin::Server &server)
{
    size_t n = 0;
    for (const auto &request : server.received())
        n += request.operation != Operation::LoginPage && request.operation != Operation::Login &&
             request.operation != Operation::Releases;
    return n;
}

void TestMainWindowSession::refusedRenewal()
{
    QFETCH(bool, kept);
    auto &server = f->standin->server();
    seed(server, {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    // The sign-in after a refused renewal uses the stored credentials, as the program's start-up does.
    f->settings->setUsername(QString::fromLatin1(standin::DemoUsername));
    QVERIFY(f->settings->setPassword(QString::fromLatin1(standin::DemoPassword)));
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());
    if (kept) {
        server.stop();
        f->pressAt("pushButtonStart", QTime(13, 0));
        QVERIFY(f->waitIdle(false));
        QTRY_COMPARE(f->window->engine().pendingStore()->waitingCount(), 1);
        QVERIFY(server.start());
    }

    server.setPassword(standin::DemoUsername, "changed");
    server.expireSessions();
    const QString refused = QStringLiteral("Authentication failure. Please check username and password.");

    // The first refresh meets the ended session, and the client's renewal is refused.
    f->child<QAction>("actionRefresh")->trigger();
    QTRY_VERIFY(f->boxes->count(QStringLiteral("Could not load bookings!")) +
                    f->boxes->count(QStringLiteral("Could not sign in to Horolan!")) >=
                1);
    QVERIFY(f->waitIdle(false));
    QCOMPARE(f->boxes->count(QStringLiteral("Unknown error occured!")), 0);
    checkNavigationUnlocked();

    // Every refresh after it: one sign-in, and nothing that needs the session.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const size_t logins = requests(server, Operation::Login);
        const size_t needingSession = sessionRequests(server);
        const int signInBoxes = f->boxes->count(QStringLiteral("Could not sign in to Horolan!"));
        f->child<QAction>("actionRefresh")->trigger();
        QTRY_COMPARE(f->boxes->count(QStringLiteral("Could not sign in to Horolan!")), signInBoxes + 1);
        QVERIFY(f->waitIdle(false));
        QCOMPARE(requests(server, Operation::Login), logins + 1);
        QCOMPARE(sessionRequests(server), needingSession);
        checkNavigationUnlocked();
    }
    const auto box = std::find_if(f->boxes->boxes.crbegin(), f->boxes->boxes.crend(), [&](const SeenBox &seen) {
        return seen.title == QStringLiteral("Could not sign in to Horolan!");
    });
    QVERIFY(box->text.endsWith(refused));

    server.setPassword(standin::DemoUsername, standin::DemoPassword);
    const int boxes = f->boxes->boxes.size();
    f->child<QAction>("actionRefresh")->trigger();
    QVERIFY(f->waitIdle());
    QTRY_VERIFY(f->child<QPushButton>(kept ? "pushButtonEnd" : "pushButtonStart")->isEnabled());
    QCOMPARE(f->boxes->boxes.size(), boxes);
    if (kept)
        QTRY_COMPARE(f->window->engine().pendingStore()->presses().size(), 0);
    QCOMPARE(f->bookingStrips(), kept ? 3 : 2);
    QCOMPARE(f->timeAssignmentStrips(), kept ? 2 : 1);
}

QTEST_MAIN(TestMainWindowSession)
#include "tst_mainwindow_session.moc"
