/*
 * Turns the raw body of a purchase or receipt check into a checked struct. Both parsers go through
 * ParseObject, then test the members they need and stop at the first fault. Bad input is reported
 * through the error text: while it is empty, the other fields are filled and within their limits.
 */
#include "liveops/PurchaseRequests.h"

#include "liveops/ReceiptSigner.h"
#include "liveops/RequestRules.h"

#include <nlohmann/json.hpp>

namespace LiveOps {
namespace {

constexpr int MAX_DEPTH = 8;

// The body as a JSON object, or the reason it is not one.
nlohmann::json ParseObject(std::string_view body, std::string& error) {
    // Works on the raw text, so a body nested too deep is refused before a tree is built for it.
    if (NestsDeeperThan(body, MAX_DEPTH)) {
        error = "the body nests too deep";
        return {};
    }
    // The last argument makes bad JSON give a discarded value instead of an exception.
    nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "the body is not a JSON object";
        return {};
    }
    return root;
}

} // namespace

PurchaseRequest ParsePurchaseRequest(std::string_view body) {
    PurchaseRequest request;
    const nlohmann::json root = ParseObject(body, request.error);
    if (!request.error.empty()) return request;
    const auto product = root.find("productId");
    if (product == root.end() || !product->is_string() || !IsEventName(product->get<std::string>())) {
        request.error = "productId must be 1 to 64 of A-Z a-z 0-9 _ . -";
        return request;
    }
    const auto transaction = root.find("transactionId");
    if (transaction == root.end() || !transaction->is_string() ||
        !IsStreamId(transaction->get<std::string>())) {
        request.error = "transactionId must be 8 to 64 of A-Z a-z 0-9 _ -";
        return request;
    }
    // Copied only once both members have passed, so a refused request carries neither.
    request.productId = product->get<std::string>();
    request.transactionId = transaction->get<std::string>();
    return request;
}

VerifyRequest ParseVerifyRequest(std::string_view body) {
    VerifyRequest request;
    const nlohmann::json root = ParseObject(body, request.error);
    if (!request.error.empty()) return request;
    const auto receipts = root.find("receipts");
    if (receipts == root.end() || !receipts->is_array() || receipts->empty() ||
        receipts->size() > VerifyRequest::MAX_RECEIPTS) {
        request.error = "receipts must be a list of 1 to 64 texts";
        return request;
    }
    for (const auto& receipt : *receipts) {
        // The type test must come first: get_ref throws on a value that is not a string.
        if (!receipt.is_string() ||
            receipt.get_ref<const std::string&>().size() > ReceiptSigner::MAX_RECEIPT_BYTES) {
            request.error = "receipts must be a list of texts of at most 2048 bytes";
            // Drops the texts already taken, so an error never comes with half a list.
            request.receipts.clear();
            return request;
        }
        request.receipts.push_back(receipt.get<std::string>());
    }
    return request;
}

} // namespace LiveOps
