/*
 * Draws a developer overlay with ImGui over the running game and passes what is clicked in it to
 * the game. The session's DevMenuController holds the switches, and the drawing methods read it
 * afresh each frame, so this class keeps only what belongs to the display: frame samples, contact
 * points, the console's filters and the remote value being edited. A frame's events go through
 * HandleEvent, its timings through RecordFrame, and Draw builds the whole picture between the
 * layer's BeginFrame and EndFrame. Draw also times itself, and RecordFrame takes that time off the
 * render figure it stores. With the menu closed, the physics drawing, the graph and the console
 * can each stay on screen.
 */
#include "app/DevMenuWindow.h"

#include "app/GameSession.h"
#include "levels/LevelService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/imgui/ImGuiLayer.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Camera.h"
#include "platform/services/OverrideRemoteSettings.h"
#include "remote/RemoteSettingsHandler.h"
#include "startup/DevMenuController.h"
#include "startup/DevRemoteValues.h"
#include "startup/GameComposition.h"
#include "startup/GameSceneContext.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace App {

namespace {
using Startup::DevMenuController;

// Colours of the physics drawing (ABGR as ImGui packs them).
constexpr ImU32 AWAKE = IM_COL32(80, 255, 120, 255);
// Used for rigid bodies that report either sleeping or settled.
constexpr ImU32 SLEEPING = IM_COL32(90, 150, 255, 255);
// Also marks warnings in the console and remote values set by the developer, so a change here
// shows in those places too.
constexpr ImU32 KINEMATIC = IM_COL32(255, 170, 40, 255);
constexpr ImU32 STATIC = IM_COL32(70, 70, 70, 220);
constexpr ImU32 TRIGGER = IM_COL32(255, 80, 255, 200);
// Console errors share this colour with the contact dots.
constexpr ImU32 CONTACT = IM_COL32(255, 50, 50, 255);
constexpr ImU32 NORMAL = IM_COL32(255, 240, 60, 255);
constexpr ImU32 PHYSICS_PART = IM_COL32(255, 150, 40, 255);
constexpr ImU32 UPDATE_PART = IM_COL32(90, 220, 110, 255);
constexpr ImU32 RENDER_PART = IM_COL32(90, 150, 255, 255);
// In world units: a contact's normal is drawn from its point to 0.4 along its direction.
constexpr float NORMAL_LENGTH = 0.4f;

// The colours are kept packed because draw lists take them so; text and style colours need the
// four floats this gives.
ImVec4 Colour(ImU32 c) {
    return ImGui::ColorConvertU32ToFloat4(c);
}

// The text goes in as an argument to "%s", not as the format, so a percent sign in it would be
// printed as it is.
void Legend(ImU32 colour, const char* text) {
    ImGui::TextColored(Colour(colour), "%s", text);
}
} // namespace

// Gives null when the ImGui layer can't be made, so the caller must be ready to run without a
// menu. The session is used by every later call and by the destructor, so it has to outlive the
// window.
std::unique_ptr<DevMenuWindow> DevMenuWindow::Create(Platform::SdlWindow& window, GameSession& session) {
    auto layer = Platform::ImGuiLayer::Create(window);
    if (!layer) return nullptr;
    return std::unique_ptr<DevMenuWindow>(new DevMenuWindow(std::move(layer), session));
}

DevMenuWindow::DevMenuWindow(std::unique_ptr<Platform::ImGuiLayer> layer, GameSession& session)
    : _layer(std::move(layer)), _session(session) {
    // The console section can show only lines the log has kept, so keeping starts here, before the
    // first Draw.
    Platform::Log::KeepHistory(LOG_LINES);
    // The window draws the menu: the game's own developer panel is for where nothing does.
    _session.Composition().DevMenu().SetWindowFace(true);
}

// Undoes both steps of the constructor: the controller is told that no window draws the menu, and
// the log is asked to keep no lines.
DevMenuWindow::~DevMenuWindow() {
    _session.Composition().DevMenu().SetWindowFace(false);
    Platform::Log::KeepHistory(0);
}

// Returns true when the menu used the event and the game should leave it alone. The layer gets the
// event before the open test, so ImGui's picture of keys and buttons stays current while the menu
// is closed.
bool DevMenuWindow::HandleEvent(const void* sdlEvent) {
    DevMenuController& dev = _session.Composition().DevMenu();
    // Closed, the menu is out of the way: only the drawings stay, and they take nothing.
    const bool taken = _layer->HandleEvent(sdlEvent);
    return dev.IsOpen() && taken;
}

