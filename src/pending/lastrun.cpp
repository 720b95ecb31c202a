/*
 * Keeps the last sign-in, its project list and the entries of one day in a single JSON file.
 * signedIn() starts the record; the three ...Loaded() functions each read the file, replace their
 * own part and write the whole record back. They store nothing until signedIn() has written a
 * readable record, so it has to come first. Apart from the path override nothing is held in memory
 * between calls: the file is the shared state. encode() and decode() mirror each other key by key,
 * so a field added to one needs the other.
 */
#include "lastrun.h"

#include "pendingstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// One path for the whole process, created on first use; empty means that no override is set.
QString &pathOverride()
{
    static QString path;
    return path;
}

QString dateText(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Whole seconds only: 08:15:30.250 is stored as "08:15:30". An invalid time becomes an empty
// string, which timeOf() reads back as an invalid time.
QString timeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QDate dateOf(const QJsonValue &value)
{
    return QDate::fromString(value.toString(), Qt::ISODate);
}

QTime timeOf(const QJsonValue &value)
{
    return QTime::fromString(value.toString(), QStringLiteral("HH:mm:ss"));
}

} // namespace

QString LastRun::defaultPath()
{
    if (!pathOverride().isEmpty())
        return pathOverride();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("last-run.json"));
}

// An empty path removes the override, so defaultPath() goes back to the application's data folder.
void LastRun::setDefaultPath(const QString &path)
{
    pathOverride() = path;
}

