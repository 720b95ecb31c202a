#include "versionrule.h"

#include <QJsonObject>
#include <QVersionNumber>

bool isNewerVersion(const QString &tag, const QString &current)
{
    return QVersionNumber::fromString(tag) > QVersionNumber::fromString(current);
}

int firstNewerRelease(const QJsonArray &releases, const QString &current)
{
    for (int i = 0; i < releases.size(); ++i) {
        if (isNewerVersion(releases.at(i).toObject().value(QStringLiteral("tag_name")).toString(), current))
            return i;
    }
    return -1;
}

bool isOpenableReleasePage(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}
