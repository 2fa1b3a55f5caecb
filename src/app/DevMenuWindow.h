#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class ImGuiLayer;
class SdlWindow;
} // namespace Platform

namespace App {

class GameSession;

// The developer menu in a window, drawn with Dear ImGui over the game (into the frame's image, so
// screenshots show it): the level list, the play switches, the screens by name, the full reset, the
// remote values, physics debug drawing, the frame-time graph and the log console. F1 or the menu's
// developer button opens it; closed, it takes no input and draws only the debug drawings left on.
// What it does is the game's DevMenuController; this is only its face.
class DevMenuWindow {
public:
    // Null when ImGui cannot start on the window (the game goes on without the menu).
    static std::unique_ptr<DevMenuWindow> Create(Platform::SdlWindow& window, GameSession& session);
    ~DevMenuWindow();
    DevMenuWindow(const DevMenuWindow&) = delete;
    DevMenuWindow& operator=(const DevMenuWindow&) = delete;

    // An `SDL_Event*` before the game sees it; true when the open menu takes it.
    bool HandleEvent(const void* sdlEvent);
    // The developer key (F1): opens or closes the menu where the build has it.
    void KeyPressed();
    // The frame's cost as the window saw it: the engine's parts and the last render.
    void RecordFrame(float physicsMs, float updateMs, float renderMs, int drawCalls);
    // Draws into the frame's image (the render backend's overlay).
    void Draw(int width, int height);

    static constexpr int HISTORY = 240;    // frames in the graph
    static constexpr int LOG_LINES = 2000; // lines the console keeps
    // The open menu's column: its share of the screen's width (within the two bounds, in window
    // units), its greatest share of the height and the opacity of its background.
    static constexpr float MENU_WIDTH = 0.46f;
    static constexpr float MENU_MIN_WIDTH = 230.0f;
    static constexpr float MENU_MAX_WIDTH = 340.0f;
    static constexpr float MENU_HEIGHT = 0.62f;
    static constexpr float MENU_ALPHA = 0.6f;

private:
    DevMenuWindow(std::unique_ptr<Platform::ImGuiLayer> layer, GameSession& session);

    void DrawMenu();
    void DrawStatus();
    void DrawLevels();
    void DrawPlay();
    void DrawScreens();
    void DrawPhysics();
    void DrawPerformance();
    void DrawRemoteValues();
    void DrawServices();
    void DrawData();
    void DrawConsole(bool ownWindow);
    void DrawFrameGraph(float width, float height);
    void DrawPhysicsDebug(int width, int height);

    struct Sample {
        float physicsMs = 0, updateMs = 0, renderMs = 0;
        int drawCalls = 0;
    };

    std::unique_ptr<Platform::ImGuiLayer> _layer;
    GameSession& _session;
    std::array<Sample, HISTORY> _samples{};
    int _next = 0;
    int _count = 0;
    float _drawMs = 0.0f; // the menu's own last drawing
    std::vector<Platform::PhysicsWorld::ContactPoint> _contacts;
    char _consoleFilter[128] = {};
    bool _showDev = true, _showWarnings = true, _showErrors = true;
    bool _followLog = true;
    std::uint64_t _seenLines = 0;
    std::string _remoteEditKey;
    char _remoteEdit[256] = {};
};

} // namespace App
