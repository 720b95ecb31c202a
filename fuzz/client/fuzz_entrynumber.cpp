/*
 * Feeds arbitrary bytes to the entry number decoder and checks the result's shape, with -1 as its
 * empty value.
 */
#include "fuzzcheck.h"
#include "wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto result = wire::decodeEntryNumber(fuzzInput(data, size));
    requireShape(result, [](int number) { return number == -1; });
    return 0;
}
