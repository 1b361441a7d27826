// The program's title host over a screen manager without graphics and the fake framework host: the new
// game's set-up and the title display's data from the scenario side, the option data's level and watch flag
// through the confirmation, and the title display started only when there is something to show.
#include "app/title/CProgramTitleHost.h"
#include "app/program/COrvikApp.h"
#include "app/program/PlayerVolumes.h"
#include "support/ShellFixture.h"
#include "app/screen/CScreenManager.h"
#include "app/title/CTitleConfirmDialog.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/ProgramTexts.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "app/title/CTitleMainDialog.h"
#include "platform/base/Clock.h"
#include "sound/IGameSoundService.h"
#include "support/FakeFrameworkHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;
using test_support::FakeLayout;

// The scenario side: answers from its fields and records what the host asked of it.
class RecordingTitleScenarios final : public ITitleScenarios {
public:
    std::vector<STitleScenarioRow> ListScenarios() override { return {}; }
    bool ChooseScenario(const STitleScenarioRow&) override { return true; }
    std::string GetChosenName() override { return "Demo"; }
    std::vector<STitleRulerRow> ListRulers() override { return {}; }
    int32_t GetMaxHumanRulers() override { return 4; }
    bool HasSavedGame() override { return false; }

    bool BeginNewGame(const std::vector<uint8_t>& humanRulers) override {
        setUps.push_back(humanRulers);
        return true;
    }
    int32_t GetScenarioKind() override { return kind; }
    const uint8_t* GetTitlePicture() override { return picture.empty() ? nullptr : picture.data(); }
    std::string GetStory() override { return story; }
    int32_t GetTitleBgm() override { return 41; }
    int32_t GetStartBgm() override { return 17; }
    void ClearLoadedGameName() override { ++nameClears; }
    int32_t GetGameLevel() override { return level; }
    void SetGameLevel(int32_t value) override { level = value; }
    bool GetWatchBattles() override { return watch; }
    void SetWatchBattles(bool value) override { watch = value; }

    std::vector<std::vector<uint8_t>> setUps;
    int32_t kind = 1;
    std::vector<uint8_t> picture;
    std::string story;
    int nameClears = 0;
    int32_t level = 2;
    bool watch = false;
};

// The music and effect calls the title host makes.
class TitleSound final : public sonel::CUnavailableGameSoundService {
public:
    bool PlayBgm(int index, bool loop, bool) override {
        played.push_back({index, loop});
        current = index;
        return true;
    }
    bool StopBgm(int fadeMs) override {
        stops.push_back(fadeMs);
        return true;
    }
    int GetCurrentBgm() override { return current; }
    bool SetBgmVolume(float volume) override {
        bgmVolume = volume;
        return true;
    }
    bool SetSeVolume(float volume) override {
        seVolume = volume;
        return true;
    }
    int current = -1;
    std::vector<std::pair<int, bool>> played;
    std::vector<int> stops;
    float bgmVolume = 1.0f;
    float seVolume = 1.0f;
};

class ProgramTitleHostTest : public ::testing::Test {
protected:
    ProgramTitleHostTest() : host(&clock) {
        host.layouts[LAYOUT_EDIT_TITLE_DISPLAY]
            .Add("IMG_TITLE", nullptr, PANE_KIND_PICTURE, {0, 0, 1280, 720})
            .Add("IMG_MASK", nullptr, PANE_KIND_PICTURE, {0, 0, 1280, 720})
            .Add("LBL_STORY", nullptr, PANE_KIND_TEXT, {160, 0, 1120, 720});
    }

    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host;
    CScreenManager screens{[](uint32_t, std::vector<uint8_t>&) { return false; }};
    sonel::CUnavailableGameSoundService sound;
    CProgramTitleHost title{screens, sound};
    RecordingTitleScenarios scenarios;
};

