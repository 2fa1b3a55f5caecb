/*
 * Turns the scene graph into one draw list per frame. Update collects the root canvases, and for
 * each one sets the screen size, arranges the layout groups, fills the canvas's own list by
 * walking its tree, and appends that list to the joined one. The order matters, since filling
 * reads the scale and rectangles the earlier steps settle. Raycast uses the same sorted canvases
 * in reverse, so picking agrees with what is drawn on top.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RoundedCornerTexture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"

#include <cmath>

namespace Platform {

UiSystem::UiSystem(Engine& engine, IUiRenderer* renderer) : _engine(engine), _renderer(renderer) {}

UiSystem::~UiSystem() {
    ReleaseRendererResources();
}

void UiSystem::SetRenderer(IUiRenderer* renderer) {
    if (renderer == _renderer) return;
    // Must run while _renderer still points at the old renderer, because textures are destroyed
    // through the one that made them.
    ReleaseRendererResources();
    _renderer = renderer;
}

void UiSystem::ReleaseRendererResources() {
    if (!_renderer) return;
    for (Text* t : _engine.FindObjectsOfType<Text>())
        t->ReleaseTextures();
    if (_roundedTexture) _renderer->DestroyTexture(_roundedTexture);
    // Clearing both fields lets the next Update upload the disc again, to whichever renderer is
    // set by then.
    _roundedTexture = 0;
    _roundedTried = false;
}

void UiSystem::CollectCanvases() {
    _scratch.clear();
    for (const auto& scene : _engine.Scenes())
        for (SceneObject* root : scene->RootObjects())
            root->GetComponentsInChildren<Canvas>(_scratch, false);
    _canvases.clear();
    // The gathering above also finds canvases nested inside others; those are dropped here.
    for (Canvas* c : _scratch)
        if (c->IsActiveAndEnabled() && c->IsRoot()) _canvases.push_back(c);
    // Insertion sort: stable and allocation-free for the handful of canvases there are.
    for (size_t i = 1; i < _canvases.size(); ++i)
        for (size_t j = i; j > 0 && _canvases[j - 1]->SortOrder() > _canvases[j]->SortOrder(); --j)
            std::swap(_canvases[j - 1], _canvases[j]);
}

// The reference is to a member that the next Canvases, Raycast or Update call refills, so copy the
// list to keep it.
const std::vector<Canvas*>& UiSystem::Canvases() {
    CollectCanvases();
    return _canvases;
}

SceneObject* UiSystem::Raycast(Vector2 screenPoint) {
    CollectCanvases();
    // The list ascends by sort order, so going backwards tests the topmost canvas first and the
    // first hit wins.
    for (size_t i = _canvases.size(); i-- > 0;)
        if (SceneObject* hit = UiTree::Raycast(*_canvases[i], screenPoint)) return hit;
    return nullptr;
}

void UiSystem::ArrangeLayouts(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    // Children go first, so a group is arranged after the groups nested inside it.
    for (SceneObject* child : object.Children())
        ArrangeLayouts(*child);
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) group->Arrange();
}

void UiSystem::EnsureRoundedTexture() {
    if (!_renderer || _roundedTried) return;
    // Set before the upload, so a failure is logged once and not retried every frame.
    _roundedTried = true;
    std::vector<std::uint8_t> pixels;
    int size = RoundedCornerTexture::Generate(RoundedCornerTexture::DEFAULT_RADIUS, pixels);
    _roundedTexture = _renderer->CreateTexture(size, size, pixels.data());
    if (!_roundedTexture)
        Log::Warning("UiSystem: rounded-corner texture upload failed; corners drawn square");
}

void UiSystem::Update() {
    if (_renderer) Update(_renderer->ScreenWidth(), _renderer->ScreenHeight());
}

void UiSystem::Update(int screenWidth, int screenHeight) {
    // Comes before the canvases because FillCanvas copies the texture id into the drawing context.
    EnsureRoundedTexture();
    CollectCanvases();
    _drawList.Clear();
    for (Canvas* canvas : _canvases) {
        canvas->SetScreenSize(screenWidth, screenHeight);
        ArrangeLayouts(canvas->Object());
        FillCanvas(*canvas);
        Append(canvas->DrawList());
    }
}

void UiSystem::FillCanvas(Canvas& canvas) {
    UiDrawList& list = canvas.DrawList();
    list.Clear();
    list.ResetClip();
    // One context serves the whole canvas: the fields set here stay fixed, while the rectangle,
    // scale and alpha are overwritten for each node.
    UiDrawContext ctx;
    ctx.renderer = _renderer;
    ctx.canvasScale = canvas.ScaleFactor();
    // Without an uploaded disc, rounded rectangles fall back to plain ones.
    if (_roundedTexture) {
        ctx.roundedTexture = _roundedTexture;
        ctx.roundedTextureRadius = static_cast<float>(RoundedCornerTexture::DEFAULT_RADIUS);
        ctx.roundedTextureSize =
            static_cast<float>(RoundedCornerTexture::SizeFor(RoundedCornerTexture::DEFAULT_RADIUS));
    } else if (!_renderer) {
        // Headless: keep the geometry identical to a real run with the white texture.
        ctx.roundedTextureRadius = static_cast<float>(RoundedCornerTexture::DEFAULT_RADIUS);
        ctx.roundedTextureSize =
            static_cast<float>(RoundedCornerTexture::SizeFor(RoundedCornerTexture::DEFAULT_RADIUS));
    }
    UiTree::Walk(canvas, [&](const UiNode& n) {
        if (!n.graphic) return;
        if (n.clipped) {
            // Rounds outwards so partly covered pixels are kept: a clip from 10.4 to 20.2 becomes
            // 10 to 21, a width of 11.
            auto x0 = static_cast<int>(std::floor(n.clip.x)), y0 = static_cast<int>(std::floor(n.clip.y));
            auto x1 = static_cast<int>(std::ceil(n.clip.XMax())),
                 y1 = static_cast<int>(std::ceil(n.clip.YMax()));
            if (x1 <= x0 || y1 <= y0) return; // clipped away entirely
            list.SetClip(x0, y0, x1 - x0, y1 - y0);
        } else {
            // Needed because a clip set for an earlier node would otherwise still apply to this
            // one.
            list.ResetClip();
        }
        ctx.screenRect = n.screenRect;
        ctx.pixelScale = n.pixelScale;
        ctx.alpha = n.alpha;
        n.graphic->Populate(list, ctx);
    });
}

void UiSystem::Append(const UiDrawList& list) {
    // Both bases are taken before anything is appended, as they are the offsets where this
    // canvas's data will start.
    const auto vertexBase = static_cast<std::uint32_t>(_drawList.vertices.size());
    const auto indexBase = static_cast<std::uint32_t>(_drawList.indices.size());
    _drawList.vertices.insert(_drawList.vertices.end(), list.vertices.begin(), list.vertices.end());
    // Indices count from the start of their own list: with 100 vertices already joined, index 3
    // becomes 103.
    for (std::uint32_t i : list.indices)
        _drawList.indices.push_back(i + vertexBase);
    for (UiDrawCommand cmd : list.commands) {
        // The command is a copy, so the canvas's own list keeps its original offsets.
        cmd.firstIndex += indexBase;
        _drawList.commands.push_back(cmd);
    }
}

} // namespace Platform
