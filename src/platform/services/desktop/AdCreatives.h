#pragma once

#include "platform/services/IAdPresenter.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace Platform {

// The creatives of the studio's own ad network (assets/ads/creatives.json):
// {"creatives": [{"id", "title", "tagline", "image", "closeAfterSeconds", "durationSeconds"}]}.
// At most 32 creatives; ids of 1 to 32 letters, digits, "-" or "_"; texts up to 80 characters; an
// image path inside the assets folder ending in ".png"; times of 0 to 60 seconds. A creative that
// breaks a rule is left out with a warning naming `source`; a broken document gives none.
std::vector<AdCreative> ParseAdCreatives(std::string_view text, std::string_view source);
std::vector<AdCreative> LoadAdCreatives(const std::filesystem::path& file);

} // namespace Platform
