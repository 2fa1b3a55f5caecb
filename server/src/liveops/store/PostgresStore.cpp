#include "liveops/store/PostgresStore.h"

#include "liveops/store/Schema.h"
#include "liveops/store/StoreError.h"

#include <libpq-fe.h>

#include <array>
#include <memory>

namespace LiveOps::Store {
namespace {

constexpr const char* InsertEventName = "krevolt_insert_event";
constexpr const char* UpsertDeviceName = "krevolt_upsert_device";
// Statements sent before the pipeline is synchronised and their results read: keeps both sides'
// socket buffers from filling while the other waits.
constexpr int PIPELINE_CHUNK = 256;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string ErrorOf(pg_conn* connection) {
    std::string message = connection ? PQerrorMessage(connection) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

} // namespace

PostgresStore::PostgresStore(std::string url) : _url(std::move(url)) {
    _writer = Connect(false);
    try {
        Exec(_writer, "BEGIN");
        // Several servers may start at once against an empty database: one creates the schema.
        Exec(_writer, "SELECT pg_advisory_xact_lock(8470001)");
        for (std::string_view statement : Schema::TABLES)
            Exec(_writer, std::string(statement));
        Exec(_writer, "DELETE FROM schema_version");
        Exec(_writer,
             "INSERT INTO schema_version (version) VALUES (" + std::to_string(Schema::VERSION) + ")");
        Exec(_writer, "COMMIT");
        Prepare(_writer);
        _reader = Connect(false);
    } catch (...) {
        PQfinish(_writer);
        throw;
    }
}

PostgresStore::~PostgresStore() {
    PQfinish(_reader);
    PQfinish(_writer);
}

pg_conn* PostgresStore::Connect(bool prepare) {
    pg_conn* connection = PQconnectdb(_url.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string message = ErrorOf(connection);
        PQfinish(connection);
        throw StoreError("postgresql: cannot connect: " + message);
    }
    // The server's notices ("already exists, skipping") are no news to the operator.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    if (prepare) {
        try {
            Prepare(connection);
        } catch (...) {
            PQfinish(connection);
            throw;
        }
    }
    return connection;
}

void PostgresStore::Prepare(pg_conn* connection) {
    const auto prepareOne = [&](const char* name, std::string_view sql, int parameters) {
        Result result(PQprepare(connection, name, std::string(sql).c_str(), parameters, nullptr));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
            throw StoreError("postgresql: preparing the inserts: " + ErrorOf(connection));
    };
    prepareOne(InsertEventName, Schema::INSERT_EVENT_POSTGRES, 10);
    prepareOne(UpsertDeviceName, Schema::UPSERT_DEVICE_POSTGRES, 3);
}

void PostgresStore::EnsureConnected(pg_conn*& connection, bool prepare) {
    if (connection && PQstatus(connection) == CONNECTION_OK) return;
    PQfinish(connection);
    connection = nullptr;
    connection = Connect(prepare);
}

void PostgresStore::Exec(pg_conn* connection, const std::string& sql) {
    Result result(PQexec(connection, sql.c_str()));
    const auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError("postgresql: " + ErrorOf(connection));
}

std::vector<BatchOutcome> PostgresStore::WriteBatches(std::span<const EventBatch* const> batches) {
    EnsureConnected(_writer, true);
    try {
        return WritePipelined(batches);
    } catch (const StoreError&) {
        // Whatever state the connection is in (mid-pipeline, aborted transaction, broken), the next call
        // starts on a fresh one; the transaction is rolled back by the server when it goes.
        PQfinish(_writer);
        _writer = nullptr;
        throw;
    }
}

std::vector<BatchOutcome> PostgresStore::WritePipelined(std::span<const EventBatch* const> batches) {
    std::vector<BatchOutcome> outcomes(batches.size());
    Exec(_writer, "BEGIN");
    if (!PQenterPipelineMode(_writer))
        throw StoreError("postgresql: cannot enter pipeline mode: " + ErrorOf(_writer));

    // What each sent statement was, to count its result: the batch's index, and whether it is an event.
    struct Sent {
        std::size_t batch;
        bool event;
    };
    std::vector<Sent> sent;
    sent.reserve(PIPELINE_CHUNK + 1);

    const auto drain = [&] {
        if (!PQpipelineSync(_writer)) throw StoreError("postgresql: " + ErrorOf(_writer));
        std::string failure;
        for (const Sent& statement : sent) {
            Result result(PQgetResult(_writer));
            if (!result) throw StoreError("postgresql: a result went missing: " + ErrorOf(_writer));
            if (PQresultStatus(result.get()) == PGRES_COMMAND_OK) {
                if (statement.event) {
                    const char* tuples = PQcmdTuples(result.get());
                    if (tuples[0] == '1')
                        ++outcomes[statement.batch].stored;
                    else
                        ++outcomes[statement.batch].duplicates;
                }
            } else if (failure.empty()) {
                failure = PQresultErrorMessage(result.get());
            }
            // Each statement's results end with a null.
            while (Result(PQgetResult(_writer))) {
            }
        }
        Result sync(PQgetResult(_writer));
        if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC)
            throw StoreError("postgresql: the pipeline lost its place: " + ErrorOf(_writer));
        sent.clear();
        if (!failure.empty()) {
            while (!failure.empty() && failure.back() == '\n')
                failure.pop_back();
            throw StoreError("postgresql: " + failure);
        }
    };

    std::string seq, time, received, session, level;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const EventBatch& batch = *batches[b];
        received = std::to_string(batch.receivedMs);
        for (const EventRecord& event : batch.events) {
            seq = std::to_string(event.seq);
            time = std::to_string(event.timeMs);
            session = std::to_string(event.session);
            level = std::to_string(event.level);
            const std::array<const char*, 10> values{
                batch.device.c_str(), batch.stream.c_str(),
                seq.c_str(),          event.name.c_str(),
                time.c_str(),         received.c_str(),
                session.c_str(),      event.hasLevel ? level.c_str() : nullptr,
                batch.group.c_str(),  event.parametersJson.c_str()};
            if (!PQsendQueryPrepared(_writer, InsertEventName, 10, values.data(), nullptr, nullptr, 0))
                throw StoreError("postgresql: " + ErrorOf(_writer));
            sent.push_back({b, true});
            if (sent.size() >= PIPELINE_CHUNK) drain();
        }
        const std::array<const char*, 3> values{batch.device.c_str(), batch.group.c_str(), received.c_str()};
        if (!PQsendQueryPrepared(_writer, UpsertDeviceName, 3, values.data(), nullptr, nullptr, 0))
            throw StoreError("postgresql: " + ErrorOf(_writer));
        sent.push_back({b, false});
        if (sent.size() >= PIPELINE_CHUNK) drain();
    }
    if (!sent.empty()) drain();
    if (!PQexitPipelineMode(_writer))
        throw StoreError("postgresql: cannot leave pipeline mode: " + ErrorOf(_writer));
    Exec(_writer, "COMMIT");
    return outcomes;
}

std::vector<SqlEventStore::Row> PostgresStore::Query(std::string_view sql) {
    std::lock_guard lock(_readMutex);
    EnsureConnected(_reader, false);
    Result result(PQexec(_reader, std::string(sql).c_str()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) throw StoreError("postgresql: " + ErrorOf(_reader));
    std::vector<Row> rows;
    const int columns = PQnfields(result.get());
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        Row row;
        for (int c = 0; c < columns; ++c)
            row.emplace_back(PQgetvalue(result.get(), r, c),
                             static_cast<std::size_t>(PQgetlength(result.get(), r, c)));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace LiveOps::Store
