/*
 * Checks the camera's projection, its inverse, picking rays, the choice of main camera and the
 * limits on its settings. Most projection tests go round in a circle: a world point is projected
 * to the screen, turned back into a point or a ray, and compared with the start. Pixel size and
 * default aspect come from the engine's screen, so changing that screen changes the results of a
 * camera that already exists.
 */
#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderContext.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Gives each test a fresh engine with a 540 x 960 screen and one tagged camera, which looks down
// at an angle towards the origin side from (19.5, 12.5, 0). The camera pointer refers to a
// component created through the engine, so it must not be used after the engine is gone.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Rendering().screen.SetSize(540, 960);
        SceneObject& o = engine.CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetPositionAndRotation(
            {19.5f, 12.5f, 0.0f},
            Quaternion::LookRotation(Vector3{2.5f, -0.5f, 0} - Vector3{19.5f, 12.5f, 0}));
        cam = &o.AddComponent<Camera>();
        cam->SetFieldOfView(50.0f);
    }
    Engine engine;
    Camera* cam = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, HeadlessScreenIsThePortraitDefault) {
    EXPECT_EQ(cam->PixelWidth(), 540);
    EXPECT_EQ(cam->PixelHeight(), 960);
    EXPECT_FLOAT_EQ(cam->Aspect(), 540.0f / 960.0f);
    // An aspect set by hand overrides the screen's 540 / 960 = 0.5625 until it is reset.
    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->Aspect(), 540.0f / 960.0f);
}

TEST_F(CameraTest, WorldToScreenAndBackIsTheSamePoint) {
    const Vector3 points[] = {{0, -0.5f, 0}, {7.5f, 0, 2.2f}, {-10, 0.5f, -3.9f}, {12, -0.5f, 4}, {3, 4, -1}};
    for (Vector3 p : points) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        // The z of a screen point is its depth, and the way back needs it. A positive value
        // confirms that the chosen point lies in front of the camera.
        EXPECT_GT(s.z, 0.0f);
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndDepthIsAlongForward) {
    // The point straight ahead lands in the middle of the screen at its distance.
    const Vector3 ahead = cam->GetTransform().Position() + cam->Forward() * 10.0f;
    // The middle of the screen is 540 / 2 = 270 and 960 / 2 = 480, and z is the 10 units walked
    // along forward.
    ExpectNear(cam->WorldToScreenPoint(ahead), {270.0f, 480.0f, 10.0f}, 1e-3f);
    // Higher in the world (camera up) is higher y; camera right is larger x.
    const Vector3 up = cam->WorldToScreenPoint(ahead + cam->GetTransform().Up());
    const Vector3 right = cam->WorldToScreenPoint(ahead + cam->GetTransform().Right());
    EXPECT_GT(up.y, 480.0f);
    EXPECT_GT(right.x, 270.0f);
    // Behind the camera the depth is negative.
    EXPECT_LT(cam->WorldToScreenPoint(cam->GetTransform().Position() - cam->Forward()).z, 0.0f);
}

TEST_F(CameraTest, RayThroughAProjectedPointPassesThroughIt) {
    for (Vector3 p : {Vector3{0, -0.5f, 0}, Vector3{-8, 0, 3}, Vector3{10, 0, -2}}) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        const Ray ray = cam->ScreenPointToRay(Vector2{s.x, s.y});
        ExpectNear(ray.origin, cam->GetTransform().Position(), 1e-4f);
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        // The ray is made from x and y alone, so the depth has to be found again. Because the
        // direction has length 1, this dot product is the distance along the ray to the point
        // nearest p, which must be p itself.
        const float t = Vector3::Dot(p - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(t), p, 2e-3f);
    }
}

TEST_F(CameraTest, RayFromTheScreenMeetsTheTableWhereItProjects) {
    Vector3 hit;
    const Vector3 target{4.0f, -0.5f, 1.5f};
    const Vector3 s = cam->WorldToScreenPoint(target);
    // The target has y = -0.5, the height of the plane, so the ray through its pixel must meet the
    // plane at the target. The assertion guards hit, which is meaningful only after a meeting.
    ASSERT_TRUE(RayHorizontalPlane(cam->ScreenPointToRay(Vector2{s.x, s.y}), -0.5f, hit));
    ExpectNear(hit, target, 2e-3f);
}

TEST_F(CameraTest, RoundTripHoldsOnOtherScreenSizes) {
    const struct { int w, h; } sizes[] = {{1080, 1920}, {1536, 2048}, {960, 540}, {1, 1}};
    for (auto sz : sizes) {
        // The screen is resized after the camera was set up, so its aspect has to follow. The
        // sizes include a landscape one and a single pixel.
        engine.Rendering().screen.SetSize(sz.w, sz.h);
        const Vector3 p{-3, 0, 1};
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 2e-3f);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f);
    }
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    SceneObject& other = engine.CreateObject("Other");
    Camera& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), cam);
    // With the tag gone, the choice falls to the first enabled camera, which is still this one
    // because it was created earlier. Disabling it passes the role to the second, and with both
    // disabled the result is null.
    cam->Object().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(engine), cam); // first enabled
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::Main(engine), cam);
}

TEST_F(CameraTest, BadSettingsAreClampedNotFatal) {
    cam->SetFieldOfView(-5.0f);
    EXPECT_GT(cam->FieldOfView(), 0.0f);
    cam->SetFieldOfView(500.0f);
    EXPECT_LT(cam->FieldOfView(), 180.0f);
    // Both planes are negative and in the wrong order. The near one must come out positive and the
    // far one beyond it.
    cam->SetClipPlanes(-1.0f, -2.0f);
    EXPECT_GT(cam->NearClipPlane(), 0.0f);
    EXPECT_GT(cam->FarClipPlane(), cam->NearClipPlane());
    // A value that is not a number is not kept: the camera goes back to the screen's aspect.
    cam->SetAspect(std::nanf(""));
    EXPECT_FLOAT_EQ(cam->Aspect(), engine.Rendering().screen.Aspect());
}

} // namespace
