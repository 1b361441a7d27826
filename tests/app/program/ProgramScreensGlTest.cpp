// The program with its screen manager, headless on the demo data set: start-up loads ROOT_LAYOUT and the
// start-up slots from the archive, the render thread presents frames, and closing through the window shuts
// the render thread and the device down.
#include "app/util/AppTypes.h"
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenManager.h"
#include "app/program/ProgramMain.h"
#include "data/CArchiveGameDataServices.h"
#include "platform/window/Window.h"
#include "support/HeadlessProgramPlatform.h"
#include "support/TempFolder.h"

#include "app/PresentedFrame.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class AnsweringDialogs : public CUnavailableCommonDialogs {
public:
    int AskYesNoApp(const std::string&) override { return IDYES; }
};

// When the start-up screen is made: waits for a few presented frames, then asks the window to close.
class ClosingShellScreens : public CPlaceholderShellScreens {
public:
    explicit ClosingShellScreens(CScreenManager& screens) : m_screens(screens) {}
    CBaseView* CreateShellView(int viewType) override {
        CBaseView* view = CPlaceholderShellScreens::CreateShellView(viewType);
        if (viewType == VIEW_STARTUP && !pushed) {
            readyAtStartup = m_screens.IsReady();
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (m_screens.GetPresentedFrames() < 3 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            framesAtStartup = m_screens.GetPresentedFrames();
            for (int32_t slot : kStartupSlots)
                startupSlotsIdle = startupSlotsIdle && m_screens.GetSlotState(slot) == SLOT_IDLE;
            // The background slot shown: the layout renderer draws its panel into the presented frame. The
            // view change holds redraws back, so the display lists are rebuilt here directly.
            m_screens.ShowLayout(LAYOUT_MAINBG, true, false);
            m_screens.RebuildDisplayLists();
            m_screens.WaitRootLayoutIdle();
            backgroundPixel = test_support::ReadPresentedPixel(m_screens, 10, 10, [] {});
            m_screens.ShowLayout(LAYOUT_MAINBG, false, false);
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = GetMainWindowHandle()->PlatformWindow()->Id();
            pushed = SDL_PushEvent(&event) == 1;
        }
        return view;
    }
    bool pushed = false;
    bool readyAtStartup = false;
    bool startupSlotsIdle = true;
    uint64_t framesAtStartup = 0;
    uint32_t backgroundPixel = 0;

private:
    CScreenManager& m_screens;
};

TEST(ProgramScreens, StartsOnTheDemoLayoutsPresentsFramesAndShutsTheRenderThreadDown) {
    test_support::ScopedUserHome home;

    CArchiveGameDataServices data;
    AnsweringDialogs dialogs;
    CScreenManager screens(
        [&data](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); });
    ClosingShellScreens shellScreens(screens);
    CShellServices services;
    services.data = &data;
    services.dialogs = &dialogs;
    services.screen = &screens;
    services.shellScreens = &shellScreens;
    test_support::HeadlessProgramPlatform headless;

    EXPECT_EQ(RunProgram(services, headless.platform), 0);
    EXPECT_TRUE(headless.warnings.empty()) << headless.warnings.front();
    EXPECT_TRUE(shellScreens.pushed);
    EXPECT_TRUE(shellScreens.readyAtStartup) << "the start-up slots were loaded before the first screen";
    EXPECT_TRUE(shellScreens.startupSlotsIdle);
    EXPECT_GE(shellScreens.framesAtStartup, 3u) << "the render thread presents frames";
    EXPECT_EQ(shellScreens.backgroundPixel & 0xFFFFFFu, 0xCC6666u) << "MAINBG's panel colour (ff6666cc)";
    EXPECT_FALSE(screens.IsReady()) << "shutdown released the layouts";
    EXPECT_EQ(screens.GetGraphicsDevice(), nullptr);
}

}  // namespace
