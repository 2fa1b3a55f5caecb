/*
 * Passes batches from request threads to one writer thread and carries each result back through a
 * promise. Submit appends to _queue under _mutex and waits on the future; Run moves up to maxGroup
 * entries out under the lock and lets Write reach the store without it, so submitting goes on
 * during a commit.
 */
#include "liveops/IngestQueue.h"

#include "liveops/store/StoreError.h"

#include <exception>

namespace LiveOps {

// _writer is declared last, so the mutex, the queue and _stopping exist before Run starts using
// them.
IngestQueue::IngestQueue(Store::IEventStore& store, Settings settings)
    : _store(store), _settings(settings), _writer([this] { Run(); }) {}

IngestQueue::~IngestQueue() {
    {
        // Run returns only once the queue is empty, so the join waits until the accepted batches
        // have been answered.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _work.notify_all();
    _writer.join();
}

IngestQueue::Result IngestQueue::Submit(Store::EventBatch batch, std::chrono::milliseconds timeout) {
    auto pending = std::make_shared<Pending>();
    pending->batch = std::move(batch);
    std::future<Result> result = pending->result.get_future();
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return {false, {}, "the server is stopping"};
        if (_queue.size() >= _settings.maxWaiting)
            return {false, {}, "the store is behind: too many batches waiting"};
        _queue.push_back(std::move(pending));
    }
    _work.notify_one();
    if (result.wait_for(timeout) != std::future_status::ready)
        // The writer may still commit it later; the client's resend is then a duplicate.
        return {false, {}, "the store took too long"};
    return result.get();
}

void IngestQueue::Run() {
    std::vector<std::shared_ptr<Pending>> group;
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            _work.wait(lock, [&] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) return; // stopping, nothing left
            while (!_queue.empty() && group.size() < _settings.maxGroup) {
                group.push_back(std::move(_queue.front()));
                _queue.pop_front();
            }
        }
        Write(group);
        group.clear();
    }
}

void IngestQueue::Write(std::vector<std::shared_ptr<Pending>>& group) {
    const auto writeAll = [&](std::size_t from, std::size_t count) {
        std::vector<const Store::EventBatch*> batches;
        for (std::size_t i = from; i < from + count; ++i)
            batches.push_back(&group[i]->batch);
        const auto outcomes = _store.WriteBatches(batches);
        // Checked before the first set_value, because a promise takes only one value and the retry
        // will set these again.
        if (outcomes.size() != count) throw Store::StoreError("store: an outcome per batch went missing");
        for (std::size_t i = 0; i < count; ++i)
            group[from + i]->result.set_value({true, outcomes.at(i), {}});
    };
    try {
        writeAll(0, group.size());
        return;
    } catch (const std::exception& error) {
        // A lone batch has its answer; going on to the one-by-one loop would only repeat the same
        // write.
        if (group.size() == 1) {
            group[0]->result.set_value({false, {}, error.what()});
            return;
        }
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        try {
            writeAll(i, 1);
        } catch (const std::exception& error) {
            group[i]->result.set_value({false, {}, error.what()});
        }
    }
}

} // namespace LiveOps