// Flips the menu between open and closed, but only where the controller says it is available;
// elsewhere the key does nothing.
void DevMenuWindow::KeyPressed() {
    DevMenuController& dev = _session.Composition().DevMenu();
    if (dev.Available()) dev.Toggle();
}

// Stores one frame in a ring of HISTORY samples. _drawMs comes from the latest Draw, which may
// have taken longer than this frame's rendering, so the difference is held at zero: 5 ms of
// rendering less 2 ms of menu stores 3, and 1 ms less 2 stores 0.
void DevMenuWindow::RecordFrame(float physicsMs, float updateMs, float renderMs, int drawCalls) {
    // The menu's own drawing is not the game's cost.
    renderMs = std::max(renderMs - _drawMs, 0.0f);
    _samples[static_cast<size_t>(_next)] = Sample{physicsMs, updateMs, renderMs, drawCalls};
    // _next is the slot to write next, and once the ring is full also the oldest sample. _count
    // grows to HISTORY and stays there, which is how the graph knows how many slots hold real
    // frames.
    _next = (_next + 1) % HISTORY;
    _count = std::min(_count + 1, HISTORY);
}

// Builds and finishes one ImGui frame, so it must run once per game frame with nothing returning
// between BeginFrame and EndFrame. The open menu has its own graph and console sections, which is
// why the passive windows appear only when it is closed.
void DevMenuWindow::Draw(int width, int height) {
    const auto start = std::chrono::steady_clock::now();
    DevMenuController& dev = _session.Composition().DevMenu();
    _layer->BeginFrame(width, height);
    if (dev.Draw().bodies || dev.Draw().contacts) DrawPhysicsDebug(width, height);
    if (dev.IsOpen()) {
        DrawMenu();
    } else {
        // The graph and the console can stay up over play, out of the pointer's way.
        const ImGuiWindowFlags passive = ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoTitleBar |
                                         ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoFocusOnAppearing;
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        if (dev.Draw().frameGraph) {
            // Placed again every frame so the strip follows a resized window: 118 up with a height
            // of 110 leaves a margin of 8 below, and the width less 16 leaves 8 on either side.
            ImGui::SetNextWindowPos(ImVec2(8, display.y - 118), ImGuiCond_Always);
            ImGui::SetNextWindowSize(ImVec2(display.x - 16, 110), ImGuiCond_Always);
            ImGui::SetNextWindowBgAlpha(0.55f);
            if (ImGui::Begin("##graph", nullptr, passive)) DrawFrameGraph(display.x - 32, 60);
            // ImGui wants End after every Begin, even one that returned false, so it stands
            // outside the condition.
            ImGui::End();
        }
        if (dev.Draw().console) {
            ImGui::SetNextWindowPos(ImVec2(8, display.y * 0.55f), ImGuiCond_Always);
            ImGui::SetNextWindowSize(ImVec2(display.x - 16, display.y * 0.25f), ImGuiCond_Always);
            ImGui::SetNextWindowBgAlpha(0.55f);
            if (ImGui::Begin("##console", nullptr, passive)) DrawConsole(true);
            ImGui::End();
        }
    }
    _layer->EndFrame();
    // Measured after EndFrame so that finishing the ImGui frame counts as the menu's cost too; the
    // next RecordFrame subtracts it.
    _drawMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Draws the sections from top to bottom in the order they are called. Each one tests its own
// header and draws nothing more when folded, so a section can be moved or removed without touching
// the others.
void DevMenuWindow::DrawMenu() {
    DevMenuController& dev = _session.Composition().DevMenu();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // A narrow, see-through column in the top corner that grows with the sections opened and stops at
    // MENU_HEIGHT of the screen: the table, the ball and the chain stay in view while it is open.
    const float width = std::clamp(display.x * MENU_WIDTH, MENU_MIN_WIDTH, MENU_MAX_WIDTH);
    // Applies only when the window has no position yet, so it can be dragged elsewhere and stays
    // there.
    ImGui::SetNextWindowPos(ImVec2(6, 6), ImGuiCond_FirstUseEver);
    // The smallest and largest width are the same, which fixes the width, while the height is free
    // from 0 up to the cap. With the auto-resize flag the window then fits its open sections and
    // scrolls beyond the cap.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, display.y * MENU_HEIGHT));
    ImGui::SetNextWindowBgAlpha(MENU_ALPHA);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 5));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 2));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(5, 3));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.16f, 0.29f, 0.48f, 0.45f));
    ImGui::PushStyleColor(ImGuiCol_Header, ImVec4(0.26f, 0.59f, 0.98f, 0.25f));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.26f, 0.59f, 0.98f, 0.30f));
    // The window's close button sets this to false. The controller is told after End, once the
    // frame's windows and styles are balanced again.
    bool open = true;
    if (ImGui::Begin("Developer (F1)", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
        DrawStatus();
        DrawLevels();
        DrawPlay();
        DrawScreens();
        DrawPhysics();
        DrawPerformance();
        DrawRemoteValues();
        DrawServices();
        DrawConsole(false);
        DrawData();
    }
    ImGui::End();
    // The counts must match the three colours and three style values pushed above; a push added
    // there needs its number raised here, or the style leaks into later windows.
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);
    if (!open) dev.Close();
}

