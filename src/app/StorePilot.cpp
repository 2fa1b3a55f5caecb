#include "app/StorePilot.h"

#include "app/GameSession.h"
#include "integration/IAPManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/PurchaseSheet.h"
#include "screens/UiScene.h"

#include <cstdio>

namespace App {

void StorePilot::Frame() {
    Startup::GameComposition& game = _session.Composition();
    Integration::IAPManager* iap = game.Iap();
    if (!iap || !game.Ui()) return;
    Screens::PurchaseSheet& sheet = game.Ui()->Purchases();
    switch (_phase) {
    case Phase::WaitForStore:
        if (!iap->IsInitialized()) return;
        iap->InitiatePurchase(_product);
        _phase = Phase::WaitForSheet;
        return;
    case Phase::WaitForSheet: {
        if (!sheet.IsOffer()) return;
        // A frame of the script lays the interface out before the button is found on screen.
        _session.Script().Hold(1);
        _phase = Phase::Tap;
        return;
    }
    case Phase::Tap: {
        if (!_session.Script().Done() || !sheet.IsOffer()) return;
        const Platform::UiRect area =
            sheet.BuyButton().Object().GetComponent<Platform::RectTransform>()->ScreenRect();
        const Platform::Vector2 at{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
        // The splash may still lie over everything: the tap waits until the button is what it meets.
        const Platform::SceneObject* hit = _session.InterfaceAt(at);
        while (hit && hit != &sheet.BuyButton().Object())
            hit = hit->Parent();
        if (!hit) {
            _session.Script().Hold(1);
            return;
        }
        _session.Script().Tap(at);
        std::printf("store: buy %s\n", _product.c_str());
        std::fflush(stdout);
        _phase = Phase::Done;
        return;
    }
    case Phase::Done:
        return;
    }
}

} // namespace App
