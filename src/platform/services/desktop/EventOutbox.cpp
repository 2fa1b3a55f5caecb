/*
 * Queues analytics events in a file of JSON lines so that they outlast the run until they are
 * removed. Append adds to memory, Sync puts the new lines on disk, Oldest hands out a batch of
 * those already there, and RemoveThrough drops them once the caller is done with them. The first
 * _syncedCount entries of _events are the ones in the file; the rest wait for Sync. Removals are
 * appended as marker lines, which leaves dead lines behind, until Compact rewrites the file with a
 * header and the live events.
 */
#include "platform/services/desktop/EventOutbox.h"

#include "platform/assets/RegularFile.h"
#include "platform/assets/ReplacedFile.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/services/liveops/LiveOpsEndpoint.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Platform {

namespace {

bool ValidStream(std::string_view stream) {
    if (stream.size() < 8 || stream.size() > 64) return false;
    for (char c : stream)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// No outbox counts this far; a larger number is damage, and taken as one it would wrap the next
// sequence number round to 0.
constexpr std::uint64_t MAX_NUMBER = std::uint64_t{1} << 62;

// Absent, negative, fractional and oversized numbers all come back as 0, which the callers can
// treat as "none" because sequence numbers start at 1.
std::uint64_t Unsigned(const OrderedJson& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_unsigned()) return 0;
    const std::uint64_t value = it->get<std::uint64_t>();
    return value <= MAX_NUMBER ? value : 0;
}

} // namespace

EventOutbox::EventOutbox(std::filesystem::path file) : EventOutbox(std::move(file), Limits{}) {}

EventOutbox::EventOutbox(std::filesystem::path file, Limits limits)
    : _file(std::move(file)), _limits(limits) {
    Open();
}

// Events appended since the last Sync exist in memory alone, so they are written before the
// descriptor is closed.
EventOutbox::~EventOutbox() {
    Sync();
    if (_fd >= 0) ::close(_fd);
}

// Numbering may restart at 1 because the stream id is new: a number is unique within its stream.
void EventOutbox::StartNew() {
    _stream = LiveOps::RandomHexId();
    _next = 1;
    _removedThrough = 0;
}

void EventOutbox::Open() {
    std::error_code error;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), error);
    // exists() follows links and reports a dangling one as missing; the second test sends such a
    // link to the read below instead of taking it for a first start.
    if (!std::filesystem::exists(_file, error) && !std::filesystem::is_symlink(_file, error)) {
        StartNew();
        Compact();
        return;
    }
    // Live lines are bounded and dead ones never outweigh them for long: a file far larger, or one that
    // is no regular file (a FIFO would block), is not read but kept aside, and a new outbox starts.
    RegularFile::Result read = RegularFile::Read(_file, 4 * _limits.maxBytes + (1u << 20));
    if (!read.text) {
        const std::filesystem::path aside = _file.string() + ".refused";
        std::filesystem::rename(_file, aside, error);
        Log::Warning("analytics outbox: " + _file.string() + " cannot be read (" + read.problem + "); " +
                     (error ? "it is replaced" : "kept as " + aside.filename().string()) +
                     " and a new outbox starts");
        StartNew();
        Compact();
        return;
    }
    const std::string text = std::move(*read.text);
    std::size_t unreadable = 0;
    std::size_t markers = 0;
    bool header = false;
    std::uint64_t highest = 0;
    std::deque<Event> events;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        const bool torn = end == std::string::npos; // the last line of a write cut short
        if (torn) end = text.size();
        const std::string_view line(text.data() + begin, end - begin);
        begin = end + 1;
        if (line.empty()) continue;
        OrderedJson object;
        try {
            // A line without its newline is skipped even if it would parse. Counting it as
            // unreadable also forces a rewrite below, so the next append does not join onto the
            // fragment.
            if (torn) throw JsonError(_file.string(), {}, "torn line");
            object = ParseJson(line, _file.string());
        } catch (const JsonError&) {
            ++unreadable;
            continue;
        }
        if (!object.is_object()) {
            ++unreadable;
            continue;
        }
        if (object.contains("outbox")) {
            const auto stream = object.find("stream");
            // The first valid header wins; a later one counts as unreadable, as it would change
            // the stream under events already read.
            if (!header && stream != object.end() && stream->is_string() &&
                ValidStream(stream->get<std::string>())) {
                header = true;
                _stream = stream->get<std::string>();
                _next = std::max<std::uint64_t>(1, Unsigned(object, "next"));
                _dropped = Unsigned(object, "dropped");
            } else {
                ++unreadable;
            }
        } else if (object.contains("removed")) {
            ++markers;
            // The removal mark only rises, so the highest is kept. The drop count is a running
            // total that ClearDropped can set back to 0, so there the latest line wins.
            _removedThrough = std::max(_removedThrough, Unsigned(object, "removed"));
            _dropped = Unsigned(object, "dropped");
        } else if (const std::uint64_t seq = Unsigned(object, "seq"); seq > 0 && object.contains("name")) {
            highest = std::max(highest, seq);
            events.push_back({seq, std::string(line)});
        } else {
            ++unreadable;
        }
    }
    if (!header) {
        // The stream is unknown: the events that read are kept under a new one.
        Log::Warning("analytics outbox: " + _file.string() +
                     " has no readable header; its events are kept under a new stream");
        StartNew();
        // Old numbers mean nothing in the new stream: events 7, 9 and 12 become 1, 2 and 3, both
        // in the entry and in its line, which must agree.
        for (Event& event : events) {
            OrderedJson object = OrderedJson::parse(event.line);
            object["seq"] = _next;
            event.seq = _next++;
            event.line = DumpCompact(object);
        }
        highest = 0;
    } else if (unreadable > 0) {
        Log::Warning("analytics outbox: " + _file.string() + ": " + std::to_string(unreadable) +
                     " line(s) do not read and are skipped");
    }
    // Numbering continues past everything ever seen, so no number is used twice. With "next" 5 in
    // the header, events up to 9 and a marker at 12, the next event is 13.
    _next = std::max(_next, std::max(highest, _removedThrough) + 1);
    const std::size_t readCount = events.size();
    for (Event& event : events) {
        if (event.seq <= _removedThrough) continue;
        if (!_events.empty() && event.seq <= _events.back().seq) continue; // out of order: a repeat
        _bytes += event.line.size();
        _events.push_back(std::move(event));
    }
    // Set before the limits are applied: DropOldest lowers it for each event it takes, and Compact
    // writes exactly this many.
    _syncedCount = _events.size();
    const std::uint64_t droppedBefore = _dropped;
    while (_events.size() > _limits.maxEvents || _bytes > _limits.maxBytes)
        DropOldest();
    // A file that reads cleanly, every line of it live, is appended to as it stands: rewriting it would
    // only cost the start of every run two waits for the disk.
    if (header && unreadable == 0 && markers == 0 && _events.size() == readCount && _dropped == droppedBefore) {
        _fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (_fd >= 0) return;
    }
    Compact();
}

