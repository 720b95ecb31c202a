// The window away from its usual paths: the timeline as laid out, presses on a day other than today,
// requests the client refuses because another of their kind is pending, and a report that cannot be shown.

#include "mainwindowfixture.h"

#include "bookingdialog.h"
#include "bookingstrip.h"
#include "contrast.h"
#include "timeassignmentdialog.h"
#include "timeassignmentstrip.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace mwtest;
using standin::Operation;

namespace {

// Both refusal tests compare this word for word as the last part of the warning, after the title
// and a blank line, so it has to match the client's own message exactly.
const QString Refused = QStringLiteral("Another request of this kind is still running.");

// Seeds `date` from lines "B K 080000" and "T 000000 040000 P1"; returns the new numbers in seeding order.
QList<int> seedDay(standin::Server &server, int date, const QStringList &lines)
{
    // The position in this list is what ties a strip or request back to its seeded line: entry 0
    // belongs to "#1", entry 1 to "#2" and so on.
    QList<int> ids;
    for (const QString &line : lines) {
        // Split on single spaces, so a doubled space would shift the fields. The times are read as
        // decimal numbers, which drops leading zeros: "080000" becomes 80000.
        const QStringList parts = line.split(' ');
        // Only "B" is tested for; a line with any other first letter is seeded as a time
        // assignment and needs four fields.
        if (parts.at(0) == QLatin1String("B"))
            ids << addBooking(server, date, parts.at(2).toInt(), parts.at(1).toLatin1().constData());
        else
            ids << addTimeAssignment(server, date, parts.at(1).toInt(), parts.at(2).toInt(),
                                     parts.at(3).toLatin1().constData());
    }
    return ids;
}

// "#2" stands for the number of the second seeded line.
QString withIds(QString text, const QList<int> &ids)
{
    // Counts down so that a longer placeholder goes first. Counting up, "#1" would also match the
    // start of "#12" and leave a stray "2" behind the number.
    for (int i = ids.size(); i > 0; --i)
        text.replace(QStringLiteral("#%1").arg(i), QString::number(ids.at(i - 1)));
    return text;
}

// Returns "?" when the strip has no label of that name, so a renamed label shows up as a readable
// difference in the compared lists instead of a null access.
QString labelText(QWidget *strip, const char *name)
{
    auto *label = strip->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("?");
}

// The timeline as the layout holds it, top to bottom: "B 08:00 START 12", "T 02:30 Alpha (P1) 13",
// "L Break: 00:30h", "stretch"; a strip or label that is not visible is marked "(hidden)".
QStringList timelineInLayoutOrder(QWidget *area)
{
    // Walks the layout and not the child widgets, because the order of children follows when they
    // were given their parent and need not be the order on screen.
    QStringList items;
    QLayout *layout = area->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        // Null for a spacer and for a nested layout. The first is listed as "stretch", the second
        // as "?", so an unexpected item makes the comparison fail rather than being skipped.
        QWidget *widget = item->widget();
        QString text;
        if (!widget)
            text = item->spacerItem() ? QStringLiteral("stretch") : QStringLiteral("?");
        else if (qobject_cast<BookingStrip *>(widget))
            text =
                QStringLiteral("B %1 %2 %3")
                    .arg(labelText(widget, "labelTime"), labelText(widget, "labelType"), labelText(widget, "labelId"));
        else if (qobject_cast<TimeAssignmentStrip *>(widget))
            text = QStringLiteral("T %1 %2 %3")
                       .arg(labelText(widget, "labelTime"), labelText(widget, "labelProject"),
                            labelText(widget, "labelId"));
        else if (auto *label = qobject_cast<QLabel *>(widget))
            text = QStringLiteral("L ") + label->text();
        else
            text = QString::fromLatin1(widget->metaObject()->className());
        // A widget also counts as not visible when one of its ancestors is hidden, so plain
        // entries here mean that the window and the whole chain down to the strip are showing.
        if (widget && !widget->isVisible())
            text += QStringLiteral(" (hidden)");
        items << text;
    }
    return items;
}

// A body that is not a JSON object yields an empty one; reading a field then gives 0 or an empty
// string, so tests for such values need a separate check that the field is there.
QJsonObject body(const standin::ReceivedRequest &request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

int yyyymmdd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toInt();
}

