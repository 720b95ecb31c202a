/*
 * Keeps presses in memory and mirrors them to a file of JSON lines, replacing that file as a whole
 * at each change. open() comes first: it takes the lock, reads the file through decode() and moves
 * a file it could not read whole aside. After that add(), update() and remove() work alike: they
 * change a copy of the list, hand it to write(), and take the copy over only when the write
 * succeeded, so a change does not show in memory before it is on disk. The list stays sorted by
 * sequence, which sendable() and nextSequence() rely on.
 */
#include "pendingstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// These names belong to the file format: fromJson() accepts exactly these two and rejects a line
// with any other.
QString kindName(KeptPress::Kind kind)
{
    return kind == KeptPress::Kind::Start ? QStringLiteral("start") : QStringLiteral("end");
}

// Indexed by the value of LostWrite::Kind, so the order must follow that enum, and a new kind
// needs a name here and a higher bound in lostKindFromName(). The names stand in saved files:
// changing one makes older lines unreadable. Entry 0 belongs to None, which toJson() does not
// write.
const char *const LostKinds[] = {"", "createBooking", "finishTimeAssignment", "createTimeAssignment"};

QString lostKindName(LostWrite::Kind kind)
{
    return QString::fromLatin1(LostKinds[static_cast<int>(kind)]);
}

// An unknown or empty name gives None, which fromJson() takes as a reason to reject the whole
// line.
LostWrite::Kind lostKindFromName(const QString &name)
{
    for (int i = 1; i < 4; ++i)
        if (name == QLatin1String(LostKinds[i]))
            return static_cast<LostWrite::Kind>(i);
    return LostWrite::Kind::None;
}

// The parked, sendAnyway and lost members are left out when they do not apply; fromJson() reads
// their absence as false or as no lost write.
QJsonObject toJson(const KeptPress &press)
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), press.id);
    // Written as text because a JSON number commonly passes through a double, which holds whole
    // numbers exactly only up to 2^53.
    object.insert(QStringLiteral("sequence"), QString::number(press.sequence));
    object.insert(QStringLiteral("kind"), kindName(press.kind));
    object.insert(QStringLiteral("date"), press.date.toString(Qt::ISODate));
    // Whole minutes only: a press at 08:15:42 is read back as 08:15.
    object.insert(QStringLiteral("time"), press.time.toString(QStringLiteral("HH:mm")));
    object.insert(QStringLiteral("project"), press.project);
    object.insert(QStringLiteral("subproject"), press.subproject);
    object.insert(QStringLiteral("workpackage"), press.workpackage);
    object.insert(QStringLiteral("text"), press.text);
    // In UTC, so that a change of time zone between two runs does not shift the moment.
    object.insert(QStringLiteral("pressedAt"), press.pressedAt.toUTC().toString(Qt::ISODateWithMs));
    if (press.parked) {
        object.insert(QStringLiteral("parked"), true);
        object.insert(QStringLiteral("parkedReason"), press.parkedReason);
    }
    if (press.sendAnyway)
        object.insert(QStringLiteral("sendAnyway"), true);
    if (press.lost.kind != LostWrite::Kind::None) {
        QJsonObject lost;
        lost.insert(QStringLiteral("kind"), lostKindName(press.lost.kind));
        lost.insert(QStringLiteral("sentAt"), press.lost.sentAt.toUTC().toString(Qt::ISODateWithMs));
        // With seconds, unlike the press's own time, because judgeLost() compares this value for
        // equality with what the server returns.
        lost.insert(QStringLiteral("time"), press.lost.time.toString(QStringLiteral("HH:mm:ss")));
        lost.insert(QStringLiteral("type"), press.lost.type);
        lost.insert(QStringLiteral("entry"), press.lost.entry);
        lost.insert(QStringLiteral("timespan"), press.lost.timespan.toString(QStringLiteral("HH:mm:ss")));
        object.insert(QStringLiteral("lost"), lost);
    }
    return object;
}

