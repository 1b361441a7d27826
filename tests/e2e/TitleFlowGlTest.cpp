// The whole program, in-process and headless, through its own shell screens: the start-up frame, the
// opening stills and the title screen skipped with clicks; on the title a new game through the scenario,
// ruler and confirmation dialogs on the demo scenario up to where the game would begin (a notice, then the
// menu again), the editor entry (a notice), Exit, Yes to the placed question, the closing still and the
// end of the program. With a saved game in the user's home the title offers Load.
#include "util/AppStrings.h"
#include "app/util/AppTypes.h"
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/program/CProgramShellScreens.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/program/ProgramMain.h"
#include "app/program/ShellSound.h"
#include "data/CFileJobManager.h"
#include "data/CGameDataServices.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/SOptionData.h"
#include "data/CProgramContentScan.h"
#include "game/CRunningGame.h"
#include "game/CTitleScenarioChoice.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "platform/audio/FAudioSystem.h"
#include "platform/window/Window.h"
#include "sound/CGameSoundService.h"
#include "sound/IGameSoundService.h"
#include "support/HeadlessProgramPlatform.h"
#include "support/TempFolder.h"
#include "app/PresentedFrame.h"
#include "e2e/ProgramUser.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using program_user::PaneCentre;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::RecordingSound;
using program_user::Shown;
using program_user::WatchedShellScreens;

// Whether two 0xRRGGBB colours differ by at most 3 in each channel.
bool ColourNear(uint32_t got, uint32_t want) { return test_support::ColourNear(got, want, 3); }

// A pixel of the frames the program presents, once it comes near the wanted colour (0xRRGGBB) within a few
// seconds (the title fades in, slowly on a loaded machine); the last one read otherwise.
uint32_t PresentedPixelNear(CScreenManager& screens, int32_t x, int32_t y, uint32_t want) {
    uint32_t got = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        // Frames still to come: the program runs on while they are waited for.
        got = program_user::OutsideLook([&] { return test_support::ReadPresentedPixel(screens, x, y, [] {}, 2000); }) &
              0xFFFFFFu;
    } while (!ColourNear(got, want) && std::chrono::steady_clock::now() < end);
    return got;
}

// The program's parts as kavrel puts them together, with recorded sound and the title's scenario choice.
struct TitleProgram {
    TitleProgram() {
        shellScreens.SetTitleScenarios(&scenarios);
        services.data = &data;
        services.screen = &screens;
        services.sound = &sound;
        services.shellScreens = &shellScreens;
    }

    CGameDataServices data;
    RecordingSound sound;
    CScreenManager screens{
        [this](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); }};
    CScreenHostInstallation installation{screens, &sound, &data, nullptr};
    CProgramContentScan scan;
    WatchedShellScreens shellScreens{scan, screens, sound};
    CRunningGame game;
    CTitleScenarioChoice scenarios{game};
    CShellServices services;
    test_support::HeadlessProgramPlatform headless;
};

