/*
 * Connects the game's product list to the platform store. Init passes the definitions to the
 * purchase interface, which reports back through the listener methods; buying and restoring work
 * only after OnInitialized has supplied the controller and extensions. New purchases go through
 * ProcessPurchase, which keeps its notes in the key-value store, while restored ones go through
 * OnRestored and only run the product's reaction.
 */
#include "integration/IAPManager.h"

#include "integration/IntegrationService.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "util/ListText.h"

#include <algorithm>

namespace Integration {

void IAPManager::Init(const Deps& deps, std::vector<ProductInfo> products) {
    _integrationService = &deps.integrationService;
    _prefs = &deps.store;
    _platformName = deps.platformName;
    _restoreButton = deps.restoreButton;
    _products = std::move(products);
    if (_restoreButton) SetRestoreButton(*_restoreButton);
    std::vector<Platform::ProductDefinition> definitions;
    for (const ProductInfo& product : _products)
        definitions.push_back({product.Id(), product.ProductType()});
    // Started last: the interface may call this listener straight away, and those methods need the
    // products and the store set above.
    deps.purchasing.Initialize(definitions, *this);
}

void IAPManager::SetRestoreButton(Platform::Button& button) {
    _restoreButton = &button;
    _restoreButton->AddListener([this] { Restore(); });
}

void IAPManager::OnInitialized(Platform::IStoreController& controller,
                               Platform::IExtensionProvider& extensions) {
    _storeController = &controller;
    _extensionProvider = &extensions;
    // Restoring at each successful start gives owned products back without a button press. Their
    // reactions therefore run again in every such run and have to bear repetition.
    Restore(false);
}

// The controller stays null, so IsInitialized remains false and later purchase attempts are logged
// and dropped.
void IAPManager::OnInitializeFailed(Platform::InitializationFailureReason reason) {
    Platform::Log::Error(std::string("IAP Init failed ") + Platform::ToString(reason));
}

void IAPManager::InitiatePurchase(const std::string& productId) {
    if (!_storeController) {
        Platform::Log::Error("Purchase failed because Purchasing was not initialized correctly");
        return;
    }
    _storeController->InitiatePurchase(productId);
}

void IAPManager::Restore(bool withIOS) {
    (void)withIOS; // the Apple stores' restore: no such store on this platform
    if (!_extensionProvider) {
        Platform::Log::Error("No extention provider");
        return;
    }
    // Only a platform with desktop extensions can restore; elsewhere the request ends in a
    // warning.
    if (Platform::IDesktopStoreExtensions* desktop = _extensionProvider->Desktop()) {
        desktop->RestoreTransactions([this](bool success) { OnRestored(success); });
        return;
    }
    Platform::Log::Warning(_platformName +
                           " is not a supported platform for the Codeless IAP restore button");
}

void IAPManager::OnRestored(bool success) {
    Platform::Log::Dev(std::string("OnRestored ") + (success ? "True" : "False"));
    if (!success || !_storeController) return;
    for (const Platform::Product& product : _storeController->Products()) {
        Platform::Log::Dev("Product has reciept " + std::string(product.hasReceipt ? "True" : "False"));
        if (!product.hasReceipt) continue;
        // Matching is by product id, without looking at or adding to the granted transactions, and
        // nothing is sent to analytics. A restore is thus not held back by an earlier grant.
        for (const ProductInfo& info : _products)
            if (info.Id() == product.definition.id) info.Invoke();
    }
}

Platform::PurchaseProcessingResult IAPManager::ProcessPurchase(const Platform::Product& product) {
    // Without a receipt nothing is granted, and Pending tells the store that the purchase is not
    // finished.
    if (!product.hasReceipt) return Platform::PurchaseProcessingResult::Pending;
    // A purchase without a transaction id cannot be recognised later, so it skips this check and
    // is granted each time it is handed over.
    if (!product.transactionId.empty() && WasGranted(product.transactionId)) {
        Platform::Log::Dev("IAP: transaction " + product.transactionId + " was granted before; not again");
        return Platform::PurchaseProcessingResult::Complete;
    }
    for (const ProductInfo& info : _products) {
        if (info.Id() != product.definition.id) continue;
        const std::string label = BOUGHT_PREFIX + info.Id();
        // This mark belongs to the product, not to the transaction. Buying product "a" twice under
        // two transaction ids reports "buyed_iap_a" the first time only, but runs the reaction
        // both times.
        if (_prefs->GetInt(label, 0) == 0) {
            _integrationService->IAPBuyed(label);
            _prefs->SetInt(label, 1);
            _prefs->Flush();
        }
        info.Invoke();
    }
    // The grant and the note that it was made reach the disk in one flush.
    if (!product.transactionId.empty()) NoteGranted(product.transactionId);
    _prefs->Flush();
    return Platform::PurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const Platform::Product* product, Platform::PurchaseFailureReason reason) {
    Platform::Log::Dev(std::string("IAP: purchase failed: ") + Platform::ToString(reason));
    // The store may report a failure without a product, so the pointer is checked before the
    // receipt.
    if (!product || !product->hasReceipt) return;
    // The store already holds the product (a non-consumable bought before): it is the player's again.
    for (const ProductInfo& info : _products)
        if (info.Id() == product->definition.id) info.Invoke();
}

// The caller passes only non-empty ids, so an empty entry from splitting an empty list could not
// match.
bool IAPManager::WasGranted(const std::string& transactionId) const {
    const auto granted = Util::ListText::Split(_prefs->GetString(GRANTED_KEY, ""));
    return std::find(granted.begin(), granted.end(), transactionId) != granted.end();
}

void IAPManager::NoteGranted(const std::string& transactionId) {
    std::vector<std::string> granted;
    const std::string kept = _prefs->GetString(GRANTED_KEY, "");
    // Empty text is not split, so the first id starts a list of its own with no blank entry before
    // it.
    if (!kept.empty()) granted = Util::ListText::Split(kept);
    granted.push_back(transactionId);
    // The oldest ids leave from the front: with 64 kept, a new one makes 65 and the first is
    // erased. An id that has left the list is no longer recognised as granted.
    if (granted.size() > GRANTED_KEPT)
        granted.erase(granted.begin(),
                      granted.begin() + static_cast<std::ptrdiff_t>(granted.size() - GRANTED_KEPT));
    _prefs->SetString(GRANTED_KEY, Util::ListText::Join(granted));
}

} // namespace Integration
