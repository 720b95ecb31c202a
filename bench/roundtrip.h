// What the window benchmarks measure against: the median of a few runs, and one round trip of the client.
#pragma once

#include "horolan.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A bookings request of `horolan`, request to answer, in milliseconds: the median of `runs`.
inline double medianRoundTrip(Horolan &horolan, int userId, int runs)
{
    std::vector<double> roundTrips;
    for (int i = 0; i < runs; ++i) {
        bool answered = false;
        auto connection = QObject::connect(&horolan, &Horolan::getBookingsFinished, [&]() { answered = true; });
        QElapsedTimer clock;
        clock.start();
        horolan.doGetBookings(userId, QDate::currentDate(), QDate::currentDate());
        (void)QTest::qWaitFor([&]() { return answered; }, 20000);
        roundTrips.push_back(clock.nsecsElapsed() / 1e6);
        QObject::disconnect(connection);
    }
    return median(roundTrips);
}

} // namespace bench
