#pragma once

#include "liveops/store/SqlEventStore.h"

#include <mutex>

struct pg_conn;

namespace LiveOps::Store {

// The shared store for several servers: a PostgreSQL database reached through libpq, with the schema
// and behaviour of the embedded store. Writes of one call are sent as one pipeline of prepared inserts
// inside one transaction, so a call costs a few round trips whatever its size. A lost connection is
// opened again on the next call.
class PostgresStore final : public SqlEventStore {
public:
    // `url`: a libpq connection URI ("postgresql://user@host:port/db", "postgresql:///db?host=/socket").
    explicit PostgresStore(std::string url);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    std::string Kind() const override { return "postgresql"; }
    std::vector<BatchOutcome> WriteBatches(std::span<const EventBatch* const> batches) override;

protected:
    std::vector<Row> Query(std::string_view sql) override;

private:
    pg_conn* Connect(bool prepare);
    void Prepare(pg_conn* connection);
    void EnsureConnected(pg_conn*& connection, bool prepare);
    void Exec(pg_conn* connection, const std::string& sql);
    std::vector<BatchOutcome> WritePipelined(std::span<const EventBatch* const> batches);

    std::string _url;
    pg_conn* _writer = nullptr;
    pg_conn* _reader = nullptr;
    std::mutex _readMutex;
};

} // namespace LiveOps::Store
