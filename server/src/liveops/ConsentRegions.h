#pragma once

#include "liveops/GeoTable.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace LiveOps {

// The regions whose players must be asked for consent (consent-regions.json), by country code, with
// the dialog they need and the minimum age of consent there.
class ConsentRegions {
public:
    struct Rule {
        std::string dialogType; // "none": no dialog
        int minAge = 0;
    };

    // {"unknown": {"dialogType": ..., "minAge": ...}, "regions": [{"countryCode": "DE", "dialogType":
    // "gdpr", "minAge": 16}, ...]}. Throws std::invalid_argument naming the entry that is wrong.
    static ConsentRegions FromJson(const nlohmann::json& document);

    // The answer of GET /v1/consent for a caller placed there (nothing: the table does not place it).
    nlohmann::json Answer(const std::optional<GeoTable::Place>& place) const;
    std::size_t Size() const { return _regions.size(); }

private:
    std::map<std::string, Rule> _regions; // by upper-case country code
    Rule _unknown{"gdpr", 16};
};

} // namespace LiveOps
