// What the live-ops server reads of a request: the body of an event batch, the device id and group
// headers, the caller's address and its X-Forwarded-For, looked up in the shipped geolocation table and
// placed in the shipped A/B groups; the store's purchase and receipt-check bodies, and a text taken for a
// receipt. Every event let through holds a JSON object as its parameters; only a receipt the signer
// issued verifies.
#include "liveops/DataFolder.h"
#include "liveops/IpAddress.h"
#include "liveops/PurchaseRequests.h"
#include "liveops/ReceiptSigner.h"
#include "liveops/RequestRules.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {
std::shared_ptr<const LiveOps::DataFolder> g_data;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "broken: %s\n", what.c_str());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_data = LiveOps::DataFolder::Load(KREVOLT_LIVEOPS_DATA_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const LiveOps::ParsedBatch batch = LiveOps::ParseEventBatch(text, LiveOps::BatchLimits{});
    if (batch.events.size() > LiveOps::BatchLimits{}.maxEvents) Broken("more events than a batch may hold");
    for (const auto& event : batch.events) {
        const nlohmann::json parameters = nlohmann::json::parse(event.parametersJson, nullptr, false);
        if (!parameters.is_object()) Broken("parameters that are no object: " + event.parametersJson);
        if (!LiveOps::IsEventName(event.name)) Broken("an event name the protocol refuses: " + event.name);
    }

    (void)LiveOps::IsDeviceId(text);
    (void)LiveOps::IsStreamId(text);
    (void)LiveOps::IsEventName(text);
    if (LiveOps::IsGroupName(text) || LiveOps::IsDeviceId(text)) (void)g_data->Groups().GroupOf(text);

    const LiveOps::TrustedProxies proxies(
        {*LiveOps::IpRange::Parse("10.0.0.0/8"), *LiveOps::IpRange::Parse("::1/128")});
    for (const char* peer : {"10.1.2.3", "::1", "192.0.2.7"}) {
        const std::string client = proxies.ClientAddress(peer, text);
        if (const auto address = LiveOps::IpAddress::Parse(client)) (void)g_data->Geo().Lookup(*address);
    }
    if (const auto address = LiveOps::IpAddress::Parse(text)) (void)g_data->Geo().Lookup(*address);
    if (const auto range = LiveOps::IpRange::Parse(text)) (void)range->Contains(LiveOps::IpAddress{});

    static const LiveOps::ReceiptSigner signer("0123456789abcdef0123456789abcdef");
    const LiveOps::PurchaseRequest purchase = LiveOps::ParsePurchaseRequest(text);
    if (purchase.error.empty()) {
        if (!LiveOps::IsEventName(purchase.productId) || !LiveOps::IsStreamId(purchase.transactionId))
            Broken("a purchase the protocol refuses: " + purchase.productId);
        const LiveOps::ReceiptSigner::Claims claims{purchase.productId, purchase.transactionId, "device-1"};
        if (signer.Verify(signer.Issue(claims)) != claims) Broken("an issued receipt that does not verify");
    }
    const LiveOps::VerifyRequest verify = LiveOps::ParseVerifyRequest(text);
    if (verify.receipts.size() > LiveOps::VerifyRequest::MAX_RECEIPTS) Broken("too many receipts");
    for (const std::string& receipt : verify.receipts)
        (void)signer.Verify(receipt);
    if (signer.Verify(text)) Broken("a receipt made up by the input verifies: " + text);
    return 0;
}
