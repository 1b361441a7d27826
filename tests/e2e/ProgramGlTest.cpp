// The whole program, in-process and headless: start-up on the demo data set, a close through SDL's event
// path, the confirmation answered, shutdown.
#include "app/util/AppTypes.h"
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/program/ProgramMain.h"
#include "app/program/ShellSound.h"
#include "data/CBgmTitleTable.h"
#include "data/CContentRegistry.h"
#include "data/CGameDataServices.h"
#include "data/ScreenshotFiles.h"
#include "data/UserDocuments.h"
#include "tools/lib/TextEncoding.h"
#include "orvik_plume/IPaneScreen.h"
#include "platform/audio/FAudioSystem.h"
#include "platform/ime/ITextInputService.h"
#include "platform/window/Window.h"
#include "support/HeadlessProgramPlatform.h"
#include "support/TempFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Answers the close question with Yes and keeps what was asked.
class AnsweringDialogs : public CUnavailableCommonDialogs {
public:
    int AskYesNoApp(const std::string& text) override {
        asked.push_back(text);
        return IDYES;
    }
    std::vector<std::string> asked;
};

// The shell's screens, with a close request pushed into SDL's queue as soon as the start-up screen is
// made (the window is open by then), as the desktop does when the user closes the window.
class ClosingShellScreens : public CPlaceholderShellScreens {
public:
    CBaseView* CreateShellView(int viewType) override {
        CBaseView* view = CPlaceholderShellScreens::CreateShellView(viewType);
        if (viewType == VIEW_STARTUP && !pushed) {
            soundReadyAtStartup = sound != nullptr && sound->IsReady();
            scanRunningAtStartup = data != nullptr && data->IsContentScanRunning() && GetContentRegistry().HasSourceTable();
            for (uint32_t row = 0; row < CBgmTitleTable::BUILTIN_ROWS; ++row)
                musicTitlesAtStartup += GetBgmTitleTable().GetTitle(row)[0] != '\0' ? 1 : 0;
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = GetMainWindowHandle()->PlatformWindow()->Id();
            pushed = SDL_PushEvent(&event) == 1;
        }
        return view;
    }
    bool pushed = false;
    const sonel::CGameSoundService* sound = nullptr;
    bool soundReadyAtStartup = false;
    const CGameDataServices* data = nullptr;
    bool scanRunningAtStartup = false;
    uint32_t musicTitlesAtStartup = 0;
};

TEST(Program, StartsOnTheDemoDataAndClosesThroughTheWindowWritingItsSettings) {
    test_support::ScopedUserHome home;

    CGameDataServices data;
    AnsweringDialogs dialogs;
    ClosingShellScreens screens;
    // The game's sound as the program makes it, on the demo bank and music (SDL's dummy output here).
    bool soundSetUpFound = false;
    sonel::CGameSoundService sound([&] {
        auto setUp = MakeShellSoundSetUp(data, ExecutableFolder(), std::make_shared<platform::audio::FAudioSystem>());
        soundSetUpFound = setUp.has_value();
        return setUp;
    });
    CShellServices services;
    services.data = &data;
    services.dialogs = &dialogs;
    services.shellScreens = &screens;
    services.sound = &sound;
    screens.sound = &sound;
    screens.data = &data;
    test_support::HeadlessProgramPlatform headless;

    EXPECT_EQ(RunProgram(services, headless.platform), 0);
    EXPECT_TRUE(headless.warnings.empty()) << headless.warnings.front();
    EXPECT_TRUE(screens.pushed);
    EXPECT_TRUE(soundSetUpFound) << "the demo archive holds the sound bank";
    EXPECT_TRUE(screens.soundReadyAtStartup) << "the device, the bank and the music were there";
    EXPECT_FALSE(sound.IsReady()) << "shutdown stopped sound";
    EXPECT_TRUE(screens.scanRunningAtStartup) << "the data start-up started the content scan";
    EXPECT_EQ(screens.musicTitlesAtStartup, CBgmTitleTable::BUILTIN_ROWS) << "every built-in tune has its title";
    EXPECT_FALSE(data.IsContentScanRunning()) << "shutdown stopped it";
    EXPECT_FALSE(GetContentRegistry().HasSourceTable());
    // The question is message line 1984 of the demo data set's message file, which start-up loaded.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0], kvtools::Utf8ToCp932("ゲームを終了しますか？"));

    std::ifstream file(home.Path() / "config" / "VARN" / "Kavrel Vornet" / "settings.ini");
    ASSERT_TRUE(file.good());
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("MainWndPos="), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("FixWaitValue=15"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("MessageWaitValue=1000"), std::string::npos) << text.str();
}