// One line at the top of the menu. Without a game scene there is no level service to ask, so it
// shows the frame rate and "loading" and stops.
void DevMenuWindow::DrawStatus() {
    Startup::GameSceneContext* scene = _session.Composition().GameScene();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::Text("%.0f fps", static_cast<double>(io.Framerate));
    if (!scene) {
        ImGui::SameLine();
        ImGui::TextUnformatted(" loading");
        return;
    }
    const Levels::LevelService& levels = scene->LevelService();
    ImGui::SameLine();
    // Indices count from zero and a negative one stands for the test level. Index 4 at stage 0 of
    // 3 reads "L5  stage 1/3".
    const int level = levels.CurrentLevelIndex();
    if (level >= 0)
        ImGui::Text(" L%d  stage %d/%d  balls %d/%d", level + 1, levels.CurrentStage() + 1,
                    levels.StagesCount(), levels.BallsFired(), levels.TryCount());
    else
        ImGui::Text(" test  stage %d/%d  balls %d/%d", levels.CurrentStage() + 1, levels.StagesCount(),
                    levels.BallsFired(), levels.TryCount());
}

// A list of levels to jump to, with buttons for the neighbours. The current index is negative on
// the test level, and each button below allows for that in its own way.
void DevMenuWindow::DrawLevels() {
    DevMenuController& dev = _session.Composition().DevMenu();
    if (!ImGui::CollapsingHeader("Levels", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const int count = dev.LevelsCount();
    const int current = dev.CurrentLevelIndex();
    const std::string shown = current >= 0 ? dev.LevelName(current) : std::string("test level");
    ImGui::SetNextItemWidth(-1);
    if (ImGui::BeginCombo("##levels", shown.c_str(), ImGuiComboFlags_HeightLarge)) {
        for (int i = 0; i < count; ++i) {
            const std::string name = dev.LevelName(i);
            // ImGui tells items apart by their label, so the index goes into the ID to keep two
            // levels of the same name separate.
            ImGui::PushID(i);
            if (ImGui::Selectable(name.c_str(), i == current)) dev.GoToLevel(i);
            // Scrolls to the current level only in the frame the list opens; doing it every frame
            // would fight the user's scrolling.
            if (i == current && ImGui::IsWindowAppearing()) ImGui::SetScrollHereY();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    // The button is called first in the condition, so it is drawn even when there is no numbered
    // level to restart and the click does nothing.
    if (ImGui::SmallButton("Restart") && current >= 0) dev.GoToLevel(current);
    ImGui::SameLine();
    // Wraps from the first level to the last: with 10 levels, current 0 gives (0 + 9) % 10 = 9. On
    // the test level max turns -1 into 0, which also gives 9 and keeps the remainder from going
    // negative. The count test guards the division by zero.
    if (ImGui::SmallButton("Prev") && count > 0) dev.GoToLevel((std::max(current, 0) + count - 1) % count);
    ImGui::SameLine();
    // With 10 levels, 9 wraps to 0, and the test level's -1 leads to 0 as well.
    if (ImGui::SmallButton("Next") && count > 0) dev.GoToLevel((current + 1) % count);
    ImGui::SameLine();
    // Greyed out until the controller reports the test level as loaded.
    ImGui::BeginDisabled(!dev.Test().loaded);
    if (ImGui::SmallButton("Test")) dev.LoadSpecialLevel();
    ImGui::EndDisabled();
}

// Each control copies the controller's value into a local, lets ImGui edit the copy and calls the
// setter only on a change. Nothing is kept here, so a value changed elsewhere shows in the next
// frame.
void DevMenuWindow::DrawPlay() {
    DevMenuController& dev = _session.Composition().DevMenu();
    if (!ImGui::CollapsingHeader("Play", ImGuiTreeNodeFlags_DefaultOpen)) return;
    if (ImGui::BeginTable("##switches", 2)) {
        ImGui::TableNextColumn();
        bool god = dev.GodMode();
        if (ImGui::Checkbox("God mode", &god)) dev.SetGodMode(god);
        ImGui::TableNextColumn();
        bool constraints = dev.Constraints();
        if (ImGui::Checkbox("Constraints", &constraints)) dev.SetConstraints(constraints);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("This stage's dominoes spin only about their own axis");
        ImGui::TableNextColumn();
        bool hidden = dev.ScreensHidden();
        if (ImGui::Checkbox("Hide screens", &hidden)) dev.SetScreensHidden(hidden);
        ImGui::TableNextColumn();
        // Once on, the button is greyed out, so this menu can switch the green screen on but not
        // off.
        ImGui::BeginDisabled(dev.ChromaKeyOn());
        if (ImGui::SmallButton("Green screen")) dev.ChromaKey();
        ImGui::EndDisabled();
        ImGui::EndTable();
    }

    float gravity = dev.Gravity();
    // Leaves 44 pixels at the right for the button that puts gravity back to 9.81.
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 44);
    if (ImGui::SliderFloat("##gravity", &gravity, 0.0f, 40.0f, "gravity %.2f")) dev.SetGravity(gravity);
    ImGui::SameLine();
    if (ImGui::SmallButton("9.81")) dev.SetGravity(9.81f);

    ImGui::Text("crystals %d", dev.Crystals());
    for (int amount : {10, 100, 1000}) {
        ImGui::SameLine();
        char label[16];
        std::snprintf(label, sizeof label, "+%d", amount);
        if (ImGui::SmallButton(label)) dev.AddCrystals(amount);
    }
    ImGui::Text("keys %d", dev.Keys());
    ImGui::SameLine();
    // What follows ## is part of the item's ID but is not shown, so the button reads just "+1".
    if (ImGui::SmallButton("+1##keys")) dev.AddKeys(1);
    ImGui::SameLine();
    if (ImGui::SmallButton("+3##keys")) dev.AddKeys(3);
}

// Lists the interface's panels with a button to open and one to close each. The names are held in
// a local vector, so opening or closing a panel can't change the list while it is being walked.
void DevMenuWindow::DrawScreens() {
    DevMenuController& dev = _session.Composition().DevMenu();
    if (!ImGui::CollapsingHeader("Screens")) return;
    const std::vector<std::string> names = dev.PanelNames();
    if (names.empty()) ImGui::TextUnformatted("the interface is not in yet");
    // A table that returns false must not be ended, so this leaves before EndTable, unlike the
    // windows, where End is called either way.
    if (!ImGui::BeginTable("##screens", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) return;
    for (const std::string& name : names) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        const bool isOpen = dev.PanelOpen(name);
        if (isOpen)
            ImGui::TextColored(Colour(AWAKE), "%s", name.c_str());
        else
            ImGui::TextUnformatted(name.c_str());
        ImGui::TableNextColumn();
        // Every row has the same two button labels; the panel's name in the ID makes a click reach
        // the right one.
        ImGui::PushID(name.c_str());
        if (ImGui::SmallButton("open")) dev.OpenPanel(name);
        ImGui::SameLine();
        ImGui::BeginDisabled(!isOpen);
        if (ImGui::SmallButton("close")) dev.ClosePanel(name);
        ImGui::EndDisabled();
        ImGui::PopID();
    }
    ImGui::EndTable();
}

// The checkboxes write straight into the controller's drawing switches. Draw tests those before it
// builds the menu, so a tick here shows in the world from the next frame.
void DevMenuWindow::DrawPhysics() {
    DevMenuController& dev = _session.Composition().DevMenu();
    if (!ImGui::CollapsingHeader("Physics")) return;
    ImGui::Checkbox("Bodies", &dev.Draw().bodies);
    ImGui::SameLine();
    ImGui::Checkbox("Contacts", &dev.Draw().contacts);
    // Body counts come from the physics world now, while the contact count is the size of the list
    // DrawPhysicsDebug fills when contacts are drawn.
    Platform::PhysicsWorld& world = _session.Engine().Physics().World();
    ImGui::Text("bodies %zu, awake %d, contacts %zu", world.BodyCount(), world.AwakeBodyCount(),
                _contacts.size());
    Legend(AWAKE, "awake");
    ImGui::SameLine();
    Legend(SLEEPING, "sleeping");
    ImGui::SameLine();
    Legend(KINEMATIC, "kinematic");
    ImGui::SameLine();
    Legend(STATIC, "static");
    ImGui::SameLine();
    Legend(TRIGGER, "trigger");
}

void DevMenuWindow::DrawPerformance() {
    DevMenuController& dev = _session.Composition().DevMenu();
    if (!ImGui::CollapsingHeader("Frame time")) return;
    DrawFrameGraph(ImGui::GetContentRegionAvail().x, 70);
    ImGui::Checkbox("Keep the graph over play", &dev.Draw().frameGraph);
}

// Shared by the menu and the strip over play; writes the averages and then draws the bars at the
// cursor, in the width and height given.
void DevMenuWindow::DrawFrameGraph(float width, float height) {
    // The newest sample lies one slot behind _next; adding HISTORY first keeps the index from
    // being negative when _next is 0.
    const Sample& last = _samples[static_cast<size_t>((_next + HISTORY - 1) % HISTORY)];
    float avg[3] = {0, 0, 0}, worst = 0;
    // Slots fill from 0 upwards before the ring wraps, so the first _count of them are the valid
    // ones. Their order in time doesn't matter for a sum or a maximum.
    for (int i = 0; i < _count; ++i) {
        const Sample& s = _samples[static_cast<size_t>(i)];
        avg[0] += s.physicsMs;
        avg[1] += s.updateMs;
        avg[2] += s.renderMs;
        worst = std::max(worst, s.physicsMs + s.updateMs + s.renderMs);
    }
    // Divides by 1 while nothing is recorded, so the averages read 0.
    const float n = _count > 0 ? static_cast<float>(_count) : 1.0f;
    ImGui::TextColored(Colour(PHYSICS_PART), "physics %.2f", static_cast<double>(avg[0] / n));
    ImGui::SameLine();
    ImGui::TextColored(Colour(UPDATE_PART), "update %.2f", static_cast<double>(avg[1] / n));
    ImGui::SameLine();
    ImGui::TextColored(Colour(RENDER_PART), "render %.2f ms", static_cast<double>(avg[2] / n));
    ImGui::Text("worst frame %.1f ms, %d draw calls", static_cast<double>(worst), last.drawCalls);

    // Stacked bars, newest on the right; the lines mark 60 and 30 frames per second.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // The scale's top never falls below 34 ms, just over the 33.3 ms of the lower rate, so both
    // marker lines fit. A worst frame of 50 ms raises it to 55, leaving some room above the
    // tallest bar.
    const float top = std::max(34.0f, worst * 1.1f);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(origin, ImVec2(origin.x + width, origin.y + height), IM_COL32(0, 0, 0, 110));
    const float bar = width / static_cast<float>(HISTORY);
    // Turns milliseconds into a screen height, where y grows downwards. At height 70 and top 34,
    // 17 ms lies 35 pixels above the bottom edge.
    auto y = [&](float ms) { return origin.y + height - height * std::min(ms / top, 1.0f); };
    for (int i = 0; i < _count; ++i) {
        // Walks from oldest to newest. If HISTORY were 100, a full ring with _next at 3 would
        // start at slot 3 and end at slot 2, the one just written; with only 5 samples and _next
        // at 5 it runs from 0 to 4.
        const int index = (_next - _count + i + HISTORY) % HISTORY;
        const Sample& s = _samples[static_cast<size_t>(index)];
        // Counted back from the right edge, so a ring that isn't full leaves its empty space on
        // the left.
        const float x0 = origin.x + width - static_cast<float>(_count - i) * bar;
        // Half a pixel of gap between bars, but never thinner than one pixel, so narrow bars may
        // touch or overlap.
        const float x1 = x0 + std::max(bar - 0.5f, 1.0f);
        float base = 0;
        const float parts[3] = {s.physicsMs, s.updateMs, s.renderMs};
        const ImU32 colours[3] = {PHYSICS_PART, UPDATE_PART, RENDER_PART};
        // Each part starts where the one before ended: parts of 2, 3 and 4 ms cover 0 to 2, 2 to 5
        // and 5 to 9.
        for (int p = 0; p < 3; ++p) {
            draw->AddRectFilled(ImVec2(x0, y(base + parts[p])), ImVec2(x1, y(base)), colours[p]);
            base += parts[p];
        }
    }
    for (float ms : {1000.0f / 60.0f, 1000.0f / 30.0f})
        if (ms < top)
            draw->AddLine(ImVec2(origin.x, y(ms)), ImVec2(origin.x + width, y(ms)),
                          IM_COL32(255, 255, 255, 90));
    // Drawing into the list doesn't move ImGui's cursor; this empty item claims the space so that
    // what follows lands below the graph.
    ImGui::Dummy(ImVec2(width, height));
}

// A table of the known remote keys, where clicking a value turns it into a text field. Values are
// read through the settings handler and written to the overrides. _remoteEditKey names the row
// being edited, so one row at a time is open, and clicking another value moves the editing there.
void DevMenuWindow::DrawRemoteValues() {
    if (!ImGui::CollapsingHeader("Remote values")) return;
    Startup::GameComposition& game = _session.Composition();
    Platform::OverrideRemoteSettings& overrides = game.RemoteOverrides();
    const Remote::RemoteSettingsHandler& remote = game.RemoteSettings();
    ImGui::TextDisabled("as the game sees them; a value set here goes through the remote settings");
    if (!overrides.Overrides().empty()) {
        if (ImGui::SmallButton("Drop every developer value")) overrides.DropAll();
    }
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY |
                                  ImGuiTableFlags_Resizable | ImGuiTableFlags_SizingStretchProp |
                                  ImGuiTableFlags_BordersInnerV;
    if (!ImGui::BeginTable("##remote", 2, flags, ImVec2(0, 14 * ImGui::GetTextLineHeightWithSpacing())))
        return;
    // Keeps the header row in place while the 14 lines of the table scroll.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("key");
    ImGui::TableSetupColumn("value");
    ImGui::TableHeadersRow();
    for (const Startup::DevRemoteValues::Entry& entry : Startup::DevRemoteValues::Entries()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        const bool set = overrides.IsSet(entry.key);
        if (set)
            ImGui::TextColored(Colour(KINEMATIC), "%s", entry.key);
        else
            ImGui::TextUnformatted(entry.key);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s%s", Startup::DevRemoteValues::KindName(entry.kind),
                              set ? ", set by the developer" : "");
        ImGui::TableNextColumn();
        // Values such as "0" can appear in several rows and serve as labels below, so the key has
        // to tell them apart.
        ImGui::PushID(entry.key);
        const std::string value = entry.read(remote);
        if (_remoteEditKey == entry.key) {
            ImGui::SetNextItemWidth(-50);
            // Puts the keyboard in the field without a second click, and gives it back whenever no
            // other item is active.
            if (ImGui::IsWindowAppearing() || !ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
            const bool enter = ImGui::InputText("##edit", _remoteEdit, sizeof _remoteEdit,
                                                ImGuiInputTextFlags_EnterReturnsTrue);
            ImGui::SameLine();
            if (enter || ImGui::SmallButton("set")) {
                overrides.Set(entry.key, _remoteEdit);
                _remoteEditKey.clear();
            }
        } else {
            if (ImGui::Selectable(value.c_str())) {
                _remoteEditKey = entry.key;
                // Starts the edit from the present value; text longer than the buffer is cut, and
                // the result is zero-terminated either way.
                std::snprintf(_remoteEdit, sizeof _remoteEdit, "%s", value.c_str());
            }
            if (set) {
                ImGui::SameLine();
                if (ImGui::SmallButton("x")) overrides.Drop(entry.key);
            }
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}

// Shows the switches and actions that services have registered with the controller; a new one
// needs no change here.
void DevMenuWindow::DrawServices() {
    DevMenuController& dev = _session.Composition().DevMenu();
    if (!ImGui::CollapsingHeader("Services")) return;
    if (dev.Switches().empty() && dev.Actions().empty())
        ImGui::TextDisabled("no service has given the menu a switch yet (advertising and store faults,\n"
                            "the present timers)");
    std::string section;
    for (const DevMenuController::Switch& item : dev.Switches()) {
        // A heading is drawn whenever the section differs from the item before, so items of one
        // section must stand together: A, A, B, A would give three headings.
        if (item.section != section) {
            ImGui::Separator();
            ImGui::TextDisabled("%s", item.section.c_str());
        }
        section = item.section;
        bool on = item.get();
        if (ImGui::Checkbox(item.label.c_str(), &on)) item.set(on);
    }
    // Forgets the last switch's section, so the actions begin with a heading even when they belong
    // to that same section.
    section.clear();
    for (const DevMenuController::Action& item : dev.Actions()) {
        if (item.section != section) {
            ImGui::Separator();
            ImGui::TextDisabled("%s", item.section.c_str());
        }
        section = item.section;
        if (ImGui::Button(item.label.c_str())) item.run();
    }
}

// Asks before wiping: the first button only opens the popup, and FullReset runs from its Reset
// button.
void DevMenuWindow::DrawData() {
    DevMenuController& dev = _session.Composition().DevMenu();
    if (!ImGui::CollapsingHeader("Stored data")) return;
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.6f, 0.15f, 0.15f, 1.0f));
    if (ImGui::Button("Full reset...")) ImGui::OpenPopup("Full reset");
    // Popped before the popup is built, so its own buttons keep the menu's usual colour.
    ImGui::PopStyleColor();
    // The name must equal the one given to OpenPopup, in the same ID scope, or the popup never
    // shows.
    if (ImGui::BeginPopupModal("Full reset", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::TextUnformatted("Delete every stored value and start again from the first run?");
        if (ImGui::Button("Reset")) {
            dev.FullReset();
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button("Cancel") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

// Draws the kept log lines in one of two forms. In the menu it has a header, the filters and 12
// lines of height; in its own window it has just the lines and fills the space left. Both forms
// obey the same filter and level switches, so what is set in the menu also holds over play.
void DevMenuWindow::DrawConsole(bool ownWindow) {
    DevMenuController& dev = _session.Composition().DevMenu();
    if (!ownWindow) {
        if (!ImGui::CollapsingHeader("Console")) return;
        ImGui::SetNextItemWidth(150);
        ImGui::InputTextWithHint("##filter", "filter", _consoleFilter, sizeof _consoleFilter);
        ImGui::SameLine();
        ImGui::Checkbox("dev", &_showDev);
        ImGui::SameLine();
        ImGui::Checkbox("warn", &_showWarnings);
        ImGui::SameLine();
        ImGui::Checkbox("err", &_showErrors);
        ImGui::SameLine();
        if (ImGui::SmallButton("clear")) Platform::Log::ClearHistory();
        ImGui::Checkbox("Keep the console over play", &dev.Draw().console);
        if (!Platform::Log::DevEnabled()) ImGui::TextDisabled("developer lines are off (--log)");
    }
    const float height = ownWindow ? 0.0f : 12 * ImGui::GetTextLineHeightWithSpacing();
    if (!ImGui::BeginChild("##lines", ImVec2(0, height), !ownWindow, ImGuiWindowFlags_HorizontalScrollbar)) {
        // A child window must be ended even when it reports nothing to draw.
        ImGui::EndChild();
        return;
    }
    const std::string_view filter(_consoleFilter);
    // Called once per kept line; a return inside skips that line and goes on with the next.
    Platform::Log::VisitHistory([&](Platform::Log::Level level, std::string_view line) {
        if (level == Platform::Log::Level::Dev && !_showDev) return;
        if (level == Platform::Log::Level::Warning && !_showWarnings) return;
        if (level == Platform::Log::Level::Error && !_showErrors) return;
        if (!filter.empty() &&
            std::search(line.begin(), line.end(), filter.begin(), filter.end(), [](char a, char b) {
                // Compares without regard to case, so "ball" finds "Ball". The cast matters
                // because std::tolower is undefined for negative values, which a plain char may
                // hold for bytes above 127.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }) == line.end())
            return;
        // A string_view need not end in a zero, so both ends are passed to ImGui.
        const char* begin = line.data();
        const char* end = begin + line.size();
        if (level == Platform::Log::Level::Dev)
            ImGui::TextUnformatted(begin, end);
        else {
            ImGui::PushStyleColor(ImGuiCol_Text,
                                  level == Platform::Log::Level::Error ? Colour(CONTACT) : Colour(KINEMATIC));
            ImGui::TextUnformatted(begin, end);
            ImGui::PopStyleColor();
        }
    });
    // Follows new lines while it stands at the bottom.
    const std::uint64_t written = Platform::Log::Written();
    if (written != _seenLines && (ownWindow || ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4))
        ImGui::SetScrollHereY(1.0f);
    _seenLines = written;
    ImGui::EndChild();
}

// Outlines the bodies and marks the contacts by projecting world points to the window. It draws
// into the background list, which lies beneath the ImGui windows, and does nothing without a main
// camera.
void DevMenuWindow::DrawPhysicsDebug(int width, int height) {
    Platform::Engine& engine = _session.Engine();
    Platform::Camera* camera = Platform::Camera::Main(engine);
    if (!camera) return;
    const DevMenuController::Drawing& drawing = _session.Composition().DevMenu().Draw();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The camera's screen is the frame's image, bottom-left origin; ImGui's is the window, top-left.
    const float sx = display.x / static_cast<float>(std::max(camera->PixelWidth(), 1));
    const float sy = display.y / static_cast<float>(std::max(camera->PixelHeight(), 1));
    (void)width;
    (void)height;
    // project clears this as a side effect when a point is behind the camera or almost at it. Each
    // shape must set it back to true first and test it after its last point; one bad point drops
    // the whole shape, since its lines would cross the screen wrongly.
    bool visible = true;
    auto project = [&](Platform::Vector3 world) {
        const Platform::Vector3 p = camera->WorldToScreenPoint(world);
        if (p.z <= 0.05f) visible = false;
        return ImVec2(p.x * sx, display.y - p.y * sy);
    };
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    Platform::PhysicsWorld& world = engine.Physics().World();
    if (drawing.bodies) {
        for (std::size_t i = 0; i < world.BodyCount(); ++i) {
            const Platform::PhysicsBody& body = world.BodyAt(i);
            if (!body.Enabled()) continue;
            ImU32 colour = STATIC;
            // Tested first, so a trigger has its own colour whatever its body type.
            if (body.IsTrigger())
                colour = TRIGGER;
            else if (body.Type() == Platform::BodyType::Rigid)
                colour = body.IsKinematic() ? KINEMATIC
                                            : (body.IsSleeping() || body.IsSettled() ? SLEEPING : AWAKE);
            // The centre is an offset in the body's own frame, so it is turned by the rotation
            // before the position is added.
            const Platform::Vector3 pos = body.Position();
            const Platform::Quaternion rot = body.Rotation();
            const Platform::Vector3 centre = body.Center();
            visible = true;
            if (body.Shape() == Platform::BodyShape::Sphere) {
                const ImVec2 c = project(pos + rot * centre);
                // A second point one radius to the camera's right lies on the sphere's rim as seen
                // from here; its distance on screen from the centre gives the circle's radius in
                // pixels.
                const ImVec2 edge =
                    project(pos + rot * centre + camera->GetTransform().Right() * body.Radius());
                if (!visible) continue;
                const float r = std::hypot(edge.x - c.x, edge.y - c.y);
                draw->AddCircle(c, r, colour, 20, 1.5f);
                continue;
            }
            // Shapes other than spheres are drawn as boxes from their half extents.
            const Platform::Vector3 h = body.HalfExtents();
            ImVec2 corners[8];
            for (int k = 0; k < 8; ++k) {
                // The three bits of k choose the sign on x, y and z: k = 5 is binary 101, which
                // gives +x, -y, +z.
                const Platform::Vector3 local{(k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y,
                                              (k & 4) ? h.z : -h.z};
                corners[k] = project(pos + rot * (centre + local));
            }
            if (!visible) continue;
            // Each pair differs in a single bit, so it joins corners along one axis: 0-1 along x,
            // 0-2 along y, 0-4 along z. The table depends on the bit order used for the corners.
            static constexpr int EDGES[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                                 {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
            for (const auto& e : EDGES)
                draw->AddLine(corners[e[0]], corners[e[1]], colour, 1.2f);
        }
    }
    if (drawing.contacts) {
        // The list is a member because DrawPhysics shows its size later in the same frame.
        world.ContactPoints(_contacts);
        for (const auto& contact : _contacts) {
            visible = true;
            const ImVec2 p = project(contact.point);
            const ImVec2 n = project(contact.point + contact.normal * NORMAL_LENGTH);
            if (!visible) continue;
            draw->AddLine(p, n, NORMAL, 1.0f);
            draw->AddCircleFilled(p, 2.5f, CONTACT);
        }
    } else {
        // With bodies drawn but not contacts, the emptied list makes the menu's contact count read
        // 0.
        _contacts.clear();
    }
}

} // namespace App
