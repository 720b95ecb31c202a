#include "bookingsmodel.h"
#include "testsupport.h"
#include "timeassignmentsmodel.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The same date twice: the models are asked with the QDate, the server is seeded with the number
// (2024 * 10000 + 3 * 100 + 12). Change both together, or the seeded entries fall outside the
// requested day.
const QDate Day(2024, 3, 12);
constexpr int DayNumber = 20240312;

// Makes indexes the views never would: past the last column or row.
template <typename Model> struct Probe : Model
{
    using Model::Model;
    // createIndex is protected and checks no bounds, so only a subclass can hand out such an
    // index. The this-> is required because the base class depends on the template parameter.
    QModelIndex raw(int row, int column) const { return this->createIndex(row, column); }
};

// One of the two models with what the tests need to drive it; the two models are twins.
struct Subject
{
    // Owns the model. The closures below hold a plain pointer to the same object, so they may be
    // called only while this Subject lives; moving the Subject leaves the model where it is on the
    // heap.
    std::unique_ptr<QAbstractItemModel> model;
    // The result says only whether the request was accepted; success or failure comes later with
    // refreshFinished.
    std::function<bool()> refresh;
    std::function<bool()> clientRequest; // the same request, made by someone else
    // A SIGNAL() text instead of a member pointer, because the two client signals carry different
    // record types and one field has to hold either.
    const char *clientSignal = nullptr;
    // Size of the model's own list, checked beside rowCount() so that the two cannot drift apart.
    std::function<int()> storedCount;
    std::function<QModelIndex(int, int)> rawIndex;
    std::function<int(const QModelIndex &)> getId; // getBooking/getTimeAssignment
    std::function<bool(const QModelIndex &)> getIsDefault;
    standin::Operation operation = standin::Operation::Unknown;
    // Expected titles in column order; the length doubles as the expected column count.
    QStringList headers;
};

} // namespace

class TestModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void kinds_data();
    // Qt Test finds the data of a test by its name plus _data, so each test that runs for both
    // models needs its own forwarding slot.
    void loadsInClientOrder_data() { kinds_data(); }
    void loadsInClientOrder();
    void typedValuesForDisplayAndEditOnly_data() { kinds_data(); }
    void typedValuesForDisplayAndEditOnly();
    void headers_data() { kinds_data(); }
    void headers();
    void refusedRefreshKeepsRows_data() { kinds_data(); }
    void refusedRefreshKeepsRows();
    void acceptedRefreshEmptiesAtOnce_data() { kinds_data(); }
    void acceptedRefreshEmptiesAtOnce();
    void failedAnswerLeavesEmpty_data() { kinds_data(); }
    void failedAnswerLeavesEmpty();
    void emptyAnswer_data() { kinds_data(); }
    void emptyAnswer();
    void getForIndexes_data() { kinds_data(); }
    void getForIndexes();
    void refreshFromRefreshFinished_data() { kinds_data(); }
    void refreshFromRefreshFinished();
    void projectColumnIsRawValue();

private:
    Subject make(const QString &kind);
    bool load(Subject &subject);
    void seed();

    // Declared before the client, so that the client is also destroyed first if cleanupTestCase
    // has not run.
    std::unique_ptr<testsupport::Standin> m_standin;
    std::unique_ptr<Horolan> m_horolan;
};

