#include "screens/UiScene.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/AdOverlay.h"
#include "screens/GameFlowController.h"
#include "screens/PanelsController.h"
#include "screens/ScreenBuild.h"
#include "screens/elements/SafeAreaFitter.h"
#include "screens/elements/SaveNotice.h"

namespace Screens {

using Elements::SafeAreaFitter;

UiScene::UiScene(Platform::Engine& engine, Platform::Scene& scene, const ScreenServices& services)
    : _services(services) {
    _services.engine = &engine;
    Platform::Canvas& canvas =
        Platform::UiFactory::CreateCanvas(engine, "ScreenCanvas", CANVAS_SORT_ORDER, &scene);
    _root = &canvas.Object();
    _services.canvas = &canvas;
    _services.canvasScaler = _root->GetComponent<Platform::CanvasScaler>();
    if (_services.canvasScaler) _services.canvasScaler->SetMatchValue(0.0f);

    Platform::RectTransform& safe = Platform::UiFactory::CreateNode(engine, "SafeArea", *_root);
    safe.Stretch();
    _safeArea = &safe.Object();
    _safeArea->AddComponent<SafeAreaFitter>(_services.device);

    ScreenBuild build{engine, _services, *_root, *_safeArea, _allPanels};
    BuildPlayScreens(build);
    BuildEndScreens(build);
    BuildPresentScreens(build);
    BuildShop(build);
    BuildMenu(build);
    // Over every screen, and always active: it follows the store by itself.
    Platform::RectTransform& notice = Platform::UiFactory::CreateNode(engine, "SaveNotice", safe.Object());
    notice.Stretch();
    _saveNotice = &notice.Object().AddComponent<Elements::SaveNotice>(_services.store);
    _saveNotice->Layout(engine, _services.localisation);
    // Over the whole screen, notch included, as a real network's advertisements are.
    Platform::RectTransform& ads = Platform::UiFactory::CreateNode(engine, "AdOverlay", *_root);
    ads.Stretch();
    _adOverlay = &ads.Object().AddComponent<AdOverlay>();
    _adOverlay->Layout(engine);
    // A banner at the bottom lifts the screens above it.
    AdOverlay* overlay = _adOverlay;
    _safeArea->GetComponent<SafeAreaFitter>()->SetBottomReserve([overlay] { return overlay->BannerHeight(); });

    _panels = std::make_unique<PanelsController>(_allPanels);
    _services.panels = _panels.get();
    _flowController = &engine.CreateObject("GameFlowController", nullptr, &scene)
                           .AddComponent<GameFlowController>(_services);
    _services.flowController = _flowController;
}

UiScene::~UiScene() = default;

} // namespace Screens