// QJsonObject keeps its keys sorted, so equal records give equal bytes whatever the order of the
// lines here. write() relies on that when it compares the result with the file.
QByteArray LastRun::encode() const
{
    QJsonObject user{{QStringLiteral("userId"), userInfo.userId},
                     {QStringLiteral("email"), userInfo.email},
                     {QStringLiteral("longUsername"), userInfo.longUsername},
                     {QStringLiteral("text"), userInfo.text},
                     {QStringLiteral("username"), userInfo.username}};
    QJsonArray projectList;
    for (const Horolan::Project &project : projects)
        projectList.append(
            QJsonObject{{QStringLiteral("label"), project.label}, {QStringLiteral("value"), project.value}});
    QJsonArray bookingList;
    for (const Horolan::Booking &b : bookings)
        bookingList.append(QJsonObject{{QStringLiteral("id"), b.id},
                                       {QStringLiteral("date"), dateText(b.date)},
                                       {QStringLiteral("time"), timeText(b.time)},
                                       {QStringLiteral("timespan"), timeText(b.timespan)},
                                       {QStringLiteral("type"), b.type},
                                       {QStringLiteral("text"), b.text}});
    QJsonArray timeAssignmentList;
    for (const Horolan::TimeAssignment &t : timeAssignments)
        timeAssignmentList.append(QJsonObject{{QStringLiteral("id"), t.id},
                                              {QStringLiteral("date"), dateText(t.date)},
                                              {QStringLiteral("time"), timeText(t.time)},
                                              {QStringLiteral("timespan"), timeText(t.timespan)},
                                              {QStringLiteral("project"), t.project},
                                              {QStringLiteral("subproject"), t.subproject},
                                              {QStringLiteral("workpackage"), t.workpackage},
                                              {QStringLiteral("text"), t.text}});
    const QJsonObject root{
        {QStringLiteral("format"), Format},        {QStringLiteral("url"), url},
        {QStringLiteral("username"), username},    {QStringLiteral("user"), user},
        {QStringLiteral("projects"), projectList}, {QStringLiteral("day"), dateText(day)},
        {QStringLiteral("bookings"), bookingList}, {QStringLiteral("timeAssignments"), timeAssignmentList}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Only the format number, the URL and the user name are required. Any other missing or mistyped
// value falls back to 0, an empty string, an invalid date or time, or an empty list, and the rest
// of the record is still used.
std::optional<LastRun> LastRun::decode(const QByteArray &content)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // A record with another format number is dropped as a whole, not converted.
    if (root.value(QStringLiteral("format")).toInt() != Format)
        return std::nullopt;
    LastRun run;
    run.url = root.value(QStringLiteral("url")).toString();
    run.username = root.value(QStringLiteral("username")).toString();
    if (run.url.isEmpty() || run.username.isEmpty())
        return std::nullopt;
    const QJsonObject user = root.value(QStringLiteral("user")).toObject();
    run.userInfo.userId = user.value(QStringLiteral("userId")).toInt();
    run.userInfo.email = user.value(QStringLiteral("email")).toString();
    run.userInfo.longUsername = user.value(QStringLiteral("longUsername")).toString();
    run.userInfo.text = user.value(QStringLiteral("text")).toString();
    run.userInfo.username = user.value(QStringLiteral("username")).toString();
    for (const QJsonValue &value : root.value(QStringLiteral("projects")).toArray()) {
        const QJsonObject o = value.toObject();
        // Filled by position, label before value; both are strings, so a swap would still compile.
        run.projects.append({o.value(QStringLiteral("label")).toString(), o.value(QStringLiteral("value")).toString()});
    }
    run.day = dateOf(root.value(QStringLiteral("day")));
    for (const QJsonValue &value : root.value(QStringLiteral("bookings")).toArray()) {
        const QJsonObject o = value.toObject();
        Horolan::Booking b;
        b.id = o.value(QStringLiteral("id")).toInt();
        b.date = dateOf(o.value(QStringLiteral("date")));
        b.time = timeOf(o.value(QStringLiteral("time")));
        b.timespan = timeOf(o.value(QStringLiteral("timespan")));
        b.type = o.value(QStringLiteral("type")).toString();
        b.text = o.value(QStringLiteral("text")).toString();
        run.bookings.append(b);
    }
    for (const QJsonValue &value : root.value(QStringLiteral("timeAssignments")).toArray()) {
        const QJsonObject o = value.toObject();
        Horolan::TimeAssignment t;
        t.id = o.value(QStringLiteral("id")).toInt();
        t.date = dateOf(o.value(QStringLiteral("date")));
        t.time = timeOf(o.value(QStringLiteral("time")));
        t.timespan = timeOf(o.value(QStringLiteral("timespan")));
        t.project = o.value(QStringLiteral("project")).toString();
        t.subproject = o.value(QStringLiteral("subproject")).toString();
        t.workpackage = o.value(QStringLiteral("workpackage")).toString();
        t.text = o.value(QStringLiteral("text")).toString();
        run.timeAssignments.append(t);
    }
    return run;
}

// A file that is missing, cannot be opened or does not decode gives the same answer: no record.
std::optional<LastRun> LastRun::read()
{
    QFile file(defaultPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

// True means that the file holds this record, also when nothing had to be written.
bool LastRun::write() const
{
    const QString path = defaultPath();
    const QByteArray content = encode();
    {
        // Most loads change nothing: no write, no sync then.
        QFile current(path);
        // The enclosing block closes this handle before commit() replaces the file; Windows
        // refuses to replace a file that is still open.
        if (current.open(QIODevice::ReadOnly) && current.readAll() == content)
            return true;
    }
    // Has to come before the open below: QSaveFile puts its temporary file in the same folder and
    // does not create a missing one.
    if (!PendingStore::makePrivateFolder(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before the first byte is written, as the content names the user and their working times.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // After a short write commit() is skipped, and QSaveFile discards its temporary file, leaving
    // the earlier record as it was.
    return file.write(content) == content.size() && file.commit();
}

// Later loads find no record and store nothing until the next signedIn().
void LastRun::forget()
{
    QFile::remove(defaultPath());
}

void LastRun::signedIn(const QString &url, const QString &username, const Horolan::UserInfo &userInfo)
{
    LastRun run;
    // The same user at the same URL keeps the stored projects and day. If either differs, the
    // record starts empty, so one account's entries never appear under another.
    if (const std::optional<LastRun> previous = read();
        previous && previous->url == url && previous->username == username)
        run = *previous;
    run.url = url;
    run.username = username;
    run.userInfo = userInfo;
    run.write();
}

void LastRun::projectsLoaded(const QVector<Horolan::Project> &projects)
{
    std::optional<LastRun> run = read();
    if (!run)
        return;
    run->projects = projects;
    run->write();
}

void LastRun::bookingsLoaded(const QDate &day, const QVector<Horolan::Booking> &bookings)
{
    std::optional<LastRun> run = read();
    if (!run)
        return;
    // Both lists belong to the one stored day. If the file holds 4 March and the bookings of 5
    // March arrive, the time assignments of 4 March are dropped; when those of 5 March follow, the
    // day matches and the new bookings stay.
    if (run->day != day)
        run->timeAssignments.clear();
    run->day = day;
    run->bookings = bookings;
    run->write();
}

void LastRun::timeAssignmentsLoaded(const QDate &day, const QVector<Horolan::TimeAssignment> &timeAssignments)
{
    std::optional<LastRun> run = read();
    if (!run)
        return;
    // The same rule from the other side, so the two loads may finish in either order.
    if (run->day != day)
        run->bookings.clear();
    run->day = day;
    run->timeAssignments = timeAssignments;
    run->write();
}
