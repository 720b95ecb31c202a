#pragma once

// The kept-press cases the engine's and the window's tests share: a Start, a Switch and an End, the day
// each begins on, its two requests and what the server holds once it has been sent.

#include "press.h"

#include <standin/server.h>

#include <QMetaType>
#include <QStringList>
#include <QTime>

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

} // namespace keptcases

Q_DECLARE_METATYPE(keptcases::Kind)