// The point is in viewport coordinates, which is what a scroll area's customContextMenuRequested
// carries. The view must be laid out, and the row must exist, for the rectangle to mean anything.
QPoint rowPos(QTreeView *view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

// Three pixels above the lower edge of the viewport, which misses the rows only while they do not
// fill the view; the tests here seed three entries at most before using it.
QPoint belowRows(QTreeView *view)
{
    return QPoint(5, view->viewport()->height() - 3);
}

// Answers the next dialog of type T with OK, and the same dialog shown again after the failure with Cancel.
template <typename T> void acceptThenCancel(int *shown)
{
    // The counter is captured as a pointer and raised once per showing, so the caller's variable
    // must outlive both dialogs. A count of 2 proves that the dialog came back after the failure.
    whenDialog<T>([shown](T *dialog) {
        ++*shown;
        whenDialog<T>([shown](T *again) {
            ++*shown;
            again->reject();
        });
        // Comes last because the handler for the second showing has to be in place before OK sets
        // the refused request going.
        dialog->accept();
    });
}

} // namespace

class TestMainWindowEdges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void timelineAsLaidOut_data();
    void timelineAsLaidOut();
    void timelineLabelColours_data();
    void timelineLabelColours();
    void pressOnAnotherDay_data();
    void pressOnAnotherDay();
    void refusedPressStep_data();
    void refusedPressStep();
    void refusedMenuChange_data();
    void refusedMenuChange();
    void refusedReportRequest();
    void reportNotShown_data();
    void reportNotShown();

private:
    // Leaves one request of `operation` from the window's own client pending (the stand-in holds it), so
    // the client refuses the window's request of that kind; `id` is the entry an update or delete names.
    void holdPending(Operation operation, int id);

    // Set once for the whole run. It is declared before the fixture so that it is destroyed after
    // it.
    std::unique_ptr<testsupport::TempSettingsLocation> m_location;
    std::unique_ptr<Fixture> f;
};

void TestMainWindowEdges::initTestCase()
{
    m_location = startTestCase(QStringLiteral("horolan-tst-mainwindow-edges"));
}

void TestMainWindowEdges::init()
{
    f = std::make_unique<Fixture>();
    // A failure here keeps Qt Test from running the test function for this row, so the tests can
    // rely on a signed-in user.
    QVERIFY(f->signIn());
}

void TestMainWindowEdges::cleanup()
{
    // Destroys the old fixture before the next init builds a new one. Without this, the assignment
    // in init would construct the new fixture while the old one was still alive.
    f.reset();
}

void TestMainWindowEdges::holdPending(Operation operation, int id)
{
    auto &server = f->standin->server();
    standin::Override held;
    held.neverAnswer = true;
    // Queued before the request goes out, so that the request sent below is the one left
    // unanswered.
    server.pushOverride(operation, held);
    // The held request must not run into the inactivity limit while the test needs it pending; requests
    // made afterwards keep the fixture's limit.
    const int limit = f->horolan->transferTimeout();
    f->horolan->setTransferTimeout(3600000);
    Horolan &client = *f->horolan;
    const int user = f->user.userId;
    const QDate today = QDate::currentDate();
    const QString k = QStringLiteral("K");
    const QString p1 = QStringLiteral("P1");
    bool sent = false;
    // Only the kind of request matters for the refusal; the field values are fillers. They still
    // differ from the seeded data (a booking at 06:00, for instance), so the callers' checks of
    // the stored entries would show it if a held request had been carried out.
    switch (operation) {
    case Operation::CreateBooking:
        sent = client.doCreateBooking(user, today, QTime(6, 0), QTime(0, 0), k, QString());
        break;
    case Operation::UpdateBooking:
        sent = client.doUpdateBooking(id, user, today, QTime(6, 0), QTime(0, 0), k, QString());
        break;
    case Operation::DeleteBooking:
        sent = client.doDeleteBooking(id);
        break;
    case Operation::CreateTimeAssignment:
        sent =
            client.doCreateTimeAssignment(user, today, QTime(0, 0), QTime(0, 0), p1, QString(), QString(), QString());
        break;
    case Operation::UpdateTimeAssignment:
        sent = client.doUpdateTimeAssignment(id, user, today, QTime(0, 0), QTime(0, 0), p1, QString(), QString(),
                                             QString());
        break;
    case Operation::DeleteTimeAssignment:
        sent = client.doDeleteTimeAssignment(id);
        break;
    // An operation without a case leaves `sent` false and fails the check below, so a new data row
    // cannot silently run without a pending request.
    default:
        break;
    }
    // Restored straight after sending, before any check can return from this method, so the long
    // limit does not leak into the window's later requests.
    f->horolan->setTransferTimeout(limit);
    QVERIFY(sent);
    QTRY_COMPARE_WITH_TIMEOUT(requests(server, operation), size_t(1), testsupport::WaitMs);
}

