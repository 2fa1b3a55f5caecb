// A localisation table: every key it lists is found.
#include "FuzzSupport.h"

#include "platform/services/LocalisationTable.h"

// Looks up each key the parsed table lists, so that Keys and Find are held to agree; input that
// gives no table passes.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The empty callback drops whatever text the parser hands it.
    const auto table = Platform::LocalisationTable::Parse(Fuzz::Text(data, size), "Fuzz.json", "Fuzz",
                                                          [](const std::string&) {});
    if (!table) return 0;
    for (const std::string& key : table->Keys())
        if (table->Find(key) == nullptr) Fuzz::Broken("a listed key is not found: " + key);
    return 0;
}
