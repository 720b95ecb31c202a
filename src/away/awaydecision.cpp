/*
 * Decides whether an absence is worth a question and which answers it offers, each with the
 * presses that carry it out. awayQuestion() works from its arguments alone, without clock or
 * settings access, and returns a question without answers when there is nothing to ask. The
 * AwayQuestion methods then look up an answer and word the texts.
 */
#include "awaydecision.h"

#include <QCoreApplication>

namespace {

// Cuts the seconds off rather than rounding: 09:41:50 becomes 09:41.
QDateTime wholeMinute(const QDateTime &moment)
{
    const QTime time = moment.time();
    return QDateTime(moment.date(), QTime(time.hour(), time.minute()));
}

QString trAway(const char *text)
{
    return QCoreApplication::translate("AwayQuestion", text);
}

} // namespace

bool AwayQuestion::offers(AwayAnswer::Kind kind) const
{
    return answer(kind) != nullptr;
}

// The pointer leads into `answers` and holds only while the question is left unchanged; null means
// the kind is not offered.
const AwayAnswer *AwayQuestion::answer(AwayAnswer::Kind kind) const
{
    for (const AwayAnswer &candidate : answers) {
        if (candidate.kind == kind)
            return &candidate;
    }
    return nullptr;
}

QString AwayQuestion::text() const
{
    // From 09:50 to 10:55 is 3900 seconds, so 65 minutes, shown as 1:05; the padding keeps the
    // zero.
    const qint64 minutes = from.secsTo(to) / 60;
    const QString length = QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return trAway(QT_TRANSLATE_NOOP("AwayQuestion", "You were away from %1 to %2 (%3h)."))
        .arg(from.time().toString(QStringLiteral("HH:mm")), to.time().toString(QStringLiteral("HH:mm")), length);
}

QString AwayQuestion::label(AwayAnswer::Kind kind) const
{
    switch (kind) {
    case AwayAnswer::Kind::Keep:
        return trAway(QT_TRANSLATE_NOOP("AwayQuestion", "Keep as work"));
    case AwayAnswer::Kind::Break:
        return trAway(QT_TRANSLATE_NOOP("AwayQuestion", "Book as a break"));
    case AwayAnswer::Kind::ClockedOut:
        break;
    }
    return trAway(QT_TRANSLATE_NOOP("AwayQuestion", "Clocked out at %1"))
        .arg(from.time().toString(QStringLiteral("HH:mm")));
}

AwayQuestion awayQuestion(const QDateTime &from, const QDateTime &to, const AwayDay &day, const QDate &shown,
                          const AwaySettings &settings)
{
    AwayQuestion question;
    if (!settings.ask || !from.isValid() || !to.isValid() || day.state != AwayDay::State::Running ||
        from.date() != day.date || !day.minimumTime.isValid())
        return question;
    // Time before the running time assignment began was not spent on it: an End cannot go back there.
    const QDateTime start = std::max(from, QDateTime(day.date, day.minimumTime));
    // Measured from the clipped start and with seconds still in. If the assignment began at 10:00
    // and the limit is 15 minutes, an absence from 09:50 to 10:12 counts as 12 and asks nothing.
    if (start.secsTo(to) < QTime(0, 0).secsTo(settings.after))
        return question;
    question.from = wholeMinute(start);
    question.to = wholeMinute(to);

    Press end;
    end.kind = Press::Kind::End;
    end.date = question.from.date();
    end.time = question.from.time();
    // An answer is the user's own: it waits for an open edit dialog rather than being lost.
    end.waitForDialogs = true;

    question.answers.append({AwayAnswer::Kind::Keep, {}});
    // A break ends and starts on one day, the one the window shows.
    if (question.to.date() == question.from.date() && shown == question.from.date()) {
        // Takes over the day's assignment and text, so work goes on where the End stopped it. The
        // End has to come first in the list, as presses run in order.
        Press start;
        start.kind = Press::Kind::Start;
        start.date = question.to.date();
        start.time = question.to.time();
        start.project = day.project;
        start.subproject = day.subproject;
        start.workpackage = day.workpackage;
        start.text = day.text;
        start.waitForDialogs = true;
        question.answers.append({AwayAnswer::Kind::Break, {end, start}});
    }
    // Needs only the End, so it is offered even when the absence runs past midnight or the window
    // shows another day.
    question.answers.append({AwayAnswer::Kind::ClockedOut, {end}});
    return question;
}
