/*
 * Converts an impression from the SDK's structure into the record that analytics sends, then into
 * JSON text. From copies the fields under their reported names and cleans the revenue; ToJson
 * writes them out one by one.
 */
#include "ads/mediation/MediationImpressionObject.h"

#include "platform/json/JsonRecord.h"

#include <cmath>

namespace Ads::Mediation {

// Revenue is the one field that may change: NaN or infinity becomes 0.0, as JSON has no number for
// either, while 0.0125 passes through as it is.
MediationImpressionObject MediationImpressionObject::From(const Platform::AdImpressionData& d) {
    MediationImpressionObject o;
    o.id = d.id;
    o.adgroup_name = d.adgroupName;
    o.adgroup_id = d.adgroupId;
    o.adgroup_priority = d.adgroupPriority;
    o.adgroup_type = d.adgroupType;
    o.adunit_format = d.adunitFormat;
    o.adunit_id = d.adunitId;
    o.adunit_name = d.adunitName;
    o.network_name = d.networkName;
    o.network_placement_id = d.networkPlacementId;
    o.app_version = d.appVersion;
    o.country = d.country;
    o.currency = d.currency;
    o.precision = d.precision;
    // A figure that is no number is reported as none.
    o.publisher_revenue = std::isfinite(d.publisherRevenue) ? d.publisherRevenue : 0.0;
    return o;
}

std::string MediationImpressionObject::ToJson() const {
    // Keys come out in the order they are assigned, so moving a line below changes the text that
    // is sent.
    Platform::OrderedJson j = Platform::OrderedJson::object();
    j["id"] = id;
    j["adgroup_name"] = adgroup_name;
    j["adgroup_id"] = adgroup_id;
    j["adgroup_priority"] = adgroup_priority;
    j["adgroup_type"] = adgroup_type;
    j["adunit_format"] = adunit_format;
    j["adunit_id"] = adunit_id;
    j["adunit_name"] = adunit_name;
    j["network_name"] = network_name;
    j["network_placement_id"] = network_placement_id;
    j["app_version"] = app_version;
    j["country"] = country;
    j["currency"] = currency;
    j["precision"] = precision;
    j["publisher_revenue"] = publisher_revenue;
    return Platform::DumpCompact(j);
}

} // namespace Ads::Mediation
