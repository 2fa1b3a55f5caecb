#include "RenderGame.h"

#include "platform/render/RenderContext.h"
#include "platform/store/KeyValueStore.h"
#include "screens/PanelsController.h"
#include "screens/TopPanel.h"
#include "screens/UiScene.h"
#include "screens/elements/SaveNotice.h"

#include <gtest/gtest.h>

#include <filesystem>

// The notice a player sees when the game cannot save: over the start screen, and over play with the
// bars, written out to look at.
TEST(SaveNoticeRender, TheNoticeOverTheScreens) {
    GlWindow gl;
    if (const std::string why = gl.Open(540, 960); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    RenderGame game(*gl.backend);
    game.StoreProgress(2, 125);
    // Its temporary file's name taken by a folder: no flush can write the store.
    std::filesystem::create_directories(game.data.Path() / "prefs.json.tmp" / "in-the-way");
    game.options.levels = true;
    game.Start();
    App::GameSession& session = game.Session();
    session.Engine().Rendering().screen.SetSize(540, 960);
    ASSERT_TRUE(session.WaitForUi());
    game.Frames(200); // past the splash, the start screen in
    const Screens::Elements::SaveNotice& notice = session.Composition().Ui()->SaveNotice();
    ASSERT_TRUE(notice.Showing());
    EXPECT_TRUE(game.Save("A-save-notice-start-540x960.png"));

    Screens::PanelsController& panels = session.Composition().Ui()->Panels();
    for (Screens::Panel* panel : session.Composition().Ui()->AllPanels())
        panels.Close(panel);
    panels.Open<Screens::TopPanel>();
    game.Frames(40);
    ASSERT_TRUE(notice.Showing());
    EXPECT_TRUE(game.Save("A-save-notice-play-540x960.png"));
}
