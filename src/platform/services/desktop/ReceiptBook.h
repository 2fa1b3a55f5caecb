#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The desktop store's journal of purchases in the data folder ("receipts.json"): every purchase from
// the player's Buy until the game has processed it, and the receipts of the products the player owns.
// Each change is written whole (aside, then renamed) before the store goes on, so a process killed at
// any point finds at its next start what it had paid for.
class ReceiptBook {
public:
    static constexpr const char* FILE_NAME = "receipts.json";
    static constexpr std::size_t MAX_ENTRIES = 256;
    static constexpr std::size_t MAX_RECEIPT_BYTES = 2048;

    enum class State {
        Asked,      // sent to the server, no answer yet (asked again, with the same transaction)
        Pending,    // the store holds it back for a while (approval), then pays
        Unfinished, // paid: the receipt is here, the game has not yet processed it
        Owned,      // a non-consumable the game has processed: kept for restore
    };
    struct Entry {
        std::string transactionId;
        std::string productId;
        State state = State::Asked;
        std::string receipt; // empty while Asked or Pending
        bool operator==(const Entry&) const = default;
    };

    // The entries of a journal's text; an entry that does not read is left out (named in `problems`),
    // a text that is no journal at all gives nothing.
    static std::optional<std::vector<Entry>> Parse(std::string_view text, std::vector<std::string>& problems);
    static std::string Dump(const std::vector<Entry>& entries);

    explicit ReceiptBook(std::filesystem::path file);
    // Reads the file (a missing one is an empty journal). A damaged file is kept beside it as
    // "receipts.json.damaged" and named in a warning; the journal starts empty.
    void Load();
    // False (after one error line) when the file could not be written.
    bool Save() const;

    std::vector<Entry>& Entries() { return _entries; }
    const std::vector<Entry>& Entries() const { return _entries; }
    Entry* Find(std::string_view transactionId);
    void Remove(std::string_view transactionId);
    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    std::vector<Entry> _entries;
};

} // namespace Platform
