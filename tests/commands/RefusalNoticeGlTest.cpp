// A refusal (no one to carry the command out) comes up in the common notice and stays for the message wait,
// counted in whole seconds: two at the settings' fast wait (2.5 s), one in fast mode (1 s); a click closes it
// at once.
#include "commands/domestic/DomesticWorld.h"
#include "commands/services/CScreenRulesPresenter.h"
#include "game/StatusPanels.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "util/MessageTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using domestictest::DomesticWorld;

TEST(RefusalNoticeGl, ARefusalStaysItsWholeSecondsOrUntilAClick) {
    struct SCase {
        const char* name;
        uint32_t waitMs;
        bool click;
        int minFrames;  // at 16 ms a frame
        int maxFrames;
    } const cases[] = {
        {"the settings' fast wait", 2500, false, 2000 / 16 - 2, 2000 / 16 + 20},
        {"fast mode", 1000, false, 1000 / 16 - 2, 1000 / 16 + 20},
        {"clicked away", 600000, true, 1, 30},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        CScreenFrameworkHost::SGameQueries queries;
        const uint32_t waitMs = c.waitMs;
        queries.messageWaitMs = [waitMs] { return waitMs; };
        world.ui.Host().SetGameQueries(queries);
        CScreenRulesPresenter presenter(*world.game, world.ui.Screens(), world.ui.sound);
        SRulesPorts rules;
        rules.presenter = &presenter;
        world.game->SetPorts(rules);
        int shownAt = -1;
        std::string text;
        world.ui.onFrame = [&](int frame) {
            if (shownAt < 0 && world.ui.IsLayoutVisible(CCommonNotifyMessageDialog::kSlot)) {
                shownAt = frame;
                text = world.ui.PaneText(CCommonNotifyMessageDialog::kSlot, "TEXT_COMMON");
                if (c.click)
                    world.ui.ClickAt(640, 100);
            }
            if (frame > 3000)
                orvik_plume::ThrowUserException();
        };
        ASSERT_NO_THROW(ShowNoTargetNotice(*world.game));
        world.ui.onFrame = nullptr;
        ASSERT_GE(shownAt, 0);
        char expected[256] = {};
        ASSERT_TRUE(GetCodedMessage(3011, expected, sizeof(expected)));
        EXPECT_EQ(text, expected);
        EXPECT_FALSE(world.ui.IsLayoutVisible(CCommonNotifyMessageDialog::kSlot));
        const int shownFor = world.ui.Frames() - shownAt;
        EXPECT_GE(shownFor, c.minFrames);
        EXPECT_LE(shownFor, c.maxFrames);
    }
}

}  // namespace
