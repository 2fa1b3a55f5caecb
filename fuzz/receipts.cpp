// The desktop store's readers: the journal of purchases in the data folder (what it keeps must read back
// the same after it is written) and the products asset.
#include "FuzzSupport.h"

#include "integration/ProductCatalogue.h"
#include "platform/services/desktop/ReceiptBook.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    std::vector<std::string> problems;
    if (auto entries = Platform::ReceiptBook::Parse(text, problems)) {
        if (entries->size() > Platform::ReceiptBook::MAX_ENTRIES) Fuzz::Broken("more purchases than kept");
        std::vector<std::string> again;
        const auto reread = Platform::ReceiptBook::Parse(Platform::ReceiptBook::Dump(*entries), again);
        if (!reread || *reread != *entries || !again.empty())
            Fuzz::Broken("a journal that does not read back");
    }
    // Through the file, as the store loads it: a damaged file is set aside, never lost.
    const std::filesystem::path folder = Fuzz::FreshScratch();
    Fuzz::WriteFile(folder / Platform::ReceiptBook::FILE_NAME, text);
    Platform::ReceiptBook book(folder / Platform::ReceiptBook::FILE_NAME);
    book.Load();
    if (book.Entries().empty() && !text.empty() &&
        !std::filesystem::exists(folder / "receipts.json.damaged") &&
        !std::filesystem::exists(folder / Platform::ReceiptBook::FILE_NAME))
        Fuzz::Broken("the journal is gone");

    if (auto catalogue = Integration::ProductCatalogue::Parse(text, "products.json")) {
        if (catalogue->products.size() > Integration::ProductCatalogue::MAX_PRODUCTS)
            Fuzz::Broken("too many products");
        for (const auto& product : catalogue->products)
            if (product.crystals < 0 || product.crystals > Integration::ProductCatalogue::MAX_CRYSTALS)
                Fuzz::Broken("crystals out of range");
    }
    return 0;
}
