// Peak resident set size of this process in KiB: VmHWM on Linux, getrusage elsewhere on Unix, the peak working
// set on Windows.
#pragma once

#include "benchresult.h"

#include <QFile>
#include <QList>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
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
#if defined(Q_OS_WIN)
    PROCESS_MEMORY_COUNTERS counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return long(counters.PeakWorkingSetSize / 1024);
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

// Resident memory now, split into private anonymous pages (heap, stacks) and pages backed by files
// (mostly the code and data of shared libraries, shared with other processes). Linux only; 0 elsewhere.
struct Resident
{
    long anonymousKiB = 0;
    long fileKiB = 0;
};

inline Resident residentNow()
{
    Resident resident;
#if defined(Q_OS_LINUX)
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("RssAnon:"))
                resident.anonymousKiB = line.mid(8).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("RssFile:"))
                resident.fileKiB = line.mid(8).trimmed().split(' ').value(0).toLong();
        }
    }
#endif
    return resident;
}

// The three lines bench_floor reads from each side, in this order.
inline void reportMemory(const char *side)
{
    const long peak = peakRssKiB();
    const Resident resident = residentNow();
    result(std::string("peak RSS, ") + side, peak, 0, "KiB");
    result(std::string("resident anonymous (heap) then, ") + side, resident.anonymousKiB, 0, "KiB");
    result(std::string("resident file-backed (libraries) then, ") + side, resident.fileKiB, 0, "KiB");
}

} // namespace bench