void TestMainWindowEdges::timelineAsLaidOut_data()
{
    // In a "T" line the first number is the working time already covered and the second the
    // length, 0 meaning still running. In the first row P1 covers 02:30 and P2 a further 01:30,
    // four hours in all, which reaches from 08:00 to 12:00. The next start at 12:30 leaves a break
    // of 00:30, and the last assignment is shown as "Open".
    QTest::addColumn<QStringList>("day");      // seeded in this order
    QTest::addColumn<QStringList>("timeline"); // "#n": the number of the n-th seeded line
    QTest::addColumn<QString>("error");        // the day check's message; empty for a clean day

    // Seeded out of order: the numbers of the strips say that the layout follows the day, not the seeding.
    QTest::newRow("running day with a break")
        << QStringList{"B G 120000",         "T 023000 013000 P2", "B K 080000",
                       "T 000000 023000 P1", "B K 123000",         "T 040000 000000 P1"}
        << QStringList{"B 08:00 START #3", "T 02:30 Alpha (P1) #4", "T 01:30 Beta (P2) #2", "B 12:00 END #1",
                       "L Break: 00:30h",  "B 12:30 START #5",      "T Open Alpha (P1) #6", "stretch"}
        << QString();
    // From 08:00 to 12:00 is four hours, of which one is assigned, so three are missing. The
    // message stands where the gap is, before the end strip, and the abort label follows that
    // strip.
    QTest::newRow("missing time assignment") << QStringList{"B G 120000", "T 000000 010000 P1", "B K 080000"}
                                             << QStringList{"B 08:00 START #3",
                                                            "T 01:00 Alpha (P1) #2",
                                                            "L Missing time assignment! Missing: 03:00:00h",
                                                            "B 12:00 END #1",
                                                            "L Strip rendering aborted due error.",
                                                            "stretch"}
                                             << "Missing time assignment! Missing: 03:00:00h";
    // The booking at 09:00 follows an assignment of length 0, which is still running. Its strip is
    // not laid out, and unlike the row above the timeline carries only the abort label; the
    // details, with both numbers, appear in the message box.
    QTest::newRow("booking after a running time assignment")
        << QStringList{"B K 090000", "T 000000 000000 P1", "B K 080000"}
        << QStringList{"B 08:00 START #3", "T Open Alpha (P1) #2", "L Strip rendering aborted due error.", "stretch"}
        << "There is another booking after an unfinished time assignment.\nBooking ID: #1\nTime assignment ID: #2";
}

void TestMainWindowEdges::timelineAsLaidOut()
{
    QFETCH(QStringList, day);
    QFETCH(QStringList, timeline);
    QFETCH(QString, error);
    const QList<int> ids = seedDay(f->standin->server(), Fixture::today(), day);
    // The expected lines can be completed only now, since the entry numbers are not known until
    // the day has been seeded.
    QStringList expected;
    for (const QString &item : timeline)
        expected << withIds(item, ids);

    f->createWindow();
    QVERIFY(f->waitIdle());
    // The strips spell out project names such as "Alpha (P1)", so both projects should have
    // arrived before the timeline is compared.
    QTRY_COMPARE_WITH_TIMEOUT(f->child<QComboBox>("comboBoxProject")->count(), 2, testsupport::WaitMs);
    auto *area = f->child<QWidget>("scrollAreaWidgetContents");
    QTRY_COMPARE_WITH_TIMEOUT(timelineInLayoutOrder(area), expected, testsupport::WaitMs);
    QVERIFY(f->child<QScrollArea>("scrollArea")->isVisible());
    QVERIFY(area->isVisible());

    // A day without an expected message must not have raised any box; the titles are printed to
    // tell what came up if one did.
    if (error.isEmpty()) {
        QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));
        return;
    }
    // Exactly one box is expected, so a check that reported the same day twice would fail here.
    QTRY_COMPARE_WITH_TIMEOUT(f->boxes->boxes.size(), 1, testsupport::WaitMs);
    const SeenBox box = f->boxes->boxes.at(0);
    QCOMPARE(box.title, QStringLiteral("Illegal state!"));
    QCOMPARE(box.text, QStringLiteral("Your bookings and time assignments for this day are in an illegal state!\n\n") +
                           withIds(error, ids));
    QVERIFY(box.parent == f->window.get());
}