// May have filled part of the press when it returns false, so the caller must drop it then, as
// decode() does. Kind, id, sequence, date and time must be usable; the other plain fields fall
// back to empty, invalid or false.
bool fromJson(const QJsonObject &object, KeptPress *press)
{
    const QString kind = object.value(QStringLiteral("kind")).toString();
    if (kind != QLatin1String("start") && kind != QLatin1String("end"))
        return false;
    press->kind = kind == QLatin1String("start") ? KeptPress::Kind::Start : KeptPress::Kind::End;
    press->id = object.value(QStringLiteral("id")).toString();
    bool sequenceRead = false;
    // A sequence stored as a JSON number gives an empty string here and fails, as does one beyond
    // 64 bits.
    press->sequence = object.value(QStringLiteral("sequence")).toString().toLongLong(&sequenceRead);
    press->date = QDate::fromString(object.value(QStringLiteral("date")).toString(), Qt::ISODate);
    press->time = QTime::fromString(object.value(QStringLiteral("time")).toString(), QStringLiteral("HH:mm"));
    if (press->id.isEmpty() || !sequenceRead || !press->date.isValid() || !press->time.isValid())
        return false;
    press->project = object.value(QStringLiteral("project")).toString();
    press->subproject = object.value(QStringLiteral("subproject")).toString();
    press->workpackage = object.value(QStringLiteral("workpackage")).toString();
    press->text = object.value(QStringLiteral("text")).toString();
    press->pressedAt = QDateTime::fromString(object.value(QStringLiteral("pressedAt")).toString(), Qt::ISODateWithMs);
    press->parked = object.value(QStringLiteral("parked")).toBool();
    press->parkedReason = object.value(QStringLiteral("parkedReason")).toString();
    press->sendAnyway = object.value(QStringLiteral("sendAnyway")).toBool();
    if (object.contains(QStringLiteral("lost"))) {
        const QJsonObject lost = object.value(QStringLiteral("lost")).toObject();
        LostWrite &write = press->lost;
        write.kind = lostKindFromName(lost.value(QStringLiteral("kind")).toString());
        write.sentAt = QDateTime::fromString(lost.value(QStringLiteral("sentAt")).toString(), Qt::ISODateWithMs);
        write.time = QTime::fromString(lost.value(QStringLiteral("time")).toString(), QStringLiteral("HH:mm:ss"));
        write.type = lost.value(QStringLiteral("type")).toString();
        write.entry = lost.value(QStringLiteral("entry")).toInt();
        write.timespan =
            QTime::fromString(lost.value(QStringLiteral("timespan")).toString(), QStringLiteral("HH:mm:ss"));
        // A lost write that cannot be read whole is not a reason to send the press twice: the line is
        // unreadable then, and the file is set aside with it.
        if (write.kind == LostWrite::Kind::None || !write.sentAt.isValid())
            return false;
    }
    return true;
}

// Looks at the sequence alone. Presses with equal numbers keep their present order, because both
// callers use a stable sort.
bool byPress(const KeptPress &a, const KeptPress &b)
{
    return a.sequence < b.sequence;
}

// The rename of a saved file is durable only once its folder is synced as well.
void syncFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    // Syncing needs a descriptor of the folder itself; it is opened for reading because a folder
    // cannot be opened for writing.
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#else
    Q_UNUSED(path)
#endif
}

// Made at first use, so it is ready whichever caller comes first. Returned by reference so that
// setDefaultPath() can assign through it.
QString &chosenPath()
{
    static QString path;
    return path;
}

} // namespace

PendingStore::PendingStore(const QString &path) : m_path(path) {}

// Destroying m_lock releases the lock, after which another run can open the file.
PendingStore::~PendingStore() = default;

// A store keeps the path it was constructed with, so a later setDefaultPath() does not move it.
QString PendingStore::defaultPath()
{
    if (!chosenPath().isEmpty())
        return chosenPath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/pending-presses.jsonl");
}

void PendingStore::setDefaultPath(const QString &path)
{
    chosenPath() = path;
}

