/*
 * Builds a set of schemes from a folder of JSON records and looks them up by name, with a built-in
 * scheme kept beside the map for when the default record is absent. Load lists the folder, passes
 * the text of its files through Parse and stores the results with Add; Find, Default and Get then
 * read the map. A bad record costs its own scheme, a bad picture just the sky.
 * RegisterPlainVariants works from the postfixes and template names present when it is called, so
 * both the library and the registry must be filled first.
 */
#include "levels/SchemeLibrary.h"

#include "platform/assets/AssetPaths.h"
#include "platform/assets/RecordFolder.h"
#include "platform/assets/RegularFile.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"
#include "util/StringExt.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace Levels {

using Platform::Color;

namespace {
void Warn(const std::filesystem::path& file, const std::string& what) {
    Platform::Log::Warning("scheme " + file.string() + ": " + what);
}

std::shared_ptr<Platform::Texture> PlainSky() {
    return Platform::Texture::VerticalGradient({Color::FromHex(0x7CC4F4), Color::FromHex(0xB8E0F7),
                                                Color::FromHex(0xFBE3EC), Color::FromHex(0xFFEBD6)});
}

bool EndsWith(std::string_view s, std::string_view tail) {
    // The size test comes first because the unsigned subtraction would wrap for a tail longer than
    // s.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
} // namespace

SchemeLibrary::SchemeLibrary() : _builtIn(BuiltInDefault()) {}

// Light, colours and postfixes keep the initial values of Scheme; the postfixes are empty, so this
// look asks for no variants.
Scheme SchemeLibrary::BuiltInDefault() {
    Scheme s;
    s.name = DefaultName;
    s.background = PlainSky();
    return s;
}

SchemeLibrary SchemeLibrary::Load(const std::filesystem::path& folder,
                                  const std::filesystem::path& texturesFolder) {
    SchemeLibrary library;
    const Platform::RecordFolder listed = Platform::ListRecords(folder);
    if (listed.listError)
        Warn(folder, "cannot be listed (" + listed.listError.message() + "); the built-in look stands in");
    for (const auto& file : listed.files) {
        std::optional<std::string> text = Platform::AssetPaths::ReadText(file);
        if (!text) continue;
        if (std::optional<Scheme> scheme = Parse(*text, file, texturesFolder))
            library.Add(std::move(*scheme));
    }
    // The built-in look is not added to the map, so Find still returns null for the default name
    // while Default and Get return a scheme.
    if (!library.Find(DefaultName)) Warn(folder / "Default.json", "missing; the built-in look stands in");
    return library;
}

std::optional<Scheme> SchemeLibrary::Parse(std::string_view text, const std::filesystem::path& file,
                                           const std::filesystem::path& texturesFolder) {
    Scheme scheme;
    // The name comes from the file, not from the record: Night.json gives "Night".
    scheme.name = file.stem().string();
    try {
        const Platform::OrderedJson doc = Platform::ParseJson(text, file.string());
        const std::string source = file.string();
        Platform::JsonReader root(doc, source);
        if (!doc.is_object()) root.Fail("is not a scheme record");
        for (const char* member : {"background", "lightIntense", "lightColor", "indicatorColor"})
            if (!root.Has(member)) root.Member(member).Fail("is missing");
        scheme.backgroundFile = root.ReadString("background");
        scheme.lightIntense = root.ReadFloat("lightIntense");
        // NaN compares false with 0, so the range test alone would let it through.
        if (!std::isfinite(scheme.lightIntense) || scheme.lightIntense < 0.0f)
            root.Member("lightIntense").Fail("must be a number of at least 0");
        scheme.lightColor = Platform::ReadColor(root.Member("lightColor"));
        scheme.reflectionProbe = root.ReadString("reflectionProbe");
        scheme.indicatorColor = Platform::ReadColor(root.Member("indicatorColor"));
        scheme.tablePostfix = root.ReadString("tablePostfix");
        scheme.obstaclesPostfix = root.ReadString("obstaclesPostfix");
    } catch (const Platform::JsonError& e) {
        Warn(file, std::string(e.what()) + "; left out");
        return std::nullopt;
    }
    // The sky is a picture of the textures folder: a name that leads out of it is not read.
    std::string problem = "an empty name";
    // For an empty name Inside is not called and problem keeps its first text, so the warning
    // reads: "" is an empty name.
    const std::optional<std::filesystem::path> picture =
        scheme.backgroundFile.empty()
            ? std::nullopt
            : Platform::RegularFile::Inside(texturesFolder, scheme.backgroundFile, problem);
    // With an error code the file test returns false on a failure instead of throwing, which leads
    // to the plain sky below.
    std::error_code ec;
    if (picture && std::filesystem::is_regular_file(*picture, ec))
        scheme.background = Platform::Texture::LoadPngWhenUsed(picture->string());
    if (!scheme.background) {
        Warn(file, "background " +
                       (picture ? picture->string() + " cannot be read"
                                : "\"" + scheme.backgroundFile + "\" is " + problem) +
                       "; a plain sky stands in");
        scheme.background = PlainSky();
    }
    return scheme;
}

void SchemeLibrary::Add(Scheme scheme) {
    // The key is a separate copy, so the stored scheme keeps its own name when it is moved in. A
    // scheme already held under that name is replaced.
    std::string name = scheme.name;
    _schemes.insert_or_assign(std::move(name), std::move(scheme));
}

const Scheme* SchemeLibrary::Find(std::string_view name) const {
    auto it = _schemes.find(name);
    return it == _schemes.end() ? nullptr : &it->second;
}

const Scheme& SchemeLibrary::Default() const {
    const Scheme* s = Find(DefaultName);
    return s ? *s : _builtIn;
}

// An unknown name is no failure: it is logged and gets the default look. The reference points into
// the library, which must outlive its use.
const Scheme& SchemeLibrary::Get(std::string_view name) const {
    if (const Scheme* s = Find(name)) return *s;
    Platform::Log::Warning("no visual scheme \"" + std::string(name) + "\"; \"" + DefaultName +
                           "\" stands in");
    return Default();
}

void SchemeLibrary::RegisterPlainVariants(Platform::TemplateRegistry& registry) const {
    // Postfixes as the lookup compares them: without "Bright", in lower case.
    std::set<std::string> postfixes;
    for (const auto& [name, scheme] : _schemes)
        for (const std::string* p : {&scheme.tablePostfix, &scheme.obstaclesPostfix}) {
            std::string q = Util::StringExt::ToLower(Util::StringExt::RemoveAll(*p, "Bright"));
            // An empty postfix means the plain template itself, so there is nothing to register
            // for it.
            if (!q.empty()) postfixes.insert(std::move(q));
        }
    if (postfixes.empty()) return;
    std::set<std::string> names;
    std::vector<const Platform::ObjectTemplate*> plain;
    for (const Platform::ObjectTemplate* t : registry.All()) {
        std::string lower = Util::StringExt::ToLower(t->Name());
        if (std::none_of(postfixes.begin(), postfixes.end(),
                         [&lower](const std::string& q) { return EndsWith(lower, q); }))
            plain.push_back(t);
        names.insert(std::move(lower));
    }
    for (const auto& [schemeName, scheme] : _schemes)
        for (const std::string* p : {&scheme.tablePostfix, &scheme.obstaclesPostfix}) {
            const std::string postfix = Util::StringExt::RemoveAll(*p, "Bright");
            const std::string lower = Util::StringExt::ToLower(postfix);
            if (postfix.empty() || !postfixes.count(lower)) continue;
            postfixes.erase(lower); // each postfix once, spelled as its first scheme spells it
            bool restyles = false;
            for (const Platform::ObjectTemplate* t : plain) {
                const std::string variant = t->Name() + postfix;
                // A real variant is left alone, and a single one is enough to show that the
                // postfix restyles something.
                if (names.count(Util::StringExt::ToLower(variant))) {
                    restyles = true;
                    continue;
                }
                registry.Register(
                    {variant,
                     [t](Platform::Engine& e, Platform::SceneObject* parent) -> Platform::SceneObject& {
                         return t->Instantiate(e, parent);
                     }});
            }
            if (!restyles)
                Platform::Log::Warning("scheme " + schemeName + ": no template has a \"" + postfix +
                                       "\" variant; the plain ones stand in");
        }
}

} // namespace Levels
