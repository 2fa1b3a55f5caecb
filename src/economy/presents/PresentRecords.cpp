/*
 * Turns a folder of JSON files into gift objects. Load lists the files, reads each one and hands
 * its text to Parse, which checks the fields and builds the class that "kind" selects. The gifts
 * keep references to the two services passed in, so both services must outlive them.
 */
#include "economy/presents/PresentRecords.h"

#include "economy/ShoppingService.h"
#include "economy/presents/BallPresent.h"
#include "economy/presents/CrystalsPresent.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/RecordFolder.h"
#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <set>

namespace Economy::Presents {

namespace {
void Warn(std::string_view source, const std::string& what) {
    Platform::Log::Warning("present record " + std::string(source) + ": " + what);
}
} // namespace

std::unique_ptr<PresentBase> PresentRecords::Parse(std::string_view text, std::string_view source,
                                                   std::string assetName, const Services& services) {
    // Checked before parsing, so an oversized text never reaches the JSON parser. The limit itself
    // still passes: 16384 bytes are read, 16385 are not.
    if (text.size() > MAX_RECORD_BYTES) {
        Warn(source, "is larger than " + std::to_string(MAX_RECORD_BYTES) + " bytes; left out");
        return nullptr;
    }
    try {
        const Platform::OrderedJson doc = Platform::ParseJson(text, source);
        Platform::JsonReader root(doc, source);
        if (!doc.is_object()) root.Fail("is not a present record");
        const std::string kind = root.ReadString("kind");
        std::string label = root.ReadString("text");
        if (label.size() > MAX_TEXT_LENGTH)
            root.Member("text").Fail("is longer than " + std::to_string(MAX_TEXT_LENGTH) + " characters");
        if (kind == "crystals") {
            // A missing count means 100 crystals, but a count that is present must lie in the
            // range. Zero is accepted and makes a gift that reports itself as empty.
            const std::int32_t count =
                root.Has("crystalsCount") ? root.ReadInt("crystalsCount") : CrystalsPresent::DEFAULT_CRYSTALS;
            if (count < 0 || count > MAX_CRYSTALS)
                root.Member("crystalsCount").Fail("must be from 0 to " + std::to_string(MAX_CRYSTALS));
            return std::make_unique<CrystalsPresent>(std::move(assetName), std::move(label), count,
                                                     services.crystals);
        }
        if (kind == "ball") {
            std::string ball = root.ReadString("ballName");
            // Checked against the catalogue at load time, so the shopping service must already
            // hold its balls when the records are read.
            if (!services.shopping.GetBall(ball))
                root.Member("ballName").Fail("names no ball of the collection (\"" + ball + "\")");
            return std::make_unique<BallPresent>(std::move(assetName), std::move(label), std::move(ball),
                                                 services.shopping);
        }
        root.Member("kind").Fail("must be \"crystals\" or \"ball\"");
    } catch (const Platform::JsonError& e) {
        // A JsonError from parsing or from a field ends here as a warning and a null result, so
        // one bad record does not stop Load.
        Warn(source, std::string(e.what()) + "; left out");
    }
    return nullptr;
}

std::vector<std::unique_ptr<PresentBase>> PresentRecords::Load(const std::filesystem::path& folder,
                                                               const Services& services) {
    const Platform::RecordFolder listed = Platform::ListRecords(folder, MAX_RECORDS);
    // A listing error is only reported; whatever files were listed are still loaded.
    if (listed.listError) Warn(folder.string(), "cannot be listed (" + listed.listError.message() + ")");
    if (listed.cut)
        Warn(folder.string(),
             "holds more than " + std::to_string(MAX_RECORDS) + " records; the rest are left out");
    const std::vector<std::filesystem::path>& files = listed.files;
    std::vector<std::unique_ptr<PresentBase>> records;
    for (const auto& file : files) {
        const std::optional<std::string> text = Platform::AssetPaths::ReadText(file);
        if (!text) continue;
        // The stem drops the folder and the extension, so "soccer75.json" gives the asset name
        // "soccer75", which the present sequences must use.
        if (auto record = Parse(*text, file.string(), file.stem().string(), services))
            records.push_back(std::move(record));
    }
    return records;
}

} // namespace Economy::Presents
