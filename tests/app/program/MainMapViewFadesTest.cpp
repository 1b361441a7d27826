// The main-map views' fades around the shell's switches: in after the title's switch when asked, out on the
// way back to the title, and out and in around a loaded game's map colours.
#include "app/program/MainLoop.h"
#include "orvik_plume/DialogIds.h"
#include "support/FakeFrameworkHost.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

namespace {

using test_support::ShellFixture;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The command screens' views are recording views; the load dialog loads; the map's recolouring notes how
// dark the screen was when it ran.
class FadingCommandScreens : public CUnavailableCommandScreens {
public:
    FadingCommandScreens(test_support::RecordingViewFactory& views, test_support::FakeFrameworkHost*& host)
        : m_views(views), m_host(host) {}
    CBaseView* CreateMainMapView(bool wanderer) override { return m_views.Make(wanderer ? VIEW_WANDER : VIEW_COMMAND); }
    int RunLoadGameDialog() override { return 1; }
    void RefreshMapStateColours() override {
        ++refreshes;
        fadeShownAtRefresh = m_host->IsLayoutVisible(orvik_plume::kSlotFade);
        fadeColourAtRefresh = FadeColour(*m_host);
    }
    static uint32_t FadeColour(test_support::FakeFrameworkHost& host) {
        return host.layouts[orvik_plume::kSlotFade].Find("FADE")->colour;
    }

    int refreshes = 0;
    bool fadeShownAtRefresh = false;
    uint32_t fadeColourAtRefresh = 0;

private:
    test_support::RecordingViewFactory& m_views;
    test_support::FakeFrameworkHost*& m_host;
};

class MainMapViewFadesTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.services.commands = &commands;
        shell.Start();
        ASSERT_TRUE(shell.started);
        shell.DrainStartup();
        // Installed after the start: fades pump messages, and each pump moves the test clock on.
        host = std::make_unique<test_support::FakeFrameworkHost>(&shell.clock, 10);
        hostPointer = host.get();
        host->layouts[orvik_plume::kSlotFade].Add("FADE", nullptr, 0, {0, 0, 1280, 720});
        host->layouts[orvik_plume::kSlotFade].Find("FADE")->colour = 0x12345678u;
    }
    bool FadeShown() { return host->IsLayoutVisible(orvik_plume::kSlotFade); }
    uint32_t FadeColour() { return FadingCommandScreens::FadeColour(*host); }

    ShellFixture shell;
    test_support::FakeFrameworkHost* hostPointer = nullptr;
    FadingCommandScreens commands{shell.views, hostPointer};
    std::unique_ptr<test_support::FakeFrameworkHost> host;
};

TEST_F(MainMapViewFadesTest, TheTitlesRequestFadesTheNextMainMapViewInOnceAndOnlyIt) {
    COrvikApp& app = *shell.app;
    // Without the request the command view comes without a fade.
    ASSERT_TRUE(shell.Frame().SwitchView(VIEW_COMMAND));
    EXPECT_EQ(host->messagesPumped, 0);
    EXPECT_EQ(FadeColour(), 0x12345678u);

    // The title asks, then goes to black; another view does not take the request.
    ASSERT_TRUE(shell.Frame().SwitchView(VIEW_TITLE));
    app.SetFadeInRequest(true);
    host->ShowLayout(orvik_plume::kSlotFade, true, false);
    ASSERT_TRUE(shell.Frame().SwitchView(VIEW_EDIT_MAIN));
    EXPECT_TRUE(app.IsFadeInRequested());
    EXPECT_TRUE(FadeShown());
    for (int32_t type : {VIEW_COMMAND, VIEW_WANDER}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(shell.Frame().SwitchView(VIEW_TITLE));
        app.SetFadeInRequest(true);
        host->ShowLayout(orvik_plume::kSlotFade, true, false);
        ASSERT_TRUE(shell.Frame().SwitchView(type));
        EXPECT_FALSE(app.IsFadeInRequested()) << "the request is used once";
        EXPECT_FALSE(FadeShown()) << "faded in: the fade layout is gone";
        EXPECT_GT(host->messagesPumped, 0);
    }
}

TEST_F(MainMapViewFadesTest, LeavingForTheTitleFadesAMainMapViewOutAndNoOtherView) {
    COrvikApp& app = *shell.app;
    for (int32_t type : {VIEW_COMMAND, VIEW_WANDER, VIEW_EDIT_MAIN}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(shell.Frame().SwitchView(type));
        host->ShowLayout(orvik_plume::kSlotFade, false, false);
        app.SetGameRunning(true);
        app.SetAppState(APP_STATE_RUNNING);
        app.ReturnToTitle(true);
        const bool mainMap = type != VIEW_EDIT_MAIN;
        EXPECT_EQ(FadeShown(), mainMap);
        if (mainMap) {
            EXPECT_EQ(FadeColour(), kOpaqueBlack) << "left black for the title";
        }
        ASSERT_TRUE(shell.Frame().SwitchView(VIEW_TITLE));
    }
}

TEST_F(MainMapViewFadesTest, ALoadedGamesMapIsRecolouredInTheDarkBetweenAFadeOutAndIn) {
    ASSERT_TRUE(shell.Frame().SwitchView(VIEW_COMMAND));
    shell.app->RunLoadGameDialog();
    EXPECT_EQ(shell.app->GetAppState(), APP_STATE_UNWIND);
    ASSERT_EQ(commands.refreshes, 1);
    EXPECT_TRUE(commands.fadeShownAtRefresh);
    EXPECT_EQ(commands.fadeColourAtRefresh, kOpaqueBlack);
    EXPECT_FALSE(FadeShown()) << "faded in again afterwards";
}

}  // namespace