// The program's screen services as the program installs them: when the start-up screen is made, whether
// the framework host, pane screen and text input are the installation's, then a screenshot of the shown
// background (as Print Screen asks for one), then a close.
class ScreenshotShellScreens : public CPlaceholderShellScreens {
public:
    ScreenshotShellScreens(CScreenManager& screens, CScreenHostInstallation& installation)
        : m_screens(screens), m_installation(installation) {}
    CBaseView* CreateShellView(int viewType) override {
        CBaseView* view = CPlaceholderShellScreens::CreateShellView(viewType);
        if (viewType == VIEW_STARTUP && !pushed) {
            hostInstalled = &orvik_plume::GetFrameworkHost() == &m_installation.Host();
            paneScreenInstalled = orvik_plume::GetPaneScreen() != nullptr;
            textInputInstalled = platform::ime::GetTextInputService() != nullptr;
            m_screens.ShowLayout(LAYOUT_MAINBG, true, false);
            m_screens.RebuildDisplayLists();
            m_screens.WaitRootLayoutIdle();
            m_screens.RequestScreenshot();
            // A bound for a stuck saver only: under the thread sanitizer on a busy machine a save takes many seconds.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!saverDone.load() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            screenshotSaved = saverDone.load() && m_screens.WasLastScreenshotSaved();
            folder = GetScreenshotFolderPath();
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            event.window.windowID = GetMainWindowHandle()->PlatformWindow()->Id();
            pushed = SDL_PushEvent(&event) == 1;
        }
        return view;
    }
    bool pushed = false;
    bool hostInstalled = false;
    bool paneScreenInstalled = false;
    bool textInputInstalled = false;
    bool screenshotSaved = false;
    std::filesystem::path folder;
    // Set by the saver (render thread) once it has returned.
    std::atomic<bool> saverDone{false};

private:
    CScreenManager& m_screens;
    CScreenHostInstallation& m_installation;
};

TEST(Program, InstallsItsScreenServicesWhileItRunsAndSavesAScreenshotUnderTheUsersDocuments) {
    test_support::ScopedUserHome home;

    CGameDataServices data;
    AnsweringDialogs dialogs;
    CScreenManager screens(
        [&data](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); });
    std::filesystem::path folder;
    {
        // The program's saver, noting when it has run.
        ScreenshotShellScreens* shell = nullptr;
        std::string lastPath;
        CScreenHostInstallation installation(screens, nullptr, &data, [&](platform::gfx::IDevice* device, std::string* path) {
            const bool saved = SaveScreenshotToFolder(device, path);
            lastPath = *path;
            shell->saverDone.store(true);
            return saved;
        });
        ScreenshotShellScreens shellScreens(screens, installation);
        shell = &shellScreens;
        CShellServices services;
        services.data = &data;
        services.dialogs = &dialogs;
        services.screen = &screens;
        services.shellScreens = &shellScreens;
        test_support::HeadlessProgramPlatform headless;

        EXPECT_EQ(RunProgram(services, headless.platform), 0);
        EXPECT_TRUE(headless.warnings.empty()) << headless.warnings.front();
        EXPECT_TRUE(shellScreens.pushed);
        EXPECT_TRUE(shellScreens.hostInstalled);
        EXPECT_TRUE(shellScreens.paneScreenInstalled);
        EXPECT_TRUE(shellScreens.textInputInstalled);
        EXPECT_TRUE(shellScreens.screenshotSaved) << lastPath;
        folder = shellScreens.folder;
    }
    // Gone with the installation.
    EXPECT_EQ(orvik_plume::GetPaneScreen(), nullptr);
    EXPECT_EQ(platform::ime::GetTextInputService(), nullptr);

    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.string().rfind(home.Path().string(), 0), 0u) << folder;
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].extension(), ".jpg");
    std::ifstream shot(shots[0], std::ios::binary);
    unsigned char start[2] = {};
    shot.read(reinterpret_cast<char*>(start), 2);
    EXPECT_EQ(start[0], 0xFF);
    EXPECT_EQ(start[1], 0xD8) << "a JPEG";
}

}  // namespace
