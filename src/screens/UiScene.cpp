/*
 * Builds the whole interface in one constructor, from the canvas down through the safe area, the
 * screens, the notices, the purchase sheet and the advertisements, and makes the two controllers
 * last. The services record is shared state: screens keep a reference to it and it is filled in as
 * building goes on. The canvas is there from the start, but the panels and flow controllers are
 * set only at the end, so code that runs while a screen is being built must not count on them.
 */
#include "screens/UiScene.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/AdOverlay.h"
#include "screens/BannerPanel.h"
#include "screens/PurchaseSheet.h"
#include "screens/GameFlowController.h"
#include "screens/PanelsController.h"
#include "screens/ScreenBuild.h"
#include "screens/elements/SafeAreaFitter.h"
#include "screens/elements/NotificationNotice.h"
#include "screens/elements/SaveNotice.h"

#include <vector>

namespace Screens {

using Elements::SafeAreaFitter;

UiScene::UiScene(Platform::Engine& engine, Platform::Scene& scene, const ScreenServices& services)
    : _services(services) {
    // This is the scene's own copy of the record, so the pointers written here and below do not
    // reach the one the caller passed in.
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
    BuildRewardScreens(build);
    BuildPresentScreens(build);
    BuildShop(build);
    BuildMenu(build);
    // Over every screen, and always active: it follows the store by itself.
    Platform::RectTransform& notice = Platform::UiFactory::CreateNode(engine, "SaveNotice", safe.Object());
    notice.Stretch();
    _saveNotice = &notice.Object().AddComponent<Elements::SaveNotice>(_services.store);
    _saveNotice->Layout(engine, _services.localisation);
    Platform::RectTransform& missed =
        Platform::UiFactory::CreateNode(engine, "NotificationNotice", safe.Object());
    missed.Stretch();
    _notificationNotice = &missed.Object().AddComponent<Elements::NotificationNotice>();
    _notificationNotice->Layout(engine, _services.localisation);
    // Behind the banner, over every screen.
    Platform::RectTransform& backdrop = Platform::UiFactory::CreateNode(engine, "BannerPanel", *_root);
    backdrop.Stretch();
    _bannerPanel = &backdrop.Object().AddComponent<BannerPanel>(_services);
    backdrop.Object().SetActive(false);
    _allPanels.push_back(_bannerPanel);
    Platform::RectTransform& sheet = Platform::UiFactory::CreateNode(engine, "PurchaseSheet", safe.Object());
    sheet.Stretch();
    _purchaseSheet = &sheet.Object().AddComponent<PurchaseSheet>();
    _purchaseSheet->Layout(engine, _services.localisation);
    // Over the whole screen, notch included, as a real network's advertisements are.
    Platform::RectTransform& ads = Platform::UiFactory::CreateNode(engine, "AdOverlay", *_root);
    // Later children of the root lie over earlier ones: the safe area with its notices and sheet,
    // then the banner's backdrop, then this overlay. Moving a creation changes what covers what.
    ads.Stretch();
    _adOverlay = &ads.Object().AddComponent<AdOverlay>();
    _adOverlay->Layout(engine);
    // A banner at the bottom lifts every screen above it, those with a safe area of their own too.
    AdOverlay* overlay = _adOverlay;
    std::vector<SafeAreaFitter*> fitters;
    // The search runs after every screen is built, so it also finds fitters inside the screens,
    // not just the one on the safe area node.
    _root->GetComponentsInChildren<SafeAreaFitter>(fitters, true);
    for (SafeAreaFitter* fitter : fitters)
        fitter->SetBottomReserve([overlay] { return overlay->BannerHeight(); });
    _bannerPanel->Layout(engine, [overlay] { return overlay->BannerHeight(); });
    BannerPanel* banner = _bannerPanel;
    _adOverlay->OnBannerShown.Subscribe([banner](bool shown) { banner->FollowBanner(shown); });

    // Takes the finished list, so a new panel has to be in _allPanels before this point.
    _panels = std::make_unique<PanelsController>(_allPanels);
    _services.panels = _panels.get();
    _flowController = &engine.CreateObject("GameFlowController", nullptr, &scene)
                           .AddComponent<GameFlowController>(_services);
    _services.flowController = _flowController;
}

// Defined here because the header only forward-declares PanelsController, and the unique_ptr needs
// the full type to delete it.
UiScene::~UiScene() = default;

} // namespace Screens