void TestMainWindowEdges::timelineLabelColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QStringList>("labels"); // text, then "break" or "error"
    // The morning is fully covered, four hours from 08:00 to 12:00, so the only label is the break
    // of half an hour before 12:30.
    const QStringList withBreak{"B K 080000", "T 000000 040000 P1", "B G 120000", "B K 123000", "T 040000 000000 P1"};
    // One of four hours is assigned, which produces both error labels: the missing three hours and
    // the abort notice.
    const QStringList missing{"B K 080000", "T 000000 010000 P1", "B G 120000"};
    // Runs each day under both themes, giving four rows. `labels` is a flat list of pairs, with
    // the text at index 2i and its kind at 2i + 1.
    for (bool dark : {false, true}) {
        const char *theme = dark ? "dark" : "light";
        QTest::addRow("break, %s", theme) << dark << withBreak << QStringList{"Break: 00:30h", "break"};
        QTest::addRow("errors, %s", theme) << dark << missing
                                           << QStringList{"Missing time assignment! Missing: 03:00:00h", "error",
                                                          "Strip rendering aborted due error.", "error"};
    }
}

// Break labels take the theme's text colour, error labels a bold red that reads on the window: dark red on a
// light window, light red on a dark one.
void TestMainWindowEdges::timelineLabelColours()
{
    QFETCH(bool, dark);
    QFETCH(QStringList, day);
    QFETCH(QStringList, labels);

    // Set before the window is created, so that the labels are built under the theme being tested.
    const ScopedPalette palette(dark);
    const QColor window = QApplication::palette().color(QPalette::Window);
    // Checks the setup itself: with lightness running from 0 to 255, a window colour below 128
    // counts as dark. Otherwise a palette that did not take effect could pass for the wrong theme.
    QCOMPARE(window.lightness() < 128, dark);

    seedDay(f->standin->server(), Fixture::today(), day);
    f->createWindow();
    QVERIFY(f->waitIdle());
    QStringList texts;
    // Steps by two to pick the texts out of the pairs and skip their kinds.
    for (int i = 0; i < labels.size(); i += 2)
        texts << labels.at(i);
    QTRY_COMPARE_WITH_TIMEOUT(f->timelineLabels(), texts, testsupport::WaitMs);

    const QColor breakColour = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor errorColour = dark ? QColor(0xff, 0x8a, 0x80) : QColor(0xb0, 0x00, 0x20);
    // Direct children only, because the strips contain labels of their own which would otherwise
    // be found as well and upset the pairing by index.
    const auto found =
        f->child<QWidget>("scrollAreaWidgetContents")->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(found.size(), texts.size());
    for (int i = 0; i < found.size(); ++i) {
        QLabel *label = found.at(i);
        // Style sheets and style defaults reach a widget's palette and font when it is polished,
        // so this must come before reading either.
        label->ensurePolished();
        const bool error = labels.at(2 * i + 1) == QLatin1String("error");
        QCOMPARE(label->palette().color(label->foregroundRole()), error ? errorColour : breakColour);
        QCOMPARE(label->font().bold(), error);
        // 4.5 to 1 is the WCAG AA minimum for normal-sized text. It is checked besides the exact
        // colours, so that changing them here still leaves readability tested.
        QVERIFY(contrastRatio(label->palette().color(label->foregroundRole()), window) >= 4.5);
    }
}

void TestMainWindowEdges::pressOnAnotherDay_data()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("bookingType");    // of the booking the press creates; empty: none
    QTest::addColumn<bool>("updatesRunning");    // finishes the running time assignment
    QTest::addColumn<bool>("createsAssignment"); // starts a new time assignment

    // A start at 08:00 with P2 still running, the state in which the start button switches
    // projects and the end button closes the day.
    const QStringList running{"B K 080000", "T 000000 000000 P2"};
    // On an empty day the press creates the start booking and an assignment, and there is nothing
    // to finish.
    QTest::newRow("start") << QStringList{} << "pushButtonStart"
                           << "K" << false << true;
    // Switching writes no booking: it finishes the running assignment and starts another.
    QTest::newRow("switch") << running << "pushButtonStart" << QString() << true << true;
    // Ending creates the "G" booking and finishes the running assignment, without starting a new
    // one.
    QTest::newRow("end") << running << "pushButtonEnd"
                         << "G" << true << false;
}