bool PendingStore::makePrivateFolder(const QString &folder)
{
    const QString absolute = QDir(folder).absolutePath();
    QStringList missing;
    // The missing folders must be listed before mkpath(), since afterwards they look like those
    // that were there already. With /a present and /a/b/c wanted, the walk upwards collects /a/b
    // and /a/b/c; it ends at the first existing folder or at the root.
    for (QString at = absolute; !QFileInfo::exists(at) && !at.isEmpty() && at != QDir(at).rootPath();
         at = QFileInfo(at).absolutePath())
        missing.prepend(at);
    if (!QDir().mkpath(absolute))
        return false;
    // Only folders made here are narrowed; one that existed keeps the permissions it had.
    for (const QString &made : missing)
        QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool PendingStore::open()
{
    // A second call does not read the file again, so the list in memory stands.
    if (m_open)
        return true;
    m_openFailure.clear();
    const QString folder = QFileInfo(m_path).absolutePath();
    const QString lockPath = m_path + QStringLiteral(".lock");
    makePrivateFolder(folder);
    m_lock = std::make_unique<QLockFile>(lockPath);
    // A lock is stale only when its run has ended, however long that run has been going.
    m_lock->setStaleLockTime(0);
    // Zero means no waiting: a lock held elsewhere is reported at once.
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            m_openFailure = QStringLiteral("another run holds the kept presses");
        } else {
            // QLockFile does not say why; a file of our own written beside it does.
            QFile probe(lockPath + QStringLiteral(".probe"));
            QString reason = QStringLiteral("unknown error");
            // Some bytes are written and flushed because a full disk may still allow an empty file
            // to be made. The reason is taken before close() and remove(), which could replace it.
            if (!probe.open(QIODevice::WriteOnly) || probe.write(QByteArray(64, '\n')) != 64 || !probe.flush())
                reason = probe.errorString();
            probe.close();
            probe.remove();
            m_openFailure = QStringLiteral("the lock file %1 could not be made: %2").arg(lockPath, reason);
        }
        m_lock.reset();
        return false;
    }
    // Made with the umask's permissions; it names this run only, but it is the user's alone as well.
    QFile::setPermissions(lockPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Set before the file is read, because write() refuses while it is false and the rescue
    // further down calls it.
    m_open = true;

    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_problem = QCoreApplication::translate("PendingStore", "The file of presses not yet sent could not be read.");
        return true;
    }
    const QByteArray content = file.readAll();
    file.close();
    bool future = false;
    // decode() fills m_presses even when it returns false, so the lines that could be read are in
    // use from here on either way.
    if (decode(content, &m_presses, &future))
        return true;

    m_problem = future ? QCoreApplication::translate("PendingStore",
                                                     "The file of presses not yet sent was written by a later version.")
                       : QCoreApplication::translate("PendingStore",
                                                     "The file of presses not yet sent was damaged or cut short.");
    // Never deleted: a later version or a person may still read what this one could not.
    const QString aside = m_path + QStringLiteral(".unreadable-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Moved before anything is written, so that the rescued list goes into a new file and does not
    // replace the unreadable one.
    if (QFile::rename(m_path, aside)) {
        m_movedTo = aside;
        // Without this the rescued presses would live in memory alone until the next change, and a
        // later run would not find them under the usual name.
        if (!m_presses.isEmpty())
            write(m_presses);
    }
    return true;
}

// Stops at the first parked press instead of skipping it. With A, B parked, C and D the result is
// A alone; C and D wait although they are not parked themselves.
QVector<KeptPress> PendingStore::sendable() const
{
    QVector<KeptPress> presses;
    for (const KeptPress &press : m_presses) {
        if (press.parked)
            break;
        presses.append(press);
    }
    return presses;
}

int PendingStore::waitingCount() const
{
    return sendable().size();
}

int PendingStore::parkedCount() const
{
    return static_cast<int>(
        std::count_if(m_presses.cbegin(), m_presses.cend(), [](const KeptPress &press) { return press.parked; }));
}

// What is neither waiting nor parked must stand behind a parked press. With A, B parked, C, D
// parked and E this is 5 - 1 - 2 = 2, namely C and E.
int PendingStore::behindParkedCount() const
{
    return m_presses.size() - waitingCount() - parkedCount();
}

// One pass in press order, remembering whether a parked press came before. False for a press that
// is itself parked and for an unknown id.
bool PendingStore::behindParked(const QString &id) const
{
    bool parkedSeen = false;
    for (const KeptPress &press : m_presses) {
        if (press.id == id)
            return parkedSeen && !press.parked;
        parkedSeen = parkedSeen || press.parked;
    }
    return false;
}

