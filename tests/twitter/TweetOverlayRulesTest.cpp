/*
 * Checks the free functions that choose the overlay's buttons, its menu lines and actions, and the
 * kind and help topic of a view. Plain values go in and the results are compared, mostly from
 * tables with one row per case. The tips switch is the exception: it lives outside the context, so
 * its test sets it first and carries it over by hand.
 */
#include "twitter/TweetOverlayRules.h"

#include "app/util/AppTypes.h"
#include "orvik_plume/CommonTutorialDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(TweetOverlayRulesTest, ButtonVisibilityOverWatchingViewKindAndHelp) {
    struct SCase {
        bool allComputer;
        bool running;
        // A plain int, so that the last row can pass 4, which gets the same buttons as no view
        // while a game runs.
        int viewKind;
        // Topic 0 counts as a topic and shows the help button; only the -1 row hides it.
        int help;
        bool config;
        bool helpShown;
        bool pop;
    };
    const SCase cases[] = {
        // the title: no view, no topic
        {false, false, kTweetViewNone, -1, false, false, true},
        // a human plays the command view
        {false, true, kTweetViewCommand, 0, false, true, true},
        // the computer plays every ruler: on each game view only the menu
        {true, true, kTweetViewCommand, 0, true, false, false},
        {true, true, kTweetViewHexBattle, 1, true, false, false},
        {true, true, kTweetViewWander, 0, true, false, false},
        // ... but not on an editor screen or without a view, nor when no game runs
        {true, true, kTweetViewNone, 4, false, true, true},
        {true, false, kTweetViewCommand, 0, false, true, true},
        {true, true, 4, 0, false, true, true},
    };
    for (const SCase& c : cases) {
        // The braces fill the context by position, so swapping two fields of the same type there
        // would still compile but feed these rows wrongly.
        const STweetButtons b = ComputeTweetButtons({c.allComputer, c.running, c.viewKind, c.help, false});
        EXPECT_EQ(b.config, c.config) << c.allComputer << c.running << c.viewKind << c.help;
        EXPECT_EQ(b.help, c.helpShown) << c.allComputer << c.running << c.viewKind << c.help;
        EXPECT_EQ(b.pop, c.pop) << c.allComputer << c.running << c.viewKind << c.help;
    }
}

TEST(TweetOverlayRulesTest, TheTipsButtonSwitchesTipsAndShowsTheirStateInItsSkin) {
    // The switch outlives a single call, so it needs a known start: the toggles below return the
    // new state, true and then false.
    SetTipsSwitch(false);
    STweetOverlayContext context;
    EXPECT_EQ(ComputeTweetButtons(context).popSkinRow, kTweetPopSkinOff);
    EXPECT_TRUE(ToggleTipsSwitch());
    // The skin row follows the context, not the switch itself, so the state is copied again after
    // each toggle.
    context.tipsOn = GetTipsSwitch();
    EXPECT_EQ(ComputeTweetButtons(context).popSkinRow, kTweetPopSkinOn);
    EXPECT_FALSE(ToggleTipsSwitch());
    context.tipsOn = GetTipsSwitch();
    EXPECT_EQ(ComputeTweetButtons(context).popSkinRow, kTweetPopSkinOff);
}

TEST(TweetOverlayRulesTest, TheMenuFollowsTheViewKind) {
    EXPECT_EQ(TweetMenuKind(kTweetViewHexBattle), 4);
    EXPECT_EQ(TweetMenuKind(kTweetViewCommand), 3);
    // For menu 3 the flag changes the first line only, 2582 to 6.
    EXPECT_EQ(TweetMenuLines(3, false), (std::array<uint32_t, 4>{2582, 1731, 1732, 1733}));
    EXPECT_EQ(TweetMenuLines(3, true), (std::array<uint32_t, 4>{6, 1731, 1732, 1733}));
    // Menu 4 has two lines; zeros fill the rest of the fixed array of four.
    EXPECT_EQ(TweetMenuLines(4, true), (std::array<uint32_t, 4>{1731, 1733, 0, 0}));
    struct SCase {
        int viewKind;
        // Counts from 0 within the view's own menu, so entry 2 acts in the command view but gives
        // kNone in the two-line battle menu.
        int entry;
        ETweetMenuAction action;
    };
    const SCase cases[] = {
        {kTweetViewCommand, 0, ETweetMenuAction::kToggleFastMode},
        {kTweetViewHexBattle, 0, ETweetMenuAction::kBattleReturnToTitle},
        {kTweetViewCommand, 1, ETweetMenuAction::kBackToTitle},
        {kTweetViewHexBattle, 1, ETweetMenuAction::kBattleQuit},
        {kTweetViewCommand, 2, ETweetMenuAction::kExitWithDelegation},
        {kTweetViewWander, 2, ETweetMenuAction::kDelegateToComputer},
        {kTweetViewCommand, 3, ETweetMenuAction::kAppExit},
        {kTweetViewWander, 3, ETweetMenuAction::kWanderQuit},
        {kTweetViewHexBattle, 2, ETweetMenuAction::kNone},
        {kTweetViewNone, 0, ETweetMenuAction::kNone},
        {kTweetViewCommand, -1, ETweetMenuAction::kNone},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(TweetMenuAction(c.viewKind, c.entry), c.action) << c.viewKind << " " << c.entry;
}

TEST(TweetOverlayRulesTest, ViewTypesGiveTheirKindAndHelpTopic) {
    EXPECT_EQ(TweetViewKindOfView(VIEW_COMMAND), kTweetViewCommand);
    EXPECT_EQ(TweetViewKindOfView(VIEW_HEX_WAR), kTweetViewHexBattle);
    EXPECT_EQ(TweetViewKindOfView(VIEW_WANDER), kTweetViewWander);
    EXPECT_EQ(TweetViewKindOfView(VIEW_TITLE), kTweetViewNone);
    EXPECT_EQ(TweetHelpTopicOfView(VIEW_COMMAND), 0);
    EXPECT_EQ(TweetHelpTopicOfView(VIEW_HEX_WAR), 1);
    EXPECT_EQ(TweetHelpTopicOfView(VIEW_EDIT_ITEM), 10);
    EXPECT_EQ(TweetHelpTopicOfView(VIEW_TITLE), -1);
    EXPECT_EQ(TweetHelpTopicOfView(VIEW_NONE), -1);
}

}  // namespace
