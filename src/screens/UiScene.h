#pragma once

#include "screens/ScreenServices.h"

#include <memory>
#include <vector>

namespace Platform {
class Engine;
class Scene;
class SceneObject;
} // namespace Platform

namespace Screens {

class AdOverlay;
class BannerPanel;
class PurchaseSheet;
class Panel;
class PanelsController;
class GameFlowController;
namespace Elements {
class SaveNotice;
class NotificationNotice;
} // namespace Elements

// The "UI" scene built in code: the screen canvas (reference 1080 x 1920, matched to width on phones
// and to height on tablets), a node kept inside the safe area, every screen, the panels controller
// and the flow controller. Owns the controller and the services record the screens hold on to.
class UiScene {
public:
    UiScene(Platform::Engine& engine, Platform::Scene& scene, const ScreenServices& services);
    ~UiScene();
    UiScene(const UiScene&) = delete;
    UiScene& operator=(const UiScene&) = delete;

    ScreenServices& Services() { return _services; }
    PanelsController& Panels() { return *_panels; }
    GameFlowController& FlowController() { return *_flowController; }
    Platform::SceneObject& Root() { return *_root; }
    Platform::SceneObject& SafeArea() { return *_safeArea; }
    const std::vector<Panel*>& AllPanels() const { return _allPanels; }
    const Elements::SaveNotice& SaveNotice() const { return *_saveNotice; }
    Elements::NotificationNotice& NotificationNotice() { return *_notificationNotice; }
    // The ad network's advertisements, over everything.
    AdOverlay& Ads() const { return *_adOverlay; }
    BannerPanel& Banner() const { return *_bannerPanel; }
    // The store's sheet, over every screen and under the advertisements.
    PurchaseSheet& Purchases() const { return *_purchaseSheet; }

    static constexpr int CANVAS_SORT_ORDER = 10;

private:
    ScreenServices _services;
    Platform::SceneObject* _root = nullptr;
    Platform::SceneObject* _safeArea = nullptr;
    std::vector<Panel*> _allPanels;
    std::unique_ptr<PanelsController> _panels;
    GameFlowController* _flowController = nullptr;
    Elements::SaveNotice* _saveNotice = nullptr;
    Elements::NotificationNotice* _notificationNotice = nullptr;
    AdOverlay* _adOverlay = nullptr;
    BannerPanel* _bannerPanel = nullptr;
    PurchaseSheet* _purchaseSheet = nullptr;
};

} // namespace Screens
