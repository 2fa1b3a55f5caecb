/*
 * Turns the store's JSON text into a checked list of products. Load reads the file and passes its
 * text to Parse, which refuses the whole text only when it is not JSON or has no "products" array.
 * After that, faults are handled per item: a bad id, type or duplicate drops the item, while a bad
 * crystals amount only falls back to 0. Accepted entries keep the document's order, and Find
 * searches them both during parsing and afterwards.
 */
#include "integration/ProductCatalogue.h"

#include "platform/assets/RegularFile.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"
#include "platform/services/liveops/LiveOpsEndpoint.h"

namespace Integration {
namespace {

constexpr std::size_t MAX_TEXT = 64;

std::optional<Platform::ProductType> TypeOf(std::string_view name) {
    if (name == "consumable") return Platform::ProductType::Consumable;
    if (name == "non-consumable") return Platform::ProductType::NonConsumable;
    if (name == "subscription") return Platform::ProductType::Subscription;
    return std::nullopt;
}

// A missing member and one that is not a string both come back as empty text, so callers need one
// check for both. Longer strings are cut to 64 chars instead of being refused.
std::string Text(const Platform::OrderedJson& item, const char* name) {
    const auto found = item.find(name);
    if (found == item.end() || !found->is_string()) return {};
    return found->get<std::string>().substr(0, MAX_TEXT);
}

} // namespace

std::optional<ProductCatalogue> ProductCatalogue::Parse(std::string_view text, std::string_view source) {
    const std::string where(source);
    Platform::OrderedJson root;
    try {
        root = Platform::ParseJson(text, source);
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("store products: ") + error.what());
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("products") || !root["products"].is_array()) {
        Platform::Log::Warning("store products: " + where + ": no \"products\" list");
        return std::nullopt;
    }
    ProductCatalogue catalogue;
    std::size_t index = 0;
    for (const Platform::OrderedJson& item : root["products"]) {
        // The index advances for items that are left out too, so a warning names the item's
        // position in the document, not in the catalogue.
        const std::string member = where + ": products[" + std::to_string(index++) + "]";
        // The limit counts accepted products. With 2 bad items among the first 34, all 32 good
        // ones are kept and the loop stops at products[34].
        if (catalogue.products.size() >= MAX_PRODUCTS) {
            Platform::Log::Warning("store products: " + member +
                                   " and after: more than 32 products; left out");
            break;
        }
        if (!item.is_object()) {
            Platform::Log::Warning("store products: " + member + " is not an object; left out");
            continue;
        }
        Entry entry;
        const auto id = item.find("id");
        if (id == item.end() || !id->is_string() ||
            !Platform::LiveOps::IsValidDeviceId(id->get<std::string>())) {
            Platform::Log::Warning("store products: " + member +
                                   ".id is not 4 to 64 of A-Z a-z 0-9 . _ -; left out");
            continue;
        }
        // A missing type arrives here as empty text, matches none of the three names and drops the
        // item.
        const auto type = TypeOf(Text(item, "type"));
        if (!type) {
            Platform::Log::Warning("store products: " + member +
                                   ".type is not consumable, non-consumable or subscription; left out");
            continue;
        }
        // The first product with an id wins; later ones never replace it.
        if (catalogue.Find(id->get<std::string>())) {
            Platform::Log::Warning("store products: " + member + ": the id a second time; left out");
            continue;
        }
        entry.listing.definition = {id->get<std::string>(), *type};
        entry.listing.title = Text(item, "title");
        entry.listing.price = Text(item, "price");
        // The definition has to be filled in before this, as its id stands in for a missing title.
        // A missing price stays empty.
        if (entry.listing.title.empty()) entry.listing.title = entry.listing.definition.id;
        // An absent amount is normal and keeps the default 0 without a warning. The integer test
        // comes before the range test, so 2.5 is refused; 1000000 is accepted and 1000001 becomes
        // 0.
        if (const auto crystals = item.find("crystals"); crystals != item.end()) {
            if (!crystals->is_number_integer() || crystals->get<std::int64_t>() < 0 ||
                crystals->get<std::int64_t>() > MAX_CRYSTALS)
                Platform::Log::Warning("store products: " + member +
                                       ".crystals is not 0 to 1000000; 0 instead");
            else
                entry.crystals = static_cast<int>(crystals->get<std::int64_t>());
        }
        catalogue.products.push_back(std::move(entry));
    }
    return catalogue;
}

ProductCatalogue ProductCatalogue::Load(const std::filesystem::path& file) {
    const Platform::RegularFile::Result read = Platform::RegularFile::Read(file, 64 * 1024);
    if (!read.text) {
        Platform::Log::Warning("store products: " + file.string() + ": " + read.problem +
                               "; nothing is sold");
        return {};
    }
    // A refused text and an empty list look the same to the caller of Load: a catalogue without
    // products.
    auto catalogue = Parse(*read.text, file.string());
    return catalogue ? std::move(*catalogue) : ProductCatalogue{};
}

// The pointer leads into the products vector, so it holds only while the catalogue lives and its
// list is not changed.
const ProductCatalogue::Entry* ProductCatalogue::Find(std::string_view id) const {
    for (const Entry& entry : products)
        if (entry.listing.definition.id == id) return &entry;
    return nullptr;
}

} // namespace Integration
