// The duel screen on the demo layout and the test clock: the introduction, one animated round per round
// the rules fought, the result's pictures and line, then the hold; in fast mode the rounds are skipped.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/battle/CDlgBtlOneVsOne.h"
#include "orvik_plume/CUserException.h"
#include "engine/scl/CPaneBase.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using commands::CDlgBtlOneVsOne;
using commands::SDuelShow;

struct SDuelRun {
    std::vector<int32_t> stages;
    int32_t rounds = 0;
    std::vector<std::string> shownPictures;
    // What the clash effect showed, frame by frame without repeats: "00:5" is cell 5 of IMG_VS_EFFECT_00
    // (read from the pane's texture corners), "-" no effect.
    std::vector<std::string> effect;
    std::string line1;
    uint8_t secondAlpha = 0;
    uint8_t bars[2] = {};
    // Result pictures shown on a duellist's face at the end (they would hide it).
    std::vector<std::string> onFaces;
};

class DuelScreenGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.Started()) << ui.Error();
        ui.waitForRenderEveryFrame = false;
    }

    SDuelRun Run(SDuelShow show) {
        SDuelRun run;
        show.winnerLine = "winner";
        show.loserLine = "loser";
        show.drawLine = "draw";
        CDlgBtlOneVsOne dialog(ui.Screens(), show);
        const int first = ui.Frames();
        ui.onFrame = [&](int total) {
            if (run.stages.empty() || run.stages.back() != dialog.Stage())
                run.stages.push_back(dialog.Stage());
            const std::string effect = ShownEffect();
            if (run.effect.empty() || run.effect.back() != effect)
                run.effect.push_back(effect);
            if (dialog.Stage() == CDlgBtlOneVsOne::STAGE_HOLD && run.shownPictures.empty()) {
                for (const char* pane : {"IMG_RESULT_WIN_L1", "IMG_RESULT_LOSE_L1", "IMG_RESULT_WIN_R1",
                                         "IMG_RESULT_LOSE_R1", "IMG_RESULT_DRAW1"})
                    if (ui.IsPaneVisible(LAYOUT_BTLONEVSONE, pane))
                        run.shownPictures.push_back(pane);
                run.line1 = ui.PaneText(LAYOUT_BTLONEVSONE, "LBL_BOTTOM_LINE1");
                run.onFaces = PicturesOnFaces();
                // The second pictures of the pairs; those the result does not show stay transparent.
                run.secondAlpha = std::max({dialog.ResultAlpha(1), dialog.ResultAlpha(3), dialog.ResultAlpha(5),
                                            dialog.ResultAlpha(7), dialog.ResultAlpha(9)});
            }
            if (total - first > 3000)
                orvik_plume::ThrowUserException();
        };
        dialog.DoModal();
        ui.onFrame = nullptr;
        run.rounds = dialog.Round();
        run.bars[0] = dialog.Bar(0);
        run.bars[1] = dialog.Bar(1);
        return run;
    }

    std::vector<std::string> PicturesOnFaces() {
        std::vector<std::string> covering;
        for (const char* face : {"IMG_FACE_L", "IMG_FACE_R"}) {
            SPaneRect f;
            if (!ui.Screens().GetPaneRect(LAYOUT_BTLONEVSONE, face, &f))
                continue;
            for (const char* picture : {"IMG_RESULT_WIN_L1", "IMG_RESULT_WIN_L2", "IMG_RESULT_LOSE_L1",
                                        "IMG_RESULT_LOSE_L2", "IMG_RESULT_WIN_R1", "IMG_RESULT_WIN_R2",
                                        "IMG_RESULT_LOSE_R1", "IMG_RESULT_LOSE_R2", "IMG_RESULT_DRAW1",
                                        "IMG_RESULT_DRAW2"}) {
                SPaneRect p;
                if (!ui.IsPaneVisible(LAYOUT_BTLONEVSONE, picture) ||
                    !ui.Screens().GetPaneRect(LAYOUT_BTLONEVSONE, picture, &p))
                    continue;
                if (p.left < f.right && f.left < p.right && p.top < f.bottom && f.top < p.bottom)
                    covering.push_back(std::string(picture) + " on " + face);
            }
        }
        return covering;
    }

    std::string ShownEffect() {
        std::string shown = "-";
        for (const char* name : {"IMG_VS_EFFECT_00", "IMG_VS_EFFECT_01"}) {
            if (!ui.IsPaneVisible(LAYOUT_BTLONEVSONE, name))
                continue;
            const plume::scl::CPaneBase* pane = ui.Screens().FindPane(LAYOUT_BTLONEVSONE, name);
            const plume::scl::S_UV topLeft = pane->GetUV(0, 0, 0);
            const plume::scl::S_UV bottomRight = pane->GetUV(0, 3, 0);
            const int column = static_cast<int>(topLeft.u * 4.0f + 0.5f);
            const int row = static_cast<int>(topLeft.v * 4.0f + 0.5f);
            // A cell is a quarter of the sheet each way.
            EXPECT_FLOAT_EQ(bottomRight.u - topLeft.u, 0.25f);
            EXPECT_FLOAT_EQ(bottomRight.v - topLeft.v, 0.25f);
            shown = (shown == "-" ? std::string() : shown + "+") + std::string(name).substr(14) + ":" +
                    std::to_string(row * 4 + column);
        }
        return shown;
    }

    static SDuelShow Show(std::vector<std::array<uint8_t, 2>> rounds, uint8_t result) {
        SDuelShow show;
        show.startBars[0] = 60;
        show.startBars[1] = 80;
        show.rounds = std::move(rounds);
        show.result = result;
        return show;
    }

    test_support::UiDriver ui;
};

