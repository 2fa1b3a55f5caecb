#pragma once

#include <functional>
#include <string>

namespace Platform {
class Engine;
class Component;
class ILocalisation;
class IDeviceInfo;
class Canvas;
class CanvasScaler;
class KeyValueStore;
class IHaptics;
class IBrowser;
class IReachability;
} // namespace Platform
namespace Levels {
class GameFlowService;
class LevelService;
class CameraService;
class TutorialService;
class SchemeService;
class RecordsService;
} // namespace Levels
namespace Economy {
class CrystalService;
class SettingsService;
class KeysService;
class RewardService;
class ShoppingService;
} // namespace Economy
namespace Economy::Presents {
class PresentService;
class SpecialPresentService;
} // namespace Economy::Presents
namespace Remote {
class RemoteSettingsHandler;
}
namespace Sound {
class SoundManager;
}
namespace Ball {
class DirectionIndicator;
}
namespace Integration {
class AdsLocationChecker;
class IAPManager;
class IntegrationService;
class IStoreRateService;
class UpdateRateUsService;
} // namespace Integration
namespace Consent {
class GdprRoot;
}
namespace CrossPromo {
class CrossPromoServices;
}

namespace Screens {

class PanelsController;
class GameFlowController;
class IDevMenu;

// What the screens of the "UI" scene talk to. Owned by UiScene, which fills it before the screens are
// built; `panels` and `flowController` are set once the scene is composed, before any screen opens.
// A pointer a screen does not need may stay null in tests; the game sets them all.
struct ScreenServices {
    Platform::Engine* engine = nullptr;
    PanelsController* panels = nullptr;
    GameFlowController* flowController = nullptr;
    Levels::GameFlowService* flow = nullptr;
    Levels::LevelService* levels = nullptr;
    Levels::CameraService* camera = nullptr;
    Levels::TutorialService* tutorial = nullptr;
    Levels::SchemeService* schemes = nullptr;
    Levels::RecordsService* records = nullptr;
    Economy::CrystalService* crystals = nullptr;
    Economy::SettingsService* settings = nullptr;
    Economy::KeysService* keys = nullptr;
    Economy::RewardService* rewards = nullptr; // the reward chest's prizes
    Remote::RemoteSettingsHandler* remote = nullptr;
    Sound::SoundManager* sound = nullptr;
    Ball::DirectionIndicator* indicator = nullptr;
    Integration::IntegrationService* integration = nullptr;
    Consent::GdprRoot* gdpr = nullptr;    // the consent module: its privacy settings
    Integration::IStoreRateService* rate = nullptr;     // the store's rating (the rating prompt)
    Integration::UpdateRateUsService* rateUs = nullptr; // whether an updated player's prompt was shown
    Platform::Component* async = nullptr;               // runs the screens' timed routines
    Platform::ILocalisation* localisation = nullptr;
    const Platform::IDeviceInfo* device = nullptr;
    Platform::Canvas* canvas = nullptr;             // the screen canvas
    Platform::CanvasScaler* canvasScaler = nullptr; // its scaler (matched to height on tablets)
    const Platform::KeyValueStore* store = nullptr; // the stored progress (the notice when saving fails)
    Platform::KeyValueStore* saves = nullptr;       // the same store, flushed after rewarded crystals
    Economy::ShoppingService* shopping = nullptr;   // the ball collection
    Platform::IHaptics* haptics = nullptr;
    Platform::IBrowser* browser = nullptr; // the studio's social page opens here
    const Platform::IReachability* reachability = nullptr;
    std::string socialPage; // the studio's social page (a setting)
    IDevMenu* devMenu = nullptr;                    // the developer menu (the menu's developer button)
    CrossPromo::CrossPromoServices* crossPromo = nullptr; // the banners of the start and loss screens
    Integration::IAPManager* iap = nullptr;                 // purchases (the no-ads button)
    Integration::AdsLocationChecker* adsLocation = nullptr; // whether purchases are offered
    std::string noAdsProduct;                               // the no-ads product's id
    Economy::Presents::PresentService* presents = nullptr;               // the timed present
    Economy::Presents::SpecialPresentService* specialPresents = nullptr; // the present for an advertisement
    // A ball the gift-ball screen may offer, by name (empty when none is left to win).
    std::function<std::string()> randomBall;
    // A rewarded advertisement could be shown now for the placement "main_screen".
    std::function<bool()> rewardedAvailable;
};

} // namespace Screens
