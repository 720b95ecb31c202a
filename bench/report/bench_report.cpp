// Median time of one ReportFigures::extract() call per input. Usage: bench_report [repetitions]
#include "../benchresult.h"
#include "reportfigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Exits with 2 when the file cannot be read, apart from the 1 used for figures that are not found.
// HOROLAN_REPORT_DATA has to be a string literal, as it is joined to the "/" at compile time.
QByteArray readFixture(const char *name)
{
    QFile file(QStringLiteral(HOROLAN_REPORT_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        std::exit(2);
    }
    return file.readAll();
}

// A raw report of the same size: ten pages of day lines, the two figures at the end.
QByteArray rawReport()
{
    // Ten pages of one heading and 56 day lines make 570 lines ahead of the figures. Both closing
    // lines are needed: measure() gives up if either figure is missing.
    QByteArray text;
    for (int page = 1; page <= 10; ++page) {
        text += "Monatsauswertung Mai 2024   Seite " + QByteArray::number(page) + "\n";
        for (int day = 0; day < 56; ++day)
            text += "Tag " + QByteArray::number(day) +
                    "   Kommen 07:45   Gehen 16:30   Pause 0:30   Ist 8:15   Soll 8:00   Saldo 0:15\n";
    }
    return text + "Gleitzeit  10:30  5:15-\nUrlaubsanspruch  30.0  12.5\n";
}

void measure(const char *label, const QByteArray &content, int repetitions)
{
    // An untimed call first: it proves that the input yields both figures, so the times below are
    // not those of a search that failed, and it takes the cost of first use.
    const ReportFigures check = ReportFigures::extract(content);
    if (!check.balanceFound || !check.holidaysFound) {
        std::fprintf(stderr, "%s: figures not found\n", label);
        std::exit(1);
    }
    std::vector<qint64> times;
    times.reserve(repetitions);
    QElapsedTimer timer;
    for (int i = 0; i < repetitions; ++i) {
        timer.start();
        const ReportFigures figures = ReportFigures::extract(content);
        // The clock is read before push_back() runs and before figures is destroyed, so neither is
        // part of the time.
        times.push_back(timer.nsecsElapsed());
        if (!figures.balanceFound)
            std::exit(1);
    }
    std::sort(times.begin(), times.end());
    // With an even number of runs this is the upper of the two middle values, index 100 of 200.
    // The same nanoseconds go out as milliseconds here and as microseconds below: 1,234,000 ns is
    // 1.234 ms and 1234.0 us.
    bench::result(bench::text("report figures, %s", label), times[times.size() / 2] / 1e6, 3, "ms", "\u2014");
    std::printf("%-40s %8d bytes  median %9.1f us  min %9.1f us  max %9.1f us  (%d runs)\n", label, int(content.size()),
                times[times.size() / 2] / 1000.0, times.front() / 1000.0, times.back() / 1000.0, repetitions);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // At least 1, because measure() reads the first and last of the sorted times. An argument that
    // is not a number counts as 0 and so becomes 1.
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    measure("raw text, figures on the last page", rawReport(), repetitions * 10);
    measure("compressed 10-page PDF (poppler)", readFixture("report-10pages.pdf"), repetitions);
    measure("compressed 1-page PDF (poppler)", readFixture("report-gs.pdf"), repetitions);
    return 0;
}
