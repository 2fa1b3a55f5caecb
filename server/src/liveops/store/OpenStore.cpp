#include "liveops/store/OpenStore.h"

#include "liveops/store/PostgresStore.h"
#include "liveops/store/SqliteStore.h"
#include "liveops/store/StoreError.h"

namespace LiveOps::Store {
namespace {

bool IsPostgres(const std::string& url) {
    return url.starts_with("postgresql://") || url.starts_with("postgres://");
}

} // namespace

std::unique_ptr<IEventStore> OpenStore(const std::string& url) {
    if (url.empty()) throw StoreError("no database given");
    if (IsPostgres(url)) return std::make_unique<PostgresStore>(url);
    std::string path = url;
    if (path.starts_with("sqlite://"))
        path = path.substr(9);
    else if (path.starts_with("sqlite:"))
        path = path.substr(7);
    if (path.empty()) throw StoreError("sqlite: no file in \"" + url + "\"");
    return std::make_unique<SqliteStore>(path);
}

std::string RedactUrl(const std::string& url) {
    if (!IsPostgres(url)) return url;
    // postgresql://user:password@host/... : the password lies between the first ':' after the scheme
    // and the '@' of the authority.
    const std::size_t authority = url.find("://") + 3;
    const std::size_t at = url.find('@', authority);
    const std::size_t slash = url.find('/', authority);
    std::string redacted = url;
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
        const std::size_t colon = url.find(':', authority);
        if (colon != std::string::npos && colon < at)
            redacted = url.substr(0, colon + 1) + "***" + url.substr(at);
    }
    // A password given as a query parameter.
    const std::size_t password = redacted.find("password=");
    if (password != std::string::npos) {
        const std::size_t end = redacted.find('&', password);
        redacted =
            redacted.substr(0, password + 9) + "***" + (end == std::string::npos ? "" : redacted.substr(end));
    }
    return redacted;
}

} // namespace LiveOps::Store
