// The advice command from the command view on the demo world: the strategist's own window with his name and
// words, closed by its button with the menu and message line back; asked again in the same month he has
// nothing new to say; without a strategist here the command is refused.
#include "commands/advice/CAdviceStrategistDialog.h"
#include "commands/domestic/DomesticWorld.h"
#include "commands/kit/CommandText.h"
#include "commands/view/CommandIds.h"
#include "app/screen/CScreenManager.h"
#include "game/CommandEffects.h"

#include <gtest/gtest.h>

namespace {

using domestictest::DomesticWorld;
constexpr int32_t kAdviceSlot = commands::CAdviceStrategistDialog::kSlot;

struct AdviceRun {
    bool shown = false;
    std::string name;
    std::string words;
    bool menuHidden = false;
};

AdviceRun AskForAdvice(DomesticWorld& world) {
    AdviceRun run;
    world.WhenShown(kAdviceSlot, [&] {
        run.shown = true;
        run.name = world.ui.PaneText(kAdviceSlot, "TALKER_NAME");
        run.words = world.ui.PaneText(kAdviceSlot, "TALK_CONTENT");
        run.menuHidden = !world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW) &&
                         !world.ui.IsLayoutVisible(LAYOUT_MAININFO_MSG_LINE_01);
        world.ui.ClickPane(kAdviceSlot, "BTN_CLOSE");
    });
    EXPECT_TRUE(world.Run(commands::ID_CMD_ADVICE));
    return run;
}

TEST(AdviceCommandGl, TheStrategistSpeaksInHisOwnWindowAndTheMenuReturns) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SGeneralData* strategist = GetAdvisingStrategist(*world.game);
    ASSERT_NE(strategist, nullptr) << "the demo ruler's strategist serves at home";
    world.game->commandPhase = true;
    world.ui.Screens().SetShowRules({[&] { return world.game->commandPhase; }, [] { return false; }});
    world.ui.Screens().ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
    world.ui.Screens().ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
    SInfluenceData& influence = *world.game->turn.currentInfluence;
    influence.flags &= static_cast<uint8_t>(~INFLUENCE_FLAG_ADVICE_GIVEN);
    char name[32] = {};
    commands::CopyNameAsPlainText(name, sizeof(name), strategist->name, sizeof(strategist->name));

    const AdviceRun first = AskForAdvice(world);
    EXPECT_TRUE(first.shown);
    EXPECT_EQ(first.name, name);
    EXPECT_FALSE(first.words.empty());
    EXPECT_TRUE(first.menuHidden);
    EXPECT_FALSE(world.ui.IsLayoutVisible(kAdviceSlot));
    EXPECT_TRUE(world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW));
    EXPECT_TRUE(world.ui.IsLayoutVisible(LAYOUT_MAININFO_MSG_LINE_01));

    // Once he has advised this month, asking again only gives one of his stock replies.
    influence.flags |= INFLUENCE_FLAG_ADVICE_GIVEN;
    const uint8_t flags = influence.flags;
    const AdviceRun again = AskForAdvice(world);
    EXPECT_TRUE(again.words == DomesticWorld::Line(157) || again.words == DomesticWorld::Line(158)) << again.words;
    EXPECT_EQ(influence.flags, flags);
}

TEST(AdviceCommandGl, WithoutAStrategistHereTheCommandIsRefused) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.NoStrategist();
    // Nothing to click: a window that opened anyway would never close and the run would fail.
    EXPECT_TRUE(world.Run(commands::ID_CMD_ADVICE, 120));
    EXPECT_FALSE(world.ui.IsLayoutVisible(kAdviceSlot));
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(789));
}

}  // namespace
