#pragma once

#include "platform/core/Event.h"
#include "screens/Panel.h"

#include <array>

namespace Platform {
class Engine;
class SceneObject;
} // namespace Platform

namespace Screens {

struct ScreenServices;
namespace Elements {
class KeyElement;
}

// The keys indicator: three key slots at the top of the screen, shown when the count changes and on
// the start, victory and loss screens. It goes by itself a while after its last change unless one of
// those screens is up.
class KeysPanel : public Panel {
public:
    static constexpr int SLOTS = 3;
    static constexpr float SHOW_SECONDS = 4.0f;

    explicit KeysPanel(ScreenServices& services) : _services(services) {}

    // Builds the three slots under `content`.
    void Layout(Platform::Engine& engine, Platform::SceneObject& content);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    const std::array<Elements::KeyElement*, SLOTS>& Keys() const { return keys; }
    float OpenTime() const { return _opentimer; }

protected:
    void OnInit() override;
    void OnOpening() override;

private:
    void Refresh();
    int Count() const;

    ScreenServices& _services;
    Platform::SceneObject* keysPanel = nullptr;
    std::array<Elements::KeyElement*, SLOTS> keys{};
    std::array<bool, SLOTS> lastOpenKeys{};
    float _opentimer = 0.0f;
    Platform::Subscription _keyCollected = 0;
};

} // namespace Screens
