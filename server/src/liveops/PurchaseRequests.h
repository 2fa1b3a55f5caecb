#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace LiveOps {

// The bodies of the store's requests, checked member by member; `error` names what is wrong.
struct PurchaseRequest {
    std::string error;
    std::string productId;     // 1 to 64 of A-Z a-z 0-9 _ . -
    std::string transactionId; // 8 to 64 of A-Z a-z 0-9 _ -, chosen by the game for each purchase
};
PurchaseRequest ParsePurchaseRequest(std::string_view body);

struct VerifyRequest {
    static constexpr std::size_t MAX_RECEIPTS = 64;
    std::string error;
    std::vector<std::string> receipts; // 1 to MAX_RECEIPTS texts
};
VerifyRequest ParseVerifyRequest(std::string_view body);

} // namespace LiveOps
