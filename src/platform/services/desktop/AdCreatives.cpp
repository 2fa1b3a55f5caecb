/*
 * Turns a JSON document into a list of ad creatives, keeping what reads well and warning about the
 * rest. LoadAdCreatives reads the file whole and hands its text to ParseAdCreatives, which goes
 * through the items in order. The small checks above them judge one field each and log nothing;
 * the parser writes the warning and skips the item, so one bad creative does not cost the others.
 * No exception from parsing reaches the caller: a document that does not parse gives an empty
 * list.
 */
#include "platform/services/desktop/AdCreatives.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Platform {

namespace {

constexpr size_t MAX_CREATIVES = 32;
// Compared with std::string::size(), so it counts bytes: a letter that takes two bytes in UTF-8
// uses up two of the 80.
constexpr size_t MAX_TEXT = 80;

bool IdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool SafeImagePath(const std::string& path) {
    if (path.empty() || path.size() > MAX_TEXT || path.front() == '/' || !path.ends_with(".png"))
        return false;
    if (path.find('\\') != std::string::npos || path.find(':') != std::string::npos) return false;
    // No step out of the assets folder.
    std::string_view rest = path;
    // Takes the path one folder at a time: "ads/hero.png" gives "ads", then "hero.png". An empty
    // part, as in "ads//hero.png", is refused like "." and "..".
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return true;
}

// Three outcomes: an absent field is an empty string, a wrong type or an overlong text is nullopt,
// anything else is the text. The caller decides whether empty will do.
std::optional<std::string> Text(const OrderedJson& item, const char* name) {
    const auto it = item.find(name);
    if (it == item.end()) return std::string();
    if (!it->is_string() || it->get_ref<const std::string&>().size() > MAX_TEXT) return std::nullopt;
    return it->get<std::string>();
}

// An absent field succeeds and leaves `out` alone, so the default in AdCreative stands. Both 0 and
// 60 are accepted.
bool Seconds(const OrderedJson& item, const char* name, float& out) {
    const auto it = item.find(name);
    if (it == item.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
        it->get<double>() > 60)
        return false;
    out = static_cast<float>(it->get<double>());
    return true;
}

} // namespace

std::vector<AdCreative> ParseAdCreatives(std::string_view text, std::string_view source) {
    std::vector<AdCreative> creatives;
    OrderedJson document;
    try {
        document = ParseJson(text, source);
    } catch (const std::exception& e) {
        Log::Warning(std::string(e.what()) + "; the ad network has no creatives");
        return creatives;
    }
    // Only an object is searched; anything else gets end(), and the test below checks is_object()
    // first.
    const auto list = document.is_object() ? document.find("creatives") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        Log::Warning(std::string(source) + ": no list \"creatives\"; the ad network has no creatives");
        return creatives;
    }
    size_t index = 0;
    for (const auto& item : *list) {
        // Counts every item, kept or not, so the number in a warning is the item's place in the
        // array, from 0.
        const std::string where = std::string(source) + ": creatives[" + std::to_string(index++) + "]";
        // The limit is on creatives kept: with 40 items of which 10 are broken, the 30 good ones
        // all get in.
        if (creatives.size() == MAX_CREATIVES) {
            Log::Warning(std::string(source) + ": more than 32 creatives; the rest are left out");
            break;
        }
        if (!item.is_object()) {
            Log::Warning(where + " is not an object; left out");
            continue;
        }
        AdCreative c;
        const auto id = Text(item, "id");
        const auto title = Text(item, "title");
        const auto tagline = Text(item, "tagline");
        const auto image = Text(item, "image");
        // An absent id arrives here as an empty string. It needs its own test, because all_of is
        // true for an empty range.
        if (!id || id->empty() || id->size() > 32 || !std::all_of(id->begin(), id->end(), IdCharacter)) {
            Log::Warning(where + ": \"id\" is not 1 to 32 letters, digits, - or _; left out");
            continue;
        }
        if (!title || !tagline || !image) {
            Log::Warning(where + ": a text is not one of at most 80 characters; left out");
            continue;
        }
        if (!image->empty() && !SafeImagePath(*image)) {
            Log::Warning(where + ": \"image\" is not a .png path inside the assets folder; left out");
            continue;
        }
        if (!Seconds(item, "closeAfterSeconds", c.closeAfterSeconds) ||
            !Seconds(item, "durationSeconds", c.durationSeconds)) {
            Log::Warning(where + ": a time is not 0 to 60 seconds; left out");
            continue;
        }
        c.id = *id;
        c.title = *title;
        c.tagline = *tagline;
        c.image = *image;
        creatives.push_back(std::move(c));
    }
    return creatives;
}

std::vector<AdCreative> LoadAdCreatives(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning(file.string() + ": cannot be read; the ad network has no creatives");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseAdCreatives(text.str(), file.string());
}

} // namespace Platform
