#include "fuzzcheck.h"
#include "wire.h"

// The first byte says whether the answer had a Location header at all; the rest is its raw value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool present = data[0] & 1;
    const QByteArray location = fuzzInput(data + 1, size - 1);
    const wire::Status status = wire::decodeLoginLocation(present, location);
    FUZZ_REQUIRE(status.success == status.message.isEmpty());
    FUZZ_REQUIRE(status.success == (present && location == "/evoApps/pages/home.jsp"));
    const wire::Status page = wire::decodeLoginPage(location);
    FUZZ_REQUIRE(page.success == location.contains("evoApps Anmeldung"));
    return 0;
}
