// Kept presses as the window shows them: the not-yet-sent marks, the status bar's and the tray's notes,
// the box of a parked press and the warnings. How they are kept and sent is the engine's (tests/day).

#include "clock.h"
#include "dayengine.h"
#include "keptcases.h"
#include "mainwindowfixture.h"
#include "notyetsentmark.h"
#include "pendingstore.h"
#include "trayindicator.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <optional>

using namespace mwtest;
using namespace keptcases;

class TestPending : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void answeredFailureKeepsNothing();
    void wholeOfflineDay();
    void parked_data();
    void parked();
    void editParked();
    void damagedFileAtStart();
    void focusStaysAfterSending();

private:
    std::optional<PressOutcome> run(const Press &p);
    // Sends what is kept and waits until nothing waits and the day is loaded.
    bool sendAndSettle();
    int marks() const;
    QString waitingText() const;

    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
};

void TestPending::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-pending"));
}

void TestPending::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestPending::cleanup()
{
    f.reset();
}

std::optional<PressOutcome> TestPending::run(const Press &p)
{
    std::optional<PressOutcome> outcome;
    f->window->press(p, [&outcome](const PressOutcome &o) { outcome = o; });
    if (!QTest::qWaitFor([&]() { return outcome.has_value(); }, testsupport::WaitMs))
        return std::nullopt;
    return outcome;
}

bool TestPending::sendAndSettle()
{
    f->window->engine().sendKept();
    return QTest::qWaitFor(
               [&]() {
                   PendingStore *store = f->window->engine().pendingStore();
                   return store && store->waitingCount() == 0;
               },
               testsupport::WaitMs) &&
           f->waitIdle(false);
}

int TestPending::marks() const
{
    return f->window->findChildren<NotYetSentMark *>().size();
}

QString TestPending::waitingText() const
{
    auto *label = f->window->findChild<QLabel *>(QStringLiteral("labelWaitingForServer"));
    return label && label->isVisibleTo(f->window.get()) ? label->text() : QString();
}

// A server that answered has decided: today's warning, nothing kept.
void TestPending::answeredFailureKeepsNothing()
{
    FixedClock clock(QTime(17, 0));
    f->createWindow();
    QVERIFY(f->waitIdle());
    standin::Override scripted;
    scripted.status = 500;
    scripted.body = "internal error";
    f->standin->server().pushOverride(standin::Operation::CreateBooking, scripted);
    const auto outcome = run(pressOf(Kind::Start, caseOf(Kind::Start)));
    QVERIFY(outcome);
    QVERIFY(!outcome->success && !outcome->kept);
    QCOMPARE(f->window->engine().pendingStore()->presses().size(), 0);
    QTRY_COMPARE(f->boxes->count(QStringLiteral("Could not create booking!")), 1);
    QCOMPARE(marks(), 0);
}

// Start, two Switches and End with the server gone; all four kept, shown, and sent in press order.
void TestPending::wholeOfflineDay()
{
    FixedClock clock(QTime(7, 0));
    auto &server = f->standin->server();
    f->createWindow();
    QVERIFY(f->waitIdle());
    server.stop();

    const QList<QPair<QTime, const char *>> presses = {
        {QTime(8, 0), "P1"}, {QTime(10, 0), "P2"}, {QTime(12, 0), "P1"}, {QTime(16, 0), nullptr}};
    for (const auto &p : presses) {
        // The laptop's clock jumps back between the presses: their order stays the order pressed.
        clock.set(p.first == QTime(12, 0) ? QTime(6, 0) : p.first);
        Press press;
        press.kind = p.second ? Press::Kind::Start : Press::Kind::End;
        press.time = p.first;
        if (p.second)
            press.project = QString::fromLatin1(p.second);
        const auto outcome = run(press);
        QVERIFY(outcome);
        QVERIFY2(outcome->kept, qPrintable(outcome->message));
    }
    QCOMPARE(waitingText(), QStringLiteral("4 waiting for the server"));
    // The tray says the same.
    const QString tooltip = f->window->findChild<TrayIndicator *>()->icon()->toolTip();
    QVERIFY2(tooltip.contains(QStringLiteral("Offline\n4 waiting for the server")), qPrintable(tooltip));
    QCOMPARE(f->bookingStrips(), 2);
    QCOMPARE(f->timeAssignmentStrips(), 3);
    QCOMPARE(marks(), 5);
    QCOMPARE(f->boxes->boxes.size(), 0);
    QVERIFY(server.received(standin::Operation::CreateBooking).empty());

    QVERIFY(server.start());
    QVERIFY(sendAndSettle());
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 160000"}));
    QCOMPARE(storedTimeAssignments(server),
             (QStringList{"000000 020000 P1///", "020000 020000 P2///", "040000 040000 P1///"}));
    QCOMPARE(marks(), 0);
    QVERIFY(!f->window->findChild<TrayIndicator *>()->icon()->toolTip().contains(QStringLiteral("waiting")));
}

