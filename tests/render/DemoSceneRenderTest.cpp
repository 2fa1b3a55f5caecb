#include "GlFixture.h"

#include "app/DemoScene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sky.h"
#include "platform/render/Texture.h"

#include <cmath>

using namespace Platform;
using App::BuildDemoScene;
using App::DemoScene;
using App::DemoSceneOptions;

// The GL drivers keep allocations past exit that the leak checker cannot attribute; leaks in engine code
// are caught by the unit tests, which draw through the null backend.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

struct Size {
    int width;
    int height;
};

class DemoSceneRender : public GlFixture, public ::testing::WithParamInterface<Size> {};

// The demo scene drawn at phone sizes: sky above the far end, the sand-coloured table below, every checked
// domino visible where its camera projection says (hiding it changes that pixel).
TEST_P(DemoSceneRender, PutsSkyTableAndDominoesWhereTheCameraProjectsThem) {
    const Size size = GetParam();
    backend->SetRenderSize(size.width, size.height);
    DemoScene scene = BuildDemoScene(*engine);
    Frames(2);
    ASSERT_EQ(width, size.width);
    ASSERT_EQ(height, size.height);
    const std::string file =
        OutputPath("demo_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
    ASSERT_TRUE(backend->SaveScreenshotPng(file));

    // Sky: the top rows carry the gradient's first colour, untouched by the scene.
    const Color skyTop = Color::FromHex(0x7CC4F4);
    for (float x : {0.1f, 0.5f, 0.9f})
        EXPECT_LT(Distance(At(x * static_cast<float>(width), static_cast<float>(height) - 2.0f), skyTop),
                  0.06f);

    // Table: a point on its top between the dominoes and the border reads warm sand (red well over blue).
    Camera& cam = *scene.camera;
    for (Vector3 p :
         {Vector3{8.0f, -0.5f, -3.0f}, Vector3{0.0f, -0.5f, 3.2f}, Vector3{-5.0f, -0.5f, -3.3f}}) {
        const Vector3 s = cam.WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0.0f);
        ASSERT_TRUE(s.x > 0 && s.x < static_cast<float>(width) && s.y > 0 &&
                    s.y < static_cast<float>(height));
        const Color c = At(s.x, s.y);
        EXPECT_GT(c.r, c.b + 0.1f) << "table point " << p.x << "," << p.z;
        EXPECT_GT(c.r, 0.6f) << "table point " << p.x << "," << p.z;
        EXPECT_GT(Distance(c, skyTop), 0.15f);
    }

    // Dominoes: each one alone on the table shows at its projected centre (in the full row the chain hides
    // the centres of those seen end-on, so each is checked against the table without the others).
    for (MeshRenderer* d : scene.dominoes)
        d->SetEnabled(false);
    Frames(1);
    const std::vector<std::uint8_t> bare = pixels;
    for (size_t i : {size_t{0}, size_t{15}, size_t{30}, size_t{45}, size_t{59}}) {
        MeshRenderer* d = scene.dominoes[i];
        const Vector3 s = cam.WorldToScreenPoint(d->GetTransform().Position());
        ASSERT_TRUE(s.x > 0 && s.x < static_cast<float>(width) && s.y > 0 &&
                    s.y < static_cast<float>(height));
        d->SetEnabled(true);
        Frames(1);
        const Color shown = At(s.x, s.y);
        d->SetEnabled(false);
        pixels = bare;
        const Color table = At(s.x, s.y);
        EXPECT_GT(Distance(shown, table), 0.1f) << "domino " << i << " at " << s.x << "," << s.y;
        EXPECT_GT(Distance(shown, skyTop), 0.1f) << "domino " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, DemoSceneRender, ::testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

using GlRender = GlFixture;

TEST_F(GlRender, DominoesAreOneDrawCallWhateverTheirNumber) {
    int calls[2] = {0, 0};
    int index = 0;
    for (int count : {50, 500}) {
        renderer.reset();
        engine = std::make_unique<Engine>();
        renderer = std::make_unique<Renderer>(*engine, *backend);
        DemoSceneOptions o;
        o.dominoCount = count;
        BuildDemoScene(*engine, o);
        Frames(2);
        calls[index++] = backend->DrawCalls();
    }
    EXPECT_EQ(calls[0], calls[1]);
    // Sky, table, dominoes, four pieces, plus the shadow pass over the casters (dominoes and pieces).
    EXPECT_EQ(calls[1], 1 + 6 + 5);
}

TEST_F(GlRender, SkyFadeBlendsFromTheFirstTextureToTheSecond) {
    auto material = Sky::CreateGradientMaterial({Color::FromHex(0xFF0000)});
    material->SetTexture(Material::SecondTexId(), Texture::VerticalGradient({Color::FromHex(0x0000FF)}));
    engine->CreateObject("Sky").AddComponent<Sky>(material);
    engine->CreateObject("Camera").AddComponent<Camera>();
    const struct {
        float fade;
        Color expected;
    } cases[] = {{0.0f, {1, 0, 0}}, {1.0f, {0, 0, 1}}, {0.5f, {0.5f, 0, 0.5f}}};
    for (const auto& c : cases) {
        material->SetFloat(Material::FadeId(), c.fade);
        Frames(1);
        EXPECT_LT(Distance(At(static_cast<float>(width) / 2, static_cast<float>(height) / 2), c.expected),
                  0.02f)
            << "fade " << c.fade;
    }
}

TEST_F(GlRender, SolidColourClearShowsTheBackgroundColour) {
    Camera& cam = engine->CreateObject("Camera").AddComponent<Camera>();
    cam.SetClearFlags(Camera::ClearFlags::SolidColor);
    cam.SetBackgroundColor(Color::Green());
    Frames(1);
    EXPECT_LT(Distance(At(10, 10), Color::Green()), 0.01f);
}

TEST_F(GlRender, ScreenshotIsAReadablePngOfTheFrame) {
    BuildDemoScene(*engine);
    Frames(1);
    const std::string file = OutputPath("screenshot_roundtrip.png");
    ASSERT_TRUE(backend->SaveScreenshotPng(file));
    auto image = Texture::LoadPng(file);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), width);
    ASSERT_EQ(image->Height(), height);
    for (int y : {0, height / 2, height - 1}) {
        const Color a = image->GetPixel(width / 3, y);
        const Color b = At(static_cast<float>(width / 3), static_cast<float>(height - 1 - y));
        EXPECT_LT(Distance(a, b), 0.01f) << "row " << y;
    }
    EXPECT_FALSE(backend->SaveScreenshotPng("/nonexistent-dir/x.png"));
}

} // namespace
