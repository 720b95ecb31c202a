// The stand-in's interface for test programs that cannot link it (the Windows build under Wine): every call
// goes to horolan-standin-control, which runs natively on loopback at the port HOROLAN_STANDIN_CONTROL names.

#include <standin/server.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <stdexcept>

namespace standin {

namespace {

// Writes two hex digits per byte, because a JSON string holds Unicode text and could not carry
// arbitrary bytes unchanged: the bytes 0x41 0xff travel as "41ff".
QString hex(const std::string &bytes)
{
    return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex());
}

// The reverse of hex(): "41ff" becomes the two bytes again. A value that is missing or not a
// string reads as empty text and so gives an empty result.
std::string unhex(const QJsonValue &value)
{
    return QByteArray::fromHex(value.toString().toLatin1()).toStdString();
}

// Sends one request on a connection of its own and blocks until the answer is in; no event loop is
// needed. A missing port, a failed connection or a status other than 200 ends the program through
// qFatal, so the methods below have no error to check for.
QJsonObject call(int id, const char *method, const QJsonObject &args = {})
{
    const int port = qEnvironmentVariableIntValue("HOROLAN_STANDIN_CONTROL");
    // The variable reads as 0 both when it is unset and when it holds no number, so one test
    // covers both.
    if (port <= 0)
        qFatal("HOROLAN_STANDIN_CONTROL does not name the port of horolan-standin-control");
    const QByteArray body =
        QJsonDocument(QJsonObject{{"id", id}, {"method", QLatin1String(method)}, {"args", args}}).toJson();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!socket.waitForConnected(30000))
        qFatal("no horolan-standin-control at port %d", port);
    // Content-Length counts the bytes of the serialized body. "Connection: close" asks the peer to
    // hang up after its answer, which the loop below takes as the end of it.
    socket.write("POST /call HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n"
                 "Content-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    // The second condition matters once the peer has closed: bytes that came before the close are
    // still buffered and must be read. With nothing buffered, the wait ends the loop after 60
    // seconds of silence or when the connection closes.
    while (socket.state() == QAbstractSocket::ConnectedState || socket.bytesAvailable()) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(60000))
            break;
        answer += socket.readAll();
    }
    const int split = answer.indexOf("\r\n\r\n");
    // Steps over the four bytes of the blank line: with the separator found at 40, the content
    // starts at 44. An answer without a separator has empty content.
    const QByteArray content = split < 0 ? QByteArray() : answer.mid(split + 4);
    // An answer with no bytes at all fails this test too, so a peer that stays silent ends up here
    // as well.
    if (!answer.startsWith("HTTP/1.1 200"))
        qFatal("stand-in call %s failed: %s", method, content.constData());
    return QJsonDocument::fromJson(content).object();
}

// Rebuilds one request from its JSON form. The operation comes as a number and the method as plain
// text; path, query, headers and body come as hex because they may hold any bytes. Each header is
// an array of two.
ReceivedRequest requestFrom(const QJsonObject &o)
{
    ReceivedRequest r;
    r.operation = Operation(o.value("operation").toInt());
    r.method = o.value("method").toString().toStdString();
    r.path = unhex(o.value("path"));
    r.query = unhex(o.value("query"));
    for (const QJsonValue h : o.value("headers").toArray())
        r.headers.emplace(unhex(h.toArray().at(0)), unhex(h.toArray().at(1)));
    r.body = unhex(o.value("body"));
    r.status = o.value("status").toInt();
    return r;
}

} // namespace

// What the client side remembers of its server: the id goes with each call after the
// constructor's, to say which server is meant. The port and base URL stay 0 and empty until
// start() fills them.
struct Server::Impl
{
    int id = 0;
    int port = 0;
    std::string baseUrl;
};