TEST(ProgramTitle, RunsTheOpeningThenANewGameToItsBeginningAndExitsThroughTheClosingStill) {
    test_support::ScopedUserHome home;

    TitleProgram program;
    CScreenManager& screens = program.screens;
    WatchedShellScreens& shellScreens = program.shellScreens;
    RecordingSound& sound = program.sound;
    test_support::HeadlessProgramPlatform& headless = program.headless;
    CRunningGame& game = program.game;

    // The user: clicks in a corner through the stills and the title screen; on the title, New game; the
    // demo scenario's row and OK, the first ruler's row and OK, OK in the confirmation; a click on the
    // notice; then Editor and a click on its notice; Exit, then Yes in the question.
    enum EStage { NEW_GAME, EDITOR, EXIT };
    std::atomic<int> stage{NEW_GAME};
    std::atomic<bool> done{false};
    std::atomic<bool> scenarioShown{false};
    std::atomic<bool> rulersShown{false};
    std::atomic<bool> confirmShown{false};
    std::atomic<int> notices{0};
    std::atomic<bool> yesClicked{false};
    std::atomic<bool> placedQuestion{false};
    // Pixels of the title as presented (0xRRGGBB): the background's dark top (TITLE_BG, ff402418), the
    // background beside "New game" (the second button, 168 below the centre) and that button left of its
    // label (the middle of its ff6a3c24 to ff4a2814 fill).
    constexpr uint32_t kTitleTop = 0x182440u;
    constexpr uint32_t kTitleSide = 0x324c76u;
    constexpr uint32_t kTitleButton = 0x1c325au;
    std::atomic<bool> titleRead{false};
    // The title screen before the menu: its background's top (titile_bg, ff503020).
    constexpr uint32_t kTitleScreenTop = 0x203050u;
    std::atomic<bool> titleScreenRead{false};
    // The notice's box is dark and warm (picture 0, e0403428 to e0201810); the title's background behind it is
    // blue (about 0x293e64).
    constexpr uint32_t kMostBlueOfNotice = 0x40u;
    std::atomic<bool> noticeRead{false};
    std::atomic<uint32_t> noticePixel{0};
    std::atomic<uint32_t> titleScreenTop{0};
    std::atomic<uint32_t> titleTop{0};
    std::atomic<uint32_t> titleSide{0};
    std::atomic<uint32_t> titleButton{0};
    // Where the clicks on "New game" go (its rectangle's centre), taken once its colour was read back.
    std::atomic<int32_t> newGameX{-1};
    std::atomic<int32_t> newGameY{-1};
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        int32_t yesX = 8;
        int32_t yesY = 8;
        bool onRow = true;
        bool onNotice = false;
        // A click on a still is given time to bring the next screen before another: a click a look after it
        // could end the title screen before it is seen.
        program_user::SClickPacer stillsPacer;
        // On the scenario and ruler lists: the first row, then OK. OK is clicked again only once the screen has
        // changed since the last OK (or the click was plainly lost), and no click is pushed while one still
        // waits in the queue: on a loaded machine a second OK pushed before the first was taken closed the
        // ruler list that the first opened before any look had seen it.
        program_user::SScreenPacer okPacer{.learns = true};
        auto rowThenOk = [&](uint32_t window, int32_t slot) {
            int32_t cx = 0;
            int32_t cy = 0;
            if (program_user::ClicksQueued())
                return;
            if (onRow) {
                if (PaneCentre(screens, slot, "NLIST_ROW_00_CELLS", &cx, &cy)) {
                    PushClick(window, cx, cy);
                    onRow = false;
                }
            } else if (okPacer.Ready(screens) && PaneCentre(screens, slot, "BTN_OK", &cx, &cy)) {
                PushClick(window, cx, cy);
                onRow = true;
            }
        };
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(headless.turn);
            const uint32_t id = shellScreens.windowId.load();
            if (id == 0)
                continue;
            int32_t x = 0;
            int32_t y = 0;
            if (!shellScreens.titleMade.load()) {
                // Clicks go only to a still or the title screen seen in this look: clicks pushed while the
                // program starts up would wait in its queue, each skip a still at once, and the last end the
                // title screen before its first frame.
                if (Shown(screens, LAYOUT_TITLE)) {
                    // The title screen is drawn while it waits for its click (its background at the top).
                    if (!titleScreenRead.load()) {
                        titleScreenTop.store(PresentedPixelNear(screens, 20, 1, kTitleScreenTop));
                        titleScreenRead.store(true);
                    }
                    if (stillsPacer.Ready(std::chrono::milliseconds(1000)))
                        PushClick(id, 8, 8);
                } else if (Shown(screens, LAYOUT_STARTEND) && stillsPacer.Ready(std::chrono::milliseconds(1000))) {
                    PushClick(id, 8, 8);
                }
                continue;
            }
            if (yesClicked.load()) {
                // Once Yes is clicked the program closes: from here only clicks where Yes was (again, should the
                // first have come too early), which also move the closing still on; nothing is read.
                PushClick(id, yesX, yesY);
                continue;
            }
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                // The notice's box (picture 0) is drawn over the title, near its left edge clear of the text.
                SPaneRect box{};
                if (!noticeRead.load() && program_user::PaneRect(screens, CCommonNotifyMessageDialog::kSlot, "ICON_BG_LINE", &box)) {
                    noticePixel.store(program_user::OutsideLook([&] {
                                          return test_support::ReadPresentedPixel(screens, box.left + 6,
                                                                                  (box.top + box.bottom) / 2, [] {}, 2000);
                                      }) & 0xFFFFFFu);
                    noticeRead.store(true);
                }
                // One notice is one step on, however many clicks it takes to close it.
                if (!onNotice && stage.load() != EXIT) {
                    stage.store(stage.load() + 1);
                    ++notices;
                }
                onNotice = true;
                PushClick(id, 8, 8);
                continue;
            }
            onNotice = false;
            if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                placedQuestion.store(true);
                yesX = x;
                yesY = y;
                yesClicked.store(true);
                PushClick(id, x, y);
            } else if (PaneCentre(screens, LAYOUT_SCENARIO_CONFIRM, "BTN_OK", &x, &y)) {
                confirmShown.store(true);
                // A second OK queued behind the first would land on the notice that the first brings.
                if (!program_user::ClicksQueued())
                    PushClick(id, x, y);
            } else if (Shown(screens, LAYOUT_SCENARIO_KUNSYU)) {
                rulersShown.store(true);
                rowThenOk(id, LAYOUT_SCENARIO_KUNSYU);
            } else if (Shown(screens, LAYOUT_SCENARIO_SELECT)) {
                scenarioShown.store(true);
                rowThenOk(id, LAYOUT_SCENARIO_SELECT);
            } else if (!titleRead.load() && stage.load() == NEW_GAME && Shown(screens, LAYOUT_TITLE_MENU)) {
                titleTop.store(PresentedPixelNear(screens, 20, 1, kTitleTop));
                titleSide.store(PresentedPixelNear(screens, 20, 528, kTitleSide));
                titleButton.store(PresentedPixelNear(screens, 500, 528, kTitleButton));
                if (PaneCentre(screens, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_01", &x, &y)) {
                    newGameX.store(x);
                    newGameY.store(y);
                }
                titleRead.store(true);
            } else {
                const char* entry = stage.load() == NEW_GAME ? "BTN_TITLE_MENU_01"
                                    : stage.load() == EDITOR ? "BTN_TITLE_MENU_02"
                                                             : "BTN_TITLE_MENU_03";
                if (!yesClicked.load() && PaneCentre(screens, LAYOUT_TITLE_MENU, entry, &x, &y))
                    PushClick(id, x, y);
            }
        }
    });
    const int exitCode = RunProgramWithin(360, screens, program.services, headless.platform,
                                         [&] { return "stage " + std::to_string(stage.load()); });
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(headless.warnings.empty()) << headless.warnings.front();
    EXPECT_TRUE(scenarioShown.load());
    EXPECT_TRUE(rulersShown.load());
    EXPECT_TRUE(confirmShown.load());
    EXPECT_EQ(notices.load(), 2) << "the new game that cannot begin yet, then the editor";
    EXPECT_TRUE(placedQuestion.load()) << "Exit asks the placed question";
    EXPECT_TRUE(noticeRead.load());
    EXPECT_LT(noticePixel.load() & 0xFFu, kMostBlueOfNotice) << "the notice is drawn over the title: " << std::hex
                                                              << noticePixel.load();
    EXPECT_TRUE(titleScreenRead.load()) << "the title screen was shown";
    EXPECT_TRUE(ColourNear(titleScreenTop.load(), kTitleScreenTop)) << std::hex << titleScreenTop.load();
    EXPECT_TRUE(titleRead.load()) << "the title menu was shown";
    EXPECT_TRUE(ColourNear(titleTop.load(), kTitleTop)) << std::hex << titleTop.load();
    EXPECT_TRUE(ColourNear(titleSide.load(), kTitleSide)) << std::hex << titleSide.load();
    EXPECT_TRUE(ColourNear(titleButton.load(), kTitleButton)) << std::hex << titleButton.load();
    // The button is drawn 320x52 about its centre 168 below the screen's: the click goes where it is drawn.
    EXPECT_NEAR(newGameX.load(), 640, 2);
    EXPECT_NEAR(newGameY.load(), 528, 2);
    // The demo scenario was chosen and loaded into the game.
    const SNewGameChoice& choice = shellScreens.TitleHost().GetChoice();
    EXPECT_EQ(choice.listIndex, 1);
    EXPECT_FALSE(choice.scenarioName.empty());
    EXPECT_NE(game.Influence(0)->ruler, nullptr);
    // The new game was set up before the notice (its set-up clears the unused option bit 0x10) and each
    // chosen ruler plays as a human in the order chosen, no other ruler. (The user's row click may come
    // twice, leaving none ticked.)
    EXPECT_EQ(game.options.options & 0x10, 0);
    int humans = 0;
    for (uint8_t flag : game.turn.humanFlags)
        humans += flag != 0 ? 1 : 0;
    EXPECT_EQ(humans, static_cast<int>(choice.humanRulers.size()));
    for (size_t i = 0; i < choice.humanRulers.size(); ++i)
        EXPECT_EQ(game.turn.humanFlags[choice.humanRulers[i] - 1], i + 1);
    // Start-up frame, the start/end view with the opening, the title, the start/end view with the closing.
    const std::vector<int> views{VIEW_STARTUP, VIEW_START_END, VIEW_TITLE, VIEW_START_END};
    EXPECT_EQ(shellScreens.views, views);
    // The title screen's press sound, the title music, the menu music of the new-game dialogs.
    EXPECT_NE(std::find(sound.effects.begin(), sound.effects.end(), 4), sound.effects.end());
    ASSERT_FALSE(sound.music.empty());
    EXPECT_EQ(sound.music.front(), 0);
    EXPECT_NE(std::find(sound.music.begin(), sound.music.end(), 1), sound.music.end());
    EXPECT_GE(sound.stops, 1) << "the closing stopped the music";
}