// Relies on the sort: the last press has the highest number. A number can come back once its press
// is gone (1, 2, 3 without 3 gives 3 again), which does no harm, as it only orders the presses
// still kept; the id is what identifies one.
qint64 PendingStore::nextSequence() const
{
    return m_presses.isEmpty() ? 1 : m_presses.constLast().sequence + 1;
}

QString PendingStore::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Sorted after appending, so a press numbered lower than the last one still lands in its place.
bool PendingStore::add(const KeptPress &press)
{
    QVector<KeptPress> presses = m_presses;
    presses.append(press);
    std::stable_sort(presses.begin(), presses.end(), byPress);
    if (!write(presses))
        return false;
    m_presses = presses;
    return true;
}

// Replaces the press with the same id where it stands and does not sort again, so the press must
// keep its sequence. An unknown id gives false without a write.
bool PendingStore::update(const KeptPress &press)
{
    QVector<KeptPress> presses = m_presses;
    const auto found =
        std::find_if(presses.begin(), presses.end(), [&](const KeptPress &kept) { return kept.id == press.id; });
    if (found == presses.end())
        return false;
    *found = press;
    if (!write(presses))
        return false;
    m_presses = presses;
    return true;
}

bool PendingStore::remove(const QString &id)
{
    QVector<KeptPress> presses = m_presses;
    presses.erase(std::remove_if(presses.begin(), presses.end(), [&](const KeptPress &kept) { return kept.id == id; }),
                  presses.end());
    // Nothing had this id, so the wish is met already: removing twice succeeds and the file is not
    // rewritten.
    if (presses.size() == m_presses.size())
        return true;
    if (!write(presses))
        return false;
    m_presses = presses;
    return true;
}

// Compact JSON has no line breaks and escapes those inside a text, so one press is exactly one
// line. An empty list still gives the header line.
QByteArray PendingStore::encode(const QVector<KeptPress> &presses)
{
    QJsonObject header;
    header.insert(QStringLiteral("format"), Format);
    QByteArray content = QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n';
    for (const KeptPress &press : presses)
        content += QJsonDocument(toJson(press)).toJson(QJsonDocument::Compact) + '\n';
    return content;
}

// Goes on after a bad line and notes the loss in `whole`, so one damaged line costs one press.
// Empty content counts as whole and gives no presses.
bool PendingStore::decode(const QByteArray &content, QVector<KeptPress> *presses, bool *futureVersion)
{
    presses->clear();
    *futureVersion = false;
    const QList<QByteArray> lines = content.split('\n');
    bool whole = true;
    bool headerSeen = false;
    for (const QByteArray &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            whole = false;
            continue;
        }
        const QJsonObject object = document.object();
        // The first line that parses is tested as the header. If the real header is damaged, the
        // first press arrives here: it has no format, so the file counts as not whole, but the
        // line is still read as a press below.
        if (!headerSeen) {
            headerSeen = true;
            if (object.contains(QStringLiteral("format"))) {
                // A format that is not a number becomes 0 and so counts as unreadable. The lines
                // after a header of another format are still tried.
                const int format = object.value(QStringLiteral("format")).toInt(0);
                if (format > Format)
                    *futureVersion = true;
                if (format != Format)
                    whole = false;
                continue;
            }
            whole = false;
        }
        KeptPress press;
        if (fromJson(object, &press))
            presses->append(press);
        else
            whole = false;
    }
    // A file that is not empty must end in its line break: otherwise it was cut short, even at a
    // line's end.
    if (!content.isEmpty() && (!content.endsWith('\n') || !headerSeen))
        whole = false;
    std::stable_sort(presses->begin(), presses->end(), byPress);
    return whole;
}

// Writes beside the real file, which commit() then replaces by a rename; on a failure before that
// the old file stays as it was. Refuses without the lock.
bool PendingStore::write(const QVector<KeptPress> &presses)
{
    if (!m_open)
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Before the content goes in, so that it does not lie in a file open to others.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray content = encode(presses);
    if (file.write(content) != content.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
#ifdef Q_OS_UNIX
    // The order matters: flush() hands Qt's buffer to the system, fsync() brings it to the disk,
    // and only then does commit() rename. Renamed earlier, a power cut could leave the usual name
    // on an incomplete file.
    if (::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
#endif
    if (!file.commit())
        return false;
    syncFolder(m_path);
    return true;
}