Server::Server(Options options) : d(std::make_unique<Impl>())
{
    // There is no server to name yet, hence id 0; the id in the answer is the one for all later
    // calls.
    d->id = call(0, "create",
                 {{"dbPath", QString::fromStdString(options.dbPath)},
                  {"compressReport", options.compressReport},
                  {"sessionIdleSeconds", options.sessionIdleSeconds},
                  {"latencyMs", options.latencyMs},
                  {"demoData", options.demoData},
                  {"expiredSessionRedirects", options.expiredSessionRedirects},
                  {"port", options.port}})
                .value("id")
                .toInt();
}

Server::~Server()
{
    // The remote server lives as long as this object: the constructor creates it and this call
    // gives it up.
    call(d->id, "destroy");
}

bool Server::start()
{
    const QJsonObject answer = call(d->id, "start");
    // Kept here so that port() and baseUrl() answer without another call.
    d->port = answer.value("port").toInt();
    d->baseUrl = answer.value("baseUrl").toString().toStdString();
    return answer.value("ok").toBool();
}

void Server::stop()
{
    call(d->id, "stop");
}

int Server::port() const
{
    return d->port;
}

std::string Server::baseUrl() const
{
    return d->baseUrl;
}

void Server::setLatency(int ms)
{
    call(d->id, "setLatency", {{"ms", ms}});
}

void Server::setSessionIdleSeconds(int seconds)
{
    call(d->id, "setSessionIdleSeconds", {{"seconds", seconds}});
}

void Server::setFixedTimeMs(long long msSinceEpoch)
{
    // A double holds whole numbers exactly up to 9007199254740992 (2 to the power of 53); a time
    // such as 1700000000000 is far below that and loses nothing.
    call(d->id, "setFixedTimeMs", {{"ms", double(msSinceEpoch)}});
}

void Server::setCompressReport(bool compress)
{
    call(d->id, "setCompressReport", {{"on", compress}});
}

void Server::setExpiredSessionRedirects(bool redirect)
{
    call(d->id, "setExpiredSessionRedirects", {{"on", redirect}});
}

// The operation travels as its enum's integer, so both programs must agree on the numbering of
// Operation.
void Server::pushOverride(Operation operation, Override answer)
{
    // Pairs in an array, not keys of an object: this keeps the order and lets a header name occur
    // twice.
    QJsonArray headers;
    for (const auto &h : answer.headers)
        headers.append(QJsonArray{hex(h.first), hex(h.second)});
    call(d->id, "pushOverride",
         {{"operation", int(operation)},
          {"status", answer.status},
          {"headers", headers},
          {"body", hex(answer.body)},
          {"contentType", hex(answer.contentType)},
          {"delayMs", answer.delayMs},
          {"dropMidBody", answer.dropMidBody},
          {"neverAnswer", answer.neverAnswer},
          {"refuseConnection", answer.refuseConnection},
          {"stopListening", answer.stopListening},
          {"dropAfterApply", answer.dropAfterApply},
          {"applyLate", answer.applyLate}});
}

void Server::clearOverrides()
{
    call(d->id, "clearOverrides");
}

void Server::expireSessions()
{
    call(d->id, "expireSessions");
}

std::vector<ReceivedRequest> Server::received() const
{
    std::vector<ReceivedRequest> list;
    // Fetched anew on each call, so a list obtained earlier does not grow with later requests.
    for (const QJsonValue r : call(d->id, "received").value("requests").toArray())
        list.push_back(requestFrom(r.toObject()));
    return list;
}

std::vector<ReceivedRequest> Server::received(Operation operation) const
{
    std::vector<ReceivedRequest> list;
    // The operation goes along as an argument; the selection is left to the other end and nothing
    // is filtered here.
    for (const QJsonValue r : call(d->id, "received", {{"operation", int(operation)}}).value("requests").toArray())
        list.push_back(requestFrom(r.toObject()));
    return list;
}

void Server::clearReceived()
{
    call(d->id, "clearReceived");
}

int Server::overlapping(Operation operation) const
{
    return call(d->id, "overlapping", {{"operation", int(operation)}}).value("value").toInt();
}

