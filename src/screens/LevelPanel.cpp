/*
 * Lays out a banner whose text comes from the key level_n, and supplies the LEVEL parameter for as
 * long as the panel is up. The parameter is registered before the fade-in; once that ends, OnOpen
 * at once asks for a close delayed by SHOWN_SECONDS. Layout has to run before Title, which
 * dereferences the pointer set there.
 */
#include "screens/LevelPanel.h"

#include "levels/GameFlowService.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/elements/UiTheme.h"

#include <string>

namespace Screens {

using Elements::UiTheme;

void LevelPanel::Layout(Platform::Engine& engine) {
    Platform::Image& card = UiTheme::Card(engine, "Banner", Object(), UiTheme::Scrim(), 80);
    card.SetRaycastTarget(false);
    UiTheme::Rect(card.Object()).Place({0.5f, 0.62f}, {720, 180});
    _title = &UiTheme::KeyLabel(engine, "Title", card.Object(), _services.localisation, "level_n", 96);
    UiTheme::Stretch(UiTheme::Rect(_title->Object()), 40, 16, 40, 16);
}

void LevelPanel::OnOpening() {
    _parameters.Register(_services.localisation, [this](std::string_view name) -> std::optional<std::string> {
        // Counts from one: with 4 levels passed it gives "5", and without a flow "1".
        if (name == "LEVEL") return std::to_string((_services.flow ? _services.flow->LevelsPassed() : 0) + 1);
        return std::nullopt;
    });
}

void LevelPanel::OnOpen() {
    if (_services.panels)
        _services.panels->Close<LevelPanel>(SHOWN_SECONDS);
    else
        Close(SHOWN_SECONDS);
}

void LevelPanel::OnClose() {
    _parameters.Unregister();
}

} // namespace Screens