void TestMainWindowEdges::pressOnAnotherDay()
{
    QFETCH(QStringList, day);
    QFETCH(QString, button);
    QFETCH(QString, bookingType);
    QFETCH(bool, updatesRunning);
    QFETCH(bool, createsAssignment);
    auto &server = f->standin->server();
    // The window opens on the current day, so the entries are seeded three days back and the test
    // moves there through the date field.
    const QDate shown = QDate::currentDate().addDays(-3);
    const QList<int> ids = seedDay(server, yyyymmdd(shown), day);

    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE_WITH_TIMEOUT(f->child<QComboBox>("comboBoxProject")->count(), 2, testsupport::WaitMs);
    f->child<QDateEdit>("dateEditDate")->setDate(shown);
    QVERIFY(f->waitIdle());
    // Which button can be pressed depends on the entries of the day shown, so the test waits for
    // the new day's state and not merely for the window to become idle.
    QTRY_VERIFY_WITH_TIMEOUT(f->child<QPushButton>(button.toLatin1().constData())->isEnabled(), testsupport::WaitMs);
    auto *project = f->child<QComboBox>("comboBoxProject");
    // P1 differs from the running P2, which makes the start press on a running day a real switch.
    project->setCurrentIndex(project->findData(QStringLiteral("P1")));
    // A text in the entry line belongs to the time assignment, never to the booking.
    f->child<QComboBox>("comboBoxText")->setCurrentText(QStringLiteral("Review"));
    f->pressAt(button.toLatin1().constData(), QTime(9, 0));
    QVERIFY(f->waitIdle());
    QVERIFY2(f->boxes->boxes.isEmpty(), qPrintable(f->boxes->titles().join(", ")));

    const auto bookings = server.received(Operation::CreateBooking);
    QCOMPARE(bookings.size(), size_t(bookingType.isEmpty() ? 0 : 1));
    if (!bookingType.isEmpty()) {
        const QJsonObject booking = body(bookings.front());
        QCOMPARE(booking.value("bookingDate").toInt(), yyyymmdd(shown));
        // Times travel as plain numbers without a leading zero, so 09:00:00 is 90000.
        QCOMPARE(booking.value("bookingTime").toInt(), 90000);
        QCOMPARE(booking.value("bookingType").toString(), bookingType);
        QVERIFY(booking.contains("bookingTimespan"));
        // The default of -1 tells a missing or non-numeric field from a genuine 0.
        QCOMPARE(booking.value("bookingTimespan").toInt(-1), 0);
        // toString() gives an empty string for a null or missing field too, so the type is checked
        // first: the text must be sent as an empty string.
        QVERIFY(booking.value("text").isString());
        QCOMPARE(booking.value("text").toString(), QString());
    }

    const auto updates = server.received(Operation::UpdateTimeAssignment);
    QCOMPARE(updates.size(), size_t(updatesRunning ? 1 : 0));
    if (updatesRunning) {
        const QJsonObject update = body(updates.front());
        // The second seeded line is the running assignment. This index is valid because the rows
        // that expect an update are those seeded with two lines.
        QCOMPARE(update.value("bookingNr").toInt(), ids.at(1));
        QCOMPARE(update.value("bookingDate").toInt(), yyyymmdd(shown));
        // The assignment began with the booking at 08:00 and the press is at 09:00, so the length
        // sent is one hour, 10000.
        QCOMPARE(update.value("bookingTimespan").toInt(), 10000);
    }

    const auto creates = server.received(Operation::CreateTimeAssignment);
    QCOMPARE(creates.size(), size_t(createsAssignment ? 1 : 0));
    if (createsAssignment) {
        const QJsonObject created = body(creates.front());
        QCOMPARE(created.value("bookingDate").toInt(), yyyymmdd(shown));
        QCOMPARE(created.value("text").toString(), QStringLiteral("Review"));
    }

    // The stand-in files every entry under the day shown, none under today.
    for (const auto &booking : server.bookings(standin::DemoPersNr))
        QCOMPARE(booking.date, yyyymmdd(shown));
    for (const auto &timeAssignment : server.timeAssignments(standin::DemoPersNr))
        QCOMPARE(timeAssignment.date, yyyymmdd(shown));
    QCOMPARE(f->child<QDateEdit>("dateEditDate")->date(), shown);
}

