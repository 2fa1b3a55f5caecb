// The cross-promotion readers: the configuration document (and the banners drawn from it for a
// segment) and the video cache's index file, whose every kept address must still name a file inside
// the cache folder.
#include "FuzzSupport.h"

#include "crosspromo/CrossPromoCacheIndex.h"
#include "crosspromo/CrossPromoFeature.h"
#include "crosspromo/CrossPromoFeatureProcessor.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    std::string problem;
    if (auto document = CrossPromo::CrossPromoDocument::Parse(text, "crosspromo.cfg", problem)) {
        for (const auto& [key, feature] : document->features) {
            std::vector<const CrossPromo::CrossPromoFeature::Entry*> entries;
            for (const auto& entry : feature.banners)
                entries.push_back(&entry);
            for (const char* segment : {"default", "country_de", ""})
                (void)CrossPromo::CrossPromoFeatureProcessor::ApplySegmentation(feature, entries, segment);
        }
    }
    if (auto index = CrossPromo::CrossPromoCacheIndex::Parse(text, "index.json", problem)) {
        for (const auto& [url, etag] : index->etags) {
            const std::string name = CrossPromo::CrossPromoCacheIndex::FileNameFor(url);
            if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) std::abort();
        }
        (void)index->Dump();
    }
    return 0;
}
