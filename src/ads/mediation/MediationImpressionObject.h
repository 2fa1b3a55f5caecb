#pragma once

#include "platform/services/IAdMediation.h"

#include <string>

namespace Ads::Mediation {

// An impression as the analytics event carries it.
struct MediationImpressionObject {
    std::string id;
    std::string adgroup_name;
    std::string adgroup_id;
    int adgroup_priority = 0;
    std::string adgroup_type;
    std::string adunit_format;
    std::string adunit_id;
    std::string adunit_name;
    std::string network_name;
    std::string network_placement_id;
    std::string app_version;
    std::string country;
    std::string currency;
    std::string precision;
    double publisher_revenue = 0.0;

    static MediationImpressionObject From(const Platform::AdImpressionData& data);
    // The members in the order above, compact.
    std::string ToJson() const;
};

} // namespace Ads::Mediation
