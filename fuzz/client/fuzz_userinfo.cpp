/*
 * Runs arbitrary bytes through the user info decoder; a failure must leave the id zero and the
 * four texts empty.
 */
#include "fuzzcheck.h"
#include "wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto result = wire::decodeUserInfo(fuzzInput(data, size));
    requireShape(result, [](const Horolan::UserInfo &info) {
        return info.userId == 0 && info.email.isEmpty() && info.longUsername.isEmpty() && info.text.isEmpty() &&
               info.username.isEmpty();
    });
    return 0;
}
