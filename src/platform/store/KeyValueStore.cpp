#include "platform/store/KeyValueStore.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace Platform {
namespace fs = std::filesystem;

namespace {
constexpr int FORMAT_VERSION = 1;
// A settings file is a few kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    int Get() const { return _fd; }
    // Closes now so that a failing close (which can report a lost write) is seen.
    bool Close() {
        const int fd = _fd;
        _fd = -1;
        return ::close(fd) == 0;
    }

private:
    int _fd;
};

std::string ErrnoText() {
    return std::strerror(errno);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& dir) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0 || ::fsync(fd.Get()) != 0)
        Log::Warning("Stored settings: could not sync folder " + dir.string() + ": " + ErrnoText());
}

// Makes `copy` another name for the current contents of `file`, replacing any earlier copy in one step:
// a hard link when the file system has them, a synced copy otherwise.
bool KeepCopy(const fs::path& file, const fs::path& copy) {
    fs::path staging = copy;
    staging += ".tmp";
    std::error_code ec;
    fs::remove(staging, ec);
    fs::create_hard_link(file, staging, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(file, staging, fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
        FileDescriptor fd(::open(staging.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.Get() >= 0) ::fsync(fd.Get());
    }
    fs::rename(staging, copy, ec);
    return !ec;
}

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

OrderedJson FloatToJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return JsonFloat(value);
}

using StoredValues = std::map<std::string, std::variant<std::int32_t, float, std::string>, std::less<>>;

// Fills `into` from a parsed document; returns the problem, or an empty text when the document is good.
std::string ReadDocument(const OrderedJson& document, StoredValues& into) {
    if (!document.is_object()) return "the top level is not an object";
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) return "no format version";
    if (*version != FORMAT_VERSION) return "unknown format version " + version->dump();
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object()) return "no \"values\" object";
    for (const auto& [key, entry] : values->items()) {
        const std::string where = "value \"" + key + "\"";
        if (!entry.is_object() || entry.size() != 1) return where + " is not an object with one kind member";
        const auto member = entry.begin();
        const std::string& kind = member.key();
        const OrderedJson& value = member.value();
        if (kind == "i") {
            constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
            constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
            if (!value.is_number_integer()) return where + ": \"i\" is not a whole number";
            const bool inRange =
                value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                    : value.get<std::int64_t>() >= lowest && value.get<std::int64_t>() <= highest;
            if (!inRange) return where + ": \"i\" is out of range for a 32-bit integer";
            into.insert_or_assign(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
        } else if (kind == "f") {
            float number = 0.0f;
            if (!ReadFloatValue(value, number)) return where + ": \"f\" is not a 32-bit float";
            into.insert_or_assign(key, number);
        } else if (kind == "s") {
            if (!value.is_string()) return where + ": \"s\" is not a text";
            into.insert_or_assign(key, value.get<std::string>());
        } else {
            return where + " has unknown kind \"" + kind + "\"";
        }
    }
    return {};
}
} // namespace

fs::path DefaultDataDir() {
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

KeyValueStore::KeyValueStore(fs::path dataDir)
    : _dir(std::move(dataDir)), _file(_dir / "prefs.json"), _backup(_dir / "prefs.json.bak") {
    std::error_code ec;
    fs::create_directories(_dir, ec);
    if (ec) Log::Error("Stored settings: cannot create folder " + _dir.string() + ": " + ec.message());
    Load();
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const auto* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = _values.find(key);
    if (it != _values.end())
        if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    return std::string(defaultValue);
}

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
    if (it != _values.end())
        if (const auto* old = std::get_if<std::string>(&it->second); old != nullptr && *old == value) return;
    Set(key, std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    _dirty = true;
}

void KeyValueStore::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

KeyValueStore::ReadResult KeyValueStore::ReadFile(const fs::path& file, Values& into) const {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
    auto damaged = [&](const std::string& problem) {
        Log::Warning("Stored settings file " + file.string() + " is damaged: " + problem);
        return ReadResult::Damaged;
    };
    if (ec) return damaged("cannot be examined (" + ec.message() + ")");
    if (status.type() != fs::file_type::regular) return damaged("not a regular file");
    const auto size = fs::file_size(file, ec);
    if (ec) return damaged("cannot be examined (" + ec.message() + ")");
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
        return ReadResult::Loaded;
    } catch (const JsonError& e) {
        return damaged(e.Problem());
    }
}

void KeyValueStore::Load() {
    _values.clear();
    _dirty = false;
    _fileGood = true;
    switch (ReadFile(_file, _values)) {
    case ReadResult::Loaded:
        return;
    case ReadResult::Missing:
        // A first run has neither file; a lost file with a backup left is worth the backup.
        if (fs::exists(_backup) && ReadFile(_backup, _values) == ReadResult::Loaded)
            Log::Warning("Stored settings file " + _file.string() + " is missing; using the backup " +
                         _backup.string());
        return;
    case ReadResult::Damaged:
        break;
    }
    _fileGood = false;
    switch (ReadFile(_backup, _values)) {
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
    for (const auto& [key, value] : _values) {
        OrderedJson entry = OrderedJson::object();
        if (const auto* i = std::get_if<std::int32_t>(&value))
            entry["i"] = *i;
        else if (const auto* f = std::get_if<float>(&value))
            entry["f"] = FloatToJson(*f);
        else
            entry["s"] = std::get<std::string>(value);
        values[key] = std::move(entry);
    }
    OrderedJson document = OrderedJson::object();
    document["version"] = FORMAT_VERSION;
    document["values"] = std::move(values);
    try {
        return document.dump();
    } catch (const OrderedJson::type_error&) {
        Log::Warning(
            "Stored settings: a key or text is not valid UTF-8 and is written with replacement characters");
        return DumpCompact(document);
    }
}

void KeyValueStore::Reached(FlushStage stage) const {
    if (_flushHook) _flushHook(stage);
}

bool KeyValueStore::WriteTemp(const fs::path& temp, std::string_view text) const {
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        Log::Error("Stored settings: cannot create " + temp.string() + ": " + ErrnoText());
        return false;
    }
    const std::size_t half = text.size() / 2;
    bool ok = WriteAll(fd.Get(), text.data(), half);
    if (ok) Reached(FlushStage::TempPartlyWritten);
    ok = ok && WriteAll(fd.Get(), text.data() + half, text.size() - half);
    if (!ok || ::fsync(fd.Get()) != 0 || !fd.Close()) {
        Log::Error("Stored settings: cannot write " + temp.string() + ": " + ErrnoText());
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool KeyValueStore::Flush() {
    if (!_dirty) return true;
    std::error_code ec;
    fs::create_directories(_dir, ec);
    fs::path temp = _file;
    temp += ".tmp";
    if (!WriteTemp(temp, Serialize())) return false;
    Reached(FlushStage::TempWritten);

    // The file stays in place throughout; it only gains a second name here.
    if (fs::exists(_file, ec)) {
        fs::path keep = _backup;
        if (!_fileGood) keep.replace_filename("prefs.json.damaged");
        if (!KeepCopy(_file, keep))
            Log::Warning("Stored settings: could not keep the previous file as " + keep.string());
    }
    Reached(FlushStage::BackupKept);

    fs::rename(temp, _file, ec);
    if (ec) {
        Log::Error("Stored settings: cannot replace " + _file.string() + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    Reached(FlushStage::Renamed);
    SyncFolder(_dir);
    _dirty = false;
    _fileGood = true;
    return true;
}

} // namespace Platform
