#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The analytics events not yet acknowledged by a collector, in a file of the data folder that survives
// restarts, crashes and a collector that is down for days.
//
// The file is a log of JSON lines: a header {"outbox":1,"stream":S,"next":N,"dropped":D}, then one line
// per event ({"seq","name","time","session","parameters"}, exactly as it is sent), and marker lines
// {"removed":S,"dropped":D} saying that every event up to sequence number S is gone (acknowledged, or
// dropped to keep the bound). Appends are buffered and written with one sync for a batch (Sync); the log
// is rewritten without its dead lines (aside, synced and renamed in place) when they outweigh the live
// ones, and at opening. A line that does not read (a torn last line after a crash, damage) is skipped
// with one warning; what reads is kept.
//
// Sequence numbers rise by one per event and are never reused within a stream: `next` is synced before
// any event that uses it can leave (a collector drops a second event with the same number). A new
// outbox, or one whose header is lost, starts a new random stream.
class EventOutbox {
public:
    static constexpr const char* FileName = "analytics-outbox.jsonl";

    struct Limits {
        std::size_t maxEvents = 10000;
        std::size_t maxBytes = 4 << 20; // of the event lines
        std::size_t maxLineBytes = 16 << 10;
    };
    struct Event {
        std::uint64_t seq = 0;
        std::string line; // the event's JSON object
    };

    explicit EventOutbox(std::filesystem::path file);
    EventOutbox(std::filesystem::path file, Limits limits);
    ~EventOutbox();
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    const std::string& Stream() const { return _stream; }
    // The number the next event gets: every number below it has been given out in this stream.
    std::uint64_t NextSeq() const { return _next; }
    const std::filesystem::path& FilePath() const { return _file; }

    // Appends an event (its JSON object without "seq"; the outbox numbers it). Returns its sequence
    // number, or 0 when the line is over the limit (logged and left out). The oldest events go when the
    // bound is passed; DroppedCount says how many since the count was last taken.
    std::uint64_t Append(std::string_view name, std::int64_t timeMs, std::int32_t session,
                         std::string_view parametersJson);
    // Writes and syncs what was appended since the last sync. False when the file cannot be written
    // (logged once while it lasts; the events stay in memory and the next sync tries again).
    bool Sync();
    std::size_t UnsyncedCount() const { return _events.size() - _syncedCount; }

    // Every event held, oldest first (synced or not).
    const std::deque<Event>& Events() const { return _events; }
    std::size_t Size() const { return _events.size(); }
    // The oldest synced events, at most `maxCount` and `maxBytes` of lines (at least one if any).
    std::vector<const Event*> Oldest(std::size_t maxCount, std::size_t maxBytes) const;
    // Every event up to `seq` is gone (acknowledged).
    void RemoveThrough(std::uint64_t seq);

    std::uint64_t DroppedCount() const { return _dropped; }
    // The drops have been reported: the count starts again from 0.
    void ClearDropped();

private:
    void Open();
    void StartNew();
    bool Compact();
    bool Write(int fd, const std::string& text);
    void Failed(const std::string& what);
    std::string Header() const;
    std::string Marker() const;
    void DropOldest();

    std::filesystem::path _file;
    Limits _limits;
    std::string _stream;
    std::uint64_t _next = 1;
    std::uint64_t _removedThrough = 0;
    std::uint64_t _dropped = 0;
    std::deque<Event> _events;
    std::size_t _bytes = 0;
    std::size_t _syncedCount = 0; // the first this many of _events are in the file
    std::size_t _deadLines = 0;   // lines of the file no longer live
    bool _markerPending = false;
    int _fd = -1;
    bool _failing = false;
};

} // namespace Platform
