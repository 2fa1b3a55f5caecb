/*
 * Renders small scenes through the real backend and compares single pixels with the colours
 * expected there. The fixture adds a camera to the base engine, with a solid black background, so
 * a pixel that nothing covers reads as black. One test hands a draw list of interface quads to the
 * frame; the other puts a line and a particle in the scene and asks the camera where they land on
 * the screen.
 */
#include "GlFixture.h"

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/UiDrawList.h"

using namespace Platform;

namespace {

class UiAndEffects : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the engine is used.
        if (IsSkipped() || HasFatalFailure()) return;
        Camera& cam = engine->CreateObject("Camera").AddComponent<Camera>();
        cam.SetClearFlags(Camera::ClearFlags::SolidColor);
        cam.SetBackgroundColor(Color::Black());
        cam.GetTransform().SetPosition({0, 0, -10});
    }
    // Top-left pixel coordinates, as the interface uses.
    Color TopLeft(int x, int y) const {
        // At counts rows from the bottom, so the row is flipped: y = 0 reads row height - 1.
        return At(static_cast<float>(x), static_cast<float>(height - 1 - y));
    }
};

TEST_F(UiAndEffects, InterfaceQuadsDrawOverTheSceneWithClippingAndTextures) {
    UiDrawList list;
    list.AddQuad(0, 10, 10, 110, 60, 0, 0, 1, 1, Color::Red());
    list.SetClip(200, 0, 50, 50);
    // The quad spans x 180 to 280 but the clip lets through 200 to 250, so the probe at 220 is
    // green while those at 190 and 260 stay black.
    list.AddQuad(0, 180, 10, 280, 40, 0, 0, 1, 1, Color::Green());
    list.ResetClip();
    const std::uint8_t blue[8] = {0, 0, 255, 255, 0, 0, 255, 255};
    const TextureId tex = backend->CreateTexture(2, 1, blue);
    ASSERT_NE(tex, 0u);
    list.AddQuad(tex, 10, 100, 60, 150, 0, 0, 1, 1, Color::White());
    // White at half alpha over the black background blends to 0.5 in each channel, which the last
    // probe expects.
    list.AddQuad(0, 300, 10, 400, 60, 0, 0, 1, 1, Color(1, 1, 1, 0.5f));
    Frames(1, &list);

    const struct {
        int x, y;
        Color expected;
    } probes[] = {{50, 30, Color::Red()},
                  {5, 30, Color::Black()},
                  {190, 25, Color::Black()},
                  {220, 25, Color::Green()},
                  {260, 25, Color::Black()},
                  {30, 120, Color::Blue()},
                  {350, 30, Color(0.5f, 0.5f, 0.5f)}};
    for (const auto& p : probes)
        EXPECT_LT(Distance(TopLeft(p.x, p.y), p.expected), 0.02f) << p.x << "," << p.y;
    // One draw call per command: each change of texture or clip starts a new one.
    EXPECT_EQ(backend->DrawCalls(), static_cast<int>(list.commands.size()));
    backend->DestroyTexture(tex);
    backend->UpdateTexture(tex, 2, 1, blue); // gone: a warning, no crash
    EXPECT_EQ(backend->CreateTexture(0, 0, nullptr), 0u);
}

TEST_F(UiAndEffects, LineAndParticlesShowInFrontOfTheCamera) {
    auto& line = engine->CreateObject("line").AddComponent<LineRenderer>();
    const Vector3 pts[] = {{-3, 1, 0}, {3, 1, 0}};
    line.SetPositions(pts, 2);
    // Centred on y = 1, this width covers y 0.75 to 1.25, so the later probe at y = 2 is clear of
    // the line.
    line.SetWidth(0.5f);
    line.SetStartColor(Color::Red());
    line.SetEndColor(Color::Red());

    ParticleSystem::Settings s;
    // With no rate and no loop, the burst added below is the sole source of particles. Zero speed
    // and a point shape keep its particle at the object's position, and five seconds of life
    // outlast the frames drawn.
    s.looping = false;
    s.rateOverTime = 0.0f;
    s.startSpeedMin = s.startSpeedMax = 0.0f;
    s.startSizeMin = s.startSizeMax = 1.5f;
    s.startLifetimeMin = s.startLifetimeMax = 5.0f;
    s.shape = ParticleSystem::Shape::Point;
    s.endAlphaMultiplier = 1.0f;
    SceneObject& fx = engine->CreateObject("fx");
    fx.GetTransform().SetPosition({0, -1.5f, 0});
    auto& ps = fx.AddComponent<ParticleSystem>(s);
    ps.AddBurst({0.0f, 1});
    Frames(2);

    Camera* cam = Camera::Main(*engine);
    const Vector3 onLine = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_LT(Distance(At(onLine.x, onLine.y), Color::Red()), 0.05f);
    const Vector3 offLine = cam->WorldToScreenPoint({0, 2, 0});
    EXPECT_LT(Distance(At(offLine.x, offLine.y), Color::Black()), 0.02f);
    const Vector3 particle = cam->WorldToScreenPoint({0, -1.5f, 0});
    EXPECT_GT(At(particle.x, particle.y).r, 0.5f); // the soft disc is bright in its middle
    // The same pixel must turn black once the particles are cleared, which shows that its
    // brightness came from the particle.
    ps.Clear();
    Frames(1);
    EXPECT_LT(Distance(At(particle.x, particle.y), Color::Black()), 0.02f);
}

} // namespace
