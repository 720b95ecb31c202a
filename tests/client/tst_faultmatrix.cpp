// Every operation against every way a server can fail it: the named failure message, exactly one answer,
// the operation idle again, and the next call succeeding once the server behaves.

#include "operations.h"

#include "horolan.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using clienttest::OperationRow;
using clienttest::Reads;

namespace {

// A new value needs a row in faults_data(), a script in faults() and a message in
// expectedMessage(). It also needs a decision in unanswered(), where the default counts it as
// answered.
enum class Fault
{
    Refused,
    Status500,
    Status401,
    NoJson,
    WrongShape,
    DroppedMidBody,
    Silent,
    Status503,
    Status504,
    DroppedBeforeAnswer
};

// The faults after which no server has decided anything: the window keeps a press that meets them.
bool unanswered(Fault fault)
{
    // 503 and 504 count as unanswered although an HTTP reply arrives, while 500 and 401 do not. A
    // connection lost before the answer counts too, but one lost in the middle of the body does
    // not.
    switch (fault) {
    case Fault::Refused:
    case Fault::Silent:
    case Fault::Status503:
    case Fault::Status504:
    case Fault::DroppedBeforeAnswer:
        return true;
    default:
        return false;
    }
}

// The unanswered faults after which the request may still have reached the server and be carried out.
bool mayHaveArrived(Fault fault)
{
    return fault == Fault::Silent || fault == Fault::Status504 || fault == Fault::DroppedBeforeAnswer;
}

bool isWrite(standin::Operation operation)
{
    using standin::Operation;
    return operation == Operation::CreateBooking || operation == Operation::UpdateBooking ||
           operation == Operation::DeleteBooking || operation == Operation::CreateTimeAssignment ||
           operation == Operation::UpdateTimeAssignment || operation == Operation::DeleteTimeAssignment;
}

const char *const NoJsonBody = "/oops, no JSON"; // a path too, so the report's second step names no document

// Runs Qt's own parser over the same body, so the expected wording follows the Qt in use.
QString parseMessage(const QByteArray &body)
{
    QJsonParseError error;
    QJsonDocument::fromJson(body, &error);
    return "Parsing JSON failed: " + error.errorString();
}

// A body of the shape the operation reads, long enough to be cut in half.
std::string wellShapedBody(Reads reads)
{
    // The padding sits inside a JSON string or path, so the cut falls before the end of the value.
    // As the body is otherwise well formed, the lost connection is the only thing that can make
    // the call fail.
    const std::string padding(4000, 'x');
    switch (reads) {
    case Reads::Keyword:
        return "<title>evoApps Anmeldung</title>" + padding;
    case Reads::Array:
        return "[{\"text\":\"" + padding + "\"}]";
    case Reads::Path:
        return "/evoApps/pages/auswertung/" + padding + ".pdf";
    default:
        return "{\"bookingNr\":1,\"evoAppsUser\":{},\"elements\":[],\"text\":\"" + padding + "\"}";
    }
}

// Empty: the operation succeeds, as it does not read what is wrong.
QString expectedMessage(Fault fault, const OperationRow &op)
{
    // The numbers are QNetworkReply::NetworkError values, not HTTP statuses. HTTP 500 becomes 401
    // (internal server error), HTTP 401 becomes 204 (authentication required) and 503 becomes 403
    // (service unavailable). 504 has no code of its own and becomes 499, the unknown server error.
    switch (fault) {
    case Fault::Refused:
        return "Request error occured: 1";
    case Fault::Status500:
        return "Request error occured: 401";
    case Fault::Status401:
        return "Request error occured: 204";
    case Fault::DroppedMidBody:
        return "Request error occured: 2";
    case Fault::Silent:
        // An expired transfer timeout aborts the request, which Qt reports as 5, operation
        // cancelled, rather than as its timeout error 4.
        return "Request error occured: 5";
    case Fault::Status503:
        return "Request error occured: 403";
    case Fault::Status504:
        return "Request error occured: 499";
    case Fault::DroppedBeforeAnswer:
        return "Request error occured: 2";
    case Fault::NoJson:
        // Only object and array readers parse JSON and so report a parse error. The login page and
        // the login miss their keyword or header instead and give the message of their row.
        switch (op.reads) {
        case Reads::Object:
        case Reads::Array:
            return parseMessage(NoJsonBody);
        case Reads::Path:
            return "Request error occured: 203"; // the second step asks for a document that does not exist
        case Reads::Nothing:
            return QString();
        default:
            return op.wrongShapeMessage;
        }
    case Fault::WrongShape:
        if (op.reads == Reads::Path)
            return "Request error occured: 203";
        // Deletes have no such message, so the expectation is empty and the call has to succeed.
        return op.wrongShapeMessage ? QString(op.wrongShapeMessage) : QString();
    }
    return QString();
}

quint16 deadPort()
{
    // Port 0 lets the system pick a free port. Once the probe is closed nothing listens there, so
    // a connection attempt is refused at once.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestFaultMatrix : public QObject
{
    Q_OBJECT

private slots:
    void faults_data();
    void faults();
};

void TestFaultMatrix::faults_data()
{
    // The table carries an index into operations(), as a row with its std::function is not a
    // declared metatype.
    QTest::addColumn<int>("index");
    QTest::addColumn<Fault>("fault");
    const QList<QPair<Fault, const char *>> faults = {
        {Fault::Refused, "connection refused"}, {Fault::Status500, "HTTP 500"},
        {Fault::Status401, "HTTP 401"},         {Fault::NoJson, "no JSON"},
        {Fault::WrongShape, "wrong shape"},     {Fault::DroppedMidBody, "dropped mid-body"},
        {Fault::Silent, "no answer"},           {Fault::Status503, "HTTP 503"},
        {Fault::Status504, "HTTP 504"},         {Fault::DroppedBeforeAnswer, "dropped before the answer"},
    };
    // Fifteen operations times ten faults give 150 rows, named like "getBookings, HTTP 500".
    for (int i = 0; i < clienttest::operations().size(); ++i)
        for (const auto &fault : faults)
            QTest::addRow("%s, %s", clienttest::operations().at(i).name, fault.second) << i << fault.first;
}

void TestFaultMatrix::faults()
{
    QFETCH(int, index);
    QFETCH(Fault, fault);
    const OperationRow &op = clienttest::operations().at(index);

    testsupport::Standin standin;
    standin::Server &server = standin.server();
    Horolan client(standin.baseUrl());
    clienttest::Entries entries;
    standin::StoredBooking booking;
    booking.persNr = standin::DemoPersNr;
    booking.date = 20240304;
    booking.time = 80000;
    booking.type = "K";
    entries.bookingId = server.addBooking(booking);
    standin::StoredTimeAssignment timeAssignment;
    timeAssignment.persNr = standin::DemoPersNr;
    timeAssignment.date = 20240304;
    timeAssignment.project = "P1";
    entries.timeAssignmentId = server.addTimeAssignment(timeAssignment);
    if (op.needsSignIn)
        QVERIFY(clienttest::signIn(client));
    const size_t loginsBefore = server.received(standin::Operation::Login).size();

    standin::Override scripted;
    switch (fault) {
    case Fault::Refused:
        client.setUrl(QString("http://127.0.0.1:%1/evoApps/").arg(deadPort()));
        break;
    case Fault::Status500:
        scripted.status = 500;
        scripted.body = "internal error";
        scripted.contentType = "text/plain";
        break;
    case Fault::Status401:
        scripted.status = 401;
        scripted.body = "not signed in";
        scripted.contentType = "text/plain";
        // The renewal repeats the request once; the repeat is refused as well.
        if (op.needsSignIn)
            server.pushOverride(op.served, scripted);
        break;
    case Fault::NoJson:
        scripted.body = NoJsonBody;
        scripted.contentType = "text/plain";
        break;
    case Fault::WrongShape:
        scripted.body = op.reads == Reads::Path ? std::string("/evoApps/pages/auswertung/none.pdf")
                                                : clienttest::wrongShapeBody(op.reads).toStdString();
        break;
    case Fault::DroppedMidBody:
        scripted.body = wellShapedBody(op.reads);
        scripted.dropMidBody = true;
        if (op.reads == Reads::Location)
            scripted.headers = {{"Location", "/evoApps/pages/home.jsp"}};
        break;
    case Fault::Silent:
        scripted.neverAnswer = true;
        client.setTransferTimeout(300);
        break;
    case Fault::Status503:
    case Fault::Status504:
        scripted.status = fault == Fault::Status503 ? 503 : 504;
        scripted.body = "<html>proxy</html>";
        scripted.contentType = "text/html";
        break;
    case Fault::DroppedBeforeAnswer:
        scripted.refuseConnection = true;
        break;
    }
    if (fault != Fault::Refused)
        server.pushOverride(op.served, scripted);

    const QString message = expectedMessage(fault, op);
    QSignalSpy spy(&client, op.signal);
    QVERIFY(op.call(client, entries));
    QVERIFY(clienttest::waitForOne(spy, testsupport::WaitMs));
    QCOMPARE(spy.first().at(1).toString(), message);
    QCOMPARE(spy.first().at(0).toBool(), message.isEmpty());
    if (!message.isEmpty())
        QVERIFY(clienttest::isFailureDefault(spy.first()));
    // Still the flag of the answer just signalled: nothing else has finished since.
    QCOMPARE(client.lastRequestUnanswered(), unanswered(fault));
    QCOMPARE(client.lastRequestMayHaveArrived(), mayHaveArrived(fault));
    if (fault == Fault::Status401 && op.needsSignIn)
        QCOMPARE(server.received(standin::Operation::Login).size(), loginsBefore + 1);

    // Idle again, and fine once the server behaves.
    server.clearOverrides();
    client.setUrl(standin.baseUrl());
    client.setTransferTimeout(Horolan::DefaultTransferTimeout);
    // A write whose answer was lost may still be carried out: none of it starts until that time is over.
    if (mayHaveArrived(fault) && isWrite(op.served)) {
        QVERIFY(!op.call(client, entries));
        client.setServerWorkingTime(0);
    }
    QVERIFY(op.call(client, entries));
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.last().at(1).toString(), QString());
    QVERIFY(spy.last().at(0).toBool());
}

QTEST_GUILESS_MAIN(TestFaultMatrix)
#include "tst_faultmatrix.moc"