void TestPending::parked_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("keptAfter");
    QTest::addColumn<QStringList>("bookingsAfter");
    QTest::newRow("later") << "Later" << false << 1 << QStringList{"K 080000", "G 100000"};
    QTest::newRow("discard, confirmed") << "Discard" << true << 0 << QStringList{"K 080000", "G 100000"};
    QTest::newRow("discard, not confirmed") << "Discard" << false << 1 << QStringList{"K 080000", "G 100000"};
    // As it was pressed it would book a start before the day's end: it stays parked, with that reason.
    QTest::newRow("send anyway") << "Send anyway" << false << 1 << QStringList{"K 080000", "G 100000"};
}

// A kept Start at 09:00 meets a day booked through the web pages meanwhile, 08:00 to 10:00: parked with
// the day check's reason, nothing sent, until the user decides.
void TestPending::parked()
{
    QFETCH(QString, choice);
    QFETCH(bool, confirm);
    QFETCH(int, keptAfter);
    QFETCH(QStringList, bookingsAfter);
    FixedClock clock(QTime(17, 0));
    auto &server = f->standin->server();
    f->createWindow();
    QVERIFY(f->waitIdle());
    server.stop();
    const auto outcome = run(pressOf(Kind::Start, caseOf(Kind::Start)));
    QVERIFY(outcome && outcome->kept);

    QVERIFY(server.start());
    seed(server, {"B K 080000", "B G 100000", "T 000000 020000 P2"});
    const size_t writes = server.received(standin::Operation::CreateBooking).size();
    QVERIFY(sendAndSettle());
    PendingStore *store = f->window->engine().pendingStore();
    QCOMPARE(store->parkedCount(), 1);
    QCOMPARE(store->presses().first().parkedReason, QStringLiteral("The time 09:00 lies before the day's last entry."));
    QCOMPARE(server.received(standin::Operation::CreateBooking).size(), writes);
    auto *button = f->child<QToolButton>("buttonParked");
    QTRY_VERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("1 not sent, see why"));

    // The boxes here are answered by hand.
    f->boxes.reset();
    QString seenText;
    bool asked = false;
    whenDialog<QMessageBox>([&](QMessageBox *box) {
        seenText = box->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == choice) {
                if (choice == QLatin1String("Discard"))
                    whenDialog<QMessageBox>([&](QMessageBox *question) {
                        asked = true;
                        question->button(confirm ? QMessageBox::Discard : QMessageBox::Cancel)->click();
                    });
                b->click();
            }
    });
    button->click();
    QVERIFY(seenText.contains(QStringLiteral("The time 09:00 lies before the day's last entry.")));
    QCOMPARE(asked, choice == QLatin1String("Discard"));
    QTRY_COMPARE(store->presses().size(), keptAfter);
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE(storedBookings(server), bookingsAfter);
    if (choice == QLatin1String("Send anyway")) {
        QTRY_VERIFY(store->parkedCount() == 1);
        QCOMPARE(store->presses().first().parkedReason,
                 QStringLiteral("The booking at 09:00 lies before the booking at 10:00.\nBooking ID: -1"));
        QCOMPARE(server.received(standin::Operation::CreateBooking).size(), writes);
    }
}

