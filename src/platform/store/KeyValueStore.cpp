/*
 * Keeps typed settings (int, float, text) in memory by key and saves them as one JSON file with a
 * backup beside it. The constructor loads the file, or the backup if the file is missing or
 * damaged; getters and setters then work on memory, and Flush writes when _dirty says something
 * changed. Writing goes to a temporary file that replaces the old one by rename, after the old one
 * has gained a second name. A value asked for as a kind it cannot give reads as the default and is
 * remembered in _kept, which is saved along with the values.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/assets/ReplacedFile.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace Platform {
namespace fs = std::filesystem;

namespace {
// Compared for equality on reading: a file with another number counts as damaged, and the backup
// is tried instead.
constexpr int FORMAT_VERSION = 1;
// A settings file is a few kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

// Closes the descriptor at the end of the scope. A negative one, from a failed open, is accepted
// and left alone. Copying is ruled out because two owners would close the same number twice, and
// by then it could belong to another file.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    int Get() const { return _fd; }

private:
    int _fd;
};

// Makes `copy` another name for the current contents of `file`, replacing any earlier copy in one step:
// a hard link when the file system has them, a synced copy otherwise.
bool KeepCopy(const fs::path& file, const fs::path& copy) {
    // The copy is prepared under a temporary name because a hard link cannot be created over an
    // existing name, while a rename replaces the earlier copy without a moment in which there is
    // none.
    fs::path staging = copy;
    staging += ".tmp";
    std::error_code ec;
    // A leftover from an interrupted run would make the link fail. One also remains when the copy
    // is already a link to this same file, since renaming between two names of one file does
    // nothing.
    fs::remove(staging, ec);
    // Both names share the same contents, so this preserves the old state only because the file is
    // later replaced by rename and not written in place.
    fs::create_hard_link(file, staging, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(file, staging, fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
        FileDescriptor fd(::open(staging.c_str(), O_RDONLY | O_CLOEXEC));
        // The contents should reach the disk before the rename gives them the backup's name;
        // otherwise a power cut could leave that name on an incomplete file. If the open fails,
        // the copy is used unsynced.
        if (fd.Get() >= 0) ::fsync(fd.Get());
    }
    fs::rename(staging, copy, ec);
    return !ec;
}

// Takes whole numbers too, so {"f": 3} reads as 3.0. On false, `out` is left as it was.
bool ReadFloatValue(const OrderedJson& node, float& out) {
    if (node.is_number()) {
        const std::optional<float> value = NarrowToFloat(node.get<double>());
        if (value) out = *value;
        return value.has_value();
    }
    // JSON has no numbers for these.
    if (node == "nan")
        out = std::numeric_limits<float>::quiet_NaN();
    else if (node == "inf")
        out = std::numeric_limits<float>::infinity();
    else if (node == "-inf")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

// The counterpart of ReadFloatValue. The bits of a particular NaN are not preserved: each is
// written as "nan" and comes back as the standard quiet one.
OrderedJson FloatToJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return JsonFloat(value);
}

using StoredValue = std::variant<std::int32_t, float, std::string>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;
using KeptValues = std::map<std::string, std::vector<StoredValue>, std::less<>>;
// Values set aside per key; beyond this the store is being fed junk and stops keeping more.
constexpr std::size_t MAX_KEPT_PER_KEY = 8;

// Reads one `{"i": 3}`-style entry; returns the problem, or an empty text when the entry is good.
std::string ReadEntry(const OrderedJson& entry, const std::string& where, StoredValue& out) {
    // Exactly one member makes the kind unambiguous and begin() valid to read.
    if (!entry.is_object() || entry.size() != 1) return where + " is not an object with one kind member";
    const auto member = entry.begin();
    const std::string& kind = member.key();
    const OrderedJson& value = member.value();
    if (kind == "i") {
        constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
        if (!value.is_number_integer()) return where + ": \"i\" is not a whole number";
        // The parser holds non-negative numbers as unsigned, and those need their own test:
        // 18446744073709551615 read as a signed 64-bit value would turn into -1 and pass as in
        // range.
        const bool inRange =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                : value.get<std::int64_t>() >= lowest && value.get<std::int64_t>() <= highest;
        if (!inRange) return where + ": \"i\" is out of range for a 32-bit integer";
        out = static_cast<std::int32_t>(value.get<std::int64_t>());
    } else if (kind == "f") {
        float number = 0.0f;
        if (!ReadFloatValue(value, number)) return where + ": \"f\" is not a 32-bit float";
        out = number;
    } else if (kind == "s") {
        if (!value.is_string()) return where + ": \"s\" is not a text";
        out = value.get<std::string>();
    } else {
        // In "values" an unknown kind makes the whole file damaged; in "kept" it costs that entry
        // alone.
        return where + " has unknown kind \"" + kind + "\"";
    }
    return {};
}

// The kind is stored with the value, so a float 3 does not come back as an int: int 3 becomes
// {"i":3}, and the text 3 becomes {"s":"3"}.
OrderedJson EntryToJson(const StoredValue& value) {
    OrderedJson entry = OrderedJson::object();
    if (const auto* i = std::get_if<std::int32_t>(&value))
        entry["i"] = *i;
    else if (const auto* f = std::get_if<float>(&value))
        entry["f"] = FloatToJson(*f);
    else
        entry["s"] = std::get<std::string>(value);
    return entry;
}

// Floats bitwise, so that NaN equals itself.
bool SameValue(const StoredValue& a, const StoredValue& b) {
    // The int 1 and the float 1 are different values here. The test also guarantees that `b` holds
    // a float when it is read as one below.
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// Goes through the JSON form, so a text appears in the log quoted and with its line breaks
// escaped.
std::string Describe(const StoredValue& value) {
    if (std::holds_alternative<std::int32_t>(value)) return "the int " + EntryToJson(value)["i"].dump();
    if (std::holds_alternative<float>(value)) return "the float " + EntryToJson(value)["f"].dump();
    return "the text " + EntryToJson(value)["s"].dump();
}

// The "kept" member: values earlier reads could not use. Not part of the store's values, so a
// malformed one is reported and dropped without making the file damaged.
void ReadKept(const OrderedJson& document, const std::string& source, KeptValues& into) {
    const auto kept = document.find("kept");
    if (kept == document.end()) return;
    if (!kept->is_object()) {
        Log::Warning("Stored settings file " + source + ": \"kept\" is not an object; it is dropped");
        return;
    }
    for (const auto& [key, list] : kept->items()) {
        const std::string where = "kept \"" + key + "\"";
        if (!list.is_array()) {
            Log::Warning("Stored settings file " + source + ": " + where + " is not a list; it is dropped");
            continue;
        }
        // Creates the list before it is known whether an entry is usable; the erase after the loop
        // takes an empty one out again, so that a key in the map has at least one value.
        std::vector<StoredValue>& values = into[key];
        for (const OrderedJson& entry : list) {
            StoredValue value;
            if (std::string problem = ReadEntry(entry, where, value); !problem.empty())
                Log::Warning("Stored settings file " + source + ": " + problem + "; that entry is dropped");
            else if (values.size() < MAX_KEPT_PER_KEY)
                values.push_back(std::move(value));
        }
        if (values.empty()) into.erase(key);
    }
}

// Fills `into` from a parsed document; returns the problem, or an empty text when the document is good.
std::string ReadDocument(const OrderedJson& document, StoredValues& into) {
    // The first bad entry fails the document, by which time `into` may already be partly filled.
    // ReadFile therefore passes a scratch map and takes it over on success.
    if (!document.is_object()) return "the top level is not an object";
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) return "no format version";
    if (*version != FORMAT_VERSION) return "unknown format version " + version->dump();
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object()) return "no \"values\" object";
    for (const auto& [key, entry] : values->items()) {
        StoredValue value;
        if (std::string problem = ReadEntry(entry, "value \"" + key + "\"", value); !problem.empty())
            return problem;
        into.insert_or_assign(key, std::move(value));
    }
    return {};
}
} // namespace

fs::path DefaultDataDir() {
    // An empty variable counts as unset. A relative path such as "data" falls through to HOME, so
    // the folder does not depend on where the program was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        fs::path base(xdg);
        // Relative values are invalid by the XDG rules and are ignored.
        if (base.is_absolute()) return base / "krevolt";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / "krevolt";
    Log::Warning("Stored settings: neither XDG_DATA_HOME nor HOME is set; using ./krevolt-data");
    return fs::path("krevolt-data");
}

// The paths are built from _dir, as dataDir has been moved from by then. A folder that cannot be
// created is logged and no more: the store still works in memory, and Flush reports whether saving
// succeeds.
KeyValueStore::KeyValueStore(fs::path dataDir)
    : _dir(std::move(dataDir)), _file(_dir / "prefs.json"), _backup(_dir / "prefs.json.bak") {
    std::error_code ec;
    fs::create_directories(_dir, ec);
    if (ec) Log::Error("Stored settings: cannot create folder " + _dir.string() + ": " + ec.message());
    Load();
}

// A stored float is rounded to the nearest int, halves away from zero: 2.5 gives 3 and -2.5 gives
// -3. NaN fails both comparisons and infinity fails one, so they end in Unreadable with the
// default, as a text does, even one made of digits.
std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
    if (const auto* value = std::get_if<float>(&it->second)) {
        // Every int32 bound is a power of two or one below it, so the range test in double is exact.
        const double rounded = std::round(static_cast<double>(*value));
        if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
            rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return static_cast<std::int32_t>(rounded);
    }
    Unreadable(key, it->second, "an int");
    return defaultValue;
}

// Limits the result to 0..max without changing the stored value: with max 99, 120 reads as 99 and
// -5 as 0. The default passes through the same limits. `max` must not be negative, because
// std::clamp needs ordered bounds.
std::int32_t KeyValueStore::GetCount(std::string_view key, std::int32_t defaultValue,
                                     std::int32_t max) const {
    const std::int32_t value = GetInt(key, defaultValue);
    if (value >= 0 && value <= max) return value;
    const std::int32_t held = std::clamp<std::int32_t>(value, 0, max);
    // The insertion succeeds once per key, so later reads are limited silently, even if the value
    // has changed since.
    if (_clamped.emplace(key).second)
        Log::Warning("Stored settings file " + _file.string() + ": \"" + std::string(key) + "\" " +
                     std::to_string(value) + " is outside 0.." + std::to_string(max) + "; using " +
                     std::to_string(held));
    return held;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const auto* value = std::get_if<float>(&it->second)) return *value;
    // Beyond 2^24 not every int has a float of its own, so 16777217 reads as 16777216. Such a loss
    // is not reported as unreadable.
    if (const auto* value = std::get_if<std::int32_t>(&it->second)) return static_cast<float>(*value);
    Unreadable(key, it->second, "a float");
    return defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    // Numbers are not turned into text; the caller gets the default.
    Unreadable(key, it->second, "a text");
    return std::string(defaultValue);
}

// Called by the const getters, yet it adds to _kept. It does not set _dirty, so a read alone
// causes no write: the value is still in _values, and the setter that overwrites it marks the
// store as changed, which saves the kept one in the same flush.
void KeyValueStore::Unreadable(std::string_view key, const Value& value, std::string_view asked) const {
    auto kept = _kept.find(key);
    if (kept == _kept.end()) kept = _kept.emplace(std::string(key), std::vector<Value>{}).first;
    std::vector<Value>& list = kept->second;
    for (const Value& earlier : list)
        if (SameValue(earlier, value)) return; // kept and reported already
    // With 8 different values held for the key, a further one is neither kept nor logged.
    if (list.size() >= MAX_KEPT_PER_KEY) return;
    list.push_back(value);
    Log::Warning("Stored settings: \"" + std::string(key) + "\" holds " + Describe(value) +
                 ", which cannot be read as " + std::string(asked) +
                 "; it reads as the default, and the value is kept in " + _file.string() + " under \"kept\"");
}

// Gives the values in their file form, such as {"s":"abc"}, oldest first, and an empty list for a
// key with none.
std::vector<std::string> KeyValueStore::Kept(std::string_view key) const {
    std::vector<std::string> out;
    if (const auto it = _kept.find(key); it != _kept.end())
        for (const Value& value : it->second)
            out.push_back(EntryToJson(value).dump());
    return out;
}

// T has to be exactly one of the stored kinds, because std::get_if looks for that type. Writing an
// equal value of the same kind leaves _dirty alone, which spares the next Flush a write; a change
// of kind, such as int 1 over float 1, counts as a change.
template <class T>
void KeyValueStore::Set(std::string_view key, T value) {
    const auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), Value(std::move(value)));
        _dirty = true;
        return;
    }
    if (const auto* old = std::get_if<T>(&it->second)) {
        if constexpr (std::is_same_v<T, float>) {
            // Bitwise, so that rewriting NaN is not a change and -0 is one.
            if (std::bit_cast<std::uint32_t>(*old) == std::bit_cast<std::uint32_t>(value)) return;
        } else if (*old == value) {
            return;
        }
    }
    // Replaces the kind along with the value. The old value is gone unless a getter has put it in
    // _kept before.
    it->second = std::move(value);
    _dirty = true;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}
void KeyValueStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    const auto it = _values.find(key);
    // Compares before a std::string is built, so rewriting the same text costs no copy.
    if (it != _values.end())
        if (const auto* old = std::get_if<std::string>(&it->second); old != nullptr && *old == value) return;
    Set(key, std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

// The map is ordered, so the keys come out sorted.
std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& entry : _values)
        keys.push_back(entry.first);
    return keys;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end()) return;
    // Values in _kept under this key stay; DeleteAll is what clears those.
    _values.erase(it);
    _dirty = true;
}

void KeyValueStore::DeleteAll() {
    // Kept values alone are reason enough to go on, since they are in the file as well.
    if (_values.empty() && _kept.empty()) return;
    _values.clear();
    _kept.clear();
    _dirty = true;
}

// Fills `into` and `kept` on Loaded and leaves both untouched otherwise, so Load can try the
// backup with the same maps.
KeyValueStore::ReadResult KeyValueStore::ReadFile(const fs::path& file, Values& into,
                                                  KeptValues& kept) const {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    // Tested before `ec`, which may be set for a missing file too; the other order would report a
    // first run as damage.
    if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
    auto damaged = [&](const std::string& problem) {
        Log::Warning("Stored settings file " + file.string() + " is damaged: " + problem);
        return ReadResult::Damaged;
    };
    if (ec) return damaged("cannot be examined (" + ec.message() + ")");
    // Opening something like a pipe could block, so anything but a regular file is turned away
    // before the open.
    if (status.type() != fs::file_type::regular) return damaged("not a regular file");
    const auto size = fs::file_size(file, ec);
    if (ec) return damaged("cannot be examined (" + ec.message() + ")");
    // Checked before the contents are read into memory.
    if (size > MAX_FILE_BYTES) return damaged("too large (" + std::to_string(size) + " bytes)");

    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        // An empty file makes the stream read fail too; tell the two apart.
        if (in && size == 0) return damaged("the file is empty");
        return damaged("cannot be read");
    }
    try {
        const OrderedJson document = ParseJson(text.str(), file.string());
        Values values;
        if (std::string problem = ReadDocument(document, values); !problem.empty()) return damaged(problem);
        into = std::move(values);
        kept.clear();
        // Comes after the values are accepted, as nothing found in "kept" can turn the result into
        // Damaged.
        ReadKept(document, file.string(), kept);
        return ReadResult::Loaded;
    } catch (const JsonError& e) {
        return damaged(e.Problem());
    }
}

void KeyValueStore::Load() {
    _values.clear();
    _kept.clear();
    _dirty = false;
    _saveProblem.clear(); // nothing is left unsaved
    // Stays true for a missing file, because there is then nothing damaged to set aside.
    _fileGood = true;
    switch (ReadFile(_file, _values, _kept)) {
    case ReadResult::Loaded:
        return;
    case ReadResult::Missing:
        // A first run has neither file; a lost file with a backup left is worth the backup.
        if (fs::exists(_backup) && ReadFile(_backup, _values, _kept) == ReadResult::Loaded)
            Log::Warning("Stored settings file " + _file.string() + " is missing; using the backup " +
                         _backup.string());
        // Values taken from the backup do not set _dirty, so the main file comes back with the
        // first flush after a change.
        return;
    case ReadResult::Damaged:
        break;
    }
    // Tells WriteFile to move the bad file aside under another name, so that it does not replace
    // the backup, which may be the last good copy.
    _fileGood = false;
    switch (ReadFile(_backup, _values, _kept)) {
    case ReadResult::Loaded:
        Log::Warning("Stored settings: using the backup " + _backup.string());
        return;
    case ReadResult::Missing:
        Log::Warning("Stored settings: no backup " + _backup.string() + "; starting with no stored values");
        return;
    case ReadResult::Damaged:
        Log::Warning("Stored settings: starting with no stored values");
        return;
    }
}

std::string KeyValueStore::Serialize() const {
    OrderedJson values = OrderedJson::object();
    for (const auto& [key, value] : _values)
        values[key] = EntryToJson(value);
    OrderedJson document = OrderedJson::object();
    document["version"] = FORMAT_VERSION;
    document["values"] = std::move(values);
    // The member is left out when there is nothing to keep.
    if (!_kept.empty()) {
        OrderedJson kept = OrderedJson::object();
        for (const auto& [key, list] : _kept) {
            OrderedJson entries = OrderedJson::array();
            for (const Value& value : list)
                entries.push_back(EntryToJson(value));
            kept[key] = std::move(entries);
        }
        document["kept"] = std::move(kept);
    }
    try {
        // By default dump() throws type_error on invalid UTF-8. Saving with replacement characters
        // loses a few bytes of one text, where giving up would lose every change.
        return document.dump();
    } catch (const OrderedJson::type_error&) {
        Log::Warning(
            "Stored settings: a key or text is not valid UTF-8 and is written with replacement characters");
        return DumpCompact(document);
    }
}

void KeyValueStore::Reached(FlushStage stage) const {
    // Calling an empty std::function would throw, so an unset hook is skipped.
    if (_flushHook) _flushHook(stage);
}

bool KeyValueStore::WriteFile() {
    // The file stays in place until the rename; before it, it gains a second name as the backup.
    fs::path keep = _backup;
    // After a damaged load the old file goes to this name and the backup remains as it was. Once a
    // write succeeds, Flush sets _fileGood and later flushes renew the backup again.
    if (!_fileGood) keep.replace_filename("prefs.json.damaged");
    bool backupKept = true;
    ReplaceOptions options;
    options.sync = true;
    options.mode = 0644;
    options.onStage = [&](ReplaceStage stage) {
        switch (stage) {
        case ReplaceStage::HalfWritten:
            Reached(FlushStage::TempPartlyWritten);
            break;
        // The new contents are complete but not yet in place, which makes this the moment for the
        // backup. Earlier, a failed write would already have replaced the older backup; later, the
        // old file would have lost its name.
        case ReplaceStage::Written: {
            Reached(FlushStage::TempWritten);
            std::error_code ec;
            // On a first save there is no old file, and that counts as kept.
            backupKept = !fs::exists(_file, ec) || KeepCopy(_file, keep);
            Reached(FlushStage::BackupKept);
            break;
        }
        case ReplaceStage::Renamed:
            Reached(FlushStage::Renamed);
            break;
        }
    };
    const ReplaceResult result = WriteReplacing(_file, Serialize(), options);
    if (result.error) {
        // Names the step that failed, for the message in Flush. _dirty is not touched here, so the
        // changes remain due.
        _saveProblem = (result.step == ReplaceStep::Create   ? "cannot create " + AsideOf(_file).string()
                        : result.step == ReplaceStep::Rename ? "cannot replace " + _file.string()
                                                             : "cannot write " + AsideOf(_file).string()) +
                       ": " + result.error.message();
        return false;
    }
    // The new file is already in place, so neither this nor an unsynced folder makes the save a
    // failure.
    if (!backupKept) Log::Warning("Stored settings: could not keep the previous file as " + keep.string());
    if (result.folderError)
        Log::Warning("Stored settings: could not sync folder " + _dir.string() + ": " +
                     result.folderError.message());
    return true;
}

bool KeyValueStore::Flush() {
    if (!_dirty) return true;
    // Asked before WriteFile, which sets _saveProblem when it fails and would hide whether this
    // failure is the first.
    const bool wasFailing = SaveFailing();
    if (!WriteFile()) {
        // Once per run of failures: a store that cannot be written fails at every flush.
        if (!wasFailing)
            Log::Error("Stored settings: progress cannot be saved (" + _saveProblem +
                       "); it is kept in memory and saving is tried again at every flush");
        return false;
    }
    if (wasFailing) Log::Warning("Stored settings: progress saved again to " + _file.string());
    _saveProblem.clear();
    _dirty = false;
    // What is on disk now came from this store, so the next write may keep it as the backup.
    _fileGood = true;
    return true;
}

} // namespace Platform