// The share of a block's energy at one frequency (Goertzel), 0..1.
double ShareAt(const float* samples, size_t count, double frequency, double rate) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / rate);
    double previous = 0.0;
    double earlier = 0.0;
    double energy = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double current = samples[i] + coefficient * previous - earlier;
        earlier = previous;
        previous = current;
        energy += double(samples[i]) * samples[i];
    }
    const double power = previous * previous + earlier * earlier - coefficient * previous * earlier;
    return energy > 0.0 ? 2.0 * power / (double(count) * energy) : 0.0;
}

// The program with its real sound through SDL's disk output (the audio path a desktop uses, written to a
// file): the opening skipped, the title music heard for a moment, Exit and Yes. The written output holds
// the title track's notes.
TEST(ProgramTitle, PlaysTheTitleMusicOfTheDemoDataThroughTheAudioOutput) {
    test_support::ScopedUserHome home;
    // FAudio opens SDL's audio output, which takes its driver from SDL_AUDIODRIVER; mono at 48,000 Hz.
    const std::filesystem::path output = home.Path() / "output.raw";
    test_support::ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    test_support::ScopedEnvironment file("SDL_DISKAUDIOFILE", output.string());
    test_support::ScopedEnvironment channels("SDL_AUDIO_CHANNELS", "1");
    test_support::ScopedEnvironment frequency("SDL_AUDIO_FREQUENCY", "48000");

    CGameDataServices data;
    sonel::CGameSoundService sound([&data] {
        return MakeShellSoundSetUp(data, ExecutableFolder(), std::make_shared<platform::audio::FAudioSystem>());
    });
    CScreenManager screens(
        [&data](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); });
    CScreenHostInstallation installation(screens, &sound, &data, nullptr);
    CProgramContentScan scan;
    WatchedShellScreens shellScreens(scan, screens, sound);
    CShellServices services;
    services.data = &data;
    services.screen = &screens;
    services.sound = &sound;
    services.shellScreens = &shellScreens;
    test_support::HeadlessProgramPlatform headless;

    std::atomic<bool> done{false};
    std::atomic<int> bgmAtExit{-2};
    std::atomic<bool> readyAtExit{false};
    std::atomic<bool> yesClicked{false};
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        int32_t yesX = 8;
        int32_t yesY = 8;
        std::chrono::steady_clock::time_point menuSeen{};
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(headless.turn);
            const uint32_t id = shellScreens.windowId.load();
            if (id == 0)
                continue;
            int32_t x = 0;
            int32_t y = 0;
            if (!shellScreens.titleMade.load()) {
                PushClick(id, 8, 8);
            } else if (yesClicked.load()) {
                PushClick(id, yesX, yesY);  // the program is closing: only clicks, nothing read
            } else if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                yesX = x;
                yesY = y;
                yesClicked.store(true);
                PushClick(id, x, y);
            } else if (PaneCentre(screens, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_03", &x, &y)) {
                // Two seconds of the title music (the output plays in real time), then Exit.
                if (menuSeen == std::chrono::steady_clock::time_point{})
                    menuSeen = std::chrono::steady_clock::now();
                if (std::chrono::steady_clock::now() - menuSeen > std::chrono::seconds(2) && !yesClicked.load()) {
                    bgmAtExit.store(sound.GetCurrentBgm());
                    readyAtExit.store(sound.IsReady());
                    PushClick(id, x, y);
                }
            }
        }
    });
    const int exitCode = RunProgramWithin(360, screens, services, headless.platform);
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(headless.warnings.empty()) << headless.warnings.front();
    EXPECT_TRUE(readyAtExit.load()) << "the device, the bank and the music were there";
    EXPECT_EQ(bgmAtExit.load(), 0) << "the title music was on when Exit was chosen";
    EXPECT_TRUE(yesClicked.load());

    // What the output wrote: 32-bit floats, one channel at 48,000 Hz.
    std::ifstream in(output, std::ios::binary);
    ASSERT_TRUE(in.good()) << "the disk output wrote nothing";
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    ASSERT_GT(samples.size(), 48000u) << "at least a second of output";
    for (float s : samples)
        ASSERT_TRUE(std::isfinite(s));
    // The output opens with the device, before the opening and the title: how long that silence lasts is the
    // machine's (half a minute under a slow build), so the level is measured from the first sound on.
    const auto firstSound = std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 1e-4f; });
    ASSERT_GE(samples.end() - firstSound, 48000) << "at least a second of sound";
    double energy = 0.0;
    for (auto s = firstSound; s != samples.end(); ++s)
        energy += double(*s) * *s;
    EXPECT_GT(std::sqrt(energy / double(samples.end() - firstSound)), 0.01) << "not silence";
    // The title track (music 0) opens on 220 Hz, then 329.6 Hz, each a quarter second, and comes back to
    // 220 Hz on its sixth note; the effects are tones from 440 Hz up. Count the 1/40 s blocks each tone leads.
    constexpr size_t kBlock = 1200;
    int blocksAt220 = 0;
    int blocksAt330 = 0;
    for (size_t at = 0; at + kBlock <= samples.size(); at += kBlock) {
        blocksAt220 += ShareAt(samples.data() + at, kBlock, 220.0, 48000.0) > 0.5;
        blocksAt330 += ShareAt(samples.data() + at, kBlock, 329.63, 48000.0) > 0.5;
    }
    EXPECT_GE(blocksAt220, 8) << "a fifth of a second of the title track's 220 Hz in " << samples.size() << " samples";
    EXPECT_GE(blocksAt330, 4) << "a tenth of a second of its second note";
}

