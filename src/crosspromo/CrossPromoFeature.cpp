/*
 * Reads the cross-promotion document, an object whose members are features, into plain structures.
 * Parse checks the size, the root and the feature count, then ReadFeature reads each feature with
 * its banners, weights and contents. The result is all or nothing: one bad entry rejects the whole
 * document, and the reason is left in `problem`.
 */
#include "crosspromo/CrossPromoFeature.h"

#include "platform/json/JsonError.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"

namespace CrossPromo {
namespace {

using Platform::JsonReader;

// Every string of a banner is read through here, so the length limit holds for all of them. It
// counts bytes, not characters, and the number in the message has to be changed along with
// MAX_TEXT.
std::string Text(const JsonReader& node, std::string_view name) {
    std::string text = node.ReadString(name);
    if (text.size() > CrossPromoDocument::MAX_TEXT) node.Member(name).Fail("text longer than 2048 bytes");
    return text;
}

// Called before the matching ReadList, so an oversized list is refused before its entries are
// built.
void CheckCount(const JsonReader& node, std::string_view name, std::size_t limit) {
    if (node.Member(name).Size() > limit)
        node.Member(name).Fail("more than " + std::to_string(limit) + " entries");
}

// The code after each Fail relies on it not returning: it throws, and Parse turns the exception
// into `problem`.
CrossPromoFeature ReadFeature(const JsonReader& node) {
    if (!node.Node()->is_object()) node.Fail("a feature must be an object");
    CrossPromoFeature feature;
    CheckCount(node, "banners", CrossPromoDocument::MAX_BANNERS);
    feature.banners = node.ReadList<CrossPromoFeature::Entry>("banners", [](const JsonReader& e) {
        // IsMissing is tested first because the second test dereferences the node.
        if (e.IsMissing() || !e.Node()->is_object()) e.Fail("a banner must be an object");
        CrossPromoFeature::Entry entry;
        entry.package = Text(e, "package");
        entry.appleAppId = Text(e, "appleAppId");
        entry.campaignId = Text(e, "campaignId");
        entry.ad = Text(e, "ad");
        entry.appStoreUrl = Text(e, "appStoreUrl");
        entry.playStoreUrl = Text(e, "playStoreUrl");
        CheckCount(e, "weight", CrossPromoDocument::MAX_SEGMENTS);
        CheckCount(e, "content", CrossPromoDocument::MAX_SEGMENTS);
        // Weights and contents are separate lists, each tagged with a segment. They are not
        // matched here, so a segment may have a weight and no content, or the reverse.
        entry.weight = e.ReadList<CrossPromoFeature::Weight>("weight", [](const JsonReader& w) {
            CrossPromoFeature::Weight weight;
            weight.segment = Text(w, "segment");
            weight.value = w.ReadFloat("value");
            return weight;
        });
        entry.content = e.ReadList<CrossPromoFeature::Content>("content", [](const JsonReader& c) {
            CrossPromoFeature::Content content;
            content.segment = Text(c, "segment");
            content.header = Text(c, "header");
            content.footer = Text(c, "footer");
            content.playButton = Text(c, "playButton");
            content.bannerUrl = Text(c, "bannerUrl");
            return content;
        });
        return entry;
    });
    // The limits belong to the feature, not to a banner, so all its banners share them.
    feature.minLevelNumber = node.ReadInt("minLevelNumber");
    feature.impressionLimit = node.ReadInt("impressionLimit");
    feature.clickLimit = node.ReadInt("clickLimit");
    feature.repeat = node.ReadInt("repeat");
    return feature;
}

} // namespace

std::optional<CrossPromoDocument> CrossPromoDocument::Parse(std::string_view text, std::string_view source,
                                                           std::string& problem) {
    // Checked before parsing, so an oversized text costs no parsing work.
    if (text.size() > MAX_BYTES) {
        problem = std::string(source) + ": larger than " + std::to_string(MAX_BYTES / 1024) + " KiB";
        return std::nullopt;
    }
    try {
        const Platform::OrderedJson root = Platform::ParseJson(text, source);
        if (!root.is_object()) {
            problem = std::string(source) + ": not an object of features";
            return std::nullopt;
        }
        // The limit is inclusive: exactly MAX_FEATURES features are accepted.
        if (root.size() > MAX_FEATURES) {
            problem = std::string(source) + ": more than " + std::to_string(MAX_FEATURES) + " features";
            return std::nullopt;
        }
        const JsonReader reader(root, source);
        CrossPromoDocument document;
        for (const auto& [key, value] : root.items()) {
            (void)value;
            // Features are stored as a list of key and feature pairs in the order the loop meets
            // them. The value is read through the reader, not from `value`.
            document.features.emplace_back(key, ReadFeature(reader.Member(key)));
        }
        return document;
    } catch (const Platform::JsonError& error) {
        // A JsonError's message is passed on as it is; other exceptions get the source put in
        // front, so that the log shows which document failed. JsonError has to be caught first, or
        // the general handler would take it.
        problem = error.what();
    } catch (const std::exception& error) {
        problem = std::string(source) + ": " + error.what();
    }
    return std::nullopt;
}

} // namespace CrossPromo
