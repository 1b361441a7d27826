/*
 * Checks when the tweet button is shown or hidden by recording the actions its manager calls. The
 * manager keeps what the screens last asked for apart from a temporary suspension: requests made
 * while suspended are remembered, and take effect only when the suspension ends. The tweet flow
 * and the help both suspend the button around themselves.
 */
#include "twitter/CTweetButtonManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The manager without its overlay dialog: what it asks of the screens, in order.
struct ManagerFixture {
    // The actions capture this fixture and use its manager only when called, so they can be set up
    // before the manager exists. The fixture must stay where it was built.
    ManagerFixture() {
        CTweetButtonManager::SActions actions;
        actions.showLayout = [this](bool show) { log.push_back(show ? "show" : "hide"); };
        actions.cover = [this](bool show) { log.push_back(show ? "cover" : "uncover"); };
        actions.tweet = [this](bool newest) {
            log.push_back(newest ? "tweet newest" : "tweet");
            // A screen inside the flow (the text input going away) asks for the button again.
            manager->ShowButton(true);
            shownDuringFlow = manager->IsButtonShown();
        };
        actions.help = [this](int topic) { log.push_back("help " + std::to_string(topic)); };
        // The context is read at each call, so a test can change it between two calls on the same
        // manager.
        actions.context = [this] { return context; };
        manager = std::make_unique<CTweetButtonManager>(actions);
    }
    std::vector<std::string> log;
    std::unique_ptr<CTweetButtonManager> manager;
    STweetOverlayContext context;
    bool shownDuringFlow = false;
};

TEST(TweetButtonManagerTest, ShowingWhatIsShownChangesNothing) {
    ManagerFixture f;
    f.manager->ShowButton(true);
    f.manager->ShowButton(true);
    f.manager->ShowButton(false);
    f.manager->ShowButton(false);
    EXPECT_EQ(f.log, (std::vector<std::string>{"show", "hide"}));
}

TEST(TweetButtonManagerTest, TheOverlayStaysHiddenAroundItsOwnDialogsWhateverAScreenAsks) {
    ManagerFixture f;
    f.manager->ShowButton(true);
    f.manager->Tweet(false);
    // The request made inside the flow must not bring the button up early; the log shows "show"
    // only after "uncover".
    EXPECT_FALSE(f.shownDuringFlow);
    EXPECT_TRUE(f.manager->IsButtonShown());
    EXPECT_EQ(f.log, (std::vector<std::string>{"show", "hide", "cover", "tweet", "uncover", "show"}));

    // Hidden by a screen meanwhile: it stays hidden afterwards.
    f.log.clear();
    f.manager->SuspendButton(true);
    f.manager->ShowButton(false);
    f.manager->SuspendButton(false);
    EXPECT_FALSE(f.manager->IsButtonShown());
    EXPECT_EQ(f.log, (std::vector<std::string>{"hide"}));
}

TEST(TweetButtonManagerTest, HelpOpensOnlyForATopicOfThePack) {
    ManagerFixture f;
    f.manager->ShowButton(true);
    // Topics run from 0 to 10. The neighbours -1 and 11 leave no trace in the log, not even a
    // "hide", so the range is checked before the button is suspended.
    for (int topic : {-1, 11, 0, 10}) {
        f.context.helpTopic = topic;
        f.manager->ShowHelp();
    }
    EXPECT_EQ(f.log, (std::vector<std::string>{"show", "hide", "help 0", "show", "hide", "help 10", "show"}));
}

}  // namespace
