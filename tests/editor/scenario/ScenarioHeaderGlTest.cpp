// The scenario menu's header shows a long scenario name on one line, cut at a character where the box
// ends, not wrapped into the middle of two lines.
#include "app/screen/CScreenManager.h"
#include "data/ScenarioCopy.h"
#include "editor/EditorScreenFixture.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/CEditScenarioMenuView.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ScenarioHeaderGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        ASSERT_NO_FATAL_FAILURE(LoadDemoScenario());
    }
    void TearDown() override { StopScreens(); }

    editor_test::CStubEditorData data;
    CScenarioEditSession session{data};
    SEditorContext context{ui.Screens(), session, nullptr};
};

TEST_F(ScenarioHeaderGl, ALongNameShowsOnOneLineCutToTheBox) {
    const std::string name = "The Long-Named Realms of Sundery";  // 32 bytes, the most a name holds
    SetScenarioName(name.c_str());
    CEditScenarioMenuView view(context);
    view.OnActivateView(true);
    for (int i = 0; i < 4; ++i) {
        ui.Frame();
        view.OnFrame();
    }
    const int32_t slot = editor_ids::kSlotEditScenarioMenu;
    const std::string shown = ui.PaneText(slot, "TXT_SCENARIO");
    SPaneRect box;
    ASSERT_TRUE(ui.Screens().GetPaneRect(slot, "TXT_SCENARIO", &box));
    const int32_t width = ui.Screens().MeasureLineWidth(slot, ui.Screens().FindPane(slot, "TXT_SCENARIO"), shown.c_str());
    EXPECT_LE(width, box.right - box.left) << shown;
    EXPECT_EQ(shown.find_first_of("\r\n"), std::string::npos);
    EXPECT_GT(shown.size(), 10u) << "as much of the name as fits";
    // The start of the name, then an ellipsis that says it goes on.
    const std::string ellipsis = "\x81\x63";
    ASSERT_GT(shown.size(), ellipsis.size());
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << shown;
    EXPECT_EQ(name.rfind(shown.substr(0, shown.size() - ellipsis.size()), 0), 0u) << shown;
    view.OnActivateView(false);
}

// With the pointer on no button the help line asks for a choice: it is not the title menu's Editor caption,
// which once stood there as if it were help. A button's help goes again when the pointer leaves it.
TEST_F(ScenarioHeaderGl, TheHelpLineAsksForAChoiceWhenNoButtonIsPointedAt) {
    ui.messages[1983] = "Editor";
    ui.messages[2232] = "Choose a menu.";
    ui.messages[2156] = "Sets the name, years and story.";
    CEditScenarioMenuView view(context);
    view.OnActivateView(true);
    const auto run = [&] {
        for (int i = 0; i < 6; ++i) {
            ui.Frame();
            view.OnFrame();
        }
    };
    run();
    const int32_t slot = editor_ids::kSlotEditScenarioMenu;
    EXPECT_EQ(ui.PaneText(slot, "TEXT_HELP"), "Choose a menu.");
    int32_t x = 0, y = 0;
    ASSERT_TRUE(ui.PaneCentre(slot, "BTN_MENU_SCENARIO_CONFIG", &x, &y));
    ui.MovePointer(x, y);
    run();
    EXPECT_EQ(ui.PaneText(slot, "TEXT_HELP"), "Sets the name, years and story.");
    ui.MovePointer(4, 700);
    run();
    EXPECT_EQ(ui.PaneText(slot, "TEXT_HELP"), "Choose a menu.");
    view.OnActivateView(false);
}

}  // namespace
