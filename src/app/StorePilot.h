#pragma once

#include <string>

namespace App {

class GameSession;

// `--buy PRODUCT` of a headless run: once the store is open it asks for the product, as the no-ads
// button does, and taps Buy on the store's sheet; it prints one "store: ..." line when it has asked.
class StorePilot {
public:
    StorePilot(GameSession& session, std::string product) : _session(session), _product(std::move(product)) {}
    void Frame();
    bool Done() const { return _phase == Phase::Done; }

private:
    enum class Phase { WaitForStore, WaitForSheet, Tap, Done };
    GameSession& _session;
    std::string _product;
    Phase _phase = Phase::WaitForStore;
};

} // namespace App
