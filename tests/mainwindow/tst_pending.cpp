// Kept presses as the window shows them: the not-yet-sent marks, the status bar's and the tray's notes,
// the box of a parked press and the warnings. How they are kept and sent is the engine's (tests/day).

#include "bookingstrip.h"
#include "clock.h"
#include "contrast.h"
#include "dayengine.h"
#include "keptcases.h"
#include "mainwindowfixture.h"
#include "notyetsentmark.h"
#include "parkedpressdialog.h"
#include "pendingstore.h"
#include "trayindicator.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <algorithm>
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
    void parkedStripLegible_data();
    void parkedStripLegible();
    void damagedFileAtStart();
    void focusStaysAfterSending();

private:
    std::optional<PressOutcome> run(const Press &p);
    // Sends what is kept and waits until nothing waits and the day is loaded.
    bool sendAndSettle();
    int marks() const;
    // The parked presses drawn in the timeline.
    QList<BookingStrip *> parkedStrips() const;
    QString waitingText() const;

    // Lives for the whole test case, whereas the fixture is replaced for each row. Declared before
    // f, so it is destroyed after it.
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
};

void TestPending::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-pending"));
}

// Signs in but creates no window: some tests must first change a setting or put a file in place
// that the window reads when it starts.
void TestPending::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->signIn());
}

void TestPending::cleanup()
{
    f.reset();
}

// Runs the event loop until the press reports back. An empty result means it never reported within
// WaitMs, which differs from a reported failure, where an outcome arrives with success false.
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
    return f->window->findChildren<NotYetSentMark *>(QStringLiteral("notYetSent")).size();
}

QList<BookingStrip *> TestPending::parkedStrips() const
{
    QList<BookingStrip *> strips;
    for (BookingStrip *strip : f->window->findChildren<BookingStrip *>(QStringLiteral("parkedPress")))
        if (strip->findChild<NotYetSentMark *>(QStringLiteral("parked")))
            strips << strip;
    return strips;
}

QString TestPending::waitingText() const
{
    auto *label = f->window->findChild<QLabel *>(QStringLiteral("labelWaitingForServer"));
    // A missing label and a hidden one both give an empty string. isVisibleTo() asks about the
    // label relative to the window, so the result does not depend on the window itself being on
    // screen.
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

    const OfflineDay day = offlineDay();
    for (const OfflineDay::Step &step : day.steps) {
        clock.set(step.clock);
        const auto outcome = run(step.press);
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
    QCOMPARE(storedBookings(server), day.bookings);
    QCOMPARE(storedTimeAssignments(server), day.timeAssignments);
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
    // Drawn in the timeline too, after the day, and named for what it is.
    QTRY_COMPARE(parkedStrips().size(), 1);
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    QCOMPARE(parkedStrips().first()->accessibleName(),
             QStringLiteral("Start at 09:00 on %1 (P1), parked: not sent").arg(date));
    QCOMPARE(marks(), 0);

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
    QTRY_COMPARE(parkedStrips().size(), keptAfter);
    if (choice == QLatin1String("Send anyway")) {
        QTRY_VERIFY(store->parkedCount() == 1);
        QCOMPARE(
            store->presses().first().parkedReason,
            QStringLiteral("The booking at 09:00 lies before the booking at 10:00.\nIt is the booking not yet sent."));
        QCOMPARE(server.received(standin::Operation::CreateBooking).size(), writes);
    }
}

// Edit… of a parked Start 13:00 on a day that ends at 14:00: a dialog with the press's own time and values
// (never the entry line's next minute). Cancelled or refused, the parked record stays; booked at a time the
// day can take, the press is sent and the record goes.
void TestPending::editParked()
{
    FixedClock clock(QTime(17, 0));
    auto &server = f->standin->server();
    f->createWindow();
    QVERIFY(f->waitIdle());
    server.stop();
    Press parked = pressOf(Kind::Start, caseOf(Kind::Start));
    parked.time = QTime(13, 0);
    parked.text = QStringLiteral("review");
    QVERIFY(run(parked)->kept);
    QVERIFY(server.start());
    seed(server, {"B K 080000", "B G 140000", "T 000000 060000 P2"});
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
    const auto edit = [&](std::function<void(ParkedPressDialog *)> answer) {
        bool shown = false;
        whenDialog<QMessageBox>([&](QMessageBox *box) {
            whenDialog<ParkedPressDialog>([&](ParkedPressDialog *dialog) {
                shown = true;
                answer(dialog);
            });
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QStringLiteral("Edit…"))
                    b->click();
        });
        button->click();
        return shown;
    };
    QTime shownTime;
    QString shownProject;
    QString shownText;
    QVERIFY(edit([&](ParkedPressDialog *dialog) {
        shownTime = dialog->findChild<QTimeEdit *>(QStringLiteral("timeEditTime"))->time();
        shownProject = dialog->findChild<QComboBox *>(QStringLiteral("comboBoxProject"))->currentData().toString();
        shownText = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditText"))->text();
        dialog->reject();
    }));
    QCOMPARE(shownTime, QTime(13, 0));
    QCOMPARE(shownProject, QStringLiteral("P1"));
    QCOMPARE(shownText, QStringLiteral("review"));
    QCOMPARE(store->presses().size(), 1);
    QCOMPARE(store->parkedCount(), 1);

    // 13:00 as it is: the day says why, the dialog stays open, the record stays. At 14:30 it is booked.
    QString why;
    bool openAfterRefusal = false;
    int keptAfterRefusal = -1;
    QVERIFY(edit([&](ParkedPressDialog *dialog) {
        auto *book = dialog->findChild<QPushButton *>(QStringLiteral("pushButtonBook"));
        auto *refusal = dialog->findChild<QLabel *>(QStringLiteral("labelRefusal"));
        book->click();
        if (!QTest::qWaitFor([&]() { return refusal->isVisible(); }, testsupport::WaitMs)) {
            dialog->reject();
            return;
        }
        why = refusal->text();
        openAfterRefusal = dialog->isVisible();
        keptAfterRefusal = store->presses().size();
        dialog->findChild<QTimeEdit *>(QStringLiteral("timeEditTime"))->setTime(QTime(14, 30));
        book->click();
    }));
    QVERIFY2(why.contains(QStringLiteral("The time 13:00 lies before the day's last entry.")), qPrintable(why));
    QVERIFY(openAfterRefusal);
    QCOMPARE(keptAfterRefusal, 1);
    QTRY_COMPARE(store->presses().size(), 0);
    QVERIFY(f->waitIdle(false));
    QTRY_COMPARE(storedBookings(server), (QStringList{"K 080000", "G 140000", "K 143000"}));
    QCOMPARE(storedTimeAssignments(server), (QStringList{"000000 060000 P2///", "060000 000000 P1///review"}));
}

