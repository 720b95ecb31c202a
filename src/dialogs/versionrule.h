#pragma once

#include <QJsonArray>
#include <QString>
#include <QUrl>

// True when `tag` reads as a higher version number than `current`. A tag that does not begin with a
// number (such as "v1.3") reads as the empty version, which is never higher.
bool isNewerVersion(const QString &tag, const QString &current);

// Index of the first release in the list whose "tag_name" is newer than `current`; -1 when none is.
// Later releases are not looked at, so the service's order decides.
int firstNewerRelease(const QJsonArray &releases, const QString &current);

// The release page comes from the network: only an absolute https address goes to the browser.
bool isOpenableReleasePage(const QUrl &url);

// The release list is asked for over https only; plain http only on a loopback host (tests, the demo).
bool isCheckableReleaseList(const QUrl &url);
