/*
 * Runs arbitrary bytes through the project decoder; a failed decode must leave the list empty.
 */
#include "fuzzcheck.h"
#include "wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto result = wire::decodeProjects(fuzzInput(data, size));
    requireShape(result, [](const QVector<Horolan::Project> &projects) { return projects.isEmpty(); });
    return 0;
}