void TestPending::parkedStripLegible_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// "Parked, not sent" reads on light and dark palettes: the window's text on the window's colour, over the
// strip's own colour.
void TestPending::parkedStripLegible()
{
    QFETCH(bool, dark);
    const ScopedPalette palette(dark);
    FixedClock clock(QTime(17, 0));
    auto &server = f->standin->server();
    f->createWindow();
    QVERIFY(f->waitIdle());
    server.stop();
    QVERIFY(run(pressOf(Kind::Start, caseOf(Kind::Start)))->kept);
    QVERIFY(server.start());
    seed(server, {"B K 080000", "B G 100000", "T 000000 020000 P2"});
    QVERIFY(sendAndSettle());
    QTRY_COMPARE(parkedStrips().size(), 1);
    BookingStrip *strip = parkedStrips().first();
    QTRY_VERIFY(strip->isVisible() && strip->width() > 100);
    const QImage image = strip->grab().toImage();

    // The note's box at the bottom right: its background is the most common colour there.
    QFont bold = strip->font();
    bold.setBold(true);
    const QRect text = QFontMetrics(bold).boundingRect(NotYetSentMark::parkedText());
    const QRect box(image.width() - text.width() - 12, image.height() - text.height() - 8, text.width(), text.height());
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor(it.key()), QColor(background)));
    QCOMPARE(QColor(background), QApplication::palette().color(QPalette::Window));
    QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
}

// A damaged file: the program starts, says so once, moves it aside and keeps what it could read.
void TestPending::damagedFileAtStart()
{
    FixedClock clock(QTime(17, 0));
    const QString path =
        writeCutShortFile(QDate::fromString(QString::number(Fixture::today()), QStringLiteral("yyyyMMdd")));
    QVERIFY(!path.isEmpty());

    f->createWindow();
    QTRY_COMPARE(f->boxes->count(QStringLiteral("Presses not yet sent")), 1);
    QVERIFY(f->boxes->boxes.first().text.contains(QStringLiteral("damaged or cut short")));
    QCOMPARE(setAside(path).size(), 1);
    // What could be read is sent.
    QTRY_COMPARE(storedBookings(f->standin->server()), (QStringList{"K 090000"}));
    QVERIFY(f->waitIdle(false));
    QCOMPARE(f->boxes->count(QStringLiteral("Presses not yet sent")), 1);
    removeSetAside(path);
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
