#pragma once

#include "liveops/store/IEventStore.h"

#include <memory>
#include <string>

namespace LiveOps::Store {

// Opens the store a database address names: "postgresql://…" or "postgres://…" (libpq), "sqlite:PATH"
// or a plain file path (SQLite). Throws StoreError.
std::unique_ptr<IEventStore> OpenStore(const std::string& url);

// The address as it may appear in a log line: a password in it is replaced by "***".
std::string RedactUrl(const std::string& url);

} // namespace LiveOps::Store
