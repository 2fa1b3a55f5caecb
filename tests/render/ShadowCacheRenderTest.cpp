#include "GlFixture.h"

#include "app/DemoScene.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace Platform;

namespace {

using ShadowCacheRender = GlFixture;

int LargestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return 255;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3) most = std::max(most, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return most;
}

// The backend keeps its shadow map while nothing that casts moves, draws again only round the pieces that
// moved, and all of it when the light turns or a caster goes: every picture on the way is the one a backend
// that draws its shadow map afresh makes of the same scene.
TEST_F(ShadowCacheRender, AKeptOrPartlyRedrawnShadowMapDrawsWhatAFreshOneDraws) {
    backend->SetRenderSize(540, 960);
    App::DemoScene scene = App::BuildDemoScene(*engine);
    Frames(1);
    const int drawing = backend->DrawCalls();
    Frames(1);
    // Nothing moved: the shadow pass (one draw per group of casters) is left out.
    EXPECT_LT(backend->DrawCalls(), drawing);
    const int keeping = backend->DrawCalls();

    auto tip = [&](size_t i, float degrees) {
        Transform& t = scene.dominoes[i]->GetTransform();
        t.SetRotation(t.Rotation() * Quaternion::AngleAxis(degrees, Vector3::Forward()));
    };
    const struct {
        const char* what;
        std::function<void()> change;
        bool drawsShadows;
    } steps[] = {
        {"standing", [] {}, false},
        {"three tip over",
         [&] {
             tip(10, 35);
             tip(11, 20);
             tip(40, 60);
         },
         true},
        {"they stay where they are", [] {}, false},
        {"one stands up again", [&] { tip(40, -60); }, true},
        {"the ball rolls",
         [&] {
             scene.ball->GetTransform().SetPosition({9.0f, -0.05f, 0.8f});
         },
         true},
        {"the light turns",
         [&] {
             scene.light->GetTransform().SetRotation(Quaternion::LookRotation({0.5f, -1.0f, -0.3f}));
         },
         true},
        {"a domino goes", [&] { scene.dominoes[20]->SetEnabled(false); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Frames(1);
        if (step.drawsShadows)
            EXPECT_GT(backend->DrawCalls(), keeping);
        else
            EXPECT_EQ(backend->DrawCalls(), keeping);
        // A second backend on the same window has drawn no shadow map yet.
        std::unique_ptr<GlRenderBackend> fresh = GlRenderBackend::Create(*gl.window);
        ASSERT_TRUE(fresh);
        fresh->SetRenderSize(540, 960);
        Renderer freshRenderer(*engine, *fresh);
        freshRenderer.Render();
        std::vector<std::uint8_t> expected;
        int w = 0, h = 0;
        ASSERT_TRUE(fresh->ReadPixels(expected, w, h));
        EXPECT_LE(LargestDifference(pixels, expected), 1);
    }
}

} // namespace