void TestMainWindowEdges::refusedPressStep_data()
{
    // A press works in a fixed order: the booking, then finishing the running assignment, then
    // creating the new one. A refused step stops the ones after it but does not undo those before
    // it, and the rows refuse each step in turn. The operations are passed as int, a type the data
    // columns can hold without registration.
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("pending");
    QTest::addColumn<QStringList>("titles"); // the refusal's, then the day check's on the half-done press
    QTest::addColumn<QList<int>>("notSent");
    QTest::addColumn<QStringList>("bookings");

    const QStringList running{"B K 080000", "T 000000 000000 P2"};
    const int createBooking = int(Operation::CreateBooking);
    const int updateTimeAssignment = int(Operation::UpdateTimeAssignment);
    const int createTimeAssignment = int(Operation::CreateTimeAssignment);
    // The first step is refused, so nothing is written and the day stays empty and valid; the
    // refusal is the only box.
    QTest::newRow("start: the booking") << QStringList{} << "pushButtonStart" << createBooking
                                        << QStringList{"Could not create booking!"}
                                        << QList<int>{updateTimeAssignment, createTimeAssignment} << QStringList{};
    // The booking at 09:00 has already been stored when the assignment is refused. A start without
    // an assignment is an illegal day, hence the second box after the refresh.
    QTest::newRow("start: the new time assignment")
        << QStringList{} << "pushButtonStart" << createTimeAssignment
        << QStringList{"Could not create time assignment!", "Illegal state!"} << QList<int>{updateTimeAssignment}
        << QStringList{"K 090000"};
    // No booking belongs to a switch, so the refusal hits the first step and leaves the day as it
    // was, with P2 still running.
    QTest::newRow("switch: finishing the running one")
        << running << "pushButtonStart" << updateTimeAssignment << QStringList{"Could not edit time assignment!"}
        << QList<int>{createBooking, createTimeAssignment} << QStringList{"K 080000"};
    QTest::newRow("end: the booking") << running << "pushButtonEnd" << createBooking
                                      << QStringList{"Could not create booking!"}
                                      << QList<int>{updateTimeAssignment, createTimeAssignment}
                                      << QStringList{"K 080000"};
    // The end booking is stored but the assignment stays open, so the refresh finds a closed day
    // with a running assignment and reports it.
    QTest::newRow("end: finishing the running one")
        << running << "pushButtonEnd" << updateTimeAssignment
        << QStringList{"Could not edit time assignment!", "Illegal state!"} << QList<int>{createTimeAssignment}
        << QStringList{"K 080000", "G 090000"};
}

void TestMainWindowEdges::refusedPressStep()
{
    QFETCH(QStringList, day);
    QFETCH(QString, button);
    QFETCH(int, pending);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, notSent);
    QFETCH(QStringList, bookings);
    auto &server = f->standin->server();
    const QList<int> ids = seedDay(server, Fixture::today(), day);
    f->createWindow();
    QVERIFY(f->waitIdle());
    QTRY_COMPARE_WITH_TIMEOUT(f->child<QComboBox>("comboBoxProject")->count(), 2, testsupport::WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(f->child<QPushButton>(button.toLatin1().constData())->isEnabled(), testsupport::WaitMs);
    // A text is entered so that the check of the stored texts further down means something: it
    // must not be remembered after a refused press.
    f->child<QComboBox>("comboBoxText")->setCurrentText(QStringLiteral("T"));
    // Called once the window is idle, so that its loading is over. The last seeded line is the
    // running assignment; on an empty day 0 will do, as those rows hold create requests, which
    // take no number.
    holdPending(Operation(pending), ids.isEmpty() ? 0 : ids.last());

    f->pressAt(button.toLatin1().constData(), QTime(9, 0));
    // The press ends with a refresh; its answers come after anything the press might still have sent.
    QVERIFY(f->waitIdle());

    QTRY_COMPARE_WITH_TIMEOUT(f->boxes->titles(), titles, testsupport::WaitMs);
    // The refusal has to be the first box; the day check's box, where there is one, comes only
    // with the refresh.
    QCOMPARE(f->boxes->boxes.at(0).text, titles.at(0) + QStringLiteral("\n\n") + Refused);
    QVERIFY(f->boxes->boxes.at(0).parent == f->window.get());
    QCOMPARE(requests(server, Operation(pending)), size_t(1)); // the held one
    for (int operation : notSent)
        QCOMPARE(requests(server, Operation(operation)), size_t(0));
    QCOMPARE(storedBookings(server), bookings);
    QVERIFY(f->settings->texte().isEmpty());
    // The window must be usable again after the failed press, not left locked.
    QVERIFY(f->child<QPushButton>("pushButtonPrev")->isEnabled());
}

void TestMainWindowEdges::refusedMenuChange_data()
{
    // `onRow` says whether the menu is opened on an entry or on the empty space below. Editing and
    // deleting need a row; creating does not.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<int>("pending");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("create booking") << "Create booking" << false << int(Operation::CreateBooking)
                                    << QStringList{"Could not create booking!"};
    QTest::newRow("edit booking") << "Edit booking" << true << int(Operation::UpdateBooking)
                                  << QStringList{"Could not edit booking!"};
    // A deletion asks first, so its question is recorded as a box ahead of the refusal.
    QTest::newRow("delete booking") << "Delete booking" << true << int(Operation::DeleteBooking)
                                    << QStringList{"Delete booking", "Could not delete booking!"};
    QTest::newRow("create time assignment") << "Create time assignment" << false << int(Operation::CreateTimeAssignment)
                                            << QStringList{"Could not create time assignment!"};
    QTest::newRow("edit time assignment") << "Edit time assignment" << true << int(Operation::UpdateTimeAssignment)
                                          << QStringList{"Could not edit time assignment!"};
    QTest::newRow("delete time assignment")
        << "Delete time assignment" << true << int(Operation::DeleteTimeAssignment)
        << QStringList{"Delete time assignment", "Could not delete time assignment!"};
}

