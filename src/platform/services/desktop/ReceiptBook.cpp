/*
 * Keeps the purchase journal as a list in memory and moves it to and from a JSON file. Load
 * replaces the list with what Parse accepts, and Save writes the whole list through Dump. Changes
 * made through Entries, Find or Remove touch memory only, so they reach the disk when the caller
 * next calls Save. Parse and Dump are static and work on text alone, without a file.
 */
#include "platform/services/desktop/ReceiptBook.h"

#include "platform/assets/RegularFile.h"
#include "platform/assets/ReplacedFile.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/services/liveops/LiveOpsEndpoint.h"

#include <algorithm>

namespace Platform {
namespace {

// Load's limit of 1048576 bytes. A full journal of 256 receipts at 2048 bytes holds 524288 bytes
// of receipt text, which leaves as much again for ids and layout.
constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

// These names are the file format: StateOf compares against them when reading, so changing one
// makes entries already on disk unreadable.
const char* StateName(ReceiptBook::State state) {
    switch (state) {
    case ReceiptBook::State::Asked:
        return "asked";
    case ReceiptBook::State::Pending:
        return "pending";
    case ReceiptBook::State::Unfinished:
        return "unfinished";
    case ReceiptBook::State::Owned:
        return "owned";
    }
    return "asked";
}

// Searches by way of StateName, so the two directions cannot disagree. A new state must be added
// to this list as well, or it could be written but not read back.
std::optional<ReceiptBook::State> StateOf(std::string_view name) {
    for (auto state : {ReceiptBook::State::Asked, ReceiptBook::State::Pending, ReceiptBook::State::Unfinished,
                       ReceiptBook::State::Owned})
        if (name == StateName(state)) return state;
    return std::nullopt;
}

// An absent member and one that is not a string give the same empty result, which lets Parse treat
// both as missing.
std::optional<std::string> Member(const OrderedJson& entry, const char* name) {
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

} // namespace

// There are two levels of failure: no result when the text is not a journal, and a result with
// lines in `problems` when single entries were dropped. A caller has to look at both.
std::optional<std::vector<ReceiptBook::Entry>> ReceiptBook::Parse(std::string_view text,
                                                                  std::vector<std::string>& problems) {
    OrderedJson root;
    try {
        root = ParseJson(text, FILE_NAME);
    } catch (const std::exception& error) {
        problems.push_back(error.what());
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("purchases") || !root["purchases"].is_array()) {
        problems.push_back("no \"purchases\" list");
        return std::nullopt;
    }
    std::vector<Entry> entries;
    std::size_t index = 0;
    for (const OrderedJson& item : root["purchases"]) {
        const std::string where = "purchases[" + std::to_string(index++) + "]";
        // Counts the entries accepted so far, so dropped items use up no room. The item that finds
        // 256 already kept ends the reading.
        if (entries.size() >= MAX_ENTRIES) {
            problems.push_back(where + " and after: more than " + std::to_string(MAX_ENTRIES) + " purchases");
            break;
        }
        if (!item.is_object()) {
            problems.push_back(where + " is not an object");
            continue;
        }
        Entry entry;
        const auto transaction = Member(item, "transactionId");
        const auto product = Member(item, "productId");
        const auto state = Member(item, "state");
        const auto receipt = Member(item, "receipt");
        if (!transaction || !LiveOps::IsValidDeviceId(*transaction)) {
            problems.push_back(where + ".transactionId is missing or not an id");
            continue;
        }
        if (!product || !LiveOps::IsValidDeviceId(*product)) {
            problems.push_back(where + ".productId is missing or not an id");
            continue;
        }
        if (!state || !StateOf(*state)) {
            problems.push_back(where + ".state is not asked, pending, unfinished or owned");
            continue;
        }
        entry.transactionId = *transaction;
        entry.productId = *product;
        entry.state = *StateOf(*state);
        // A receipt is required just for the two paid states. For asked and pending, one found in
        // the file is ignored, which keeps Entry's rule that the receipt is then empty.
        const bool paid = entry.state == State::Unfinished || entry.state == State::Owned;
        if (paid && (!receipt || receipt->empty() || receipt->size() > MAX_RECEIPT_BYTES)) {
            problems.push_back(where + ".receipt is missing or longer than 2048 bytes");
            continue;
        }
        if (paid) entry.receipt = *receipt;
        // The first entry of a transaction wins, because Find returns a single entry per
        // transaction id. The linear search is affordable with at most 256 entries.
        const bool twice = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.transactionId == entry.transactionId;
        });
        if (twice) {
            problems.push_back(where + ": the transaction " + entry.transactionId + " a second time");
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string ReceiptBook::Dump(const std::vector<Entry>& entries) {
    OrderedJson list = OrderedJson::array();
    for (const Entry& entry : entries) {
        OrderedJson item = {{"transactionId", entry.transactionId},
                            {"productId", entry.productId},
                            {"state", StateName(entry.state)}};
        // An empty receipt is left out altogether; Parse accepts its absence for asked and pending
        // entries.
        if (!entry.receipt.empty()) item["receipt"] = entry.receipt;
        list.push_back(std::move(item));
    }
    OrderedJson root = {{"purchases", std::move(list)}};
    return root.dump(2) + "\n";
}

ReceiptBook::ReceiptBook(std::filesystem::path file) : _file(std::move(file)) {}

void ReceiptBook::Load() {
    // Cleared first, so each early return below leaves an empty journal and not the entries of a
    // previous load.
    _entries.clear();
    std::error_code error;
    // With the error_code form, a failed query also counts as no file and does not throw.
    if (!std::filesystem::exists(_file, error)) return;
    const RegularFile::Result read = RegularFile::Read(_file, MAX_FILE_BYTES);
    std::vector<std::string> problems;
    std::optional<std::vector<Entry>> entries;
    if (read.text)
        entries = Parse(*read.text, problems);
    else
        problems.push_back(read.problem);
    // Unreadable and unparsable files end up here alike. The file is moved aside because the next
    // Save would otherwise replace it; "receipts.json" becomes "receipts.json.damaged".
    if (!entries) {
        std::filesystem::path aside = _file;
        aside += ".damaged";
        std::filesystem::rename(_file, aside, error);
        Log::Warning("desktop store: " + _file.string() + ": " + (problems.empty() ? "" : problems.front()) +
                     "; kept as " + aside.filename().string() + ", no purchases read from it");
        return;
    }
    for (const std::string& problem : problems)
        Log::Warning("desktop store: " + _file.string() + ": " + problem + "; left out");
    _entries = std::move(*entries);
}

bool ReceiptBook::Save() const {
    // On the disk before the caller goes on: a purchase the store has charged must survive a power cut.
    ReplaceOptions options;
    options.sync = true;
    if (const std::error_code error = WriteReplacing(_file, Dump(_entries), options).error) {
        Log::Error("desktop store: cannot write " + _file.string() + ": " + error.message());
        return false;
    }
    return true;
}

// The pointer leads into the vector, so adding or removing entries invalidates it. Use it at once
// and do not keep it.
ReceiptBook::Entry* ReceiptBook::Find(std::string_view transactionId) {
    for (Entry& entry : _entries)
        if (entry.transactionId == transactionId) return &entry;
    return nullptr;
}

void ReceiptBook::Remove(std::string_view transactionId) {
    std::erase_if(_entries, [&](const Entry& e) { return e.transactionId == transactionId; });
}

} // namespace Platform
