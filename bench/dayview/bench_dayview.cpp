// Day check and strip timeline rebuild for consistent days of growing size.
// Run with QT_QPA_PLATFORM=offscreen. Prints the median of several runs and the time per entry,
// which stays flat when the growth is linear.

#include "../benchresult.h"
#include "bookingstrip.h"
#include "daycheck.h"
#include "horolansettings.h"
#include "timeassignmentstrip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int PerPeriod = 8; // time assignments of one minute each, so 1,000 entries fit in a day

struct Day
{
    QVector<Horolan::Booking> bookings;
    QVector<Horolan::TimeAssignment> timeAssignments;
};

// `entries` bookings and time assignments together: periods of a start, PerPeriod time assignments, an end.
Day consistentDay(int entries)
{
    Day day;
    const int periods = std::max(1, entries / (PerPeriod + 2));
    QTime clock(6, 0);
    QTime assigned(0, 0);
    int id = 1;
    for (int p = 0; p < periods; ++p) {
        day.bookings.append({id++, QDate(2024, 3, 12), clock, QTime(0, 0), QStringLiteral("K"), QString()});
        for (int i = 0; i < PerPeriod; ++i) {
            day.timeAssignments.append({id++, QDate(2024, 3, 12), assigned, QTime(0, 1), QStringLiteral("text"),
                                        QStringLiteral("4711"), QStringLiteral("sub"), QStringLiteral("wp")});
            assigned = assigned.addSecs(60);
            clock = clock.addSecs(60);
        }
        day.bookings.append({id++, QDate(2024, 3, 12), clock, QTime(0, 0), QStringLiteral("G"), QString()});
        clock = clock.addSecs(60); // break
    }
    return day;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What MainWindow does with the check's result, then what clearStrips does before the next rebuild.
// With `hiddenWhileFilling` the strip area is hidden until every strip is in, so it lays out once
// instead of once per strip shown.
void rebuild(QWidget &area, QVBoxLayout &layout, const Day &day, const DayCheck &check, const HorolanSettings &settings,
             bool hiddenWhileFilling)
{
    if (hiddenWhileFilling)
        area.hide();
    for (const DayCheck::Item &item : check.items) {
        QWidget *widget = nullptr;
        switch (item.kind) {
        case DayCheck::Item::Kind::BookingStrip: {
            const Horolan::Booking &b = day.bookings.at(item.index);
            widget = new BookingStrip(b.id, b.time, b.type, settings, &area);
            break;
        }
        case DayCheck::Item::Kind::TimeAssignmentStrip: {
            const Horolan::TimeAssignment &a = day.timeAssignments.at(item.index);
            widget = new TimeAssignmentStrip(a.id, a.timespan, a.project, a.subproject, a.workpackage, a.text, settings,
                                             &area);
            break;
        }
        case DayCheck::Item::Kind::Label: {
            auto *label = new QLabel(item.text, &area);
            label->setMinimumHeight(20);
            label->setMaximumHeight(20);
            widget = label;
            break;
        }
        }
        layout.addWidget(widget);
    }
    layout.addStretch(1);
    if (hiddenWhileFilling)
        area.show();
    QCoreApplication::processEvents(); // lets the layout place and polish the new strips

    while (QLayoutItem *item = layout.takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("ostrel-software"));
    QCoreApplication::setApplicationName(QStringLiteral("horolan-bench"));
    HorolanSettings settings;

    // The timeline's place in the main window: a resizable scroll area around the strip area.
    QScrollArea scrollArea;
    scrollArea.setWidgetResizable(true);
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    scrollArea.setWidget(area);
    scrollArea.resize(600, 800);
    scrollArea.show();

    constexpr int Runs = 7;
    // Rebuild "shown": strips added to the visible strip area one by one; "hidden": the area hidden meanwhile.
    std::printf("%8s  %12s  %12s  %12s  %12s  %12s  %12s\n", "entries", "check us", "ns/entry", "shown ms", "us/entry",
                "hidden ms", "us/entry");
    std::vector<std::pair<double, double>> perEntry; // check, hidden rebuild: ns per entry
    for (int entries : {10, 100, 1000}) {
        const Day day = consistentDay(entries);
        const int actual = day.bookings.size() + day.timeAssignments.size();
        const DayCheck check = DayCheck::run(day.bookings, day.timeAssignments);
        const int labels = int(std::count_if(check.items.begin(), check.items.end(), [](const DayCheck::Item &item) {
            return item.kind == DayCheck::Item::Kind::Label;
        }));
        if (!check.errorMessage.isEmpty() || check.items.size() - labels != actual) {
            std::fprintf(stderr, "day of %d entries is not consistent: %s\n", actual, qPrintable(check.errorMessage));
            return 1;
        }

        // Small days repeat the check inside one run so the clock can see it.
        const int repeats = std::max(1, 200000 / actual);
        std::vector<double> checkNs;
        int sink = 0;
        for (int run = 0; run < Runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            for (int r = 0; r < repeats; ++r)
                sink += DayCheck::run(day.bookings, day.timeAssignments).items.size();
            checkNs.push_back(double(timer.nsecsElapsed()) / repeats);
        }

        auto timeRebuild = [&](bool hiddenWhileFilling) {
            rebuild(*area, *layout, day, check, settings, hiddenWhileFilling); // warm-up: style sheets, fonts
            std::vector<double> ns;
            for (int run = 0; run < Runs; ++run) {
                QElapsedTimer timer;
                timer.start();
                rebuild(*area, *layout, day, check, settings, hiddenWhileFilling);
                ns.push_back(double(timer.nsecsElapsed()));
            }
            return median(ns);
        };
        const double c = median(checkNs);
        const double shown = timeRebuild(false);
        const double hidden = timeRebuild(true);
        std::printf("%8d  %12.2f  %12.1f  %12.2f  %12.1f  %12.2f  %12.1f\n", actual, c / 1e3, c / actual, shown / 1e6,
                    shown / 1e3 / actual, hidden / 1e6, hidden / 1e3 / actual);
        if (sink == 0)
            return 2;
        const std::string count = QLocale(QLocale::English).toString(actual).toStdString();
        bench::result("day check, " + count + " entries", c / 1e3, 2, "us");
        bench::result("strip rebuild (area hidden while filling), " + count + " entries", hidden / 1e6, 2, "ms");
        perEntry.push_back({c / actual, hidden / actual});
    }
    // Linear growth: the cost per entry at 1,000 entries at most twice the cost per entry at 100.
    const double checkGrowth = perEntry[2].first / perEntry[1].first;
    const double rebuildGrowth = perEntry[2].second / perEntry[1].second;
    bench::result("day check growth: per entry at 1,000 / at 100", checkGrowth, 2, "x", "<= 2 (linear)",
                  bench::holds(checkGrowth <= 2.0));
    bench::result("strip rebuild growth: per entry at 1,000 / at 100", rebuildGrowth, 2, "x", "<= 2 (linear)",
                  bench::holds(rebuildGrowth <= 2.0));
    return 0;
}
