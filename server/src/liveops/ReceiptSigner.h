#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace LiveOps {

// Signs and checks the receipts of the game's purchases: HMAC-SHA256 under a key that the server
// makes on its first start in its state folder (owner-only, as the admin token) and never shows.
//
// A receipt is "v1.<payload in hex>.<signature in hex>", the payload the JSON text of its claims. The
// same claims always give the same receipt, so a purchase asked again (an answer lost on the way) is
// answered with the receipt it already has.
class ReceiptSigner {
public:
    struct Claims {
        std::string productId;
        std::string transactionId;
        std::string deviceId;
        bool operator==(const Claims&) const = default;
    };

    // Throws std::runtime_error naming the file, never the key.
    static ReceiptSigner LoadOrCreate(const std::filesystem::path& file);
    // For the tests: a signer under a given key.
    explicit ReceiptSigner(std::string key) : _key(std::move(key)) {}

    std::string Issue(const Claims& claims) const;
    // The claims of a receipt whose signature holds; nothing for anything else (altered, forged, of
    // another key, not a receipt at all).
    std::optional<Claims> Verify(std::string_view receipt) const;
    bool Created() const { return _created; }

    static constexpr std::size_t MAX_RECEIPT_BYTES = 2048;

private:
    std::string Sign(std::string_view payload) const;

    std::string _key;
    bool _created = false;
};

} // namespace LiveOps
