// A visual scheme record, its background looked for among the shipped textures.
#include "FuzzSupport.h"

#include "levels/SchemeLibrary.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path textures = Fuzz::Assets() / "textures";
    const auto scheme = Levels::SchemeLibrary::Parse(Fuzz::Text(data, size), "schemes/Fuzz.json", textures);
    if (scheme && !scheme->background) Fuzz::Broken("a scheme without a background");
    return 0;
}
