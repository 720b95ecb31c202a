// Peak resident set size of this process in KiB: VmHWM on Linux, getrusage elsewhere on Unix, 0 where unknown.
#pragma once

#include <QFile>
#include <QList>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

namespace bench {

inline long peakRssKiB()
{
#if defined(Q_OS_LINUX)
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
#endif
#if defined(Q_OS_UNIX)
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
#if defined(Q_OS_MACOS)
        return usage.ru_maxrss / 1024;
#else
        return usage.ru_maxrss;
#endif
    }
#endif
    return 0;
}

} // namespace bench
