/*
 * Runs arbitrary bytes through the time assignment decoder and checks what comes out.
 */
#include "fuzzcheck.h"
#include "wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto result = wire::decodeTimeAssignments(fuzzInput(data, size));
    requireShape(result, [](const QVector<Horolan::TimeAssignment> &entries) { return entries.isEmpty(); });
    for (const Horolan::TimeAssignment &entry : result.value) {
        // A valid time must survive encoding and decoding; an invalid one is not compared.
        if (entry.timespan.isValid())
            FUZZ_REQUIRE(wire::decodeTime(wire::encodeTime(entry.timespan)) == entry.timespan);
    }
    return 0;
}
