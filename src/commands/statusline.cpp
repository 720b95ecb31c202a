/*
 * Turns a TodayStatus into a sentence for a panel and into a JSON object for waybar. The JSON
 * takes its text from the sentence and adds a class for styling and the raw figures. Nothing is
 * kept between calls: the result depends on the status and the installed translation.
 */
#include "statusline.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Callers wrap their literals in QT_TRANSLATE_NOOP with this same context, since lupdate cannot
// collect a text passed as a variable.
QString trCommands(const char *text)
{
    return QCoreApplication::translate("Commands", text);
}

QString className(const TodayStatus &status)
{
    // Tested before the state, so a running day while offline gets "offline", not "running".
    if (status.offline || status.state == TodayStatus::State::NotSignedIn ||
        status.state == TodayStatus::State::NotRunning)
        return QStringLiteral("offline");
    switch (status.state) {
    case TodayStatus::State::Running:
        return QStringLiteral("running");
    case TodayStatus::State::Illegal:
        return QStringLiteral("illegal");
    case TodayStatus::State::Stopped:
    case TodayStatus::State::NotSignedIn:
    case TodayStatus::State::NotRunning:
        break;
    }
    return QStringLiteral("stopped");
}

} // namespace

QString formatTodayMinutes(int minutes)
{
    if (minutes < 0)
        return QStringLiteral("???h");
    // 357 minutes give "5:57h"; 485 give "8:05h", as only the minutes are padded to two digits.
    return QStringLiteral("%1:%2h").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString statusLine(const TodayStatus &status)
{
    QString line;
    switch (status.state) {
    case TodayStatus::State::NotRunning:
        return trCommands(QT_TRANSLATE_NOOP("Commands", "not running"));
    case TodayStatus::State::NotSignedIn:
        return trCommands(QT_TRANSLATE_NOOP("Commands", "Not signed in"));
    case TodayStatus::State::Illegal:
        line = trCommands(QT_TRANSLATE_NOOP("Commands", "Illegal day: %1")).arg(status.illegalMessage.simplified());
        break;
    case TodayStatus::State::Running:
        // The three-argument arg() fills all places in one pass, so a project name containing "%1"
        // stays as it is.
        line = trCommands(QT_TRANSLATE_NOOP("Commands", "Clocked in since %1 on %2 — today %3"))
                   .arg(status.since.toString(QStringLiteral("HH:mm")), status.project.simplified(),
                        formatTodayMinutes(status.todayMinutes));
        break;
    case TodayStatus::State::Stopped:
        line = trCommands(QT_TRANSLATE_NOOP("Commands", "Clocked out — today %1"))
                   .arg(formatTodayMinutes(status.todayMinutes));
        break;
    }
    // The two states that returned above never get this prefix.
    if (status.offline)
        return trCommands(QT_TRANSLATE_NOOP("Commands", "Offline: %1")).arg(line);
    return line;
}

QByteArray statusJson(const TodayStatus &status)
{
    const bool signedIn =
        status.state != TodayStatus::State::NotSignedIn && status.state != TodayStatus::State::NotRunning;
    const bool running = status.state == TodayStatus::State::Running;
    QJsonObject object;
    const QString line = statusLine(status);
    object.insert(QStringLiteral("text"), line);
    QString tooltip = line;
    // Unlike the text, the tooltip keeps the message's line breaks.
    if (status.state == TodayStatus::State::Illegal)
        tooltip = trCommands(QT_TRANSLATE_NOOP("Commands", "Illegal day")) + QLatin1Char('\n') + status.illegalMessage;
    object.insert(QStringLiteral("tooltip"), tooltip);
    object.insert(QStringLiteral("class"), className(status));
    // waybar picks format-icons by "alt".
    object.insert(QStringLiteral("alt"), className(status));
    // The key stays with a null value when signed out or when the minutes are negative, so -1
    // never reaches the reader.
    object.insert(QStringLiteral("today_minutes"),
                  signedIn && status.todayMinutes >= 0 ? QJsonValue(status.todayMinutes) : QJsonValue());
    object.insert(QStringLiteral("since"), running && status.since.isValid()
                                               ? QJsonValue(status.since.toString(QStringLiteral("HH:mm")))
                                               : QJsonValue());
    object.insert(QStringLiteral("project"), running ? QJsonValue(status.project) : QJsonValue());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