// Builds a new model on the shared client without refreshing it. Every kind other than "bookings"
// gives the time assignments model.
Subject TestModels::make(const QString &kind)
{
    Subject s;
    Horolan &horolan = *m_horolan;
    const int user = standin::DemoPersNr;
    if (kind == QLatin1String("bookings")) {
        auto *model = new Probe<BookingsModel>(horolan);
        // Ownership goes to the base class pointer, while the closures keep the derived one:
        // refresh(), bookings() and raw() are not part of QAbstractItemModel.
        s.model.reset(model);
        s.refresh = [model, user] { return model->refresh(user, Day, Day); };
        // Goes to the client directly, past the model, with the same user and day, so the model
        // has no part in the request.
        s.clientRequest = [&horolan, user] { return horolan.doGetBookings(user, Day, Day); };
        // The text is matched at run time, so a wrong signature compiles and only yields a spy
        // that records nothing. The tests rely on the argument order: success, message, records.
        s.clientSignal = SIGNAL(getBookingsFinished(bool, QString, QVector<Horolan::Booking>));
        s.storedCount = [model] { return model->bookings().size(); };
        s.rawIndex = [model](int row, int column) { return model->raw(row, column); };
        s.getId = [model](const QModelIndex &index) { return model->getBooking(index).id; };
        // Recognises the empty record returned for an index without a row. The id alone would not
        // show that the remaining fields were left empty too.
        s.getIsDefault = [model](const QModelIndex &index) {
            const Horolan::Booking b = model->getBooking(index);
            return b.id == 0 && b.date.isNull() && b.time.isNull() && b.timespan.isNull() && b.type.isEmpty() &&
                   b.text.isEmpty();
        };
        // Tells the server which request a pushed override applies to.
        s.operation = standin::Operation::GetBookings;
        s.headers = QStringList{"ID", "Time", "Timespan", "Type", "Text"};
    } else {
        auto *model = new Probe<TimeAssignmentsModel>(horolan);
        s.model.reset(model);
        s.refresh = [model, user] { return model->refresh(user, Day, Day); };
        s.clientRequest = [&horolan, user] { return horolan.doGetTimeAssignments(user, Day, Day); };
        s.clientSignal = SIGNAL(getTimeAssignmentsFinished(bool, QString, QVector<Horolan::TimeAssignment>));
        s.storedCount = [model] { return model->timeAssignments().size(); };
        s.rawIndex = [model](int row, int column) { return model->raw(row, column); };
        s.getId = [model](const QModelIndex &index) { return model->getTimeAssignment(index).id; };
        s.getIsDefault = [model](const QModelIndex &index) {
            const Horolan::TimeAssignment a = model->getTimeAssignment(index);
            return a.id == 0 && a.date.isNull() && a.time.isNull() && a.timespan.isNull() && a.text.isEmpty() &&
                   a.project.isEmpty() && a.subproject.isEmpty() && a.workpackage.isEmpty();
        };
        s.operation = standin::Operation::GetTimeAssignments;
        s.headers = QStringList{"ID", "Time", "Timespan", "Project", "Subproject", "Workpackage", "Text"};
    }
    return s;
}

// Refreshes and waits for the answer; true when it succeeded.
bool TestModels::load(Subject &subject)
{
    // The spy has to exist before the request is made, so that no emission is missed.
    QSignalSpy finished(subject.model.get(), SIGNAL(refreshFinished(bool, QString)));
    if (!subject.refresh())
        return false;
    // wait() gives false on a timeout. The size check also rejects an answer that was announced
    // twice.
    if (!finished.wait(testsupport::WaitMs) || finished.size() != 1)
        return false;
    return finished.at(0).at(0).toBool();
}

// Puts three matching entries of each sort on the server; the row counts of 3 in the tests rest on
// that. Times are digits read as hours, minutes and seconds: 80000 is 08:00 and 20000 is 02:00.
void TestModels::seed()
{
    const int user = standin::DemoPersNr;
    // Deliberately not in time order.
    m_standin->server().addBooking({0, user, DayNumber, 120000, 0, "G", "out"});
    // The only booking at 08:00 for this user and day. typedValuesForDisplayAndEditOnly finds its
    // row by that time, so a second one would break its count.
    m_standin->server().addBooking({0, user, DayNumber, 80000, 0, "K", "in"});
    m_standin->server().addBooking({0, user, DayNumber, 100000, 0, "X", ""});
    m_standin->server().addTimeAssignment({0, user, DayNumber, 20000, 20000, "second", "4711", "sub", "wp"});
    // Found again by its text "first", which therefore has to stay unique among the seeded time
    // assignments.
    m_standin->server().addTimeAssignment({0, user, DayNumber, 0, 20000, "first", "4712", "", ""});
    m_standin->server().addTimeAssignment({0, user, DayNumber, 40000, 0, "running", "4711", "sub2", "wp2"});
    // Another day and another user must not show up.
    m_standin->server().addBooking({0, user, DayNumber + 1, 80000, 0, "K", ""});
    // Same day but another user, whereas the booking above has the right user but the next day;
    // each tests one half of the filter.
    m_standin->server().addTimeAssignment({0, user + 1, DayNumber, 0, 10000, "", "1", "", ""});
}

