// The saved progress: any file is loaded (or passed over as damaged), every value is read as each kind,
// and what was loaded and kept aside survives a flush and a reload exactly.
#include "FuzzSupport.h"

#include "platform/store/KeyValueStore.h"

#include <bit>
#include <cmath>

namespace {
constexpr const char* Marker = "fuzz.marker";

struct Reads {
    std::int32_t i;
    std::uint32_t f; // bitwise: NaN equals itself
    std::string s;
    std::vector<std::string> kept;
    bool operator==(const Reads&) const = default;
};

Reads ReadEvery(const Platform::KeyValueStore& store, const std::string& key) {
    return {store.GetInt(key, -7), std::bit_cast<std::uint32_t>(store.GetFloat(key, -7.0f)),
            store.GetString(key, "-7"), store.Kept(key)};
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& dir = Fuzz::FreshScratch();
    Fuzz::WriteFile(dir / "prefs.json", Fuzz::Text(data, size));
    std::vector<std::string> keys;
    std::vector<Reads> before;
    std::string written;
    {
        Platform::KeyValueStore store(dir);
        if (store.HasKey(Marker)) return 0;
        keys = store.Keys();
        for (const std::string& key : keys)
            before.push_back(ReadEvery(store, key));
        store.SetString(Marker, "1"); // so that the flush writes
        if (!store.Flush()) Fuzz::Broken("the flush failed: " + store.SaveProblem());
        written = Fuzz::ReadFile(dir / "prefs.json");
    }
    Platform::KeyValueStore reloaded(dir);
    if (!reloaded.HasKey(Marker)) Fuzz::Broken("the flushed file was not loaded back");
    reloaded.DeleteKey(Marker);
    if (reloaded.Keys() != keys) Fuzz::Broken("the keys differ after a flush and a reload");
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (!(ReadEvery(reloaded, keys[k]) == before[k]))
            Fuzz::Broken("\"" + keys[k] + "\" reads otherwise after a flush and a reload");
    // Written again, the file is the same: nothing was lost or changed on the way.
    reloaded.SetString(Marker, "1");
    if (!reloaded.Flush()) Fuzz::Broken("the second flush failed: " + reloaded.SaveProblem());
    if (Fuzz::ReadFile(dir / "prefs.json") != written) Fuzz::Broken("the second flush wrote another file");
    return 0;
}
