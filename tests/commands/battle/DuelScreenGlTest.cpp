// The duel screen on the demo layout and the test clock: the introduction, one animated round per round
// the rules fought, the result's pictures and line, then the hold; in fast mode the rounds are skipped.
#include "app/battlemap/CBattleEffects.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/battle/CDlgBtlOneVsOne.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/DialogIds.h"
#include "engine/scl/CPaneBase.h"
#include "platform/base/Clock.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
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
        // Pauses of a millisecond a tick keep these runs short; the pacing test gives the real tick.
        show.fixWaitMs = 1;
        return show;
    }

    // Steps the dialog, calling `each` after every frame, until the duel is done or `each` says stop.
    void Drive(CDlgBtlOneVsOne& dialog, const std::function<bool()>& each) {
        const int first = ui.Frames();
        ui.onFrame = [&](int total) {
            if (!each() && total - first <= 3000)
                return;
            EXPECT_LE(total - first, 3000) << "the duel never ended";
            orvik_plume::ThrowUserException();
        };
        try {
            dialog.DoModal();
        } catch (orvik_plume::CUserException*) {
        }
        ui.onFrame = nullptr;
    }

    int32_t PaneWidth(const char* pane) {
        SPaneRect rect;
        return ui.Screens().GetPaneRect(LAYOUT_BTLONEVSONE, pane, &rect) ? rect.right - rect.left : -1;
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

TEST_F(DuelScreenGl, TheDuelPausesForItsFixedTicksAndTheDamageLayerRunsDownAfterTheBar) {
    SDuelShow show = Show({{50, 0}}, 1);
    show.fixWaitMs = 15;
    const int32_t width = PaneWidth("IMG_BAR_DAMAGE_L");
    ASSERT_GT(width, 0);
    CDlgBtlOneVsOne dialog(ui.Screens(), show);
    std::map<std::pair<int32_t, int32_t>, int64_t> began;  // (stage, step) -> when first seen
    int64_t resultBegan = 0;
    std::vector<int32_t> damage, barAtDamageStart;
    Drive(dialog, [&] {
        const int64_t now = platform::MillisecondsSinceStart();
        began.emplace(std::make_pair(dialog.Stage(), dialog.StepNumber()), now);
        if (dialog.Stage() == CDlgBtlOneVsOne::STAGE_ROUNDS) {
            const int32_t length = PaneWidth("IMG_BAR_DAMAGE_L");
            if (damage.empty() || damage.back() != length) {
                damage.push_back(length);
                barAtDamageStart.push_back(PaneWidth("IMG_BAR_L"));
            }
        }
        if (dialog.Stage() != CDlgBtlOneVsOne::STAGE_RESULT)
            return false;
        resultBegan = now;
        return true;
    });

    // Each step follows the last by the 35 ms step; after steps 1, 19, 27, 35 and 52 of the introduction
    // and the round's last step the screen holds 67, 34, 7, 34, 34 and 34 ticks of 15 ms.
    const std::map<int32_t, int64_t> pauses{{1, 67 * 15}, {19, 34 * 15}, {27, 7 * 15}, {35, 34 * 15}};
    const int64_t frame = 16;
    for (int32_t step = 1; step < CDlgBtlOneVsOne::kIntroSteps; ++step) {
        ASSERT_TRUE(began.count({1, step}) && began.count({1, step + 1})) << step;
        const int64_t gap = began[{1, step + 1}] - began[{1, step}];
        const int64_t expected = pauses.count(step) ? pauses.at(step) : 35;
        EXPECT_GE(gap, expected) << "after step " << step;
        EXPECT_LT(gap, expected + 2 * frame) << "after step " << step;
    }
    ASSERT_TRUE(began.count({2, 0}) && began.count({2, CDlgBtlOneVsOne::kRoundSteps}));
    const int64_t roundsBegan = began[{2, 0}];
    const int64_t introEnded = began[{1, CDlgBtlOneVsOne::kIntroSteps}];
    const int64_t roundEnded = began[{2, CDlgBtlOneVsOne::kRoundSteps}];
    EXPECT_GE(roundsBegan - introEnded, 34 * 15);
    EXPECT_GE(resultBegan - roundEnded, 34 * 15);

    // The left bar falls from 60 to 50 at once; the damage layer behind it stays at 60 and then runs down to
    // 50 in ten even steps.
    const auto at = [&](int value) { return static_cast<int32_t>(std::lround(value * width / 100.0)); };
    ASSERT_EQ(damage.size(), 11u);
    EXPECT_EQ(damage.front(), at(60));
    EXPECT_EQ(damage.back(), at(50));
    for (size_t i = 1; i < damage.size(); ++i) {
        EXPECT_LT(damage[i], damage[i - 1]);
        EXPECT_EQ(barAtDamageStart[i], at(50)) << i;
    }
}

TEST_F(DuelScreenGl, TheRainFallsSilentForTheDuelAndAClashStillSoundingIsNotDoubled) {
    struct SCase {
        bool raining;
        std::set<int> sounding;  // before the duel
        bool rainStopped, rainAgain, clashPlayed;
    };
    const SCase cases[] = {
        {true, {CDlgBtlOneVsOne::kSeRain, 40}, true, true, false},
        {false, {CDlgBtlOneVsOne::kSeRain}, true, false, true},
    };
    for (const SCase& c : cases) {
        if (c.raining)
            ui.Screens().StartRain();
        else
            ui.Screens().GetBattleEffects().StopBattleWeatherEffects();
        ui.sound.effects.clear();
        ui.sound.stopped.clear();
        ui.sound.sounding = c.sounding;
        CDlgBtlOneVsOne dialog(ui.Screens(), Show({{50, 0}}, 1));
        Drive(dialog, [&] {
            // A step a frame, and the five seconds' hold at the end not waited for.
            ui.Advance(dialog.Stage() == CDlgBtlOneVsOne::STAGE_HOLD ? CDlgBtlOneVsOne::kHoldMs
                                                                     : CDlgBtlOneVsOne::kStepMs);
            return false;
        });
        EXPECT_EQ(dialog.Stage(), CDlgBtlOneVsOne::STAGE_DONE);
        const auto played = [&](int se) {
            return std::count(ui.sound.effects.begin(), ui.sound.effects.end(), se);
        };
        EXPECT_EQ(std::count(ui.sound.stopped.begin(), ui.sound.stopped.end(), CDlgBtlOneVsOne::kSeRain),
                  c.rainStopped ? 1 : 0)
            << c.raining;
        EXPECT_EQ(played(CDlgBtlOneVsOne::kSeRain), c.rainAgain ? 1 : 0) << c.raining;
        EXPECT_EQ(played(40) + played(43), c.clashPlayed ? 1 : 0) << c.raining;
        // The duel closes as a dialog's OK does: with the decide sound, the last one it plays.
        EXPECT_EQ(played(orvik_plume::kSeDecide), 1) << c.raining;
        ASSERT_FALSE(ui.sound.effects.empty());
        EXPECT_EQ(ui.sound.effects.back(), orvik_plume::kSeDecide) << c.raining;
    }
}

}  // namespace