// "next" is stored because a rewritten file may hold no events at all, and the numbering would
// otherwise start over in the same stream.
std::string EventOutbox::Header() const {
    OrderedJson header = OrderedJson::object();
    header["outbox"] = 1;
    header["stream"] = _stream;
    header["next"] = _next;
    header["dropped"] = _dropped;
    return DumpCompact(header) + "\n";
}

// Both numbers are totals rather than changes, so reading a marker twice does no harm.
std::string EventOutbox::Marker() const {
    OrderedJson marker = OrderedJson::object();
    marker["removed"] = _removedThrough;
    marker["dropped"] = _dropped;
    return DumpCompact(marker) + "\n";
}

// A write may take only part of the text, so the loop carries on from where it stopped; a signal's
// interruption is simply tried again. On false, errno tells the reason.
bool EventOutbox::Write(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// Logs once per spell of failures. The flag also makes the next Sync rewrite the whole file, and a
// successful Compact clears it.
void EventOutbox::Failed(const std::string& what) {
    if (!_failing)
        Log::Warning("analytics outbox: cannot write " + _file.string() + " (" + what +
                     "); the events are kept in memory and written when it works again");
    _failing = true;
}

// Writes the header and the first _syncedCount events, so the caller sets that count to what the
// file shall hold. False means the file was not replaced or could not be opened for appending.
bool EventOutbox::Compact() {
    std::string text = Header();
    for (std::size_t i = 0; i < _syncedCount; ++i)
        text += _events[i].line + "\n";
    ReplaceOptions options;
    options.sync = true;
    options.mode = 0600;
    if (const ReplaceResult result = WriteReplacing(_file, text, options); result.error) {
        Failed(result.error.message());
        return false;
    }
    // The old descriptor is given up so that later appends go to the file now at this path.
    if (_fd >= 0) ::close(_fd);
    _fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    // Removed events are not in the new file and the header carries the drop count, so no marker
    // is owed.
    _deadLines = 0;
    _markerPending = false;
    if (_failing) Log::Dev("analytics outbox: " + _file.string() + " is written again");
    _failing = false;
    return _fd >= 0;
}

// Returns the event's number, or 0 if it is too long, in which case no number is spent. The event
// is not on disk until Sync. parametersJson goes in unchecked, so it must be valid JSON without
// line breaks: a break would split the record in two.
std::uint64_t EventOutbox::Append(std::string_view name, std::int64_t timeMs, std::int32_t session,
                                  std::string_view parametersJson) {
    std::string line = "{\"seq\":" + std::to_string(_next) +
                       ",\"name\":" + DumpCompact(OrderedJson(std::string(name))) +
                       ",\"time\":" + std::to_string(timeMs) + ",\"session\":" + std::to_string(session) +
                       ",\"parameters\":" + std::string(parametersJson.empty() ? "{}" : parametersJson) + "}";
    if (line.size() > _limits.maxLineBytes) {
        Log::Warning("analytics outbox: the event \"" + std::string(name).substr(0, 64) + "\" is " +
                     std::to_string(line.size()) + " bytes long, more than " +
                     std::to_string(_limits.maxLineBytes) + "; it is left out");
        return 0;
    }
    const std::uint64_t seq = _next++;
    _bytes += line.size();
    _events.push_back({seq, std::move(line)});
    while (_events.size() > _limits.maxEvents || _bytes > _limits.maxBytes)
        DropOldest();
    return seq;
}

// Changes memory only; the marker reaches the file with the next Sync. The warning comes at the
// first drop and then once per thousand, so a full outbox does not fill the log.
void EventOutbox::DropOldest() {
    if (_events.empty()) return;
    const Event& oldest = _events.front();
    if (_dropped == 0 || _dropped % 1000 == 0)
        Log::Warning("analytics outbox: full (" + std::to_string(_limits.maxEvents) + " events or " +
                     std::to_string(_limits.maxBytes) + " bytes); the oldest events are dropped");
    _removedThrough = std::max(_removedThrough, oldest.seq);
    _bytes -= oldest.line.size();
    // With nothing synced, the oldest event was never in the file and leaves no dead line there.
    if (_syncedCount > 0) {
        --_syncedCount;
        ++_deadLines;
    }
    _markerPending = true;
    ++_dropped;
    _events.pop_front();
}

// True means all events and removals are on disk. On false the events stay in memory, and a later
// call tries again.
bool EventOutbox::Sync() {
    if (UnsyncedCount() == 0 && !_markerPending) return !_failing;
    // Dead lines outweighing the live ones (or a file that failed before): rewrite it whole.
    if (_fd < 0 || _failing || (_deadLines > 64 && _deadLines > _syncedCount)) {
        _syncedCount = _events.size();
        if (Compact()) return true;
        _syncedCount = 0; // nothing of it is known to be in the file
        return false;
    }
    std::string text;
    // Marker and events go out as one text, so a single wait for the disk covers both.
    if (_markerPending) text += Marker();
    for (std::size_t i = _syncedCount; i < _events.size(); ++i)
        text += _events[i].line + "\n";
    if (!Write(_fd, text) || ::fdatasync(_fd) != 0) {
        Failed(std::strerror(errno));
        ::close(_fd);
        // The failed write may have left half a line, so nothing more is appended: without a
        // descriptor the next Sync rewrites the file.
        _fd = -1;
        return false;
    }
    // A marker holds no event, so it is a dead line from the start.
    if (_markerPending) ++_deadLines;
    _markerPending = false;
    _syncedCount = _events.size();
    return true;
}

// Offers synced events only. The pointers lead into _events and hold until their events are
// removed, which an Append at the limit can also do.
std::vector<const EventOutbox::Event*> EventOutbox::Oldest(std::size_t maxCount, std::size_t maxBytes) const {
    std::vector<const Event*> batch;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < _syncedCount && batch.size() < maxCount; ++i) {
        bytes += _events[i].line.size() + 1;
        // The first event is taken whatever its size, or one larger than maxBytes would block the
        // queue for good. With maxBytes 100, lines of 60 and 50 bytes count as 61 and 112, so the
        // batch is the first alone.
        if (!batch.empty() && bytes > maxBytes) break;
        batch.push_back(&_events[i]);
    }
    return batch;
}

// Works by number, not by count, so it stays right if DropOldest has meanwhile taken part of the
// batch.
void EventOutbox::RemoveThrough(std::uint64_t seq) {
    bool removed = false;
    while (!_events.empty() && _events.front().seq <= seq) {
        _bytes -= _events.front().line.size();
        if (_syncedCount > 0) {
            --_syncedCount;
            ++_deadLines;
        }
        _events.pop_front();
        removed = true;
    }
    if (!removed) return;
    _removedThrough = std::max(_removedThrough, seq);
    _markerPending = true;
    // Synced at once to keep the gap short: if the run ends before the marker is on disk, the
    // removed events are loaded again at the next start.
    Sync();
}

// The zero reaches the file with the next Sync; until then a restart brings the old count back.
void EventOutbox::ClearDropped() {
    if (_dropped == 0) return;
    _dropped = 0;
    _markerPending = true;
}

} // namespace Platform
