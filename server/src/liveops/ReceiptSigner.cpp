/*
 * Turns purchase claims into signed receipt text and checks such text again. Issuing dumps the
 * claims to JSON, signs those exact bytes and hex-encodes them; verifying goes the other way and
 * parses the JSON once the signature has matched. Both directions share one signing step, so a
 * receipt holds just under the key it was issued with. That key is fixed at construction, given
 * directly or read through SecretFile.
 */
#include "liveops/ReceiptSigner.h"

#include "liveops/SecretFile.h"
#include "liveops/SecureRandom.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace LiveOps {
namespace {

constexpr std::string_view PREFIX = "v1.";
constexpr const char* DIGITS = "0123456789abcdef";

std::string Hex(const unsigned char* bytes, std::size_t size) {
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += DIGITS[bytes[i] >> 4];
        text += DIGITS[bytes[i] & 15];
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Strict inverse of Hex: an odd length or a character outside 0-9 a-f gives nothing, and empty
// text gives empty bytes. "7b" becomes 7 * 16 + 11 = 123, the byte of '{'.
std::optional<std::string> Unhex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]), low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace

ReceiptSigner ReceiptSigner::LoadOrCreate(const std::filesystem::path& file) {
    SecretFile secret = SecretFile::LoadOrCreate(file, "receipt signing key");
    ReceiptSigner signer(std::move(secret.secret));
    signer._created = secret.created;
    return signer;
}

std::string ReceiptSigner::Sign(std::string_view payload) const {
    // Sized for the largest digest OpenSSL makes; SHA-256 fills 32 bytes of it, so the signature
    // text has 64 characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), _key.data(), static_cast<int>(_key.size()),
              reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), digest, &length))
        throw std::runtime_error("the receipt could not be signed");
    return Hex(digest, length);
}

std::string ReceiptSigner::Issue(const Claims& claims) const {
    // Members in a fixed order (nlohmann orders them by name), so the same claims sign the same.
    const nlohmann::json body = {{"deviceId", claims.deviceId},
                                 {"productId", claims.productId},
                                 {"transactionId", claims.transactionId}};
    const std::string payload = body.dump();
    return std::string(PREFIX) + Hex(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) +
           "." + Sign(payload);
}

std::optional<ReceiptSigner::Claims> ReceiptSigner::Verify(std::string_view receipt) const {
    // The size is checked first, which bounds the decoding and hashing below.
    if (receipt.size() > MAX_RECEIPT_BYTES || !receipt.starts_with(PREFIX)) return std::nullopt;
    receipt.remove_prefix(PREFIX.size());
    // Hex holds no dot, so the first one ends the payload. A second dot would fall into the
    // signature and fail the comparison.
    const std::size_t dot = receipt.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto payload = Unhex(receipt.substr(0, dot));
    if (!payload) return std::nullopt;
    // The signature covers the decoded bytes and is compared as lower-case hex, so one written in
    // upper case does not match.
    if (!SecretEquals(Sign(*payload), std::string(receipt.substr(dot + 1)))) return std::nullopt;
    // Signed by this server: the payload is its own, and still read with care.
    const nlohmann::json body = nlohmann::json::parse(*payload, nullptr, false);
    // With exceptions off, a failed parse gives a discarded value, which is no object and ends
    // here too.
    if (!body.is_object()) return std::nullopt;
    Claims claims;
    for (auto [member, field] :
         {std::pair{"productId", &claims.productId}, std::pair{"transactionId", &claims.transactionId},
          std::pair{"deviceId", &claims.deviceId}}) {
        const auto found = body.find(member);
        if (found == body.end() || !found->is_string()) return std::nullopt;
        *field = found->get<std::string>();
    }
    return claims;
}

} // namespace LiveOps
