#include "instance_platform.h"

#include <QDir>
#include <QLocalSocket>

#include <cstdio>
#include <io.h>

namespace instanceplatform {

Place place()
{
    // A named pipe: its name is global, the server's access option keeps it to the user. The temporary
    // folder is the user's own.
    return {QStringLiteral("horolan-") + qEnvironmentVariable("USERNAME"),
            QDir(QDir::tempPath()).filePath(QStringLiteral("horolan.lock")), QString()};
}

bool peerIsUser(const QLocalSocket &)
{
    return true;
}

bool errorsReachTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

} // namespace instanceplatform
