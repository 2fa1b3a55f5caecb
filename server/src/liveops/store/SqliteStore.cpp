/*
 * Keeps events and devices in one SQLite file through two connections: a writer that creates the
 * tables and runs the inserts, and a read-only one that serves `Query`. The constructor opens the
 * writer first, because only it may create the file, and prepares the two inserts once the tables
 * are committed. `WriteBatches` puts all its batches into one transaction and reuses those two
 * statements. It takes no lock, so its callers must run it one at a time, while `Query` guards the
 * reader with `_readMutex`.
 */
#include "liveops/store/SqliteStore.h"

#include "liveops/store/Schema.h"
#include "liveops/store/StoreError.h"

#include <sqlite3.h>

namespace LiveOps::Store {
namespace {

// Resets a statement on every way out of a scope, so a failed step never leaves it half-run.
struct StatementReset {
    sqlite3_stmt* statement;
    ~StatementReset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so `text` must live until the
// bindings are cleared. Indexes start at 1.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

} // namespace

SqliteStore::SqliteStore(std::filesystem::path file) : _file(std::move(file)) {
    const auto open = [this](sqlite3** db, int flags) {
        if (sqlite3_open_v2(_file.c_str(), db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            // A failed open usually still hands back a handle, which holds the message and must be
            // closed. Nulling it afterwards keeps the constructor's catch block from closing it
            // twice.
            const std::string message = *db ? sqlite3_errmsg(*db) : "out of memory";
            sqlite3_close(*db);
            *db = nullptr;
            throw StoreError("sqlite: cannot open " + _file.string() + ": " + message);
        }
        // Waits up to 5 seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(*db, 5000);
    };
    // The destructor doesn't run when a constructor throws, so the catch block releases whatever
    // exists by then. Finalizing or closing a null pointer does nothing.
    try {
        open(&_writer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        Exec(_writer, "PRAGMA journal_mode=WAL");
        Exec(_writer, "PRAGMA synchronous=FULL");
        // Takes the write lock at once, so two processes starting on the same file set up the
        // tables one after the other.
        Exec(_writer, "BEGIN IMMEDIATE");
        for (std::string_view statement : Schema::TABLES)
            Exec(_writer, statement);
        Exec(_writer, "DELETE FROM schema_version");
        Exec(_writer,
             "INSERT INTO schema_version (version) VALUES (" + std::to_string(Schema::VERSION) + ")");
        Exec(_writer, "COMMIT");
        // Preparing fails on a table that doesn't exist, so this has to follow the schema
        // transaction.
        if (sqlite3_prepare_v3(_writer, Schema::INSERT_EVENT_SQLITE.data(),
                               static_cast<int>(Schema::INSERT_EVENT_SQLITE.size()),
                               SQLITE_PREPARE_PERSISTENT, &_insertEvent, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(_writer, Schema::UPSERT_DEVICE_SQLITE.data(),
                               static_cast<int>(Schema::UPSERT_DEVICE_SQLITE.size()),
                               SQLITE_PREPARE_PERSISTENT, &_upsertDevice, nullptr) != SQLITE_OK)
            Fail(_writer, "preparing the inserts");
        open(&_reader, SQLITE_OPEN_READONLY);
    } catch (...) {
        sqlite3_finalize(_insertEvent);
        sqlite3_finalize(_upsertDevice);
        sqlite3_close(_writer);
        sqlite3_close(_reader);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    // `sqlite3_close` refuses a connection that still has open statements, so they go first.
    sqlite3_finalize(_insertEvent);
    sqlite3_finalize(_upsertDevice);
    sqlite3_close(_reader);
    sqlite3_close(_writer);
}

void SqliteStore::Exec(sqlite3* db, std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError("sqlite: " + _file.string() + ": " + text);
    }
}

void SqliteStore::Fail(sqlite3* db, std::string_view what) {
    throw StoreError("sqlite: " + _file.string() + ": " + std::string(what) + ": " + sqlite3_errmsg(db));
}

// All or nothing: `outcomes[b]` belongs to `batches[b]`, and the counts reach the caller only
// after COMMIT. A batch without events still updates its device.
std::vector<BatchOutcome> SqliteStore::WriteBatches(std::span<const EventBatch* const> batches) {
    std::vector<BatchOutcome> outcomes(batches.size());
    Exec(_writer, "BEGIN IMMEDIATE");
    try {
        for (std::size_t b = 0; b < batches.size(); ++b) {
            const EventBatch& batch = *batches[b];
            for (const EventRecord& event : batch.events) {
                // Scoped to one event, because a stepped statement must be reset before it can be
                // bound again.
                StatementReset reset{_insertEvent};
                BindText(_insertEvent, 1, batch.device);
                BindText(_insertEvent, 2, batch.stream);
                sqlite3_bind_int64(_insertEvent, 3, event.seq);
                BindText(_insertEvent, 4, event.name);
                sqlite3_bind_int64(_insertEvent, 5, event.timeMs);
                sqlite3_bind_int64(_insertEvent, 6, batch.receivedMs);
                sqlite3_bind_int(_insertEvent, 7, event.session);
                if (event.hasLevel)
                    sqlite3_bind_int64(_insertEvent, 8, event.level);
                else
                    sqlite3_bind_null(_insertEvent, 8);
                BindText(_insertEvent, 9, batch.group);
                BindText(_insertEvent, 10, event.parametersJson);
                if (sqlite3_step(_insertEvent) != SQLITE_DONE) Fail(_writer, "storing an event");
                // An insert that finishes without changing a row counts as a duplicate: ten events
                // of which five are already there give 5 stored and 5 duplicates.
                if (sqlite3_changes(_writer) > 0)
                    ++outcomes[b].stored;
                else
                    ++outcomes[b].duplicates;
            }
            StatementReset reset{_upsertDevice};
            BindText(_upsertDevice, 1, batch.device);
            BindText(_upsertDevice, 2, batch.group);
            sqlite3_bind_int64(_upsertDevice, 3, batch.receivedMs);
            if (sqlite3_step(_upsertDevice) != SQLITE_DONE) Fail(_writer, "storing a device");
        }
        Exec(_writer, "COMMIT");
    } catch (...) {
        // Called directly instead of through `Exec`, so a failing rollback can't replace the
        // original error.
        sqlite3_exec(_writer, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return outcomes;
}

std::vector<SqlEventStore::Row> SqliteStore::Query(std::string_view sql) {
    std::lock_guard lock(_readMutex);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_reader, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK)
        Fail(_reader, "preparing a read");
    std::vector<Row> rows;
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            // The text is fetched before its length, since the fetch may convert the value and so
            // change the byte count.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.emplace_back(
                text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c)))
                     : std::string());
        }
        rows.push_back(std::move(row));
    }
    // Finalized before the status is checked, so a failed read leaves no statement behind when
    // `Fail` throws.
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE) Fail(_reader, "reading");
    return rows;
}

} // namespace LiveOps::Store
