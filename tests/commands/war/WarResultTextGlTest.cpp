// The battle result's texts on the demo layouts: the longest results the demo messages make, with the
// longest ruler name of the demo world and with a name as long as a general's name can be (six wide
// characters), stand on one line of their label, inside the window, so no result is broken off in the middle.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/war/CWarEndDialog.h"
#include "game/DemoMessages.h"
#include "orvik_plume/CUserException.h"
#include "platform/base/Clock.h"
#include "platform/files/ShiftJisText.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The longest ruler's name of the demo world (assets/world.txt), and a name that fills a general's name
// field (twelve Shift-JIS bytes) with wide characters.
constexpr const char* kLongestRuler = "AldricOst";
constexpr const char* kFullWideName = "東西南北上下";

struct SResultLabel {
    SPaneRect rect{};
    int32_t measured = 0;
};

SResultLabel ReadLabel(test_support::UiDriver& ui, const char* pane) {
    SResultLabel label;
    EXPECT_TRUE(ui.Screens().GetPaneRect(LAYOUT_BTLRESULT, pane, &label.rect)) << pane;
    label.measured = ui.Screens().MeasureTextByName(LAYOUT_BTLRESULT, pane);
    return label;
}

TEST(WarResultTextGl, TheLongestDemoResultsStandOnOneLineInsideTheWindow) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    const std::map<uint32_t, std::string> lines = kvtest::ReadDemoMessages();
    const auto line = [&](uint32_t id) {
        const auto found = lines.find(id);
        EXPECT_NE(found, lines.end()) << "line " << id;
        return found != lines.end() ? found->second : std::string();
    };
    struct Case {
        std::string text;
        bool won;
    };
    std::vector<Case> cases;
    for (const char* ruler : {kLongestRuler, kFullWideName}) {
        const std::string loser = std::string(ruler) + line(648);
        cases.push_back({loser + line(826) + line(764), false});                          // no units left, lost
        cases.push_back({loser + line(825) + line(764), true});                           // no units left, won
        cases.push_back({loser + line(821) + line(219) + line(824) + line(764), false});  // the commander taken, lost
        cases.push_back({loser + line(821) + line(219) + line(823) + line(764), true});   // the commander taken, won
    }
    const std::string sides =
        platform::Utf8ToShiftJis(std::string(kFullWideName) + line(816) + kFullWideName + line(817));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        commands::SWarResultInfo info;
        info.layoutKind = 1;
        info.won = c.won ? 1 : 0;
        info.firstText = platform::Utf8ToShiftJis(c.text);
        info.secondText = sides;
        commands::SWarEndServices services;
        services.screens = &ui.Screens();
        services.now = [] { return platform::MillisecondsSinceStart(); };
        services.messageWaitMs = 60000;
        commands::CWarEndDialog dialog(info, services);
        SResultLabel result;
        SResultLabel second;
        SResultLabel oneLine;
        int frames = 0;
        ui.onFrame = [&](int) {
            if (++frames == 10) {
                result = ReadLabel(ui, c.won ? "LBL_WIN" : "LBL_LOSE1");
                if (!c.won)
                    second = ReadLabel(ui, "LBL_LOSE2");
                int32_t width = 0;
                ui.Screens().MeasureTextByName(LAYOUT_BTLRESULT, "LBL_WIN", "X", &width, &oneLine.measured);
                dialog.EndDialog(orvik_plume::IDOK);
            }
            if (frames > 300)
                orvik_plume::ThrowUserException();
        };
        EXPECT_NO_THROW(dialog.DoModal());
        ui.onFrame = nullptr;
        ASSERT_GT(oneLine.measured, 0);
        EXPECT_EQ(result.measured, oneLine.measured) << "the result breaks into more than one line";
        EXPECT_LE(result.measured, result.rect.bottom - result.rect.top) << "its lines fit the label";
        EXPECT_GE(result.rect.left, 0);
        EXPECT_LE(result.rect.right, 1280);
        if (!c.won) {
            EXPECT_LE(second.measured, second.rect.bottom - second.rect.top) << "the sides' line fits its label";
            EXPECT_GE(second.rect.top, result.rect.bottom) << "the two labels lie one under the other";
        }
    }
}

}  // namespace
