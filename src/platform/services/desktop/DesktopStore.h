#pragma once

#include "platform/services/IHttpClient.h"
#include "platform/services/IPurchasing.h"
#include "platform/services/desktop/ReceiptBook.h"
#include "platform/services/liveops/LiveOpsEndpoint.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The game's own store on the desktop, where no store SDK exists: its sheet over the game asks the
// player to buy, the live-ops server takes the payment and signs the receipt, and the receipts live in
// the data folder (`ReceiptBook`). A purchase paid for and not yet processed by the game is handed to
// the listener again at the next start; the receipts kept are checked with the server at every start,
// and one it does not confirm (forged, altered, another device's) is dropped. Without a server the
// store is unavailable and says so.
class DesktopStore final : public IPurchasing,
                           public IStoreController,
                           public IExtensionProvider,
                           public IDesktopStoreExtensions {
public:
    // Faults a real store has, played on demand (`--store-faults`).
    enum class Fault { None, Cancel, Fail, Pending, CrashBeforeFinish };
    static std::optional<Fault> FaultOf(std::string_view name); // "" is None
    static constexpr const char* STORE_NAME = "Desktop store";
    // How long a pending purchase waits for its approval, in seconds of real time.
    static constexpr float PENDING_SECONDS = 3.0f;

    struct Options {
        std::optional<LiveOps::LiveOpsEndpoint> server; // none: the store is unavailable
        std::filesystem::path dataDir;
        std::vector<Product> listing; // titles and prices of what the store sells
        Fault fault = Fault::None;
    };

    DesktopStore(IHttpClient& http, Options options);
    ~DesktopStore() override;
    DesktopStore(const DesktopStore&) = delete;
    DesktopStore& operator=(const DesktopStore&) = delete;

    // Where the offers and notices show (the interface's; none headless without screens).
    void SetSheet(IPurchaseSheet* sheet) { _sheet = sheet; }
    // Once a frame: a pending purchase's approval comes when its time is up.
    void Tick(float unscaledDelta);

    void Initialize(const std::vector<ProductDefinition>& products, IStoreListener& listener) override;
    const std::vector<Product>& Products() const override { return _products; }
    const Product* WithId(const std::string& id) const override;
    void InitiatePurchase(const std::string& id) override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;
    IDesktopStoreExtensions* Desktop() override { return this; }
    void RestoreTransactions(std::function<void(bool)> done) override;

    bool Available() const { return _initialized; }
    bool Busy() const { return _busy; }
    const ReceiptBook& Book() const { return _book; }

private:
    Product* Find(const std::string& id);
    // The server confirmed the receipt this run (checked at the start, or just paid).
    bool Verified(const std::string& transactionId) const;
    void VerifyKept();
    void Resume();
    void Pay(const std::string& transactionId);
    void Paid(const std::string& transactionId, std::string receipt);
    void Deliver(const std::string& transactionId);
    void Finish(const std::string& transactionId);
    void Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& notice);
    void Unavailable(const std::string& why);

    IHttpClient& _http;
    Options _options;
    ReceiptBook _book;
    IStoreListener* _listener = nullptr;
    IPurchaseSheet* _sheet = nullptr;
    std::vector<Product> _products;
    std::vector<std::string> _verified; // transactions whose receipts the server confirmed this run
    bool _initialized = false;
    bool _busy = false; // a purchase between Buy and its end (one at a time, as a store's sheet)
    std::string _pendingTransaction;
    float _pendingLeft = 0.0f;
    std::shared_ptr<DesktopStore*> _self;
};

} // namespace Platform
