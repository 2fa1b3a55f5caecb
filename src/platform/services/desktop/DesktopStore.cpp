/*
 * Sells products through the live-ops server and records each purchase in a receipt book on disk
 * before asking for payment, so a run that ends early can be taken up again. Initialize lists the
 * products and has the kept receipts checked; the store then opens and Resume picks up what was
 * left. A new purchase goes from the offer sheet to Pay, Paid, Deliver and Finish, its entry
 * moving from Asked or Pending to Unfinished, and then to Owned or out of the book. Server and
 * sheet callbacks hold a weak _self and do nothing once the store is gone.
 */
#include "platform/services/desktop/DesktopStore.h"

#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>

namespace Platform {
namespace {

constexpr std::size_t MAX_ANSWER_BYTES = 64 * 1024;

// A retry sends the same body, so a repeated purchase request carries the same transaction id and
// is not a second purchase.
HttpRequest JsonPost(const LiveOps::LiveOpsEndpoint& server, std::string_view path, const OrderedJson& body) {
    HttpRequest request = server.Request(HttpRequest::Method::Post, path);
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = body.dump();
    request.timeoutSeconds = 10.0;
    request.maxResponseBytes = MAX_ANSWER_BYTES;
    request.retry.attempts = 3;
    return request;
}

// The members of a server answer the store reads; nothing when the body is not that object.
std::optional<OrderedJson> AnswerObject(const HttpResponse& response) {
    try {
        OrderedJson root = ParseJson(response.body, "store answer");
        if (root.is_object()) return root;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

// An empty name counts as no fault; nullopt is kept for a name that is not known, so the caller
// can tell the two apart.
std::optional<DesktopStore::Fault> DesktopStore::FaultOf(std::string_view name) {
    if (name.empty() || name == "none") return Fault::None;
    if (name == "cancel") return Fault::Cancel;
    if (name == "fail") return Fault::Fail;
    if (name == "pending") return Fault::Pending;
    if (name == "crash-before-finish") return Fault::CrashBeforeFinish;
    return std::nullopt;
}

// The path comes from _options, not from the parameter, which has been moved from by then. This
// needs _options to be declared before _book.
DesktopStore::DesktopStore(IHttpClient& http, Options options)
    : _http(http), _options(std::move(options)), _book(_options.dataDir / ReceiptBook::FILE_NAME),
      _self(std::make_shared<DesktopStore*>(this)) {}

// A callback that has already locked _self keeps the pointer's holder alive past this point. The
// null tells it that the store is gone, which is why callbacks test both alive and *alive.
DesktopStore::~DesktopStore() {
    *_self = nullptr;
}

void DesktopStore::Initialize(const std::vector<ProductDefinition>& products, IStoreListener& listener) {
    _listener = &listener;
    // WithId and Find return pointers into this vector, so another Initialize makes the earlier
    // ones invalid.
    _products.clear();
    for (const ProductDefinition& definition : products) {
        Product product;
        product.definition = definition;
        product.title = definition.id;
        // A product without a listing is still offered, with its id as the title and the price
        // left at its default. If the listing names an id twice, the later one wins.
        for (const Product& listed : _options.listing)
            if (listed.definition.id == definition.id) {
                product.title = listed.title;
                product.price = listed.price;
            }
        _products.push_back(std::move(product));
    }
    // Leaves before the book is loaded; _initialized is not set, so purchases are answered as
    // unavailable.
    if (!_options.server) return Unavailable("no live-ops server (--liveops URL)");
    _book.Load();
    VerifyKept();
}

// The kept receipts are checked with the server before the store opens: only those it confirms stand.
void DesktopStore::VerifyKept() {
    // Filled in step with `transactions`: receipt i belongs to transaction i, and the answer is
    // matched by that position.
    OrderedJson receipts = OrderedJson::array();
    std::vector<std::string> transactions;
    for (const ReceiptBook::Entry& entry : _book.Entries())
        if (!entry.receipt.empty() && receipts.size() < 64) {
            receipts.push_back(entry.receipt);
            transactions.push_back(entry.transactionId);
        }
    // Set before the answer is known. That does no harm: nothing reads it until the store opens,
    // and a refused receipt has left the book by then.
    _verified.assign(transactions.begin(), transactions.end());
    const auto kept = std::count_if(_book.Entries().begin(), _book.Entries().end(),
                                    [](const ReceiptBook::Entry& e) { return !e.receipt.empty(); });
    // With 70 receipts, 64 are sent. The other six stay in the book but are not Verified, so this
    // run neither shows them as owned nor delivers them.
    if (static_cast<std::ptrdiff_t>(transactions.size()) < kept)
        Log::Warning("desktop store: " + _book.File().string() +
                     ": more receipts than one check takes; only the "
                     "first 64 count this run, the others are kept");
    // Holds a plain `this`, so the callbacks below call it only after their alive test. The
    // receipts go onto the products before OnInitialized, so the listener sees what is owned, and
    // Resume comes last because it can call ProcessPurchase.
    const auto open = [this] {
        _initialized = true;
        for (const ReceiptBook::Entry& entry : _book.Entries())
            if (entry.state == ReceiptBook::State::Owned && Verified(entry.transactionId))
                if (Product* product = Find(entry.productId)) {
                    product->hasReceipt = true;
                    product->receipt = entry.receipt;
                    product->transactionId = entry.transactionId;
                }
        Log::Dev("desktop store: open, " + std::to_string(_book.Entries().size()) + " purchases kept");
        _listener->OnInitialized(*this, *this);
        Resume();
    };
    std::weak_ptr<DesktopStore*> self = _self;
    if (receipts.empty()) {
        // Nothing to check: the store opens once the server answers at all, as a store that is online.
        HttpRequest ping = _options.server->Request(HttpRequest::Method::Get, "/v1/ping");
        ping.timeoutSeconds = 10.0;
        ping.maxResponseBytes = MAX_ANSWER_BYTES;
        ping.retry.attempts = 2;
        _http.Send(std::move(ping), [self, open](const HttpResponse& response) {
            const auto alive = self.lock();
            if (!alive || !*alive) return;
            if (!response.Ok())
                return (*alive)->Unavailable("the live-ops server did not answer: " + response.Describe());
            open();
        });
        return;
    }
    _http.Send(
        JsonPost(*_options.server, "/v1/receipts/verify", {{"receipts", receipts}}),
        [self, transactions, open](const HttpResponse& response) {
            const auto alive = self.lock();
            if (!alive || !*alive) return;
            DesktopStore& store = **alive;
            const auto answer = response.Ok() ? AnswerObject(response) : std::nullopt;
            // An answer that fails as a whole removes nothing from the book: the store stays
            // closed and the receipts are there for the next start. The sizes must agree, or
            // results would be read against the wrong transactions.
            if (!answer || !answer->contains("results") || !(*answer)["results"].is_array() ||
                (*answer)["results"].size() != transactions.size()) {
                store.Unavailable(
                    "the server did not check the kept receipts: " +
                    (response.Ok() ? std::string("an answer that does not read") : response.Describe()));
                return;
            }
            bool dropped = false;
            for (std::size_t i = 0; i < transactions.size(); ++i) {
                const OrderedJson& result = (*answer)["results"][i];
                // Only a real boolean true counts; a missing member, a string "true" or a 1 is a
                // refusal.
                const bool valid = result.is_object() && result.contains("valid") &&
                                   result["valid"].is_boolean() && result["valid"].get<bool>();
                ReceiptBook::Entry* entry = store._book.Find(transactions[i]);
                // The product must agree as well: a genuine receipt for one product does not stand
                // under an entry that names another.
                const bool matches = valid && entry && result.contains("productId") &&
                                     result["productId"].is_string() &&
                                     result["productId"].get<std::string>() == entry->productId;
                if (matches || !entry) continue;
                // Written before Remove, because `entry` points into the book and must not be used
                // after it.
                Log::Warning("desktop store: " + store._book.File().string() + ": the receipt of " +
                             entry->productId + " (transaction " + entry->transactionId +
                             ") is refused by the server (forged, altered or another device's); dropped");
                store._book.Remove(transactions[i]);
                dropped = true;
            }
            // One write for all the receipts dropped, and before open() goes on to use the book.
            if (dropped) store._book.Save();
            open();
        });
}

// What a run that ended early left: payments asked for or held back are asked again (the server
// answers the same receipt), and paid purchases go to the game.
void DesktopStore::Resume() {
    // The ids are collected first, since Deliver and Pay can lead to entries being removed, which
    // would upset a loop over the book.
    std::vector<std::string> unfinished, unpaid;
    for (const ReceiptBook::Entry& entry : _book.Entries()) {
        // A paid purchase whose receipt was not among those checked is left for a later start.
        if (entry.state == ReceiptBook::State::Unfinished && Verified(entry.transactionId))
            unfinished.push_back(entry.transactionId);
        if (entry.state == ReceiptBook::State::Asked || entry.state == ReceiptBook::State::Pending)
            unpaid.push_back(entry.transactionId);
    }
    for (const std::string& transaction : unfinished) {
        Log::Dev("desktop store: transaction " + transaction +
                 " was paid and not yet processed; processing it");
        Deliver(transaction);
    }
    // A Pending entry is paid for straight away here, without the wait that Tick gives a new one.
    // _busy is set after the deliveries above because Deliver clears it.
    for (const std::string& transaction : unpaid) {
        _busy = true;
        Pay(transaction);
    }
}

bool DesktopStore::Verified(const std::string& transactionId) const {
    return std::find(_verified.begin(), _verified.end(), transactionId) != _verified.end();
}

const Product* DesktopStore::WithId(const std::string& id) const {
    for (const Product& product : _products)
        if (product.definition.id == id) return &product;
    return nullptr;
}

// Casting const away is allowed here: this method is not const, so the products it reaches are not
// either.
Product* DesktopStore::Find(const std::string& id) {
    return const_cast<Product*>(WithId(id));
}

void DesktopStore::InitiatePurchase(const std::string& id) {
    Product* product = Find(id);
    if (!_initialized)
        return Fail(id, PurchaseFailureReason::PurchasingUnavailable, "The store is unavailable.");
    if (!product)
        return Fail(id, PurchaseFailureReason::ProductUnavailable, "This product is not sold here.");
    if (_busy) return Fail(id, PurchaseFailureReason::ExistingPurchasePending, "A purchase is under way.");
    // Owned already: never charged twice; the failure carries the receipt, so the game grants it again.
    if (product->definition.type != ProductType::Consumable && product->hasReceipt)
        return Fail(id, PurchaseFailureReason::DuplicateTransaction, "You own this already.");
    if (!_sheet) return Fail(id, PurchaseFailureReason::PurchasingUnavailable, "");
    // Set before the sheet is shown: if the sheet answered from inside ShowOffer, setting it
    // afterwards would undo what the callback did.
    _busy = true;
    std::weak_ptr<DesktopStore*> self = _self;
    _sheet->ShowOffer({product->title, product->price, STORE_NAME}, [self, id](bool buy) {
        const auto alive = self.lock();
        if (!alive || !*alive) return;
        DesktopStore& store = **alive;
        store._busy = false;
        if (!buy) return store.Fail(id, PurchaseFailureReason::UserCancelled, "");
        // The cancel and fail faults end here, before an entry is made, so they leave no trace in
        // the book.
        switch (store._options.fault) {
        case Fault::Cancel:
            return store.Fail(id, PurchaseFailureReason::UserCancelled, "Purchase cancelled.");
        case Fault::Fail:
            return store.Fail(id, PurchaseFailureReason::PaymentDeclined, "Payment declined.");
        default:
            break;
        }
        ReceiptBook::Entry entry;
        entry.transactionId = LiveOps::RandomHexId();
        entry.productId = id;
        entry.state =
            store._options.fault == Fault::Pending ? ReceiptBook::State::Pending : ReceiptBook::State::Asked;
        store._book.Entries().push_back(entry);
        // The entry must be on disk before the server is asked. If the run ended after a charge
        // with nothing written, the transaction id would be lost and the payment could not be
        // asked for again. When the write fails, the entry is taken back and no payment is
        // requested.
        if (!store._book.Save()) {
            store._book.Remove(entry.transactionId);
            return store.Fail(id, PurchaseFailureReason::Unknown, "The purchase could not be recorded.");
        }
        store._busy = true;
        if (entry.state == ReceiptBook::State::Pending) {
            Log::Dev("desktop store: transaction " + entry.transactionId + " pending approval");
            // From here Tick carries the purchase on: it counts the time down and then calls Pay.
            store._pendingTransaction = entry.transactionId;
            store._pendingLeft = PENDING_SECONDS;
            if (store._sheet)
                store._sheet->ShowNotice("Purchase pending", "It completes once it is approved.");
            return;
        }
        store.Pay(entry.transactionId);
    });
}

void DesktopStore::Tick(float unscaledDelta) {
    if (_pendingTransaction.empty()) return;
    _pendingLeft -= unscaledDelta;
    if (_pendingLeft > 0.0f) return;
    // The transaction being empty is the sign that nothing is pending. A moved-from string need
    // not be empty, hence the explicit clear.
    const std::string transaction = std::move(_pendingTransaction);
    _pendingTransaction.clear();
    Log::Dev("desktop store: transaction " + transaction + " approved");
    Pay(transaction);
}

void DesktopStore::Pay(const std::string& transactionId) {
    const ReceiptBook::Entry* entry = _book.Find(transactionId);
    if (!entry || !_options.server) return;
    std::weak_ptr<DesktopStore*> self = _self;
    // Copied because the answer comes later, when `entry` may no longer point to anything in the
    // book.
    const std::string productId = entry->productId;
    _http.Send(
        JsonPost(*_options.server, "/v1/purchases",
                 {{"productId", productId}, {"transactionId", transactionId}}),
        [self, transactionId, productId](const HttpResponse& response) {
            const auto alive = self.lock();
            if (!alive || !*alive) return;
            DesktopStore& store = **alive;
            const auto answer = response.Ok() ? AnswerObject(response) : std::nullopt;
            // An empty receipt, or one above the book's size limit, counts as none. With a 200
            // status such an answer ends in the last case below, and the entry is kept.
            const bool receipt =
                answer && answer->contains("receipt") && (*answer)["receipt"].is_string() &&
                !(*answer)["receipt"].get<std::string>().empty() &&
                (*answer)["receipt"].get<std::string>().size() <= ReceiptBook::MAX_RECEIPT_BYTES;
            if (receipt) return store.Paid(transactionId, (*answer)["receipt"].get<std::string>());
            // Only a 4xx status settles the matter: a 402 removes the entry, while a 503 or a lost
            // connection leaves it as it was, to be asked about again.
            if (response.Answered() && response.status >= 400 && response.status < 500) {
                // The server refused the payment: nothing was charged.
                Log::Warning("desktop store: the server refused the purchase of " + productId + ": " +
                             response.Describe());
                store._book.Remove(transactionId);
                store._book.Save();
                return store.Fail(productId, PurchaseFailureReason::PaymentDeclined, "Payment declined.");
            }
            // No answer: whether it was charged is not known, so it is asked again at the next
            // start (the same transaction gets the same receipt, never a second charge).
            Log::Warning("desktop store: no answer to the purchase of " + productId + " (" +
                         response.Describe() + "); it is asked again at the next start");
            store.Fail(productId, PurchaseFailureReason::PurchasingUnavailable, "The store did not answer.");
        });
}

// Receipt and state are saved before the game hears of the purchase. If the run ends in between,
// Resume finds the entry Unfinished and delivers it.
void DesktopStore::Paid(const std::string& transactionId, std::string receipt) {
    ReceiptBook::Entry* entry = _book.Find(transactionId);
    if (!entry) return;
    entry->state = ReceiptBook::State::Unfinished;
    entry->receipt = std::move(receipt);
    _verified.push_back(transactionId); // signed by the server just now
    _book.Save();
    if (_options.fault == Fault::CrashBeforeFinish) {
        // The process dies between the store's answer and the game's processing, as a killed app does.
        Log::Warning(
            "desktop store: transaction " + transactionId +
            " paid; the process is killed before it is processed (--store-faults crash-before-finish)");
        // SIGKILL cannot be handled and flushes nothing, so the warning could be lost without
        // these calls.
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        std::raise(SIGKILL);
    }
    if (_sheet) _sheet->Hide();
    Deliver(transactionId);
}

void DesktopStore::Deliver(const std::string& transactionId) {
    const ReceiptBook::Entry* entry = _book.Find(transactionId);
    Product* product = entry ? Find(entry->productId) : nullptr;
    // The entry stays Unfinished, so a later start that does list the product can deliver it.
    if (!product) {
        if (entry)
            Log::Warning("desktop store: a purchase of " + entry->productId +
                         ", which the game does not sell; kept");
        return;
    }
    product->hasReceipt = true;
    product->receipt = entry->receipt;
    product->transactionId = entry->transactionId;
    _busy = false;
    // Any other result leaves the entry Unfinished until ConfirmPendingPurchase; without that
    // call, the next start delivers it again. The game must therefore cope with seeing one
    // transaction twice.
    if (_listener->ProcessPurchase(*product) == PurchaseProcessingResult::Complete) Finish(transactionId);
}

void DesktopStore::ConfirmPendingPurchase(const std::string& transactionId) {
    const ReceiptBook::Entry* entry = _book.Find(transactionId);
    // An unknown id, or a purchase already owned or not yet paid, is passed over without a word.
    if (entry && entry->state == ReceiptBook::State::Unfinished) Finish(transactionId);
}

// Processed: a consumable is used up (its receipt goes), a non-consumable is owned.
void DesktopStore::Finish(const std::string& transactionId) {
    ReceiptBook::Entry* entry = _book.Find(transactionId);
    if (!entry) return;
    Product* product = Find(entry->productId);
    if (product && product->definition.type == ProductType::Consumable) {
        product->hasReceipt = false;
        product->receipt.clear();
        product->transactionId.clear();
        _book.Remove(transactionId);
    } else {
        // The receipt stays in the book, so the next start can have it checked and give it back to
        // the product.
        entry->state = ReceiptBook::State::Owned;
    }
    _book.Save();
}

// There is nothing to fetch: owned products got their receipts when the store opened. The answer
// comes before this returns and says only whether it did open.
void DesktopStore::RestoreTransactions(std::function<void(bool)> done) {
    if (done) done(_initialized);
}

void DesktopStore::Fail(const std::string& productId, PurchaseFailureReason reason,
                        const std::string& notice) {
    _busy = false;
    // An empty notice closes the sheet without a message, as after the player's own refusal.
    if (_sheet && !notice.empty())
        _sheet->ShowNotice(STORE_NAME, notice);
    else if (_sheet)
        _sheet->Hide();
    // For an id that is not in the list WithId gives null, so the listener must expect a null
    // product.
    if (_listener) _listener->OnPurchaseFailed(WithId(productId), reason);
}

// Sets up no retry; it only logs the reason and tells the listener.
void DesktopStore::Unavailable(const std::string& why) {
    Log::Warning("desktop store: unavailable: " + why);
    if (_listener) _listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
}

} // namespace Platform