TEST_F(ProgramTitleHostTest, NewGameIsSetUpWithTheChosenRulersAndTheScenarioTellsKindAndMusic) {
    // Without the scenario side nothing is set up and there is no display.
    title.RunNewGameSetup();
    EXPECT_EQ(title.GetScenarioKind(), 0);
    EXPECT_FALSE(title.StartTitleDisplay());

    title.SetScenarios(&scenarios);
    title.GetChoice().humanRulers = {4, 1};
    title.RunNewGameSetup();
    EXPECT_EQ(scenarios.setUps, (std::vector<std::vector<uint8_t>>{{4, 1}}));
    EXPECT_EQ(title.GetScenarioKind(), 1);
    EXPECT_EQ(title.GetScenarioTitleBgm(), 41);
    EXPECT_EQ(title.GetGameStartBgm(), 17);
    title.ClearLoadedGameName();
    EXPECT_EQ(scenarios.nameClears, 1);
}

// The confirmation shows the option data's level and watch flag, and what the user changes there is kept.
TEST_F(ProgramTitleHostTest, ConfirmationReadsAndKeepsTheLevelAndWatchFlagOfTheOptionData) {
    FakeLayout& layout = host.layouts[103];
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 640, 480});
    int left = 0;
    for (const char* button : {"BTN_OK", "BTN_CANCEL", "BTN_SCENARIO", "BTN_KUNSHOU", "BTN_LEVEL", "BTN_VIEW_WAR"}) {
        layout.Add(button, "WndBase", PANE_KIND_PICTURE, {left, 400, left + 80, 430});
        left += 90;
    }
    layout.Add("LABEL_TXT_000", "WndBase", PANE_KIND_TEXT, {0, 0, 100, 20});
    for (uint32_t line : {546u, 808u, 809u, 810u, 811u})
        host.messages[static_cast<int32_t>(line)] = "line " + std::to_string(line);

    title.SetScenarios(&scenarios);
    host.onPump = [&](int pump) {
        if (pump == 1) {
            EXPECT_EQ(layout.Find("LABEL_TXT_000")->text, "line 810") << "level 2 from the option data";
        }
    };
    host.ClickPane(103, "BTN_LEVEL");
    host.ClickPane(103, "BTN_VIEW_WAR");
    host.ClickPane(103, "BTN_OK");
    int32_t choice = -1;
    EXPECT_EQ(title.RunConfirm(&choice), 1);
    EXPECT_EQ(scenarios.level, 3);
    EXPECT_TRUE(scenarios.watch);
}

TEST_F(ProgramTitleHostTest, TitleDisplayStartsOnlyWithAPictureOrAStoryAndEndsWithTheTitle) {
    title.SetScenarios(&scenarios);
    EXPECT_FALSE(title.StartTitleDisplay()) << "neither picture nor story";
    EXPECT_FALSE(title.TitleDisplay().IsOpen());
    EXPECT_TRUE(title.IsTitleDisplayDone());

    scenarios.story = "Long ago";
    ASSERT_TRUE(title.StartTitleDisplay());
    EXPECT_TRUE(title.TitleDisplay().IsOpen());
    FakeLayout& layout = host.layouts[LAYOUT_EDIT_TITLE_DISPLAY];
    EXPECT_EQ(layout.Find("IMG_TITLE")->texture, static_cast<uint32_t>(CDlgDisplayEditTitle::kNoPicture));
    EXPECT_FALSE(title.IsTitleDisplayDone());
    title.PumpTitleDisplay();
    EXPECT_EQ(title.TitleDisplay().GetPhase(), 1) << "without a picture the story begins at once";
    EXPECT_EQ(layout.Find("LBL_STORY")->text, "Long ago");
    EXPECT_FALSE(title.IsTitleDisplayDone());

    // Leaving the title closes the display with the other title dialogs.
    title.OpenTitleDialogs(false);
    EXPECT_FALSE(title.TitleDisplay().IsOpen());
    EXPECT_TRUE(title.IsTitleDisplayDone());
}

