#pragma once

namespace Platform {
class Engine;
class Component;
class ILocalisation;
class IDeviceInfo;
class Canvas;
class CanvasScaler;
class KeyValueStore;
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
} // namespace Economy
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
class IntegrationService;
}
namespace CrossPromo {
class CrossPromoServices;
}

namespace Screens {

class PanelsController;
class GameFlowController;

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
    Remote::RemoteSettingsHandler* remote = nullptr;
    Sound::SoundManager* sound = nullptr;
    Ball::DirectionIndicator* indicator = nullptr;
    Integration::IntegrationService* integration = nullptr;
    Platform::Component* async = nullptr; // runs the screens' timed routines
    Platform::ILocalisation* localisation = nullptr;
    const Platform::IDeviceInfo* device = nullptr;
    Platform::Canvas* canvas = nullptr;             // the screen canvas
    Platform::CanvasScaler* canvasScaler = nullptr; // its scaler (matched to height on tablets)
    const Platform::KeyValueStore* store = nullptr; // the stored progress (the notice when saving fails)
    CrossPromo::CrossPromoServices* crossPromo = nullptr; // the banners of the start and loss screens
};

} // namespace Screens
