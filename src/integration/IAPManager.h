#pragma once

#include "integration/ProductInfo.h"
#include "platform/core/Component.h"
#include "platform/services/IPurchasing.h"

#include <string>
#include <vector>

namespace Platform {
class Button;
class KeyValueStore;
} // namespace Platform

namespace Integration {

class IntegrationService;

// Sells the game's products through the platform's purchase interface: configures them, starts
// purchases, processes completed and restored ones and calls each product's reaction. A purchase is
// reported to analytics once ("buyed_iap_<id>") and granted once per transaction: a transaction the
// store hands over again (a run killed before the store heard it was processed) is answered without a
// second grant.
class IAPManager : public Platform::Component, public Platform::IStoreListener {
public:
    static constexpr const char* BOUGHT_PREFIX = "buyed_iap_";
    // The transactions whose reactions have run, the latest last.
    static constexpr const char* GRANTED_KEY = "iap_granted_transactions";
    static constexpr std::size_t GRANTED_KEPT = 64;

    struct Deps {
        Platform::IPurchasing& purchasing;
        IntegrationService& integrationService;
        Platform::KeyValueStore& store;
        std::string platformName; // for the restore's warning on a platform without a restore
        Platform::Button* restoreButton = nullptr;
    };
    // The set-up: the restore button, the products, the purchase interface started with this listener.
    void Init(const Deps& deps, std::vector<ProductInfo> products);

    // The restore button, once the interface has made it.
    void SetRestoreButton(Platform::Button& button);
    void InitiatePurchase(const std::string& productId);
    void Restore() { Restore(true); }
    void Restore(bool withIOS);

    void OnInitialized(Platform::IStoreController& controller,
                       Platform::IExtensionProvider& extensions) override;
    void OnInitializeFailed(Platform::InitializationFailureReason reason) override;
    Platform::PurchaseProcessingResult ProcessPurchase(const Platform::Product& product) override;
    void OnPurchaseFailed(const Platform::Product* product, Platform::PurchaseFailureReason reason) override;

    bool IsInitialized() const { return _storeController != nullptr; }
    const std::vector<ProductInfo>& Products() const { return _products; }
    Platform::IStoreController* StoreController() const { return _storeController; }

private:
    void OnRestored(bool success);
    bool WasGranted(const std::string& transactionId) const;
    void NoteGranted(const std::string& transactionId);

    Platform::Button* _restoreButton = nullptr;
    std::vector<ProductInfo> _products;
    IntegrationService* _integrationService = nullptr;
    Platform::KeyValueStore* _prefs = nullptr;
    std::string _platformName;
    Platform::IExtensionProvider* _extensionProvider = nullptr;
    Platform::IStoreController* _storeController = nullptr;
};

} // namespace Integration
