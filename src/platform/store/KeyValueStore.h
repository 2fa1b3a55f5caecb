#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

// `$XDG_DATA_HOME/krevolt` when that is set to an absolute path, otherwise `$HOME/.local/share/krevolt`.
std::filesystem::path DefaultDataDir();

// The game's stored settings: a flat map from key to a 32-bit int, a 32-bit float or a text, kept in
// `<dataDir>/prefs.json`. Writes stay in memory until Flush, which replaces the file atomically and
// keeps the previous good file as `prefs.json.bak`. A damaged file is reported and the backup (or an
// empty store) is used instead; the damaged file itself is left alone until the next Flush, which
// moves it aside as `prefs.json.damaged`. Main thread only.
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

    // Reads return `defaultValue` when the key is absent or holds another kind; they never add a key.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A write replaces the key's value and kind.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store to its file when anything changed since the last load or flush. Returns false
    // (after logging why) when the file could not be replaced; the changes are then kept for a retry.
    bool Flush();
    // Replaces the contents with those of the file, dropping unflushed writes.
    void Load();

    bool HasUnsavedChanges() const { return _dirty; }
    const std::filesystem::path& FilePath() const { return _file; }

    void SetFlushHookForTests(FlushHook hook) { _flushHook = std::move(hook); }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    enum class ReadResult { Missing, Loaded, Damaged };

    template <class T>
    void Set(std::string_view key, T value);
    ReadResult ReadFile(const std::filesystem::path& file, Values& into) const;
    std::string Serialize() const;
    bool WriteTemp(const std::filesystem::path& temp, std::string_view text) const;
    void Reached(FlushStage stage) const;

    std::filesystem::path _dir;
    std::filesystem::path _file;
    std::filesystem::path _backup;
    Values _values;
    bool _dirty = false;
    // False while the file on disk is the damaged one that Load passed over: it must not become the backup.
    bool _fileGood = true;
    FlushHook _flushHook;
};

} // namespace Platform