// Edit… of a parked Start 09:00: while the day ends at 10:00 it says why 09:00 cannot be booked and keeps
// the press; once the day allows it, the press's own time and project are in the entry line, and the
// parked record goes only when that press is recorded.
void TestPending::editParked()
{
    FixedClock clock(QTime(17, 0));
    auto &server = f->standin->server();
    f->createWindow();
    QVERIFY(f->waitIdle());
    server.stop();
    QVERIFY(run(pressOf(Kind::Start, caseOf(Kind::Start)))->kept);
    QVERIFY(server.start());
    seed(server, {"B K 080000", "B G 100000", "T 000000 020000 P2"});
    QVERIFY(sendAndSettle());
    PendingStore *store = f->window->engine().pendingStore();
    QCOMPARE(store->parkedCount(), 1);
    auto *button = f->child<QToolButton>("buttonParked");
    QTRY_VERIFY(button->isVisible());
    // Seen and heard.
    QVERIFY(!button->autoRaise());
    QCOMPARE(f->window->findChild<QLabel *>(QStringLiteral("labelAnnouncement"))->text(),
             QStringLiteral("1 not sent, see why"));

    f->boxes.reset();
    const auto chooseEdit = [&](QString *why) {
        whenDialog<QMessageBox>([this, why](QMessageBox *box) {
            if (why)
                whenDialog<QMessageBox>([why](QMessageBox *reason) {
                    *why = reason->text();
                    reason->accept();
                });
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QStringLiteral("Edit…"))
                    b->click();
        });
        button->click();
    };
    QString why;
    chooseEdit(&why);
    QTRY_VERIFY(!why.isEmpty());
    QVERIFY2(why.contains(QStringLiteral("The time 09:00 lies before the day's last entry.")), qPrintable(why));
    QCOMPARE(store->presses().size(), 1);

    // The day is put right on the server; now 09:00 can be booked.
    server.clearEntries();
    f->child<QAction>("actionRefresh")->trigger();
    QVERIFY(f->waitIdle(false));
    chooseEdit(nullptr);
    QTRY_COMPARE(f->child<QTimeEdit>("timeEditTime")->time(), QTime(9, 0));
    QCOMPARE(f->child<QComboBox>("comboBoxProject")->currentData().toString(), QStringLiteral("P1"));
    QCOMPARE(store->presses().size(), 1);
    f->boxes = std::make_unique<BoxWatcher>();
    QVERIFY(f->waitIdle(false));
    QVERIFY(f->child<QPushButton>("pushButtonStart")->isEnabled());
    f->pressAt("pushButtonStart", QTime(9, 0));
    QTRY_COMPARE(store->presses().size(), 0);
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE(storedBookings(server), QStringList{"K 090000"});
    QCOMPARE(storedTimeAssignments(server), QStringList{"000000 000000 P1///"});
}

// A damaged file: the program starts, says so once, moves it aside and keeps what it could read.
void TestPending::damagedFileAtStart()
{
    FixedClock clock(QTime(17, 0));
    KeptPress kept;
    kept.id = QStringLiteral("a");
    kept.sequence = 1;
    kept.date = QDate::fromString(QString::number(Fixture::today()), QStringLiteral("yyyyMMdd"));
    kept.time = QTime(9, 0);
    kept.project = QStringLiteral("P1");
    QByteArray content = PendingStore::encode({kept});
    content += "{\"id\":\"b\",\"sequence\":\"2\",\"ki"; // cut short while writing the second
    const QString path = PendingStore::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    f->createWindow();
    QTRY_COMPARE(f->boxes->count(QStringLiteral("Presses not yet sent")), 1);
    QVERIFY(f->boxes->boxes.first().text.contains(QStringLiteral("damaged or cut short")));
    const QStringList aside = QFileInfo(path).dir().entryList({QStringLiteral("pending-presses.jsonl.unreadable-*")});
    QCOMPARE(aside.size(), 1);
    // What could be read is sent.
    QTRY_COMPARE(storedBookings(f->standin->server()), (QStringList{"K 090000"}));
    QVERIFY(f->waitIdle(false));
    QCOMPARE(f->boxes->count(QStringLiteral("Presses not yet sent")), 1);
    for (const QString &name : aside)
        QFile::remove(QFileInfo(path).dir().filePath(name));
}

// The reload after a kept End is sent rebuilds its strip, which now has the server's number: the focus the
// user had on it goes to the new one.
void TestPending::focusStaysAfterSending()
{
    FixedClock clock(QTime(17, 0));
    auto &server = f->standin->server();
    seed(server, caseOf(Kind::End).seed);
    f->createWindow();
    QVERIFY(f->waitIdle());
    server.stop();
    const auto outcome = run(pressOf(Kind::End, caseOf(Kind::End)));
    QVERIFY(outcome && outcome->kept);
    f->window->show();
    QApplication::setActiveWindow(f->window.get());
    QVERIFY(QTest::qWaitForWindowActive(f->window.get(), testsupport::WaitMs));
    QWidget *contents = f->window->findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
    QPointer<QWidget> kept;
    for (QWidget *child : contents->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->findChild<NotYetSentMark *>() && child->accessibleName().contains(QLatin1String("16:00")))
            kept = child;
    QVERIFY(kept);
    kept->setFocus(Qt::OtherFocusReason);

    QVERIFY(server.start());
    QVERIFY(sendAndSettle());
    QTRY_VERIFY(!kept);
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->parentWidget(), contents);
    QVERIFY2(QApplication::focusWidget()->accessibleName().contains(QLatin1String("16:00")),
             qPrintable(QApplication::focusWidget()->accessibleName()));
}

QTEST_MAIN(TestPending)
#include "tst_pending.moc"
