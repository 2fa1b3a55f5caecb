#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

// The platform's purchase interface: a store that sells the products the game configures, reports
// each completed purchase to the game's listener until the game says it has processed it, and gives
// owned products back (restore).
enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

// A product as the store knows it: its listing and, while the player owns it or a purchase of it
// waits to be processed, its receipt.
struct Product {
    ProductDefinition definition;
    std::string title;
    std::string price; // the listing's price, as the store shows it
    bool hasReceipt = false;
    std::string receipt;
    std::string transactionId;
};

enum class PurchaseProcessingResult { Complete, Pending };
enum class PurchaseFailureReason {
    UserCancelled,
    PaymentDeclined,
    PurchasingUnavailable,
    ProductUnavailable,
    ExistingPurchasePending,
    DuplicateTransaction,
    Unknown
};
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable };

const char* ToString(PurchaseFailureReason reason);
const char* ToString(InitializationFailureReason reason);

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual const std::vector<Product>& Products() const = 0;
    // Null for an id the store does not sell.
    virtual const Product* WithId(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& id) = 0;
    // A purchase the listener answered Pending for is processed now.
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
};

// The store-specific extensions behind a restore button. Each is null where its store is not the one
// the game runs on.
class IDesktopStoreExtensions {
public:
    virtual ~IDesktopStoreExtensions() = default;
    // The products whose kept receipts the store confirms again hold their receipts; `done(success)`.
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    virtual IDesktopStoreExtensions* Desktop() = 0;
};

// Every callback comes on the main thread.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product* product, PurchaseFailureReason reason) = 0;
};

class IPurchasing {
public:
    virtual ~IPurchasing() = default;
    // Once: the listener hears OnInitialized or OnInitializeFailed, and later the purchases.
    virtual void Initialize(const std::vector<ProductDefinition>& products, IStoreListener& listener) = 0;
};

// A store's sheet over the game: the product, its price, and the player's Buy or Cancel; or a notice.
class IPurchaseSheet {
public:
    struct Offer {
        std::string title;
        std::string price;
        std::string storeName; // shown on the sheet, so the player knows whose store it is
    };
    virtual ~IPurchaseSheet() = default;
    virtual void ShowOffer(const Offer& offer, std::function<void(bool buy)> answer) = 0;
    // A message with only a close button ("Purchase pending", "Store unavailable").
    virtual void ShowNotice(const std::string& title, const std::string& text) = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() const = 0;
};

} // namespace Platform