// Logs in once for the whole run. A failure here makes Qt Test skip the test functions, since
// without a session their failures would say nothing about the models.
void TestModels::initTestCase()
{
    m_standin = std::make_unique<testsupport::Standin>();
    m_horolan = std::make_unique<Horolan>(m_standin->baseUrl());

    QSignalSpy page(m_horolan.get(), &Horolan::loginPageFinished);
    QVERIFY(m_horolan->doLoginPage());
    // The page answer is awaited before doLogin is called; the two steps are not started together.
    QVERIFY(page.wait(testsupport::WaitMs));
    QVERIFY(page.at(0).at(0).toBool());
    QSignalSpy login(m_horolan.get(), &Horolan::loginFinished);
    QVERIFY(m_horolan->doLogin(QString::fromLatin1(standin::DemoUsername), QString::fromLatin1(standin::DemoPassword)));
    QVERIFY(login.wait(testsupport::WaitMs));
    QVERIFY2(login.at(0).at(0).toBool(), qPrintable(login.at(0).at(1).toString()));
}

// Qt Test calls this before each data row, not just each function, so the bookings run cannot
// affect the time assignments run. Clearing the overrides keeps an unused failure answer from
// reaching the next test.
void TestModels::init()
{
    m_standin->server().clearOverrides();
    m_standin->server().clearEntries();
    seed();
}

void TestModels::cleanupTestCase()
{
    // The client goes first, while the server it is connected to still exists.
    m_horolan.reset();
    m_standin.reset();
}

// The row name is only for the test output; the column value is what make() compares.
void TestModels::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("bookings") << "bookings";
    QTest::newRow("time assignments") << "timeAssignments";
}

// Listens to the client and the model at once and compares the two. The expected order is taken
// from the client's own delivery, so the test does not depend on how the server orders its answer.
void TestModels::loadsInClientOrder()
{
    QFETCH(QString, kind);
    Subject s = make(kind);

    QSignalSpy delivered(m_horolan.get(), s.clientSignal);
    QSignalSpy finished(s.model.get(), SIGNAL(refreshFinished(bool, QString)));
    QVERIFY(s.refresh());
    QVERIFY(finished.wait(testsupport::WaitMs));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(finished.at(0).at(1).toString(), QString());

    // Row n is element n of what the client delivered: nothing sorted, nothing dropped.
    QCOMPARE(delivered.size(), 1);
    // Third argument of the client signal. Asking the variant for the wrong vector type would give
    // an empty vector, which the size check below catches.
    const QVariant records = delivered.at(0).at(2);
    QList<int> expectedIds;
    if (kind == QLatin1String("bookings")) {
        for (const Horolan::Booking &b : records.value<QVector<Horolan::Booking>>())
            expectedIds << b.id;
    } else {
        for (const Horolan::TimeAssignment &a : records.value<QVector<Horolan::TimeAssignment>>())
            expectedIds << a.id;
    }
    // Without a fixed count, two empty lists would compare equal and the test would pass on
    // nothing.
    QCOMPARE(expectedIds.size(), 3);
    QCOMPARE(s.model->rowCount(), 3);
    QCOMPARE(s.storedCount(), 3);
    QList<int> ids;
    for (int row = 0; row < s.model->rowCount(); ++row)
        ids << s.model->index(row, 0).data().toInt();
    QCOMPARE(ids, expectedIds);
}

