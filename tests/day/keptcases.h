#pragma once

// The kept-press cases the engine's and the window's tests share: a Start, a Switch and an End, the day
// each begins on, its two requests and what the server holds once it has been sent.

#include "pendingstore.h"
#include "press.h"

#include <standin/server.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QStringList>
#include <QTime>
#include <QVector>

namespace keptcases {

enum class Kind
{
    Start,
    Switch,
    End
};

struct Case
{
    QStringList seed;
    // The operations of the press's first and later request.
    standin::Operation first;
    standin::Operation later;
    QTime time;
    const char *project;
    QStringList bookings;
    QStringList timeAssignments;
};

inline Case caseOf(Kind kind)
{
    switch (kind) {
    case Kind::Start:
        return {{},
                standin::Operation::CreateBooking,
                standin::Operation::CreateTimeAssignment,
                QTime(9, 0),
                "P1",
                {"K 090000"},
                {"000000 000000 P1///"}};
    case Kind::Switch:
        return {{"B K 080000", "T 000000 000000 P1"},
                standin::Operation::UpdateTimeAssignment,
                standin::Operation::CreateTimeAssignment,
                QTime(10, 0),
                "P2",
                {"K 080000"},
                {"000000 020000 P1///", "020000 000000 P2///"}};
    case Kind::End:
        break;
    }
    return {{"B K 080000", "T 000000 000000 P1"},
            standin::Operation::CreateBooking,
            standin::Operation::UpdateTimeAssignment,
            QTime(16, 0),
            nullptr,
            {"K 080000", "G 160000"},
            {"000000 080000 P1///"}};
}

// The press of `kind` with the case's time and project and empty texts.
inline Press pressOf(Kind kind, const Case &c)
{
    Press p;
    p.kind = kind == Kind::End ? Press::Kind::End : Press::Kind::Start;
    p.time = c.time;
    if (c.project)
        p.project = QString::fromLatin1(c.project);
    p.subproject = p.workpackage = p.text = QString();
    return p;
}

// A whole working day pressed with the server gone: Start, two Switches and End, each with the time the
// program's clock is set to before it, and what the server holds once all four have been sent.
struct OfflineDay
{
    struct Step
    {
        QTime clock;
        Press press;
    };
    QVector<Step> steps;
    QStringList bookings;
    QStringList timeAssignments;
};

inline OfflineDay offlineDay()
{
    OfflineDay day;
    const QList<QPair<QTime, const char *>> presses = {
        {QTime(8, 0), "P1"}, {QTime(10, 0), "P2"}, {QTime(12, 0), "P1"}, {QTime(16, 0), nullptr}};
    for (const auto &p : presses) {
        Press press;
        press.kind = p.second ? Press::Kind::Start : Press::Kind::End;
        press.time = p.first;
        if (p.second)
            press.project = QString::fromLatin1(p.second);
        // The laptop's clock jumps back between the presses: their order stays the order pressed.
        day.steps.append({p.first == QTime(12, 0) ? QTime(6, 0) : p.first, press});
    }
    day.bookings = QStringList{"K 080000", "G 160000"};
    day.timeAssignments = QStringList{"000000 020000 P1///", "020000 020000 P2///", "040000 040000 P1///"};
    return day;
}

// Writes a file of kept presses for `date` that was cut short while its second press was written: the
// first, a Start of P1 at 09:00, can be read. Gives the file's path; empty when it could not be written.
inline QString writeCutShortFile(const QDate &date)
{
    KeptPress kept;
    kept.id = QStringLiteral("a");
    kept.sequence = 1;
    kept.date = date;
    kept.time = QTime(9, 0);
    kept.project = QStringLiteral("P1");
    QByteArray content = PendingStore::encode({kept});
    content += "{\"id\":\"b\",\"sequence\":\"2\",\"ki"; // cut short while writing the second
    const QString path = PendingStore::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// The copies of the file at `path` that were moved aside as unreadable.
inline QStringList setAside(const QString &path)
{
    return QFileInfo(path).dir().entryList({QStringLiteral("pending-presses.jsonl.unreadable-*")});
}

inline void removeSetAside(const QString &path)
{
    for (const QString &name : setAside(path))
        QFile::remove(QFileInfo(path).dir().filePath(name));
}

} // namespace keptcases

Q_DECLARE_METATYPE(keptcases::Kind)
