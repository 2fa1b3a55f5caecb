#include "RenderGame.h"

#include "platform/render/RenderContext.h"
#include "platform/services/desktop/NotificationSchedule.h"
#include "platform/services/desktop/SystemWallClock.h"
#include "platform/ui/Text.h"
#include "screens/UiScene.h"
#include "screens/elements/NotificationNotice.h"

#include <gtest/gtest.h>

// A comeback notification whose day came while the game was closed, as the player sees it at the
// next start: over the start screen once the splash is gone, written out to look at.
TEST(NotificationNoticeRender, TheMissedNotificationOverTheStartScreen) {
    GlWindow gl;
    if (const std::string why = gl.Open(540, 960); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(2, 125);
    Platform::NotificationSchedule schedule;
    schedule.Put({"news_1", "news", "We miss you...", "Come back and become the best player!",
                  Platform::SystemWallClock().NowLocal().AddDays(-1), "icon_0", "icon_1"});
    game.data.Write(Platform::NotificationSchedule::FILE_NAME, schedule.ToJson());
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    session.Engine().Rendering().screen.SetSize(540, 960);
    ASSERT_TRUE(session.WaitForUi());
    game.Frames(240); // past the splash, the start screen in
    const Screens::Elements::NotificationNotice& notice = session.Composition().Ui()->NotificationNotice();
    ASSERT_TRUE(notice.Showing());
    EXPECT_EQ(notice.Title().GetText(), "We miss you...");
    EXPECT_TRUE(game.Save("A-notification-notice-start-540x960.png"));
}