// Checks the variant types column by column, then that the other roles stay empty, then the values
// of one known record, and last the indexes outside the table.
void TestModels::typedValuesForDisplayAndEditOnly()
{
    QFETCH(QString, kind);
    Subject s = make(kind);
    QVERIFY(load(s));

    const int columns = s.headers.size();
    QCOMPARE(s.model->columnCount(), columns);
    QCOMPARE(s.model->columnCount(s.model->index(0, 0)), columns); // the parent is not consulted

    // Counts the rows recognised as the known record. It must end at 1, otherwise the value checks
    // inside the loop were skipped without notice or ran on two rows.
    int sawType = 0;
    for (int row = 0; row < s.model->rowCount(); ++row) {
        const QModelIndex id = s.model->index(row, 0);
        // userType() is compared because toInt() or toTime() would convert a text quietly and hide
        // a wrong type.
        QCOMPARE(id.data(Qt::DisplayRole).userType(), int(QMetaType::Int));
        QCOMPARE(s.model->index(row, 1).data(Qt::DisplayRole).userType(), int(QMetaType::QTime));
        QCOMPARE(s.model->index(row, 2).data(Qt::DisplayRole).userType(), int(QMetaType::QTime));
        // Everything after the two times is text: columns 3 and 4 for bookings, 3 to 6 for time
        // assignments.
        for (int column = 3; column < columns; ++column)
            QCOMPARE(s.model->index(row, column).data(Qt::DisplayRole).userType(), int(QMetaType::QString));
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = s.model->index(row, column);
            QCOMPARE(index.data(Qt::EditRole), index.data(Qt::DisplayRole));
            QVERIFY(!index.data(Qt::ToolTipRole).isValid());
            QVERIFY(!index.data(Qt::DecorationRole).isValid());
            QVERIFY(!index.data(Qt::UserRole).isValid());
        }
        // Values as received: the 08:00 booking is "K", the "first" time assignment lasts 02:00.
        if (kind == QLatin1String("bookings") && s.model->index(row, 1).data().toTime() == QTime(8, 0)) {
            QCOMPARE(s.model->index(row, 3).data().toString(), QStringLiteral("K"));
            QCOMPARE(s.model->index(row, 4).data().toString(), QStringLiteral("in"));
            ++sawType;
        }
        // Column 6 is "Text" in the seven-column layout; bookings have no such column, hence the
        // check of the kind first.
        if (kind != QLatin1String("bookings") && s.model->index(row, 6).data().toString() == QLatin1String("first")) {
            QCOMPARE(s.model->index(row, 1).data().toTime(), QTime(0, 0));
            QCOMPARE(s.model->index(row, 2).data().toTime(), QTime(2, 0));
            QCOMPARE(s.model->index(row, 3).data().toString(), QStringLiteral("4712"));
            ++sawType;
        }
    }
    QCOMPARE(sawType, 1);

    // Out of range: the column past the last, a row that is not stored, no index at all.
    QVERIFY(!s.model->data(s.rawIndex(0, columns), Qt::DisplayRole).isValid());
    QVERIFY(!s.model->data(s.rawIndex(0, columns), Qt::EditRole).isValid());
    // Rows 0 to 2 are stored, so 3 is the first one past the end.
    QVERIFY(!s.model->data(s.rawIndex(3, 0), Qt::DisplayRole).isValid());
    QVERIFY(!s.model->data(s.rawIndex(-1, 0), Qt::DisplayRole).isValid());
    QVERIFY(!s.model->data(QModelIndex(), Qt::DisplayRole).isValid());
}

