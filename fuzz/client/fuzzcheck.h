#pragma once

// Shared by the decoder fuzzers: a broken promise of a decoder is a finding, so it aborts like a crash.

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition)                                                                                        \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "broken promise: %s\n", #condition);                                                  \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

inline QByteArray fuzzInput(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size));
}

// Every decoder: success exactly when there is no message, and a failure carries the default value.
template <typename R, typename Empty> void requireShape(const R &result, Empty isDefault)
{
    FUZZ_REQUIRE(result.success == result.message.isEmpty());
    if (!result.success)
        FUZZ_REQUIRE(isDefault(result.value));
}
