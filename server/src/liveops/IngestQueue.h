#pragma once

#include "liveops/store/IEventStore.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace LiveOps {

// Hands the collector's batches to the store from one writer thread, committing the batches that wait
// together in one transaction (group commit): under load a commit serves many requests; alone, a batch
// is written at once. When a group fails, its batches are written again one by one so that one bad
// batch fails alone.
class IngestQueue {
public:
    struct Settings {
        std::size_t maxGroup = 64;      // batches per transaction
        std::size_t maxWaiting = 20000; // batches queued before new ones are refused
    };
    struct Result {
        bool ok = false;
        Store::BatchOutcome outcome;
        std::string problem; // when not ok: why, for the log
    };

    IngestQueue(Store::IEventStore& store, Settings settings);
    ~IngestQueue();
    IngestQueue(const IngestQueue&) = delete;
    IngestQueue& operator=(const IngestQueue&) = delete;

    // Queues the batch and waits until it is committed or failed, at most `timeout`. Thread-safe.
    Result Submit(Store::EventBatch batch, std::chrono::milliseconds timeout);

private:
    struct Pending {
        Store::EventBatch batch;
        std::promise<Result> result;
    };

    void Run();
    void Write(std::vector<std::shared_ptr<Pending>>& group);

    Store::IEventStore& _store;
    Settings _settings;
    std::mutex _mutex;
    std::condition_variable _work;
    std::deque<std::shared_ptr<Pending>> _queue;
    bool _stopping = false;
    std::thread _writer;
};

} // namespace LiveOps
