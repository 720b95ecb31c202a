/*
 * Decides which release counts as newer and which addresses may be fetched or opened. The
 * functions keep no state.
 */
#include "versionrule.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QVersionNumber>

bool isNewerVersion(const QString &tag, const QString &current)
{
    // Segments compare as numbers, not as text: 1.10 is higher than 1.9.
    return QVersionNumber::fromString(tag) > QVersionNumber::fromString(current);
}

int firstNewerRelease(const QJsonArray &releases, const QString &current)
{
    for (int i = 0; i < releases.size(); ++i) {
        // An entry that is no object or has no tag_name gives an empty tag, which is passed over.
        if (isNewerVersion(releases.at(i).toObject().value(QStringLiteral("tag_name")).toString(), current))
            return i;
    }
    return -1;
}

bool isOpenableReleasePage(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

bool isCheckableReleaseList(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    return url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(url.host()).isLoopback();
}