TEST_F(DuelScreenGl, EachResultPlaysItsRoundsAndShowsItsPictures) {
    struct SCase {
        std::vector<std::array<uint8_t, 2>> rounds;
        uint8_t result;
        std::vector<std::string> pictures;
        std::string line;
        int sound;
        bool sidesAlike = true;
    };
    const std::vector<std::array<uint8_t, 2>> ten(10, {30, 40});
    // The right duellist's fall has its own sound when only one side is played by a human.
    const SCase cases[] = {
        {{{40, 70}, {0, 55}}, 0, {"IMG_RESULT_LOSE_L1", "IMG_RESULT_WIN_R1"}, "winner", 44},
        {{{40, 70}, {0, 55}}, 0, {"IMG_RESULT_LOSE_L1", "IMG_RESULT_WIN_R1"}, "winner", 44, false},
        {{{50, 0}}, 1, {"IMG_RESULT_WIN_L1", "IMG_RESULT_LOSE_R1"}, "winner", 44},
        {{{50, 0}}, 1, {"IMG_RESULT_WIN_L1", "IMG_RESULT_LOSE_R1"}, "winner", 45, false},
        {{{20, 30}, {0, 0}}, 2, {"IMG_RESULT_DRAW1"}, "draw", 46},
        {ten, 255, {"IMG_RESULT_DRAW1"}, "draw", 46, false},
    };
    for (const SCase& c : cases) {
        ui.sound.effects.clear();
        SDuelShow show = Show(c.rounds, c.result);
        show.sidesAlike = c.sidesAlike;
        const SDuelRun run = Run(show);
        EXPECT_EQ(run.stages, (std::vector<int32_t>{1, 2, 3, 4, 0})) << int(c.result);
        EXPECT_EQ(run.rounds, static_cast<int32_t>(c.rounds.size())) << int(c.result);
        EXPECT_EQ(run.bars[0], c.rounds.back()[0]);
        EXPECT_EQ(run.bars[1], c.rounds.back()[1]);
        EXPECT_EQ(run.shownPictures, c.pictures) << int(c.result);
        EXPECT_EQ(run.line1, c.line);
        EXPECT_NE(std::find(ui.sound.effects.begin(), ui.sound.effects.end(), c.sound), ui.sound.effects.end());
        // Exactly one result sound.
        EXPECT_EQ(std::count_if(ui.sound.effects.begin(), ui.sound.effects.end(),
                                [](int se) { return se >= 44 && se <= 46; }),
                  1)
            << int(c.result) << " alike " << c.sidesAlike;
        // The faces stay seen beside the result's pictures.
        EXPECT_EQ(run.onFaces, std::vector<std::string>{}) << int(c.result);
        // The second pictures end fully opaque, never wrapped past 255.
        EXPECT_EQ(run.secondAlpha, 255) << int(c.result);
    }
}

TEST_F(DuelScreenGl, EachClashPlaysTheSixteenCellsOfItsRoundsEffect) {
    // An open round plays the common effect from the clash; the deciding round its own, one step later.
    std::vector<std::string> expected{"-"};
    for (const char* pane : {"01", "00"}) {
        for (int cell = 0; cell < 16; ++cell)
            expected.push_back(std::string(pane) + ":" + std::to_string(cell));
        expected.push_back("-");
    }
    EXPECT_EQ(Run(Show({{40, 70}, {0, 55}}, 0)).effect, expected);

    // A duel decided in its first round shows only the deciding effect; in fast mode none at all.
    const std::vector<std::string> deciding(expected.begin() + 17, expected.end());
    EXPECT_EQ(Run(Show({{50, 0}}, 1)).effect, deciding);
}

TEST_F(DuelScreenGl, FastModeGoesFromTheIntroductionStraightToTheResult) {
    SDuelShow show = Show({{40, 70}, {20, 60}, {0, 50}}, 0);
    show.fastMode = true;
    const SDuelRun run = Run(show);
    EXPECT_EQ(run.stages, (std::vector<int32_t>{1, 3, 4, 0}));
    EXPECT_EQ(run.rounds, 3);
    EXPECT_EQ(run.bars[0], 0);
    EXPECT_EQ(run.shownPictures, (std::vector<std::string>{"IMG_RESULT_LOSE_L1", "IMG_RESULT_WIN_R1"}));
    EXPECT_EQ(run.effect, (std::vector<std::string>{"-"}));
}

}  // namespace