void TestMainWindowEdges::refusedMenuChange()
{
    QFETCH(QString, choice);
    QFETCH(bool, onRow);
    QFETCH(int, pending);
    QFETCH(QStringList, titles);
    auto &server = f->standin->server();
    const QList<int> ids = seedDay(server, Fixture::today(), {"B K 080000", "T 000000 040000 P1", "B G 120000"});
    f->createWindow();
    // Brings the tree views' page to the front, since row positions can be relied on only for a
    // view that is shown and laid out.
    f->child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(f->waitIdle());
    QTRY_COMPARE_WITH_TIMEOUT(f->child<QComboBox>("comboBoxProject")->count(), 2, testsupport::WaitMs);
    const bool bookings = choice.endsWith(QLatin1String("booking"));
    // The held request names the entry the menu is opened on below: the booking at 12:00 is row 1
    // of its list, the assignment row 0 of the other.
    holdPending(Operation(pending), bookings ? ids.at(2) : ids.at(1));
    // Taken after the first load has finished, as the base for counting later list requests.
    const size_t loads = requests(server, Operation::GetBookings) + requests(server, Operation::GetTimeAssignments);

    int dialogs = 0;
    // The answers have to be ready beforehand, because the question or dialog comes up while the
    // signal emitted below is still being handled.
    if (choice.startsWith(QLatin1String("Delete")))
        f->boxes->questionAnswers << QMessageBox::Yes;
    else if (bookings)
        acceptThenCancel<BookingDialog>(&dialogs);
    else
        acceptThenCancel<TimeAssignmentDialog>(&dialogs);
    whenMenu(choice, nullptr);
    auto *tree = f->child<QTreeView>(bookings ? "treeViewBookings" : "treeViewTimeAssignments");
    // Emitting the signal directly runs the window's own menu handler without depending on how the
    // platform delivers a right click.
    emit tree->customContextMenuRequested(onRow ? rowPos(tree, bookings ? 1 : 0) : belowRows(tree));

    // The menu, the dialog and the warning have all run their course by now; a reload would have locked
    // the window at once.
    QCOMPARE(f->boxes->titles(), titles);
    QCOMPARE(f->boxes->boxes.last().text, titles.last() + QStringLiteral("\n\n") + Refused);
    QVERIFY(f->boxes->boxes.last().parent == f->window.get());
    // Creating and editing show the dialog twice, once to accept and once more after the refusal,
    // where it is cancelled. Deleting has no dialog.
    QCOMPARE(dialogs, choice.startsWith(QLatin1String("Delete")) ? 0 : 2);
    QVERIFY(f->child<QAction>("actionRefresh")->isEnabled());
    QVERIFY(f->child<QTreeView>("treeViewBookings")->isEnabled());
    QVERIFY(f->child<QTreeView>("treeViewTimeAssignments")->isEnabled());

    // The refused change did not reload anything, so a refresh is made here to see that the window
    // still works and that the server's data is unchanged.
    f->window->refresh(true);
    QVERIFY(f->waitIdle());
    QCOMPARE(requests(server, Operation(pending)), size_t(1)); // the held one
    // An edit loads its list afresh before it writes.
    const size_t freshLoads = choice.startsWith(QLatin1String("Edit")) ? 1 : 0;
    // The refresh asks for both lists, hence 2. After an edit the total is `loads` + 3, after
    // creating or deleting `loads` + 2.
    QCOMPARE(requests(server, Operation::GetBookings) + requests(server, Operation::GetTimeAssignments),
             loads + 2 + freshLoads);
    QCOMPARE(storedBookings(server), (QStringList{"K 080000", "G 120000"}));
    QCOMPARE(storedTimeAssignments(server), QStringList{"000000 040000 P1///"});
    // The project of a refused change must not be remembered in the settings.
    QVERIFY(f->settings->projects().isEmpty());
}

