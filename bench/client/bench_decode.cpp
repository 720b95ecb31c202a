// Decoding the answers for 10,000 bookings and 10,000 time assignments, beside parsing the same bytes with
// QJsonDocument alone. The decoders should cost at most twice the bare parse.

#include "../benchresult.h"
#include "wire.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <functional>

namespace {

// Both answers get this many entries. Their numbers run 100000 to 109999 and 200000 to 209999, so
// each keeps six digits and the entries stay similar in size.
constexpr int Entries = 10000;
// An odd count gives the median a true middle: index 31 / 2 = 15 has 15 samples on either side.
constexpr int Runs = 31;

// The text depends on the loop index alone, so each start of the benchmark measures identical
// bytes.
QByteArray bookingsAnswer()
{
    QByteArray body = "[";
    for (int i = 0; i < Entries; ++i) {
        // The separator goes before each entry but the first, because JSON allows no comma after
        // the last one.
        if (i)
            body += ",\n";
        // A minute of the day. 7 shares no factor with 1440, so all 1440 minutes occur before one
        // repeats.
        const int minutes = (i * 7) % 1440;
        // The first arg() fills both places marked %1. Times are HHMMSS numbers without leading
        // zeros: i = 100 gives minute 700, that is 11:40, written as 114000. The modulo 28 keeps
        // every date within January.
        body += QStringLiteral("{\"bookingNr\":%1,\"persNr\":4711,\"bookingDate\":%2,\"bookingTime\":%3,"
                               "\"bookingTimespan\":0,\"bookingType\":\"%4\",\"hourCategory\":\"\",\"empfEinh\":\"\","
                               "\"bewEinh\":\"\",\"text\":\"Booking number %1\"}")
                    .arg(100000 + i)
                    .arg(20240101 + (i % 28))
                    .arg((minutes / 60) * 10000 + (minutes % 60) * 100)
                    .arg(i % 2 ? "G" : "K")
                    .toUtf8();
    }
    return body + "]";
}

// Unlike the bookings, each entry has a null field and a nested array of three objects.
QByteArray timeAssignmentsAnswer()
{
    QByteArray body = "[";
    for (int i = 0; i < Entries; ++i) {
        if (i)
            body += ",\n";
        const int minutes = (i * 11) % 1440;
        // For i = 25 the minute is 275, so the time is 43500. The timespan is (75 % 10) * 10000 +
        // 25 * 100 = 52500, and the list holds P-8, S-0 and W-1.
        body += QStringLiteral("{\"bookingNr\":%1,\"persNr\":4711,\"bookingDate\":%2,\"bookingTime\":%3,"
                               "\"bookingTimespan\":%4,\"bookingType\":null,\"einstuf\":0,\"text\":\"Work on %1\","
                               "\"koWertList\":[{\"value\":\"P-%5\"},{\"value\":\"S-%6\"},{\"value\":\"W-%7\"}]}")
                    .arg(200000 + i)
                    .arg(20240101 + (i % 28))
                    .arg((minutes / 60) * 10000 + (minutes % 60) * 100)
                    .arg(((i * 3) % 10) * 10000 + (i % 60) * 100)
                    .arg(i % 17)
                    .arg(i % 5)
                    .arg(i % 3)
                    .toUtf8();
    }
    return body + "]";
}

// Sorts its own copy, so the caller's order survives. The list must not be empty.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct Timing
{
    double parse = 0; // microseconds, median
    double decode = 0;
};

// Parse and decode alternate run by run, so that both see the same load of a shared machine.
Timing measure(const std::function<int()> &parse, const std::function<int()> &decode, int &sink)
{
    // The untimed first calls keep one-off costs out of the samples. Adding the sizes to sink uses
    // the results, so the calls cannot be dropped as dead code.
    sink += parse() + decode(); // warm-up
    QVector<double> parseTimes;
    QVector<double> decodeTimes;
    QElapsedTimer timer;
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        sink += parse();
        parseTimes.append(timer.nsecsElapsed() / 1000.0);
        timer.start();
        sink += decode();
        decodeTimes.append(timer.nsecsElapsed() / 1000.0);
    }
    return {median(parseTimes), median(decodeTimes)};
}

} // namespace

int main()
{
    QTextStream out(stdout);
    int sink = 0;
    // std::function hides the decoders' different result types, so one loop can serve both
    // answers.
    struct Row
    {
        const char *answer;
        QByteArray body;
        std::function<int(const QByteArray &)> decode;
    };
    const Row rows[] = {
        {"bookings", bookingsAnswer(), [](const QByteArray &b) { return wire::decodeBookings(b).value.size(); }},
        {"time assignments", timeAssignmentsAnswer(),
         [](const QByteArray &b) { return wire::decodeTimeAssignments(b).value.size(); }},
    };

    out << QStringLiteral("%1 entries per answer, median of %2 runs\n\n").arg(Entries).arg(Runs);
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg("answer", -18)
               .arg("bytes", 10)
               .arg("parse [ms]", 12)
               .arg("decode [ms]", 12)
               .arg("decode/parse", 13);
    bool withinGoal = true;
    for (const Row &row : rows) {
        const Timing timing = measure([&] { return QJsonDocument::fromJson(row.body).array().size(); },
                                      [&] { return row.decode(row.body); }, sink);
        const double parse = timing.parse;
        const double decode = timing.decode;
        const double ratio = decode / parse;
        // One row above 2.0 makes this false for good; later rows cannot restore it.
        withinGoal = withinGoal && ratio <= 2.0;
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(row.answer, -18)
                   .arg(row.body.size(), 10)
                   .arg(parse / 1000.0, 12, 'f', 2)
                   .arg(decode / 1000.0, 12, 'f', 2)
                   .arg(ratio, 13, 'f', 2);
        // QTextStream has its own buffer while bench::result uses printf; without the flush the
        // RESULT lines could overtake the table row.
        out.flush();
        // The fixed English locale writes "10,000" on every machine, which keeps the metric names
        // the same.
        const std::string answer =
            QStringLiteral("%1 %2").arg(QLocale(QLocale::English).toString(Entries), row.answer).toStdString();
        bench::result("JSON parse alone, " + answer, parse / 1000.0, 2, "ms");
        bench::result("decode, " + answer, decode / 1000.0, 2, "ms");
        bench::result("decode / parse, " + answer, ratio, 2, "x", "<= 2", bench::holds(ratio <= 2.0));
    }
    out << "\ngoal decode/parse <= 2: " << (withinGoal ? "met" : "missed") << "\n";
    // Fails only when nothing was counted at all. A missed goal still exits with 0 and shows in
    // the output alone.
    return sink == 0 ? 1 : 0;
}
