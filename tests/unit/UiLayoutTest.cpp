/*
 * Builds small object trees in a fresh Engine and compares the rectangles, vertices, text pieces
 * and textures that come out with numbers worked out by hand. Rectangle tests read CanvasRect or
 * ScreenRect straight from a node, while drawing and text tests first run UiSystem::Update with a
 * screen size and then read the draw list or the Text component. Two coordinate systems meet here:
 * canvas rectangles are in canvas units with y up from the bottom-left, vertices and screen
 * rectangles are in pixels with y down from the top-left. The log sink is set through a static
 * call and so outlives a test unless it is removed, which is why the tests that install one also
 * clear it.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RoundedCornerTexture.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace Platform;

namespace {

// An in-memory renderer: keeps uploaded textures so tests can see what the toolkit made.
class MemoryRenderer : public IUiRenderer {
public:
    // Ids start at 1 because the counter is raised before use, so 0 stays free to mean "no
    // texture", which the tests rely on. The pixels are dropped; just the size is kept.
    TextureId CreateTexture(int width, int height, const std::uint8_t*) override {
        ++created;
        textures[++_next] = {width, height};
        return _next;
    }
    void UpdateTexture(TextureId, int, int, const std::uint8_t*) override {}
    // The counter goes up even for an id that is not in the map, where the erase does nothing, so
    // a repeated destroy shows up in the count but not in the map.
    void DestroyTexture(TextureId id) override {
        ++destroyed;
        textures.erase(id);
    }
    // A fixed portrait size; the tests below pass their own screen size to UiSystem::Update
    // instead.
    int ScreenWidth() const override { return 1080; }
    int ScreenHeight() const override { return 1920; }

    struct Size {
        int w, h;
    };
    // Textures alive at this moment: its size falls when one is destroyed, while `created` only
    // grows. Comparing the two tells a reused texture from one that was replaced.
    std::map<TextureId, Size> textures;
    int created = 0, destroyed = 0;

private:
    TextureId _next = 0;
};

// A canvas without a scaler: screen pixels = canvas units x scale.
Canvas& MakeCanvas(Engine& engine, int w, int h, float scale = 1.0f) {
    // Pass a whole number as scale: the cast to int cuts off a fraction, so 1.5 would multiply the
    // pixel size by 1 while the canvas factor stays 1.5. With 400 x 200 and scale 2 the screen is
    // 800 x 400 pixels.
    SceneObject& o = engine.CreateObject("Canvas");
    o.AddComponent<RectTransform>();
    Canvas& c = o.AddComponent<Canvas>();
    c.SetScaleFactor(scale);
    c.SetScreenSize(w * static_cast<int>(scale), h * static_cast<int>(scale));
    return c;
}

// Uses EXPECT rather than ASSERT so that one run reports every side that is off. A failure is
// reported at the lines in here, so table tests add SCOPED_TRACE or print their inputs to show
// which case it was.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

} // namespace

// --- canvas scaler

TEST(CanvasScalerTest, ScaleFactorsForPhoneTabletAndLandscapeScreens) {
    using Match = CanvasScaler::ScreenMatch;
    struct Case {
        float w, h;
        Match mode;
        float match;
        float expected;
    };
    // The factor comes from two ratios against 1080 x 1920. For a 1920 x 1080 screen they are
    // 1.7778 for the width and 0.5625 for the height: match 0 takes the first, match 1 the second,
    // and 0.5 averages their logarithms, which gives sqrt(1.7778 x 0.5625) = 1, where a plain mean
    // would give 1.17. Expand takes the smaller ratio and Shrink the larger, whatever the match
    // value.
    const Case cases[] = {
        {1080, 1920, Match::MatchWidthOrHeight, 0, 1.0f}, // the reference itself
        {540, 960, Match::MatchWidthOrHeight, 0, 0.5f},   // half size, either way
        {540, 960, Match::MatchWidthOrHeight, 1, 0.5f},
        {1536, 2048, Match::MatchWidthOrHeight, 1, 2048.0f / 1920}, // tablet, match height
        {1536, 2048, Match::MatchWidthOrHeight, 0, 1536.0f / 1080}, // tablet, match width
        {1920, 1080, Match::MatchWidthOrHeight, 0, 1920.0f / 1080}, // landscape
        {1920, 1080, Match::MatchWidthOrHeight, 1, 1080.0f / 1920},
        {1920, 1080, Match::MatchWidthOrHeight, 0.5f, 1.0f}, // log-space midpoint, not 1.17
        {1920, 1080, Match::Expand, 0, 1080.0f / 1920},
        {1920, 1080, Match::Shrink, 0, 1920.0f / 1080},
        {1080, 2340, Match::MatchWidthOrHeight, 0, 1.0f}, // a tall phone, match width
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::ScaleFor({c.w, c.h}, {1080, 1920}, c.mode, c.match), c.expected, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
}

// Checks the link between the two components: changing the screen size on the canvas must give it
// the scaler's new factor, with no UiSystem running in between.
TEST(CanvasScalerTest, CanvasTakesFactorFromScalerAndKeepsItOnBadInput) {
    Engine engine;
    Canvas& canvas = UiFactory::CreateCanvas(engine, "UI");
    auto* scaler = canvas.Object().GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    scaler->SetMatchValue(1.0f);
    // Matching the height gives 2048 / 1920 = 1.0667, so the canvas is again 1920 units high
    // whatever the pixel height is.
    canvas.SetScreenSize(1536, 2048);
    EXPECT_NEAR(canvas.ScaleFactor(), 2048.0f / 1920, 1e-4f);
    EXPECT_NEAR(canvas.CanvasSize().y, 1920.0f, 1e-2f);

    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector, so it has to be removed before this test
    // returns. Keep ASSERT macros out of the stretch up to that call, since a failing one returns
    // at once and leaves the sink pointing at a dead vector.
    Log::SetSink([&](Log::Level, std::string_view line) { warnings.emplace_back(line); });
    canvas.SetScreenSize(0, -5);
    scaler->SetMatchValue(NAN);
    Log::SetSink({});
    EXPECT_EQ(canvas.ScreenSize(), Vector2(1536, 2048));
    // One warning for the two bad inputs together. The screen size stays at its last good value,
    // while a NaN match value turns into 0 instead of keeping the earlier 1.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(scaler->MatchValue(), 0.0f);
}

// --- rect transform

TEST(RectTransformTest, AnchorsPivotAndOffsetsTable) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect expected; // canvas units, y up, in a 400 x 200 canvas
    };
    // The size is the anchor span plus sizeDelta, and the position moves the pivot away from its
    // point between the anchors. For "stretch with margins" the width is 400 - 20 = 380 and the
    // height 200 - 40 = 160; the pivot sits at (200, 100), so the corner is (200 - 190, 100 - 80)
    // = (10, 20). A negative size is kept, not clamped: width -10 around x = 200 starts at 205.
    const Case cases[] = {
        {"centred point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {10, 20, 50, 50}},
        {"top-right inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {30, 40}, {360, 150, 30, 40}},
        {"stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20, 380, 160}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 50}, {0, 150, 400, 50}},
        {"pivot corner at centre", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}, {200, 100, 100, 100}},
        {"stretch, offset pivot", {0, 0}, {1, 0}, {0, 0}, {5, 5}, {-10, 20}, {5, 5, 390, 20}},
        {"negative size: empty", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {-10, 0}, {205, 100, -10, 0}},
    };
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 400, 200);
    for (const Case& c : cases) {
        // The nodes pile up as siblings on one canvas. That is harmless because no layout group is
        // present, so one node's rectangle does not depend on another's.
        RectTransform& rt = UiFactory::CreateNode(engine, c.what, canvas.Object());
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.sizeDelta);
        SCOPED_TRACE(c.what);
        ExpectRect(rt.CanvasRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
        EXPECT_NEAR(rt.Width(), c.expected.width, 1e-3f);
    }
}

TEST(RectTransformTest, ScreenRectFlipsAndScales) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 400, 200, 2.0f); // 800 x 400 pixels
    RectTransform& rt = UiFactory::CreateNode(engine, "n", canvas.Object());
    rt.Place({0, 0}, {50, 50}, {10, 20});
    // In canvas units the node spans y 20 to 70. Its top edge is 70 x 2 = 140 px above the bottom
    // of a 400 px screen, so y is 260 counted from the top, and 50 units become 100 px.
    ExpectRect(rt.ScreenRect(), 20, 400 - 70 * 2, 100, 100);
    // The two points lie one pixel on either side of the top edge at y = 260, so a missing flip or
    // a wrong scale would fail one of them.
    EXPECT_TRUE(rt.ContainsScreenPoint({21, 261}));
    EXPECT_FALSE(rt.ContainsScreenPoint({21, 259}));
    // Local point relative to the pivot (bottom-left here), in canvas units.
    Vector2 local = rt.ScreenToLocal({20 + 50, 400 - 40 - 50});
    // The point (70, 310) is 50 px right of the left edge at 20 and 50 px above the bottom edge at
    // 360; divided by the scale of 2 that is 25 units both ways.
    EXPECT_NEAR(local.x, 25, 1e-3f);
    EXPECT_NEAR(local.y, 25, 1e-3f);
}

TEST(RectTransformTest, LocalScaleIsAboutThePivotAndCarriesToChildren) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 400, 200);
    RectTransform& parent = UiFactory::CreateNode(engine, "p", canvas.Object());
    parent.SetSizeDelta({100, 100});
    parent.SetLocalScale({2, 2});
    // Unscaled, the node would be (150, 50, 100, 100), centred on the canvas. Doubling it about
    // its centred pivot at (200, 100) moves the corner out by 50 on both axes.
    ExpectRect(parent.CanvasRect(), 100, 0, 200, 200);
    EXPECT_NEAR(parent.Width(), 100, 1e-3f); // the laid-out size is unscaled

    RectTransform& child = UiFactory::CreateNode(engine, "c", parent.Object());
    child.Place({0, 0}, {10, 10});
    // The child sits in the parent's bottom-left corner, so it starts where the scaled parent
    // starts, and its 10 units are doubled too.
    ExpectRect(child.CanvasRect(), 100, 0, 20, 20);
    // Between them, an object without a rect transform changes nothing.
    SceneObject& plain = engine.CreateObject("plain", &parent.Object());
    RectTransform& grandchild = UiFactory::CreateNode(engine, "g", plain);
    grandchild.Place({1, 1}, {10, 10});
    // The scaled parent ends at (300, 200), and the 20 x 20 node hangs inside that top-right
    // corner: 300 - 20 = 280 and 200 - 20 = 180. Both the parent's rectangle and its scale have to
    // pass through the plain object.
    ExpectRect(grandchild.CanvasRect(), 280, 180, 20, 20);
}

TEST(RectTransformTest, FitInsideSafeAreaTable) {
    struct Case {
        UiRect rect, area, expected;
    };
    // The size is limited to the area first and the position corrected after that. In the last
    // case the width 300 becomes 100, and only then does x = 10 fit; the height of 20 already fits
    // and is left alone. In the third case the far edges 110 and 115 are pulled back to 100,
    // giving 80 and 80.
    const Case cases[] = {
        {{10, 10, 20, 20}, {0, 0, 100, 100}, {10, 10, 20, 20}},  // already inside
        {{-5, 10, 20, 20}, {0, 0, 100, 100}, {0, 10, 20, 20}},   // pushed right
        {{90, 95, 20, 20}, {0, 0, 100, 100}, {80, 80, 20, 20}},  // pushed back from both far edges
        {{0, 0, 300, 20}, {10, 40, 100, 50}, {10, 40, 100, 20}}, // too wide: shrunk to the area
    };
    for (const Case& c : cases) {
        UiRect r = RectTransform::FitInside(c.rect, c.area);
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST(RectTransformTest, SafeAreaBecomesAnchors) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 1000, 2000);
    RectTransform& panel = UiFactory::CreateNode(engine, "safe", canvas.Object());
    // A notch of 100 px at the top and a home bar of 50 px at the bottom (pixels, top-left origin).
    panel.FitToSafeArea({0, 100, 1000, 1850}, {1000, 2000});
    // The safe area ends at 100 + 1850 = 1950 px from the top, which leaves 50 at the bottom.
    // Stored as fractions with y up, the anchors are 50 / 2000 = 0.025 and 1900 / 2000 = 0.95.
    ExpectRect(panel.CanvasRect(), 0, 50, 1000, 1850);
    EXPECT_NEAR(panel.AnchorMin().y, 0.025f, 1e-5f);
    EXPECT_NEAR(panel.AnchorMax().y, 0.95f, 1e-5f);
}

// --- layout group

TEST(LayoutGroupTest, VerticalStackInCreationOrderWithPaddingAndSpacing) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 400, 400);
    RectTransform& group = UiFactory::CreateNode(engine, "list", canvas.Object());
    group.Place({0, 1}, {200, 300}); // top-left corner of the canvas
    auto& layout = group.Object().AddComponent<LayoutGroup>();
    // The values are left, right, top and bottom: the left 10 sets x below, the top 20 lowers the
    // first child, and left plus right narrow a stretched child from 200 to 180.
    layout.SetPadding({10, 10, 20, 0});
    layout.SetSpacing(5);
    RectTransform& a = UiFactory::CreateNode(engine, "a", group.Object());
    a.SetSizeDelta({50, 20});
    RectTransform& hidden = UiFactory::CreateNode(engine, "hidden", group.Object());
    // An inactive child must take neither room nor spacing. If it counted, b would sit at least
    // another 5 units lower than the 325 expected below.
    hidden.Object().SetActive(false);
    RectTransform& b = UiFactory::CreateNode(engine, "b", group.Object());
    b.SetSizeDelta({80, 30});
    b.SetPivot({0, 0}); // any pivot: the group places the rectangle

    UiSystem ui(engine);
    ui.Update(400, 400);
    ExpectRect(a.CanvasRect(), 10, 400 - 20 - 20, 50, 20);
    ExpectRect(b.CanvasRect(), 10, 400 - 20 - 20 - 5 - 30, 80, 30);

    layout.SetCrossAlign(LayoutGroup::CrossAlign::Stretch);
    layout.SetFitContent(true);
    ui.Update(400, 400);
    // The y of 360 has not changed although the group shrank from 300 to 75 units, because the
    // group hangs from its top edge. With a bottom pivot, fitting the content would move the
    // children as well.
    ExpectRect(a.CanvasRect(), 10, 360, 180, 20);
    EXPECT_NEAR(group.Height(), 20 + 20 + 5 + 30, 1e-3f);
}

TEST(LayoutGroupTest, HorizontalRowCentredOnCrossAxis) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 400, 400);
    RectTransform& row = UiFactory::CreateNode(engine, "row", canvas.Object());
    row.Place({0, 0}, {300, 100});
    auto& layout = row.Object().AddComponent<LayoutGroup>();
    layout.SetAxis(LayoutGroup::Axis::Horizontal);
    layout.SetSpacing(10);
    layout.SetCrossAlign(LayoutGroup::CrossAlign::Center);
    RectTransform* dots[3];
    for (int i = 0; i < 3; ++i) {
        dots[i] = &UiFactory::CreateNode(engine, "dot", row.Object());
        dots[i]->SetSizeDelta({40, 40});
    }
    // Arranging directly is enough here; no UiSystem or frame update is needed to place the
    // children.
    layout.Arrange();
    // The step is 40 + 10 = 50 units, so the dots start at 0, 50 and 100, and centring puts them
    // at (100 - 40) / 2 = 30.
    for (int i = 0; i < 3; ++i)
        ExpectRect(dots[i]->CanvasRect(), 50.0f * static_cast<float>(i), 30, 40, 40);
}

// --- draw list

TEST(UiDrawTest, ImagesDrawInHierarchyOrderWithGroupAlpha) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 100, 100);
    Image& back = UiFactory::CreateImage(engine, "back", canvas.Object(), Color::Red());
    back.Rect()->Stretch();
    RectTransform& panel = UiFactory::CreateNode(engine, "panel", canvas.Object());
    panel.Stretch();
    panel.Object().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& front = UiFactory::CreateImage(engine, "front", panel.Object(), Color(0, 0, 1, 0.8f));
    front.Rect()->Place({0, 1}, {10, 20});
    Image& off = UiFactory::CreateImage(engine, "off", panel.Object());
    off.Object().SetActive(false);

    UiSystem ui(engine);
    ui.Update(100, 100);
    const UiDrawList& list = ui.DrawList();
    // Two quads of four vertices. The panel has no image of its own and the inactive image adds
    // nothing. This is an ASSERT because the lines below index up to vertex 6.
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].r, 1.0f); // back first
    EXPECT_EQ(list.vertices[4].b, 1.0f); // front on top
    // The image's own alpha of 0.8 times the group's 0.5; the group sits on the parent, so its
    // alpha has to reach the child.
    EXPECT_NEAR(list.vertices[4].a, 0.4f, 1e-5f);
    EXPECT_EQ(list.vertices[4].x, 0.0f);
    EXPECT_EQ(list.vertices[4].y, 0.0f);
    // Vertex 0 of a quad is its top-left corner and vertex 2 the opposite one, so these two are
    // enough to read a whole quad. Later tests depend on this order.
    EXPECT_EQ(list.vertices[6].x, 10.0f);
    EXPECT_EQ(list.vertices[6].y, 20.0f);
    EXPECT_EQ(list.indices.size(), 12u);
}

TEST(UiDrawTest, FillsCutTheQuadAndItsTextureCoordinates) {
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    using M = Image::FillMethod;
    using O = Image::FillOrigin;
    // Expected pixels have y down, so a vertical fill that starts at the bottom keeps y 50 to 100.
    // The texture coordinates are cut by the same share as the quad, so the picture is cropped and
    // not squeezed: a quarter from the right end keeps x 75 to 100 and u 0.75 to 1.
    const Case cases[] = {
        {M::Horizontal, O::Start, 0.25f, 0, 0, 25, 100, 0, 0, 0.25f, 1},
        {M::Horizontal, O::End, 0.25f, 75, 0, 100, 100, 0.75f, 0, 1, 1},
        {M::Vertical, O::Start, 0.5f, 0, 50, 100, 100, 0, 0.5f, 1, 1}, // from the bottom
        {M::Vertical, O::End, 0.5f, 0, 0, 100, 50, 0, 0, 1, 0.5f},     // from the top
        {M::None, O::Start, 0.0f, 0, 0, 100, 100, 0, 0, 1, 1},         // no fill: amount ignored
    };
    for (const Case& c : cases) {
        // A new engine per case, so the draw list holds this one image and vertices 0 and 2 are
        // surely its corners.
        Engine engine;
        Canvas& canvas = MakeCanvas(engine, 100, 100);
        Image& img = UiFactory::CreateImage(engine, "bar", canvas.Object());
        img.Rect()->Stretch();
        img.SetFillMethod(c.method);
        img.SetFillOrigin(c.origin);
        img.SetFillAmount(c.amount);
        UiSystem ui(engine);
        ui.Update(100, 100);
        const auto& v = ui.DrawList().vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_NEAR(v[0].x, c.x0, 1e-3f);
        EXPECT_NEAR(v[0].y, c.y0, 1e-3f);
        EXPECT_NEAR(v[2].x, c.x1, 1e-3f);
        EXPECT_NEAR(v[2].y, c.y1, 1e-3f);
        EXPECT_NEAR(v[0].u, c.u0, 1e-3f);
        EXPECT_NEAR(v[0].v, c.v0, 1e-3f);
        EXPECT_NEAR(v[2].u, c.u1, 1e-3f);
        EXPECT_NEAR(v[2].v, c.v1, 1e-3f);
    }
}

TEST(UiDrawTest, EmptyFillDrawsNothingAndRadialFillCoversItsShare) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 100, 100);
    Image& img = UiFactory::CreateImage(engine, "ring", canvas.Object());
    img.Rect()->Stretch();
    img.SetFillMethod(Image::FillMethod::Horizontal);
    img.SetFillAmount(0);
    UiSystem ui(engine);
    ui.Update(100, 100);
    // A zero fill must add no quad at all, not one of zero width.
    EXPECT_TRUE(ui.DrawList().vertices.empty());

    // Adds up width times height of the quads as a share of the 100 x 100 image. This measures the
    // fill correctly as long as it is built from upright rectangles that do not overlap.
    auto coveredArea = [&](float amount) {
        img.SetFillMethod(Image::FillMethod::Radial360);
        img.SetFillAmount(amount);
        ui.Update(100, 100);
        const auto& v = ui.DrawList().vertices;
        float area = 0;
        // Written as i + 3 < size because size() is unsigned: size() - 3 would wrap round to a
        // huge number on an empty list.
        for (size_t i = 0; i + 3 < v.size(); i += 4)
            area += (v[i + 2].x - v[i].x) * (v[i + 2].y - v[i].y);
        return area / (100.0f * 100.0f);
    };
    // The tolerances leave room for a slanted edge built from rectangles: an eighth is 1250 square
    // pixels, and up to 200 either way is accepted.
    EXPECT_NEAR(coveredArea(0.5f), 0.5f, 0.01f);
    EXPECT_NEAR(coveredArea(0.125f), 0.125f, 0.02f);
    EXPECT_NEAR(coveredArea(0.75f), 0.75f, 0.02f);
}

TEST(UiDrawTest, RoundedRectIsNineSlicedWithCornersOfTheRadius) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 200, 100, 2.0f);
    Image& img = UiFactory::CreateImage(engine, "card", canvas.Object());
    img.Rect()->Stretch();
    img.SetRoundedRect(10); // 20 px on this screen
    // Declared before the UiSystem that gets its address, so it is destroyed after it. Keep this
    // order.
    MemoryRenderer renderer;
    UiSystem ui(engine, &renderer);
    ui.Update(400, 200);
    const auto& v = ui.DrawList().vertices;
    ASSERT_EQ(v.size(), 9u * 4u);
    EXPECT_NEAR(v[2].x, 20, 1e-3f); // the top-left corner cell is 20 x 20 px
    EXPECT_NEAR(v[2].y, 20, 1e-3f);
    // The nine cells must share one texture and so fit in one draw command.
    EXPECT_EQ(ui.DrawList().commands.size(), 1u);
    EXPECT_NE(ui.DrawList().commands[0].texture, 0u);

    std::vector<std::uint8_t> pixels;
    int size = RoundedCornerTexture::Generate(4, pixels);
    // Radius 4 gives a 10 x 10 picture: four pixels of corner at either end leave two in the
    // middle. At four bytes a pixel, index 3 is the alpha of pixel (0, 0) and index 223 that of
    // pixel (5, 5).
    ASSERT_EQ(size, 10);
    EXPECT_EQ(pixels[3], 0);                      // the very corner is clear
    EXPECT_EQ(pixels[(5 * 10 + 5) * 4 + 3], 255); // the middle is solid
}

TEST(UiDrawTest, CanvasesJoinInSortOrderAndMasksClip) {
    Engine engine;
    // The canvas meant to be on top is created first on purpose, so creation order alone would
    // give the wrong result and the sort order has to decide.
    Canvas& top = MakeCanvas(engine, 100, 100);
    top.SetSortOrder(5);
    Canvas& bottom = MakeCanvas(engine, 100, 100);
    UiFactory::CreateImage(engine, "top", top.Object(), Color::Green()).Rect()->Stretch();
    RectTransform& viewport = UiFactory::CreateNode(engine, "viewport", bottom.Object());
    viewport.Place({0, 1}, {50, 40});
    viewport.Object().AddComponent<RectMask>();
    UiFactory::CreateImage(engine, "inside", viewport.Object(), Color::Red()).Rect()->Place({0, 1}, {80, 80});

    UiSystem ui(engine);
    ui.Update(100, 100);
    const UiDrawList& list = ui.DrawList();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.vertices[0].r, 1.0f); // the lower sort order first
    // The clip is the 50 x 40 viewport although the image inside it is 80 x 80. The second command
    // has no mask above it, and a clip width of 0 stands for "not clipped".
    EXPECT_EQ(list.commands[0].clipW, 50);
    EXPECT_EQ(list.commands[0].clipH, 40);
    EXPECT_EQ(list.commands[1].clipW, 0);
    EXPECT_EQ(list.commands[1].firstIndex, 6u);
    // Indices count from the start of the shared vertex array, not from the start of their
    // command, so the second quad begins at vertex 4.
    EXPECT_EQ(list.indices[6], 4u);
}

TEST(UiDrawTest, SteadyFramesReuseTheBuffers) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 100, 100);
    for (int i = 0; i < 20; ++i)
        UiFactory::CreateImage(engine, "i", canvas.Object());
    UiFactory::CreateText(engine, "t", canvas.Object(), "steady");
    MemoryRenderer renderer;
    UiSystem ui(engine, &renderer);
    // Two warm-up frames let the buffers grow and the text textures be made before the baseline is
    // taken. After that an unchanged data pointer shows that the vector was not reallocated.
    ui.Update(100, 100);
    ui.Update(100, 100);
    const UiVertex* vertices = ui.DrawList().vertices.data();
    const int textures = renderer.created;
    for (int i = 0; i < 5; ++i)
        ui.Update(100, 100);
    EXPECT_EQ(ui.DrawList().vertices.data(), vertices);
    EXPECT_EQ(renderer.created, textures);
}

// --- text

TEST(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 1000, 1000);
    Text& text = UiFactory::CreateText(engine, "t", canvas.Object(), "one two three four five six");
    text.SetFontSize(40);
    text.Rect()->SetSizeDelta({1000, 500});
    UiSystem ui(engine);
    ui.Update(1000, 1000);
    EXPECT_EQ(text.LineCount(), 1);
    // The width is measured instead of written down, so the test does not depend on which font the
    // machine has. Just over half of it cannot hold the line but leaves room for two.
    const float oneLine = text.TextSize().x;

    text.Rect()->SetSizeDelta({oneLine * 0.55f, 500});
    ui.Update(1000, 1000);
    EXPECT_EQ(text.LineCount(), 2);
    EXPECT_LE(text.TextSize().x, oneLine * 0.55f);
    // Without wrapping only newlines break.
    text.SetWrap(false);
    text.SetText("one\ntwo");
    ui.Update(1000, 1000);
    EXPECT_EQ(text.LineCount(), 2);
}

TEST(TextLayoutTest, AlignmentTable) {
    using H = Text::HAlign;
    using V = Text::VAlign;
    struct Case {
        H h;
        V v;
    };
    const Case cases[] = {{H::Left, V::Top}, {H::Center, V::Middle}, {H::Right, V::Bottom}};
    for (const Case& c : cases) {
        Engine engine;
        Canvas& canvas = MakeCanvas(engine, 500, 500);
        Text& text = UiFactory::CreateText(engine, "t", canvas.Object(), "Hi");
        text.Rect()->SetSizeDelta({400, 300});
        text.SetAlignment(c.h, c.v);
        UiSystem ui(engine);
        ui.Update(500, 500);
        ASSERT_EQ(text.Pieces().size(), 1u);
        const Text::Piece& p = text.Pieces()[0];
        // The expected place is worked out from the measured piece, again to stay independent of
        // the font. Centring rounds down to a whole pixel: a piece 31 wide in 400 gives 184.5,
        // hence 184.
        float expectX = c.h == H::Left     ? 0
                        : c.h == H::Center ? std::floor((400 - p.width) / 2)
                                           : 400 - p.width;
        float expectY = c.v == V::Top      ? 0
                        : c.v == V::Middle ? std::floor((300 - p.height) / 2)
                                           : 300 - p.height;
        EXPECT_NEAR(p.x, expectX, 1e-3f);
        EXPECT_NEAR(p.y, expectY, 1e-3f);
    }
}

TEST(TextLayoutTest, BestFitShrinksUntilItFits) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 1000, 1000);
    Text& text = UiFactory::CreateText(engine, "t", canvas.Object(), "A rather long caption for a small box");
    text.SetFontSize(80);
    text.Rect()->SetSizeDelta({300, 100});
    text.SetBestFit(true, 10);
    UiSystem ui(engine);
    ui.Update(1000, 1000);
    EXPECT_LT(text.AppliedFontSize(), 80);
    EXPECT_GE(text.AppliedFontSize(), 10);
    // Half a pixel of slack for rounding; the probe below uses the same limit, so "fits" and "does
    // not fit" are judged alike.
    EXPECT_LE(text.TextSize().y, 100.5f);
    // One size larger would not fit.
    Text& probe = UiFactory::CreateText(engine, "probe", canvas.Object(), text.GetText());
    probe.SetFontSize(text.AppliedFontSize() + 1);
    // Lays the text out directly for the given box and scale, without another frame. Failing in
    // either direction is enough to prove that the size chosen above was the largest.
    probe.EnsureLayout({300, 100}, 1.0f);
    EXPECT_TRUE(probe.TextSize().y > 100.5f || probe.TextSize().x > 300.5f);
}

TEST(TextLayoutTest, MissingFontWarnsAndMeasuresByEstimate) {
    std::vector<std::string> warnings;
    Log::SetSink([&](Log::Level level, std::string_view line) {
        if (level != Log::Level::Dev) warnings.emplace_back(line);
    });
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 500, 500);
    Text& text = UiFactory::CreateText(engine, "t", canvas.Object(), "abcd");
    text.SetFont("NoSuchFontAnywhere");
    text.SetFontSize(20);
    MemoryRenderer renderer;
    UiSystem ui(engine, &renderer);
    ui.Update(500, 500);
    ui.Update(500, 500);
    // Removed before the first ASSERT, which could return early while the sink still refers to the
    // local vector.
    Log::SetSink({});
    ASSERT_EQ(text.Pieces().size(), 1u);
    EXPECT_EQ(text.Pieces()[0].width, 44.0f); // 0.55 x 20 x 4
    EXPECT_EQ(text.Pieces()[0].texture, 0u);  // nothing drawn
    EXPECT_EQ(warnings.size(), 1u);           // once, not every frame
}

TEST(TextLayoutTest, TexturesAreWhiteRunsCachedUntilTheTextChanges) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 1000, 1000);
    Text& text = UiFactory::CreateText(engine, "t", canvas.Object(), "Level <color=#FF0000>12</color>");
    text.Rect()->SetSizeDelta({800, 200});
    MemoryRenderer renderer;
    UiSystem ui(engine, &renderer);
    ui.Update(1000, 1000);
    // The map holds three textures at this point. The two that belong to the text are its two
    // colour runs, "Level " and "12".
    const int textTextures = static_cast<int>(renderer.textures.size()) - 1; // minus the rounded disc
    EXPECT_EQ(textTextures, 2);
    ASSERT_EQ(ui.DrawList().vertices.size(), 8u);
    // The first vertex of the second quad. The run's colour is carried by the vertices over a
    // white texture, which is why a colour change below needs no new texture.
    EXPECT_EQ(ui.DrawList().vertices[4].g, 0.0f); // the red run
    EXPECT_EQ(ui.DrawList().vertices[4].r, 1.0f);

    const int created = renderer.created;
    text.SetColor(Color::Blue());
    text.Object().GetTransform().SetLocalScale({1.05f, 1.05f, 1}); // a pulse stretches, not re-renders
    ui.Update(1000, 1000);
    EXPECT_EQ(renderer.created, created);

    text.SetText("Level 13");
    ui.Update(1000, 1000);
    // Without markup the new text is a single run, so one texture is made and both old ones go;
    // the disc and this run remain.
    EXPECT_EQ(renderer.created, created + 1);
    EXPECT_EQ(renderer.textures.size(), 2u); // the old runs were given back

    engine.DestroyImmediate(text.Object());
    // Destroying the object must hand back its texture at once, with no further Update, leaving
    // just the disc.
    EXPECT_EQ(renderer.textures.size(), 1u);
}

TEST(TextLayoutTest, LinkRectanglesAnswerTaps) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 1000, 1000);
    Text& text = UiFactory::CreateText(engine, "t", canvas.Object(),
                                       "Read the <link=\"privacy\">privacy policy</link> first");
    text.Rect()->Place({0, 1}, {900, 100});
    UiSystem ui(engine);
    ui.Update(1000, 1000);
    ASSERT_EQ(text.LinkRects().size(), 1u);
    const UiRect r = text.LinkRects()[0].rect;
    EXPECT_EQ(text.LinkAt(r.Center()), "privacy");
    // Misses five units to the left of the link and five past its bottom edge, so neither the rest
    // of the line nor the space under it counts as the link.
    EXPECT_EQ(text.LinkAt({r.x - 5, r.Center().y}), "");
    EXPECT_EQ(text.LinkAt({r.Center().x, r.YMax() + 5}), "");
}

// --- controls that move rectangles

TEST(SliderTest, ValueClampsAndMovesFillAndHandle) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 200, 100);
    RectTransform& root = UiFactory::CreateNode(engine, "slider", canvas.Object());
    root.Place({0, 0}, {200, 20});
    auto& slider = root.Object().AddComponent<Slider>();
    RectTransform& area = UiFactory::CreateNode(engine, "area", root.Object());
    area.Stretch();
    RectTransform& fill = UiFactory::CreateNode(engine, "fill", area.Object());
    fill.Stretch();
    RectTransform& handle = UiFactory::CreateNode(engine, "handle", area.Object());
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    slider.SetRange(0, 10);
    std::vector<float> values;
    // Subscribed after the range is set, so the list records just the changes made below.
    slider.OnValueChanged().Subscribe([&](float v) { values.push_back(v); });

    slider.SetValue(2.5f);
    // 2.5 of 10 is a quarter of the 200 unit area: the fill is 50 wide and the handle is centred
    // on its end.
    EXPECT_NEAR(fill.CanvasRect().width, 50, 1e-3f);
    EXPECT_NEAR(handle.CanvasRect().Center().x, 50, 1e-3f);
    slider.SetValue(25);
    slider.SetValue(25);
    slider.SetValue(NAN);
    // 25 is clamped to 10, and setting it again changes nothing and so sends no event. NaN falls
    // back to 0, which is a change and is reported.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10, 0}));
    slider.SetWholeNumbers(true);
    slider.SetValueWithoutNotify(6.6f);
    // 6.6 is rounded to 7 once whole numbers are on, and the list still has three entries because
    // this setter raises no event.
    EXPECT_EQ(slider.Value(), 7);
    EXPECT_EQ(values.size(), 3u);
}

TEST(ScrollRectTest, NormalisedPositionsMoveTheContent) {
    Engine engine;
    Canvas& canvas = MakeCanvas(engine, 400, 400);
    RectTransform& view = UiFactory::CreateNode(engine, "view", canvas.Object());
    view.Place({0, 0}, {100, 100});
    auto& scroll = view.Object().AddComponent<ScrollRect>();
    RectTransform& content = UiFactory::CreateNode(engine, "content", view.Object());
    // Stretched across the view's width and hung from its top, so with a zero width delta the
    // content is exactly as wide as the view and 500 - 100 = 400 units can scroll vertically.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 500});
    scroll.SetContent(&content);

    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4f); // top edges aligned
    scroll.SetVerticalNormalizedPosition(0);
    // Position 0 lines up the bottom edges, and the view's bottom is at canvas y 0.
    EXPECT_NEAR(content.CanvasRect().y, 0, 1e-3f);
    scroll.SetVerticalScrollbarValue(0.25f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.25f, 1e-4f);
    // A quarter of the 400 unit range is still hidden below the view, so the content's bottom edge
    // lies at -100; at the top position it would be at -400.
    EXPECT_NEAR(content.CanvasRect().y, -100, 1e-3f);
    EXPECT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f); // content no wider than the view
}
