#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

// `$XDG_DATA_HOME/krevolt` when that is set to an absolute path, otherwise `$HOME/.local/share/krevolt`.
std::filesystem::path DefaultDataDir();

// The game's stored settings: a flat map from key to a 32-bit int, a 32-bit float or a text, kept in
// `<dataDir>/prefs.json`. Writes stay in memory until Flush, which replaces the file atomically and
// keeps the previous good file as `prefs.json.bak`. A damaged file is reported and the backup (or an
// empty store) is used instead; the damaged file itself is left alone until the next Flush, which
// moves it aside as `prefs.json.damaged`. Main thread only.
//
// Reads convert between the two number kinds: a float read as an int gives the nearest int, an int read
// as a float the nearest float. A value that cannot be read as the kind asked for (a text where a number
// is read, a number where a text is read, a float outside the int range, infinite or not a number)
// reads as the default; the value is first kept aside, in the file's "kept" member under its key, so
// the write that usually follows the read does not lose it, and a warning says so once.
class KeyValueStore {
public:
    // Points in Flush where a test may stop the process to check that the file stays whole.
    enum class FlushStage {
        TempPartlyWritten, // half of the new text is in the temporary file
        TempWritten,       // the temporary file is complete and synced
        BackupKept,        // the previous file is also reachable as the backup
        Renamed,           // the temporary file has replaced the file; the folder is not yet synced
    };
    using FlushHook = std::function<void(FlushStage)>;

    // Creates the folder when missing and loads the file.
    explicit KeyValueStore(std::filesystem::path dataDir);
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Reads return `defaultValue` when the key is absent or its value cannot be read as the kind asked
    // for (see above); they never add a key.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // A count the game keeps (levels passed, a balance): GetInt held to 0..`max`, with one warning per
    // key naming the file when the stored value is outside. The default cap leaves room for any sum the
    // game makes of counts, so none overflows.
    static constexpr std::int32_t MAX_COUNT = 1'000'000'000;
    std::int32_t GetCount(std::string_view key, std::int32_t defaultValue = 0,
                          std::int32_t max = MAX_COUNT) const;
    // Values of `key` set aside by reads that could not use them, oldest first, each as it is written
    // in the file (`{"s":"many"}`).
    std::vector<std::string> Kept(std::string_view key) const;

    // A write replaces the key's value and kind.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // Every key, in key order.
    std::vector<std::string> Keys() const;
    void DeleteKey(std::string_view key);
    // Every key, and the values kept aside with them.
    void DeleteAll();

    // Writes the store to its file when anything changed since the last load or flush. Returns false
    // when the file could not be replaced; the changes are then kept, and every later Flush tries again.
    // The first failure is logged as an error naming the file and the cause; further failures stay
    // quiet until a flush succeeds, which is logged too.
    bool Flush();
    // The last flush that had something to write failed: the progress since is only in memory.
    bool SaveFailing() const { return !_saveProblem.empty(); }
    // Why, while SaveFailing (the file and the system's reason); empty otherwise.
    const std::string& SaveProblem() const { return _saveProblem; }
    // Replaces the contents with those of the file, dropping unflushed writes.
    void Load();

    bool HasUnsavedChanges() const { return _dirty; }
    const std::filesystem::path& FilePath() const { return _file; }

    void SetFlushHookForTests(FlushHook hook) { _flushHook = std::move(hook); }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    // Per key, the values set aside, oldest first.
    using KeptValues = std::map<std::string, std::vector<Value>, std::less<>>;
    enum class ReadResult { Missing, Loaded, Damaged };

    template <class T>
    void Set(std::string_view key, T value);
    ReadResult ReadFile(const std::filesystem::path& file, Values& into, KeptValues& kept) const;
    std::string Serialize() const;
    // False with _saveProblem saying why when the file could not be written.
    bool WriteFile();
    void Reached(FlushStage stage) const;
    // A read of `key` that cannot use `value` as `asked`: keeps the value aside and says so once.
    void Unreadable(std::string_view key, const Value& value, std::string_view asked) const;

    std::filesystem::path _dir;
    std::filesystem::path _file;
    std::filesystem::path _backup;
    Values _values;
    // Mutable: a read that cannot use a value keeps it aside, so that the write after it loses nothing.
    mutable KeptValues _kept;
    // Keys whose count was out of range, told once each.
    mutable std::set<std::string, std::less<>> _clamped;
    bool _dirty = false;
    std::string _saveProblem;
    // False while the file on disk is the damaged one that Load passed over: it must not become the backup.
    bool _fileGood = true;
    FlushHook _flushHook;
};

} // namespace Platform
