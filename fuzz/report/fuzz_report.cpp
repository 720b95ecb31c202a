// Feeds arbitrary bytes to the report figure extraction: raw search, zero-byte cut and the poppler path.
#include "reportfigures.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ReportFigures figures =
        ReportFigures::extract(QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size)));
    // A found balance has had its trailing minus moved to the front; a found figure is never empty.
    if (figures.balanceFound && (figures.balance.isEmpty() || figures.balance.endsWith(QLatin1Char('-'))))
        std::abort();
    if (figures.holidaysFound && figures.holidays.isEmpty())
        std::abort();
    if (!figures.balanceFound && !figures.balance.isEmpty())
        std::abort();
    return 0;
}
