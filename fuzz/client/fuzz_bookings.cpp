#include "fuzzcheck.h"
#include "wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto result = wire::decodeBookings(fuzzInput(data, size));
    requireShape(result, [](const QVector<Horolan::Booking> &bookings) { return bookings.isEmpty(); });
    for (const Horolan::Booking &booking : result.value) {
        // Whatever arrives, a decoded date or time is either invalid or one the encoder gives back unchanged.
        if (booking.date.isValid())
            FUZZ_REQUIRE(wire::decodeDate(wire::encodeDate(booking.date)) == booking.date);
        if (booking.time.isValid())
            FUZZ_REQUIRE(wire::decodeTime(wire::encodeTime(booking.time)) == booking.time);
    }
    return 0;
}
