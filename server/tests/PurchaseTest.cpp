// The desktop store's side of the server: receipts signed under a key of its own state folder, the same
// purchase asked twice answered with the same receipt, and every receipt that is not exactly the one
// it signed for the asking device refused.
#include "liveops/PurchaseRequests.h"
#include "liveops/ReceiptSigner.h"
#include "liveopstest/TempFolder.h"
#include "liveopstest/TestServer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using LiveOpsTest::TestServer;
using nlohmann::json;

// Returns a value, and ASSERT works only in functions that return nothing. Hence the EXPECT and
// the early return of a null value when no answer came. A body that is not JSON gives a discarded
// value, not an exception.
json Buy(httplib::Client& client, const std::string& device, const std::string& product,
         const std::string& transaction, int expectedStatus = 200) {
    const auto answer =
        client.Post("/v1/purchases", {{"X-Device-Id", device}},
                    json{{"productId", product}, {"transactionId", transaction}}.dump(), "application/json");
    EXPECT_TRUE(answer);
    if (!answer) return {};
    EXPECT_EQ(answer->status, expectedStatus) << answer->body;
    return json::parse(answer->body, nullptr, false);
}

// Gives one verdict per receipt, in the order of the server's results. Any failure leaves the list
// empty, which equals none of the expected lists.
std::vector<bool> Verify(httplib::Client& client, const std::string& device,
                         const std::vector<std::string>& receipts) {
    const auto answer = client.Post("/v1/receipts/verify", {{"X-Device-Id", device}},
                                    json{{"receipts", receipts}}.dump(), "application/json");
    EXPECT_TRUE(answer);
    std::vector<bool> valid;
    // The conditions keep a failed request from being dereferenced; it is reported as status 0
    // instead.
    EXPECT_EQ(answer ? answer->status : 0, 200) << (answer ? answer->body : "");
    if (!answer || answer->status != 200) return valid;
    const json body = json::parse(answer->body);
    for (const auto& result : body["results"])
        valid.push_back(result["valid"].get<bool>());
    return valid;
}

TEST(Purchase, AReceiptHoldsForItsDeviceAndTheSamePurchaseGetsTheSameReceipt) {
    TestServer server;
    auto client = server.Client();
    const json first = Buy(*client, "device-1", "no_ads", "txn-0001aaaa");
    ASSERT_TRUE(first.contains("receipt"));
    EXPECT_EQ(first["productId"], "no_ads");
    EXPECT_EQ(first["transactionId"], "txn-0001aaaa");
    const std::string receipt = first["receipt"];
    // Product, transaction and device are the same, so the text must be too. A client that lost
    // the first answer can ask again without ending up with a second receipt.
    EXPECT_EQ(Buy(*client, "device-1", "no_ads", "txn-0001aaaa")["receipt"], receipt) << "asked again";
    // Just the transaction differs, which is enough for another receipt.
    EXPECT_NE(Buy(*client, "device-1", "no_ads", "txn-0002bbbb")["receipt"], receipt);

    EXPECT_EQ(Verify(*client, "device-1", {receipt}), std::vector<bool>{true});
    // The receipt is genuine and unchanged; it fails because the device that asks is not the one
    // it was signed for.
    EXPECT_EQ(Verify(*client, "device-2", {receipt}), std::vector<bool>{false}) << "another device's";

    // The key is the server's own: owner-only in its state folder, never in an answer.
    struct stat info {};
    const auto keyFile = server.State() / "receipt-key";
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(keyFile);
    std::string key;
    std::getline(in, key);
    // Checked before the search, which needs a real key to mean anything: an empty string is found
    // in every text.
    ASSERT_GE(key.size(), 32u);
    EXPECT_EQ(receipt.find(key), std::string::npos);
}

