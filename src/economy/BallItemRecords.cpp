/*
 * Turns a folder of JSON files into the list of balls, keeping the order in which the files are
 * listed. Load reads each file and hands its text to Parse, which checks the members and builds an
 * item without opening anything. Load then drops repeated names and attaches the special sprite. A
 * record that fails is skipped with its own warning, so one bad file does not stop the rest.
 */
#include "economy/BallItemRecords.h"

#include "platform/assets/AssetPaths.h"
#include "platform/assets/RecordFolder.h"
#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <set>

namespace Economy {

namespace {
void Warn(std::string_view source, const std::string& what) {
    Platform::Log::Warning("ball record " + std::string(source) + ": " + what);
}

// A name goes into comma-joined stored lists: no commas, no control characters, not empty.
bool IsStorableName(std::string_view name) {
    // The length is counted in bytes, so a name with multi-byte characters reaches the limit of 64
    // sooner.
    if (name.empty() || name.size() > BallItemRecords::MAX_NAME_LENGTH) return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 and count as a
    // control character.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == ',' || static_cast<unsigned char>(c) < 0x20; });
}
} // namespace

std::optional<BallItem> BallItemRecords::Parse(std::string_view text, std::string_view source,
                                               std::string assetName) {
    // Checked before parsing, so an oversized text costs no parse; exactly 16384 bytes still
    // passes.
    if (text.size() > MAX_RECORD_BYTES) {
        Warn(source, "is larger than " + std::to_string(MAX_RECORD_BYTES) + " bytes; left out");
        return std::nullopt;
    }
    try {
        const Platform::OrderedJson doc = Platform::ParseJson(text, source);
        Platform::JsonReader root(doc, source);
        if (!doc.is_object()) root.Fail("is not a ball record");
        // Only these three members must be present; the others are read below without this check.
        for (const char* member : {"ballPrefab", "ballName", "pageNumber"})
            if (!root.Has(member)) root.Member(member).Fail("is missing");
        std::string prefab = root.ReadString("ballPrefab");
        std::string name = root.ReadString("ballName");
        if (!IsStorableName(name))
            root.Member("ballName")
                .Fail("must be 1 to " + std::to_string(MAX_NAME_LENGTH) + " characters without commas");
        // Unlike the ball's name, the template name may contain commas; only its length is
        // limited.
        if (prefab.empty() || prefab.size() > MAX_NAME_LENGTH)
            root.Member("ballPrefab").Fail("must name a ball template");
        const std::int32_t page = root.ReadInt("pageNumber");
        if (page < 0 || page > MAX_PAGE)
            root.Member("pageNumber").Fail("must be from 0 to " + std::to_string(MAX_PAGE));
        const std::int32_t method = root.ReadInt("recieveMethod");
        // The range is checked on the plain integer, before the cast, so no value outside the
        // enumeration's known methods reaches the item.
        if (method < 0 || method > static_cast<std::int32_t>(ItemShopRecieveMethod::SubscribeInstagram))
            root.Member("recieveMethod").Fail("must be 0, 1 or 2");
        BallItem item(std::move(assetName), std::move(prefab), std::move(name), page,
                      root.ReadBool("openedByDefault"), static_cast<ItemShopRecieveMethod>(method));
        std::string sprite = root.ReadString("specialSprite");
        // A path of 256 bytes passes and one of 257 does not. Whether the picture exists is left
        // to Load.
        if (sprite.size() > 256) root.Member("specialSprite").Fail("is too long");
        item.SetSpecialSpriteFile(std::move(sprite));
        return item;
    } catch (const Platform::JsonError& e) {
        // A JsonError from the parser or from a member check becomes one warning and an empty
        // result, so Load can go on to the next file.
        Warn(source, std::string(e.what()) + "; left out");
        return std::nullopt;
    }
}

std::vector<BallItem> BallItemRecords::Load(const std::filesystem::path& folder,
                                            const std::filesystem::path& texturesFolder) {
    const Platform::RecordFolder listed = Platform::ListRecords(folder, MAX_RECORDS);
    // A listing error is only reported; whatever files were listed are still loaded.
    if (listed.listError) Warn(folder.string(), "cannot be listed (" + listed.listError.message() + ")");
    if (listed.cut)
        Warn(folder.string(),
             "holds more than " + std::to_string(MAX_RECORDS) + " records; the rest are left out");
    const std::vector<std::filesystem::path>& files = listed.files;
    std::vector<BallItem> items;
    std::set<std::string, std::less<>> names;
    for (const auto& file : files) {
        const std::optional<std::string> text = Platform::AssetPaths::ReadText(file);
        if (!text) continue;
        std::optional<BallItem> item = Parse(*text, file.string(), file.stem().string());
        if (!item) continue;
        // The name is claimed only by a record that parsed, so a broken file does not block a
        // later good one. Testing it before the sprite saves loading a picture for a duplicate.
        if (!names.insert(item->Name()).second) {
            Warn(file.string(), "names the ball \"" + item->Name() + "\" again; left out");
            continue;
        }
        if (!item->SpecialSpriteFile().empty()) {
            const std::filesystem::path picture = texturesFolder / item->SpecialSpriteFile();
            std::error_code ec;
            // The error_code overload reports a failed lookup as false instead of throwing. A
            // missing or unreadable picture then leaves the sprite null, which brings a warning,
            // but the ball is kept.
            if (std::filesystem::is_regular_file(picture, ec))
                item->SetSpecialSprite(Platform::Texture::LoadPng(picture.string()));
            if (!item->SpecialSprite())
                Warn(file.string(), "special sprite " + picture.string() + " cannot be read");
        }
        items.push_back(std::move(*item));
    }
    return items;
}

} // namespace Economy
