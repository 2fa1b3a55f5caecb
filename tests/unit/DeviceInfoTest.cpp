/*
 * Tests what the desktop build reports about its screen, its application and its folders. Two
 * separate rules decide what a tablet is: the general one takes the diagonal in inches and needs a
 * known density, while the desktop one looks only at the shape of the window. The other tests
 * cover the starting values, the correction of impossible sizes and densities, and a safe area
 * that follows the window until it is set.
 */
#include "platform/services/desktop/DesktopDeviceInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;

namespace {

struct TabletCase {
    int width;
    int height;
    double dpi;
    bool tablet;
    const char* what;
};

// The diagonal in pixels divided by the density must be more than 6. For 360 by 480 it is 600
// pixels, exactly 6 inches at 100 dpi, so a phone; 361 gives about 6.006. The 1170 by 2532 phone
// comes to about 6.06. The square of 46341 is just above the 32-bit signed maximum, so the sum
// needs a wider type.
const TabletCase TABLET_CASES[] = {
    {1080, 1920, 0, false, "density unknown, however large"},
    {2048, 2732, 0, false, "a big tablet that does not report its density"},
    {1080, 1920, 441, false, "5-inch phone"},
    {1125, 2436, 458, false, "5.8-inch phone"},
    {1170, 2532, 460, true, "6.1-inch phone: over the line, so the rule takes it for a tablet"},
    {1536, 2048, 264, true, "9.7-inch tablet"},
    {1200, 1920, 283, true, "8-inch tablet"},
    {2048, 2732, 264, true, "12.9-inch tablet"},
    {360, 480, 100, false, "exactly 6 inches is still a phone"},
    {361, 480, 100, true, "just over 6 inches"},
    {480, 360, 100, false, "landscape is the same screen"},
    {0, 0, 160, false, "no screen"},
    {1536, 2048, -264, false, "nonsense negative density"},
    {1536, 2048, std::numeric_limits<double>::quiet_NaN(), false, "not a number"},
    {1536, 2048, std::numeric_limits<double>::infinity(), false, "infinite density"},
    {46341, 46341, 1, true, "huge sizes do not overflow"},
};

TEST(DeviceInfoTest, TabletIsAKnownDensityAndADiagonalOverSixInches) {
    for (const auto& c : TABLET_CASES)
        EXPECT_EQ(IDeviceInfo::IsTabletScreen(c.width, c.height, c.dpi), c.tablet) << c.what;
}

TEST(DeviceInfoTest, DesktopWindowIsATabletByItsShapeWhateverTheMonitorsDensity) {
    struct ShapeCase {
        int width;
        int height;
        bool tablet;
        const char* what;
    };
    // Width divided by height must be more than 0.74: 1536 by 2048 gives 0.75. A height of 0 has
    // no ratio and counts as a phone.
    const ShapeCase cases[] = {
        {540, 960, false, "9:16 phone window"},
        {1080, 1920, false, "the same, full size"},
        {600, 1000, false, "3:5 phone"},
        {740, 1000, false, "exactly 0.74 is still a phone, as for the camera"},
        {741, 1000, true, "just over 0.74"},
        {1536, 2048, true, "3:4 tablet window"},
        {2048, 1536, true, "landscape window"},
        {0, 0, false, "no window yet"},
        {540, 0, false, "no height"},
    };
    // One object serves all the cases, so a later size or density must fully replace the earlier
    // one.
    DesktopDeviceInfo info;
    for (const ShapeCase& c : cases) {
        info.SetScreenSize(c.width, c.height);
        for (float dpi : {0.0f, 96.0f, 264.0f}) {
            info.SetDpi(dpi);
            EXPECT_EQ(info.IsTablet(), c.tablet) << c.what << " at " << dpi << " dpi";
        }
    }
}

TEST(DeviceInfoTest, DesktopStartsAsAPortraitWindowOfUnknownDensity) {
    DesktopDeviceInfo info;
    EXPECT_EQ(info.ScreenWidth(), 540);
    EXPECT_EQ(info.ScreenHeight(), 960);
    // Zero stands for an unknown density.
    EXPECT_EQ(info.Dpi(), 0.0f);
    EXPECT_FALSE(info.IsTablet());
    EXPECT_EQ(info.SafeArea(), (IDeviceInfo::Rect{0, 0, 540, 960}));
}

TEST(DeviceInfoTest, SafeAreaIsTheWholeWindowUnlessSet) {
    DesktopDeviceInfo info;
    info.SetScreenSize(800, 1200);
    EXPECT_EQ(info.SafeArea(), (IDeviceInfo::Rect{0, 0, 800, 1200}));
    info.SetSafeArea({0, 40, 800, 1100});
    // A safe area that has been set stays as it is when the window changes size; once cleared, it
    // follows the window again, at the current size.
    info.SetScreenSize(900, 1300);
    EXPECT_EQ(info.SafeArea(), (IDeviceInfo::Rect{0, 40, 800, 1100}));
    info.ClearSafeArea();
    EXPECT_EQ(info.SafeArea(), (IDeviceInfo::Rect{0, 0, 900, 1300}));
}

TEST(DeviceInfoTest, ImpossibleWindowReportsAreCorrected) {
    DesktopDeviceInfo info;
    info.SetScreenSize(-5, -1);
    EXPECT_EQ(info.ScreenWidth(), 0);
    EXPECT_EQ(info.ScreenHeight(), 0);
    for (float dpi :
         {-96.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // A negative, infinite or undefined density is stored as 0, the same as unknown.
        info.SetDpi(dpi);
        EXPECT_EQ(info.Dpi(), 0.0f) << dpi;
    }
    info.SetDpi(96.0f);
    EXPECT_EQ(info.Dpi(), 96.0f);
}

// The version has a default that is not empty. The expected debug answer follows the NDEBUG
// setting this test is built with.
TEST(DeviceInfoTest, DescribesTheApplication) {
    DesktopDeviceInfo info;
    EXPECT_EQ(info.ProductName(), "Krevolt");
    EXPECT_FALSE(info.AppVersion().empty());
    info.SetAppVersion("1.4.2");
    EXPECT_EQ(info.AppVersion(), "1.4.2");
    EXPECT_EQ(info.PlatformName(), "Linux");
#ifdef NDEBUG
    EXPECT_FALSE(info.IsDebugBuild());
#else
    EXPECT_TRUE(info.IsDebugBuild());
#endif
}

TEST(DeviceInfoTest, FoldersDefaultToTheGamesOwnAndCanBeSet) {
    DesktopDeviceInfo info;
    EXPECT_NE(info.PersistentDataPath().string().find("krevolt"), std::string::npos);
    EXPECT_NE(info.CachePath().string().find("krevolt"), std::string::npos);
    // The two folders must differ, or emptying the cache would take the saved data with it.
    EXPECT_NE(info.PersistentDataPath(), info.CachePath());
    info.SetPersistentDataPath("/tmp/krevolt-test/data");
    info.SetCachePath("/tmp/krevolt-test/cache");
    EXPECT_EQ(info.PersistentDataPath(), "/tmp/krevolt-test/data");
    EXPECT_EQ(info.CachePath(), "/tmp/krevolt-test/cache");
}

} // namespace
