// The stored solutions the aiming bot and the level check read.
#include "FuzzSupport.h"

#include "app/StoredThrows.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const App::StoredThrows stored = App::StoredThrows::Parse(Fuzz::Text(data, size), "solutions.json");
    (void)stored.Of("row10.json");
    return 0;
}
