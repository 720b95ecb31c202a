#include "fuzzcheck.h"
#include "wire.h"

#include <QUrl>

// Whatever path the server answers, the document is asked of the base URL's host and port only.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString bases[] = {QStringLiteral("http://127.0.0.1:8080/evoApps/"),
                                    QStringLiteral("https://evo.example:8443/evoApps/?tenant=a%20b"),
                                    QStringLiteral("http://[::1]/")};
    const QString &base = bases[size % 3];
    const QUrl baseUrl(base, QUrl::TolerantMode);
    const QUrl url = wire::reportDocumentUrl(base, fuzzInput(data, size));
    FUZZ_REQUIRE(url.scheme() == baseUrl.scheme());
    FUZZ_REQUIRE(url.host() == baseUrl.host());
    FUZZ_REQUIRE(url.port() == baseUrl.port());
    FUZZ_REQUIRE(url.query() == baseUrl.query());
    // Encoding the URL and reading it back must name the same host again.
    const QUrl again = QUrl::fromEncoded(url.toEncoded(), QUrl::StrictMode);
    if (again.isValid())
        FUZZ_REQUIRE(again.host() == baseUrl.host());
    return 0;
}