// The title menu's preparation resets the sound unless the title music plays: music and effects at half
// volume, the playing music faded out over 1 s, the title music looping.
TEST(ProgramTitleHostSoundTest, TheMenusPreparationStartsTheTitleMusicAtHalfVolume) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    host.layouts[CTitleMainDialog::kSlot].Add("BTN_TITLE_MENU_00", nullptr, PANE_KIND_PICTURE, {480, 300, 800, 352});
    CScreenManager screens{[](uint32_t, std::vector<uint8_t>&) { return false; }};
    TitleSound sound;
    sound.current = 5;
    CProgramTitleHost title{screens, sound};
    title.OpenTitleDialogs(true);
    EXPECT_EQ(sound.played, (std::vector<std::pair<int, bool>>{{0, true}}));
    EXPECT_EQ(sound.stops, std::vector<int>{1000});
    EXPECT_FLOAT_EQ(sound.bgmVolume, 0.5f);
    EXPECT_FLOAT_EQ(sound.seVolume, 0.5f);
    // With the title music playing, preparing the menu again leaves the sound alone.
    title.PrepareTitleMenu();
    EXPECT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.stops.size(), 1u);
    title.OpenTitleDialogs(false);
}

// The program starts the title music in its opening, before the menu's preparation: the volumes the player
// chose in an earlier run are set all the same.
TEST(ProgramTitleHostSoundTest, ThePlayersStoredVolumesHoldAlsoWhenTheOpeningStartedTheTitleMusic) {
    test_support::ShellFixture shell;
    shell.Start();
    ASSERT_TRUE(shell.started);
    ASSERT_TRUE(shell.app->WriteRegistryInt(COrvikApp::kSettingsSection, kPlayerBgmVolumeName, 3));
    ASSERT_TRUE(shell.app->WriteRegistryInt(COrvikApp::kSettingsSection, kPlayerSeVolumeName, 8));
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    host.layouts[CTitleMainDialog::kSlot].Add("BTN_TITLE_MENU_00", nullptr, PANE_KIND_PICTURE, {480, 300, 800, 352});
    CScreenManager screens{[](uint32_t, std::vector<uint8_t>&) { return false; }};
    TitleSound sound;
    sound.current = 0;
    CProgramTitleHost title{screens, sound};
    title.OpenTitleDialogs(true);
    EXPECT_FLOAT_EQ(sound.bgmVolume, 0.3f);
    EXPECT_FLOAT_EQ(sound.seVolume, 0.8f);
    // The title music goes on without a restart.
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(sound.stops.empty());
    title.OpenTitleDialogs(false);
}

// The program's own notices (a screen not built yet, a game that cannot begin yet) are the program's texts:
// a full data set's message lines hold other texts.
TEST_F(ProgramTitleHostTest, TheNotAvailableNoticesShowTheProgramsOwnTexts) {
    FakeLayout& notice = host.layouts[CCommonNotifyMessageDialog::kSlot];
    notice.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 584, 50})
        .Add("ICON_BG_LINE", "WndBase", PANE_KIND_PICTURE, {0, 0, 584, 50})
        .Add("TEXT_COMMON", "WndBase", PANE_KIND_TEXT, {10, 5, 570, 45})
        .Add("TEXT_BATTLE", "WndBase", PANE_KIND_TEXT, {10, 5, 470, 45});
    std::string shown;
    bool read = false;
    int pumps = 0;
    host.onPump = [&](int) {
        if (!read) {
            read = true;
            shown = notice.Find("TEXT_COMMON")->text;
            host.ClickPane(CCommonNotifyMessageDialog::kSlot, "ICON_BG_LINE");
        }
        if (++pumps % 500 == 0)
            host.RightClick(1, 1);
    };
    title.ShowNotAvailable();
    EXPECT_EQ(shown, GetProgramText(PROGRAM_TEXT_NOT_AVAILABLE));
    read = false;
    title.ShowGameNotAvailable();
    EXPECT_EQ(shown, GetProgramText(PROGRAM_TEXT_GAME_NOT_AVAILABLE));
    EXPECT_FALSE(shown.empty());
}

// The title's way into the editor scans the user face files with the store's scan the program hands in;
// without one nothing happens.
TEST_F(ProgramTitleHostTest, TheWayIntoTheEditorRunsTheUserFaceScanItWasGiven) {
    title.ScanUserFaceFiles();
    int scans = 0;
    title.SetUserFaceScan([&scans] { ++scans; });
    title.ScanUserFaceFiles();
    title.ScanUserFaceFiles();
    EXPECT_EQ(scans, 2);
}

}  // namespace