TEST(Purchase, AlteredAndForgedReceiptsAreRefused) {
    TestServer server;
    auto client = server.Client();
    const std::string receipt = Buy(*client, "device-1", "no_ads", "txn-0001aaaa")["receipt"];
    // The signature is what follows the last dot; the changes below alter one side of it and leave
    // the other as issued.
    const std::size_t dot = receipt.rfind('.');
    ASSERT_NE(dot, std::string::npos);

    std::string otherSignature = receipt;
    // Picks a character that differs from the one in place: a '0' becomes '1' and anything else
    // becomes '0', so the receipt is altered whatever the signature was.
    otherSignature[dot + 1] = otherSignature[dot + 1] == '0' ? '1' : '0';
    std::string otherPayload = receipt;
    otherPayload[5] = otherPayload[5] == '0' ? '1' : '0';
    // The claims of a purchase of crystals, with the no-ads receipt's signature.
    const std::string crystals = Buy(*client, "device-1", "crystals_pack", "txn-0001aaaa")["receipt"];
    // Both halves were issued by this server for the same device and transaction. They do not
    // belong together, so a check of the halves one by one would miss it.
    const std::string swapped = crystals.substr(0, crystals.rfind('.')) + receipt.substr(dot);
    // Signed under a key that is not the server's.
    const std::string forged = LiveOps::ReceiptSigner("0123456789abcdef0123456789abcdef")
                                   .Issue({"no_ads", "txn-0001aaaa", "device-1"});
    // The untouched receipt comes first, to show that bad neighbours in a request do not spoil a
    // good one. The last but one is that receipt with two characters added, which must not be
    // ignored as a harmless tail.
    const std::vector<std::string> receipts = {
        receipt, otherSignature, otherPayload, swapped,        forged,
        "",      "v1.",          "v1.zz.zz",   receipt + "00", "not a receipt"};
    EXPECT_EQ(Verify(*client, "device-1", receipts),
              (std::vector<bool>{true, false, false, false, false, false, false, false, false, false}));
}

TEST(Purchase, TheKeyOutlivesARestartAndBadRequestsAreRefused) {
    LiveOpsTest::TempFolder state("krevolt-receipt-key");
    const auto key = state.Path() / "receipt-key";
    const LiveOps::ReceiptSigner first = LiveOps::ReceiptSigner::LoadOrCreate(key);
    EXPECT_TRUE(first.Created());
    // The second call finds the file the first one wrote and must take the key from it. A new key
    // would make the receipts already handed out worthless.
    const LiveOps::ReceiptSigner again = LiveOps::ReceiptSigner::LoadOrCreate(key);
    EXPECT_FALSE(again.Created());
    const LiveOps::ReceiptSigner::Claims claims{"no_ads", "txn-0001aaaa", "device-1"};
    // One object signs and the other verifies, so they agree only if both hold the same key. What
    // comes back is the claims themselves, not just a yes.
    EXPECT_EQ(again.Verify(first.Issue(claims)), claims);

    TestServer server;
    auto client = server.Client();
    // The bodies are a list, a product with a space, a transaction id that is too short, one that
    // is left out, and JSON that breaks off.
    for (const std::string& body :
         {std::string("[]"), std::string("{\"productId\": \"no ads\", \"transactionId\": \"txn-0001aaaa\"}"),
          std::string("{\"productId\": \"no_ads\", \"transactionId\": \"short\"}"),
          std::string("{\"productId\": \"no_ads\"}"), std::string("{")}) {
        const auto answer =
            client->Post("/v1/purchases", {{"X-Device-Id", "device-1"}}, body, "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400) << body;
    }
    // The body is in order here; the request is refused because it names no device.
    const auto noDevice =
        client->Post("/v1/purchases", json{{"productId", "no_ads"}, {"transactionId", "txn-0001aaaa"}}.dump(),
                     "application/json");
    ASSERT_TRUE(noDevice);
    EXPECT_EQ(noDevice->status, 400);
    // The parser is called directly, without a server, and a non-empty error text means refusal.
    // It must turn down 65 receipts in one request as well as an empty list.
    EXPECT_TRUE(LiveOps::ParseVerifyRequest(json{{"receipts", std::vector<std::string>(65, "x")}}.dump())
                    .error.size());
    EXPECT_TRUE(LiveOps::ParseVerifyRequest(R"({"receipts": []})").error.size());
}

} // namespace
