/*
 * Names the store's failure reasons as text, one overload for each enum. The results are string
 * literals, so they stay valid for the whole run and must not be freed.
 */
#include "platform/services/IPurchasing.h"

namespace Platform {

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::DuplicateTransaction:
        return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
        return "NoProductsAvailable";
    }
    // Reached only by a value outside the enum, such as a cast integer; this enum has no Unknown,
    // so a listed reason's name is given.
    return "PurchasingUnavailable";
}

} // namespace Platform