// The model is not loaded here: the titles have to be there before any refresh.
void TestModels::headers()
{
    QFETCH(QString, kind);
    Subject s = make(kind);

    for (int section = 0; section < s.headers.size(); ++section) {
        QCOMPARE(s.model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString(), s.headers.at(section));
        QCOMPARE(s.model->headerData(section, Qt::Horizontal, Qt::EditRole).toString(), s.headers.at(section));
        QVERIFY(!s.model->headerData(section, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QVERIFY(!s.model->headerData(section, Qt::Vertical, Qt::DisplayRole).isValid());
    }
    // The first section past the end: 5 for bookings, 7 for time assignments.
    QVERIFY(!s.model->headerData(s.headers.size(), Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!s.model->headerData(-1, Qt::Horizontal, Qt::DisplayRole).isValid());
}

void TestModels::refusedRefreshKeepsRows()
{
    QFETCH(QString, kind);
    Subject s = make(kind);
    QVERIFY(load(s));
    QCOMPARE(s.model->rowCount(), 3);

    // Someone else's request of the same operation is pending, so the client refuses the model's.
    QSignalSpy other(m_horolan.get(), s.clientSignal);
    // No events are processed between this call and the model's refresh below, so this request is
    // certain to be still pending then.
    QVERIFY(s.clientRequest());
    QSignalSpy finished(s.model.get(), SIGNAL(refreshFinished(bool, QString)));
    QSignalSpy reset(s.model.get(), &QAbstractItemModel::modelReset);
    // Has to be announced before the call that logs it. Qt Test also fails the test if the warning
    // never comes, which confirms the reason for the refusal.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("already processing")));
    QVERIFY(!s.refresh());
    QCOMPARE(s.model->rowCount(), 3);

    // The other request's answer is not taken for the model's.
    QVERIFY(other.wait(testsupport::WaitMs));
    // Gives deliveries still in the queue a chance to reach the model before the checks that
    // nothing did.
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 0);
    // No reset at all: a model that emptied and refilled itself would show 3 rows again but would
    // have lost the views' selection.
    QCOMPARE(reset.size(), 0);
    QCOMPARE(s.model->rowCount(), 3);
}

// An accepted refresh resets the model twice, once when it drops the old rows and once when the
// answer is in.
void TestModels::acceptedRefreshEmptiesAtOnce()
{
    QFETCH(QString, kind);
    Subject s = make(kind);
    QVERIFY(load(s));

    QSignalSpy finished(s.model.get(), SIGNAL(refreshFinished(bool, QString)));
    QSignalSpy reset(s.model.get(), &QAbstractItemModel::modelReset);
    QVERIFY(s.refresh());
    QCOMPARE(s.model->rowCount(), 0);
    QCOMPARE(s.storedCount(), 0);
    QCOMPARE(reset.size(), 1);
    // The answer is not announced from inside refresh(), so a caller may still connect after the
    // call.
    QCOMPARE(finished.size(), 0);

    QVERIFY(finished.wait(testsupport::WaitMs));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(reset.size(), 2);
    QCOMPARE(s.model->rowCount(), 3);
}

void TestModels::failedAnswerLeavesEmpty()
{
    QFETCH(QString, kind);
    Subject s = make(kind);
    QVERIFY(load(s));

    standin::Override failure;
    failure.status = 500;
    failure.body = "{}";
    // Replaces one answer of this operation. The load at the end succeeds without clearing it, so
    // the override is used up by then.
    m_standin->server().pushOverride(s.operation, failure);

    QSignalSpy delivered(m_horolan.get(), s.clientSignal);
    QSignalSpy finished(s.model.get(), SIGNAL(refreshFinished(bool, QString)));
    QVERIFY(s.refresh());
    QVERIFY(finished.wait(testsupport::WaitMs));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    const QString message = finished.at(0).at(1).toString();
    // Only the beginning is fixed here; the comparison with the client's own message covers the
    // rest.
    QVERIFY2(message.startsWith(QLatin1String("Request error occured: ")), qPrintable(message));
    QCOMPARE(delivered.size(), 1);
    QCOMPARE(message, delivered.at(0).at(1).toString()); // passed on unchanged
    QCOMPARE(s.model->rowCount(), 0);

    // The next load works again.
    QVERIFY(load(s));
    QCOMPARE(s.model->rowCount(), 3);
}

void TestModels::emptyAnswer()
{
    QFETCH(QString, kind);
    Subject s = make(kind);
    QVERIFY(load(s));
    // Cleared after the first load, so the model has three rows to lose.
    m_standin->server().clearEntries();

    QSignalSpy finished(s.model.get(), SIGNAL(refreshFinished(bool, QString)));
    QVERIFY(s.refresh());
    QVERIFY(finished.wait(testsupport::WaitMs));
    // Success and an empty message are what tell a day without entries from a failed request, as
    // both leave zero rows.
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(finished.at(0).at(1).toString(), QString());
    QCOMPARE(s.model->rowCount(), 0);
}

// The lookup goes by row: an index in column 2 must give the record whose id stands in column 0.
void TestModels::getForIndexes()
{
    QFETCH(QString, kind);
    Subject s = make(kind);
    QVERIFY(load(s));

    for (int row = 0; row < s.model->rowCount(); ++row) {
        const QModelIndex index = s.model->index(row, 2);
        QCOMPARE(s.getId(index), s.model->index(row, 0).data().toInt());
        // An empty record has id 0, so this rules out a match between two defaults.
        QVERIFY(s.getId(index) > 0);
    }
    QVERIFY(s.getIsDefault(QModelIndex()));
    QVERIFY(s.getIsDefault(s.rawIndex(7, 0)));
    QVERIFY(s.getIsDefault(s.rawIndex(3, 0)));

    // An index of a row the model no longer stores, e.g. kept across a refresh.
    const QModelIndex stale = s.model->index(2, 0);
    QVERIFY(stale.isValid());
    // A QModelIndex does not follow a reset: stale still says it is valid and names row 2, while
    // the model is empty from here until the answer.
    QVERIFY(s.refresh());
    QCOMPARE(s.model->rowCount(), 0);
    QVERIFY(s.getIsDefault(stale));
    QVERIFY(!s.model->data(stale, Qt::DisplayRole).isValid());
    // Still in time after refresh(), since the answer needs the event loop. Waiting for it matters
    // because a request left pending on the shared client would make the next test's refresh
    // refused.
    QSignalSpy finished(s.model.get(), SIGNAL(refreshFinished(bool, QString)));
    QVERIFY(finished.wait(testsupport::WaitMs));
}

// Calls refresh() from a handler of refreshFinished. At that moment the client still counts the
// old request as pending, so the call is refused and the new rows stay.
void TestModels::refreshFromRefreshFinished()
{
    QFETCH(QString, kind);
    Subject s = make(kind);

    int answers = 0;
    // Starts as true so that a handler that never ran fails the check for false.
    bool innerResult = true;
    QMetaObject::Connection inner;
    auto onFinished = [&] {
        ++answers;
        // Only the first answer asks again; the second is merely counted.
        if (answers == 1) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("already processing")));
            innerResult = s.refresh();
        }
    };
    // A member pointer connection needs the class that declares the signal, and the base class has
    // no refreshFinished.
    if (kind == QLatin1String("bookings"))
        inner = connect(static_cast<BookingsModel *>(s.model.get()), &BookingsModel::refreshFinished, this, onFinished);
    else
        inner = connect(static_cast<TimeAssignmentsModel *>(s.model.get()), &TimeAssignmentsModel::refreshFinished,
                        this, onFinished);

    QSignalSpy finished(s.model.get(), SIGNAL(refreshFinished(bool, QString)));
    QVERIFY(s.refresh());
    QVERIFY(finished.wait(testsupport::WaitMs));
    QCOMPARE(answers, 1);
    QCOMPARE(innerResult, false);
    QCOMPARE(s.model->rowCount(), 3);

    // Back in the event loop the request is no longer pending: accepted, connected anew, answered once.
    QVERIFY(s.refresh());
    QVERIFY(finished.wait(testsupport::WaitMs));
    // Time for a surplus answer to show up. If the model had connected to the client twice, both
    // counts below would exceed 2.
    QTest::qWait(100);
    QCOMPARE(finished.size(), 2);
    QCOMPARE(answers, 2);
    QCOMPARE(s.model->rowCount(), 3);
    // The handler refers to local variables, while its context object, the test, outlives this
    // function.
    disconnect(inner);
}

// The server knows a name for project 4711, yet the column has to keep showing the number.
void TestModels::projectColumnIsRawValue()
{
    Subject s = make(QStringLiteral("timeAssignments"));
    m_standin->server().addProject("4711", "Project One");
    QVERIFY(load(s));
    QStringList projects;
    for (int row = 0; row < s.model->rowCount(); ++row)
        projects << s.model->index(row, 3).data().toString();
    // Row order is not the subject here, so it is taken out of the comparison.
    projects.sort();
    QCOMPARE(projects, QStringList({"4711", "4711", "4712"}));
}

QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