void TestMainWindowEdges::refusedReportRequest()
{
    auto &server = f->standin->server();
    f->createWindow();
    QVERIFY(f->waitIdle());
    // Labels are picked by position: index 1 is the balance and index 2 the holidays. The pointers
    // are kept across the refreshes, which change the texts of these same labels.
    const QList<QLabel *> labels = f->window->statusBar()->findChildren<QLabel *>();
    QVERIFY(!labels.at(1)->text().endsWith(QLatin1String("???")));

    // The client's own report request is under way, so the window's is refused when it is made.
    QSignalSpy own(f->horolan.get(), &Horolan::getAuswertungFinished);
    const QDate today = QDate::currentDate();
    // Must be sent before the refresh: whichever report request comes second is the one the client
    // turns down.
    QVERIFY(f->horolan->doGetAuswertung(f->user.userId, QDate(today.year(), today.month(), 1)));
    f->window->refresh(true);

    // Compared without waiting, as the refusal is reported while refresh() is still running.
    QCOMPARE(f->boxes->titles(), QStringList{"Unknown error occured!"});
    QCOMPARE(f->boxes->boxes.at(0).text, QStringLiteral("Unknown error occured!"));
    QVERIFY(f->boxes->boxes.at(0).parent == f->window.get());
    QCOMPARE(labels.at(1)->text(), QStringLiteral("Balance: ???"));
    QCOMPARE(labels.at(2)->text(), QStringLiteral("Holidays: ???"));
    // Without a report there is nothing to open, so the action is locked along with the lost
    // values.
    QVERIFY(!f->child<QAction>("actionAuswertung")->isEnabled());
    QVERIFY(f->waitIdle(false));
    // The client's own request has to be finished before the next refresh, which would otherwise
    // be refused in the same way.
    QTRY_COMPARE_WITH_TIMEOUT(own.size(), 1, testsupport::WaitMs);

    // Not held: a refresh that would otherwise keep the month's report asks again.
    const size_t asked = requests(server, Operation::ReportPath);
    f->window->refresh(false);
    QVERIFY(f->waitIdle());
    QCOMPARE(requests(server, Operation::ReportPath), asked + 1);
    QVERIFY(!labels.at(1)->text().endsWith(QLatin1String("???")));
    // Still the one box from the refusal; the successful retry adds none.
    QCOMPARE(f->boxes->boxes.size(), 1);
}

void TestMainWindowEdges::reportNotShown_data()
{
    // Each row breaks one step: writing the temporary file, or handing it to the viewer.
    QTest::addColumn<bool>("folderMissing");
    QTest::addColumn<bool>("viewerFails");
    QTest::newRow("temporary file cannot be opened") << true << false;
    QTest::newRow("no PDF viewer") << false << true;
}

void TestMainWindowEdges::reportNotShown()
{
    QFETCH(bool, folderMissing);
    QFETCH(bool, viewerFails);
    const QByteArray document("%PDF-1.4\nGleitzeit 0:00 1:15\nUrlaubsanspruch 30.0 12.5\n");
    // Served before the window is created, so that the report the window loads at the start is
    // already this one.
    serveReport(f->standin->server(), document);
    f->createWindow();
    QVERIFY(f->waitIdle());

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QList<QUrl> opened;
    // Replaces the viewer with a function that records the address and reports success or failure,
    // so no program is started. It holds `opened` by reference and must not be called once this
    // test function has returned.
    f->window->setReportViewer(
        [&opened, viewerFails](const QUrl &url) {
            opened << url;
            return !viewerFails;
        },
        folderMissing ? folder.filePath(QStringLiteral("missing")) : folder.path());
    // The file is written and the viewer called while the action is being triggered, so the box
    // can be checked right after.
    f->child<QAction>("actionAuswertung")->trigger();

    QCOMPARE(f->boxes->titles(), QStringList{"Could not open auswertung!"});
    const SeenBox box = f->boxes->boxes.at(0);
    QVERIFY(box.parent == f->window.get());
    // The reason for the failure is worded by the system, so only the fixed beginning is compared,
    // together with the fact that some text follows it.
    if (folderMissing) {
        QVERIFY2(box.text.startsWith(QStringLiteral("Could not open auswertung!\n\n")) &&
                     box.text.size() > int(qstrlen("Could not open auswertung!\n\n")),
                 qPrintable(box.text));
        // With no file written, the viewer must not be called at all.
        QVERIFY(opened.isEmpty());
    } else {
        QCOMPARE(box.text, QStringLiteral("Could not open default PDF viewer!"));
        QCOMPARE(opened.size(), 1);
        // The viewer was offered the whole report, in the folder asked for.
        QFile file(opened.at(0).toLocalFile());
        QCOMPARE(QFileInfo(file).absolutePath(), QDir(folder.path()).absolutePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), document);
    }
    // A failed attempt leaves the report itself in place, so the user can try again.
    QVERIFY(f->child<QAction>("actionAuswertung")->isEnabled());
}

// Supplies main() with an application object and runs the tests. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindowEdges)
#include "tst_mainwindow_edges.moc"