int Server::addUser(const std::string &username, const std::string &password, int persNr, const std::string &fullName,
                    const std::string &email)
{
    // The texts go as hex, the number as it is. An answer without "value" would read as 0.
    return call(d->id, "addUser",
                {{"username", hex(username)},
                 {"password", hex(password)},
                 {"persNr", persNr},
                 {"fullName", hex(fullName)},
                 {"email", hex(email)}})
        .value("value")
        .toInt();
}

void Server::setPassword(const std::string &username, const std::string &password)
{
    call(d->id, "setPassword", {{"username", hex(username)}, {"password", hex(password)}});
}

void Server::setHolidays(int persNr, double entitlement, double remaining)
{
    call(d->id, "setHolidays", {{"persNr", persNr}, {"entitlement", entitlement}, {"remaining", remaining}});
}

void Server::setCarriedBalance(int persNr, int minutes)
{
    call(d->id, "setCarriedBalance", {{"persNr", persNr}, {"minutes", minutes}});
}

void Server::addProject(const std::string &value, const std::string &label)
{
    call(d->id, "addProject", {{"value", hex(value)}, {"label", hex(label)}});
}

void Server::clearProjects()
{
    call(d->id, "clearProjects");
}

int Server::addBooking(const StoredBooking &b)
{
    // Just these six fields of the booking are sent; the result is the number the other end
    // answers with.
    return call(d->id, "addBooking",
                {{"persNr", b.persNr},
                 {"date", b.date},
                 {"time", b.time},
                 {"timespan", b.timespan},
                 {"type", hex(b.type)},
                 {"text", hex(b.text)}})
        .value("value")
        .toInt();
}

int Server::addTimeAssignment(const StoredTimeAssignment &t)
{
    return call(d->id, "addTimeAssignment",
                {{"persNr", t.persNr},
                 {"date", t.date},
                 {"time", t.time},
                 {"timespan", t.timespan},
                 {"text", hex(t.text)},
                 {"project", hex(t.project)},
                 {"subproject", hex(t.subproject)},
                 {"workpackage", hex(t.workpackage)}})
        .value("value")
        .toInt();
}

std::vector<StoredBooking> Server::bookings(int persNr) const
{
    std::vector<StoredBooking> list;
    for (const QJsonValue v : call(d->id, "bookings", {{"persNr", persNr}}).value("list").toArray()) {
        const QJsonArray a = v.toArray();
        // Entries come by position, not by name: five numbers, then two hex texts. They fill
        // StoredBooking in the order its members are declared, so a change of that order must be
        // made at both ends.
        list.push_back({a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt(), a.at(4).toInt(),
                        unhex(a.at(5)), unhex(a.at(6))});
    }
    return list;
}

std::vector<StoredTimeAssignment> Server::timeAssignments(int persNr) const
{
    std::vector<StoredTimeAssignment> list;
    for (const QJsonValue v : call(d->id, "timeAssignments", {{"persNr", persNr}}).value("list").toArray()) {
        const QJsonArray a = v.toArray();
        // By position as in bookings(), but with four hex texts after the five numbers.
        list.push_back({a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt(), a.at(4).toInt(),
                        unhex(a.at(5)), unhex(a.at(6)), unhex(a.at(7)), unhex(a.at(8))});
    }
    return list;
}

void Server::clearEntries()
{
    call(d->id, "clearEntries");
}

void Server::setReleases(const std::vector<Release> &releases)
{
    QJsonArray list;
    for (const auto &r : releases)
        list.append(QJsonArray{hex(r.tagName), hex(r.htmlUrl), hex(r.body)});
    // Each release is an array of tag name, URL and body, in that order, all as hex.
    call(d->id, "setReleases", {{"releases", list}});
}

void Server::setReleasesRaw(const std::string &body)
{
    // The body goes over byte for byte, so a test can also pass text that is not valid JSON.
    call(d->id, "setReleasesRaw", {{"body", hex(body)}});
}

} // namespace standin
