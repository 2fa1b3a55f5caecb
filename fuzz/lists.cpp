// Comma lists of the stored and remote values: splitting and joining give back the text, and a list of
// ints reads back as the same ints once joined.
#include "FuzzSupport.h"

#include "util/ListText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    const std::vector<std::string> items = Util::ListText::Split(text);
    if (Util::ListText::Join(items) != text) Fuzz::Broken("split and joined, the text differs");
    for (const std::string& item : items)
        (void)Util::ListText::ParseInt(item);
    std::string bad;
    if (const auto ints = Util::ListText::ParseInts(text, &bad)) {
        const auto again = Util::ListText::ParseInts(Util::ListText::Join(*ints));
        if (!again || *again != *ints) Fuzz::Broken("a list of ints does not read back once joined");
    }
    return 0;
}