// A game saved in the user's home: the title offers Load, and as the load screen is not in the program a
// click on it brings the notice and the title menu again; then Exit and Yes end the program as before.
TEST(ProgramTitle, OffersLoadOnceAGameIsSavedAndComesBackToTheMenuFromIt) {
    test_support::ScopedUserHome home;
    {
        // The saved game: a game slot file written by the file jobs into this home.
        ASSERT_TRUE(LoadAppStrings());
        SOptionData options{};
        CRegisteredGeneralStore store;
        CSaveDataManager manager(options, store);
        CSaveLoadWorker worker(manager);
        CFileJobManager jobs(manager, worker, 7);
        manager.GameData().image.slotHeader.slot = 5;
        std::strcpy(manager.GameData().image.slotHeader.comment, "Before the river");
        ASSERT_TRUE(jobs.Start(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_GAME_SLOT));
        while (jobs.IsBusy())
            std::this_thread::yield();
        ASSERT_TRUE(jobs.GetResult());
    }

    TitleProgram program;
    CScreenManager& screens = program.screens;
    WatchedShellScreens& shellScreens = program.shellScreens;
    RecordingSound& sound = program.sound;
    test_support::HeadlessProgramPlatform& headless = program.headless;
    program.scenarios.SetSaveData(&program.data);

    std::atomic<bool> done{false};
    std::atomic<int> notices{0};
    std::atomic<bool> yesClicked{false};
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        int32_t yesX = 8;
        int32_t yesY = 8;
        bool onNotice = false;
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(headless.turn);
            const uint32_t id = shellScreens.windowId.load();
            if (id == 0)
                continue;
            int32_t x = 0;
            int32_t y = 0;
            if (!shellScreens.titleMade.load()) {
                PushClick(id, 8, 8);
            } else if (yesClicked.load()) {
                PushClick(id, yesX, yesY);  // the program is closing: only clicks, nothing read
            } else if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                if (!onNotice)
                    ++notices;
                onNotice = true;
                PushClick(id, 8, 8);
            } else if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                onNotice = false;
                yesX = x;
                yesY = y;
                yesClicked.store(true);
                PushClick(id, x, y);
            } else {
                onNotice = false;
                // Load until its notice has come, then Exit.
                const char* entry = notices.load() == 0 ? "BTN_TITLE_MENU_00" : "BTN_TITLE_MENU_03";
                if (PaneCentre(screens, LAYOUT_TITLE_MENU, entry, &x, &y))
                    PushClick(id, x, y);
            }
        }
    });
    const int exitCode = RunProgramWithin(360, screens, program.services, headless.platform);
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(headless.warnings.empty()) << headless.warnings.front();
    EXPECT_EQ(notices.load(), 1) << "Load was offered and told that its screen is not in the program";
    EXPECT_TRUE(yesClicked.load());
    // Load played the menu music before the notice; the title music came back with the menu.
    EXPECT_NE(std::find(sound.music.begin(), sound.music.end(), 1), sound.music.end());
    const std::vector<int> views{VIEW_STARTUP, VIEW_START_END, VIEW_TITLE, VIEW_START_END};
    EXPECT_EQ(shellScreens.views, views);
}

}  // namespace
