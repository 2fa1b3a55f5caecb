#pragma once

#include "liveops/store/SqlEventStore.h"

#include <filesystem>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace LiveOps::Store {

// The embedded store: one SQLite file in WAL mode, so reads run beside the writer. Commits are
// synchronous (an acknowledged batch survives a power cut).
class SqliteStore final : public SqlEventStore {
public:
    explicit SqliteStore(std::filesystem::path file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::string Kind() const override { return "sqlite"; }
    std::vector<BatchOutcome> WriteBatches(std::span<const EventBatch* const> batches) override;

protected:
    std::vector<Row> Query(std::string_view sql) override;

private:
    void Exec(sqlite3* db, std::string_view sql);
    [[noreturn]] void Fail(sqlite3* db, std::string_view what);

    std::filesystem::path _file;
    sqlite3* _writer = nullptr;
    sqlite3* _reader = nullptr;
    sqlite3_stmt* _insertEvent = nullptr;
    sqlite3_stmt* _upsertDevice = nullptr;
    std::mutex _readMutex; // the reading connection serves one read at a time
};

} // namespace LiveOps::Store
