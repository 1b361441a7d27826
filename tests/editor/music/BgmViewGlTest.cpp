// The music editor as a user meets it on the demo scenario: a country's row opens the title chooser and the
// chosen title is in the scenario at once; a scene's chooser offers nothing a scene cannot hold; a row's
// play mark previews its music and a second click stops it; cancel puts back every value the screen found
// and goes back with the editor's own music.
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/CBgmTitleTable.h"
#include "data/ScenarioCopy.h"
#include "editor/EditorScreenFixture.h"
#include "editor/kit/EditorStrings.h"
#include "editor/music/BgmEditing.h"
#include "editor/music/CEditBGMView.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "sound/IGameSoundService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class MusicSound : public sonel::CUnavailableGameSoundService {
public:
    bool PlayBgm(int index, bool, bool) override {
        played.push_back(index);
        return true;
    }
    bool StopBgm(int) override {
        ++stops;
        return true;
    }
    std::vector<int> played;
    int stops = 0;
};

// The game's option byte as the editor's data holds it.
class OptionsEditorData : public editor_test::CStubEditorData {
public:
    uint8_t GetOptionFlags() override { return options; }
    void SetOptionFlags(uint8_t flags) override { options = flags; }
    uint8_t options = 0;
};

class BgmViewGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        ASSERT_NO_FATAL_FAILURE(LoadDemoScenario());
        CBgmTitleTable& titles = GetBgmTitleTable();
        titles.Free();
        titles.Load();
        for (uint32_t k = 0; k < 66; ++k) {
            titles.SetTitle(k, ("Title " + std::to_string(k)).c_str());
            titles.SetSubTitle(k, ("S" + std::to_string(k)).c_str());
        }
        before = ReadScenarioBgm();
        session.Music().countries[0][0] = 7;
        context = std::make_unique<SEditorContext>(SEditorContext{ui.Screens(), session, &sound, nullptr});
        view = std::make_unique<CEditBGMView>(*context);
        view->OnActivateView(true);
        Run(4);
    }
    void TearDown() override {
        if (view)
            view->OnActivateView(false);
        ui.onFrame = nullptr;
        GetBgmTitleTable().Free();
        StopScreens();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view->OnFrame();
        }
    }
    void Click(int32_t slot, const char* pane) {
        ASSERT_TRUE(ui.IsLayoutVisible(slot)) << pane;
        ASSERT_TRUE(ui.ClickPane(slot, pane)) << pane;
        Run(8);
    }
    // While the chooser runs: its rows shown are remembered, then the given row (or cancel) is clicked.
    void ChooseInChooser(const char* pane) {
        ui.onFrame = [this, pane, clicked = false](int frame) mutable {
            if (clicked || ui.InputPending() || frame % 10 != 0 || !ui.IsLayoutVisible(LAYOUT_EDIT_BGM_01))
                return;
            chooserFirstRow = ui.PaneText(LAYOUT_EDIT_BGM_01, "NLIST_ROW_00_CELLS_1");
            chooserLastKey = GetBgmTitleTable().GetTitle(65);
            clicked = ui.ClickPane(LAYOUT_EDIT_BGM_01, pane);
        };
    }
    void Keep(const char* name) {
        KeepScreen(name, [&] { Run(1); });
    }

    SBgmValues before;
    OptionsEditorData data;
    CScenarioEditSession session{data};
    MusicSound sound;
    std::unique_ptr<SEditorContext> context;
    std::unique_ptr<CEditBGMView> view;
    std::string chooserFirstRow;
    std::string chooserLastKey;
};

TEST_F(BgmViewGl, AChosenTitleIsInTheScenarioAtOnceAndCancelPutsEverythingBack) {
    Keep("bgm_scene");
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_BGM, "NLIST_ROW_COUNTRY_00_CELLS_0"), "1");
    // Country 2 (the second row) gets title 3 (the chooser's fourth row).
    ChooseInChooser("NLIST_ROW_03_CELLS");
    Click(LAYOUT_EDIT_BGM, "NLIST_ROW_COUNTRY_01_CELLS");
    EXPECT_EQ(chooserFirstRow, "Title 0");
    EXPECT_EQ(GetSlotBgm(BGM_MODE_FIRST, 1), 3);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_BGM, "NLIST_ROW_COUNTRY_01_CELLS_2"), "Title 3");
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_BGM));

    // The battle music tab, then a scene.
    Click(LAYOUT_EDIT_BGM, "TAB_02");
    EXPECT_EQ(view->Screen().Mode(), BGM_MODE_SCENES);
    ChooseInChooser("NLIST_ROW_05_CELLS");
    Click(LAYOUT_EDIT_BGM, "NLIST_ROW_SCENE_02_CELLS");
    EXPECT_EQ(GetSlotBgm(BGM_MODE_SCENES, 2), 5);

    Click(LAYOUT_EDIT_BGM, "BTN_CANCEL");
    EXPECT_EQ(GetSlotBgm(BGM_MODE_FIRST, 1), before.first[1]);
    EXPECT_EQ(GetSlotBgm(BGM_MODE_SCENES, 2), before.scenes[2]);
    ASSERT_FALSE(sound.played.empty());
    EXPECT_EQ(sound.played.back(), 0) << "the editor's own music plays again";
}

TEST_F(BgmViewGl, APlayMarkPreviewsItsRowAndASecondClickStopsIt) {
    Click(LAYOUT_EDIT_BGM, "NLIST_ROW_COUNTRY_00_PLAY");
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0], GetSlotBgm(BGM_MODE_FIRST, 0));
    EXPECT_TRUE(view->Screen().Preview().Playing());
    Click(LAYOUT_EDIT_BGM, "NLIST_ROW_COUNTRY_00_PLAY");
    EXPECT_FALSE(view->Screen().Preview().Playing());
    EXPECT_EQ(sound.played.size(), 1u);
    // OK keeps the values and leaves.
    Click(LAYOUT_EDIT_BGM, "BTN_OK");
    EXPECT_EQ(sound.played.back(), 0);
}

TEST_F(BgmViewGl, APreviewSwitchesSoundOnUntilTheViewIsLeft) {
    // Sound effects and music off, the other settings on.
    constexpr uint8_t kUserOptions = 0x5c;
    enum EWayOut { WAY_OK, WAY_CANCEL, WAY_DEACTIVATED, WAY_DESTROYED };
    for (EWayOut way : {WAY_OK, WAY_CANCEL, WAY_DEACTIVATED, WAY_DESTROYED}) {
        SCOPED_TRACE(way);
        if (view != nullptr)
            view->OnActivateView(false);
        view.reset();
        data.options = kUserOptions;
        view = std::make_unique<CEditBGMView>(*context);
        view->OnActivateView(true);
        Run(4);
        EXPECT_EQ(data.options, kUserOptions) << "nothing is switched before a preview";
        Click(LAYOUT_EDIT_BGM, "NLIST_ROW_COUNTRY_00_PLAY");
        EXPECT_EQ(data.options, kUserOptions | 0x03);
        // Stopping the preview keeps them on while the view stays.
        Click(LAYOUT_EDIT_BGM, "NLIST_ROW_COUNTRY_00_PLAY");
        EXPECT_EQ(data.options, kUserOptions | 0x03);
        switch (way) {
        case WAY_OK: Click(LAYOUT_EDIT_BGM, "BTN_OK"); break;
        case WAY_CANCEL: Click(LAYOUT_EDIT_BGM, "BTN_CANCEL"); break;
        case WAY_DEACTIVATED: view->OnActivateView(false); break;
        case WAY_DESTROYED: view.reset(); break;
        }
        EXPECT_EQ(data.options, kUserOptions);
    }
}

TEST_F(BgmViewGl, TheChoosersPlayButtonSwitchesSoundOnAndLeavingGivesItBack) {
    data.options = 0x50;
    uint8_t whilePlaying = 0;
    ui.onFrame = [this, &whilePlaying, step = 0](int frame) mutable {
        if (ui.InputPending() || frame % 10 != 0 || !ui.IsLayoutVisible(LAYOUT_EDIT_BGM_01))
            return;
        if (step == 0 && ui.ClickPane(LAYOUT_EDIT_BGM_01, "BTN_PLAY")) {
            step = 1;
        } else if (step == 1) {
            whilePlaying = data.options;
            if (ui.ClickPane(LAYOUT_EDIT_BGM_01, "BTN_CANCEL"))
                step = 2;
        }
    };
    Click(LAYOUT_EDIT_BGM, "NLIST_ROW_COUNTRY_01_CELLS");
    EXPECT_EQ(whilePlaying, 0x53);
    EXPECT_EQ(data.options, 0x53) << "still on after the chooser, while the music editor runs";
    Click(LAYOUT_EDIT_BGM, "BTN_OK");
    EXPECT_EQ(data.options, 0x50);
}

}  // namespace

namespace {

// A click on a header sorts the list by that column as its cells read; the same header again turns the
// order round. The numbers column sorts as numbers.
TEST_F(BgmViewGl, AHeaderClickSortsTheListAndTheSameHeaderTurnsItRound) {
    const auto shown = [&](int column) {
        std::vector<std::string> cells;
        for (int row = 0; row < 12; ++row) {
            char pane[48];
            std::snprintf(pane, sizeof pane, "NLIST_ROW_COUNTRY_%02d_CELLS_%d", row, column);
            cells.push_back(ui.PaneText(LAYOUT_EDIT_BGM, pane));
        }
        return cells;
    };
    // The country names as the list shows them, in the order of their bytes.
    std::vector<std::string> names;
    for (const SCountryData& country : GetScenarioTables().countries)
        names.emplace_back(country.name, strnlen(country.name, sizeof country.name));
    std::sort(names.begin(), names.end());
    Click(LAYOUT_EDIT_BGM, "NLIST_HEAD_COUNTRY_01");
    EXPECT_EQ(shown(1), std::vector<std::string>(names.begin(), names.begin() + 12));
    Click(LAYOUT_EDIT_BGM, "NLIST_HEAD_COUNTRY_01");
    EXPECT_EQ(shown(1), std::vector<std::string>(names.rbegin(), names.rbegin() + 12));
    Click(LAYOUT_EDIT_BGM, "NLIST_HEAD_COUNTRY_00");
    const std::vector<std::string> numbers = shown(0);
    EXPECT_EQ(numbers[0], "1");
    EXPECT_EQ(numbers[9], "10") << "numbers sort as numbers";
    // A row still opens the chooser for its own country after sorting.
    Click(LAYOUT_EDIT_BGM, "NLIST_HEAD_COUNTRY_00");
    EXPECT_EQ(shown(0)[0], "41");
    ChooseInChooser("NLIST_ROW_02_CELLS");
    Click(LAYOUT_EDIT_BGM, "NLIST_ROW_COUNTRY_00_CELLS");
    EXPECT_EQ(GetSlotBgm(BGM_MODE_FIRST, 40), 2);
}

// The country under the pointer in the list is highlighted on the main map; in the scenes tab none is.
TEST_F(BgmViewGl, TheCountryUnderThePointerIsHighlightedOnTheMap) {
    const auto pointAt = [&](const char* pane) {
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ui.PaneCentre(LAYOUT_EDIT_BGM, pane, &x, &y)) << pane;
        ui.MovePointer(x, y);
        Run(8);
    };
    pointAt("NLIST_ROW_COUNTRY_02_CELLS");
    EXPECT_EQ(ui.Screens().GetMainMap().GetSelectedState(), 2);
    pointAt("NLIST_ROW_COUNTRY_05_CELLS");
    EXPECT_EQ(ui.Screens().GetMainMap().GetSelectedState(), 5);
    Click(LAYOUT_EDIT_BGM, "TAB_02");
    EXPECT_EQ(ui.Screens().GetMainMap().GetSelectedState(), -1);
}

}  // namespace

namespace {

// The built-in scenario gives each scene a track of its kind, as the game plays the scenes: the first music of a
// new game the title's, an envoy's visit the envoy's, the unified land's ending the ending's; victory and defeat
// each one of their own, and no scene the command track.
TEST_F(BgmViewGl, TheBuiltInScenesPlayTracksOfTheirKind) {
    CBgmTitleTable& titles = GetBgmTitleTable();
    titles.Free();
    titles.Load();
    const auto kind = [&](uint32_t scene) {
        const char* sub = titles.GetSubTitle(GetSlotBgm(BGM_MODE_SCENES, scene));
        return std::string(sub != nullptr ? sub : "");
    };
    EXPECT_EQ(kind(0), "Title");
    EXPECT_EQ(kind(5), "Envoy") << "an envoy's visit";
    EXPECT_EQ(kind(6), "Ending") << "the unified land's ending";
    for (uint32_t scene = 0; scene < BGM_SCENE_COUNT; ++scene)
        EXPECT_NE(kind(scene), "Command") << scene;
    EXPECT_NE(GetSlotBgm(BGM_MODE_SCENES, 3), GetSlotBgm(BGM_MODE_SCENES, 4)) << "victory and defeat differ";
}

}  // namespace

namespace {

// The title chooser's help asks for a track, for the country's own music or its battle music; the country
// list's prompt (choose a country) is not repeated there.
TEST_F(BgmViewGl, TheChoosersHelpAsksForATrack) {
    ui.messages[2123] = "Choose the country whose music to change.";
    ui.messages[2124] = "Choose the country whose battle music to change.";
    for (const auto& [tab, help] : {std::pair{"TAB_00", EDITOR_STRING_PICK_COUNTRY_MUSIC},
                                    std::pair{"TAB_01", EDITOR_STRING_PICK_BATTLE_MUSIC}}) {
        SCOPED_TRACE(tab);
        Click(LAYOUT_EDIT_BGM, tab);
        std::string shown;
        ui.onFrame = [&, clicked = false](int frame) mutable {
            if (clicked || ui.InputPending() || frame % 10 != 0 || !ui.IsLayoutVisible(LAYOUT_EDIT_BGM_01))
                return;
            shown = ui.PaneText(LAYOUT_EDIT_BGM_01, "MSG_BOX_TXT");
            clicked = ui.ClickPane(LAYOUT_EDIT_BGM_01, "BTN_CANCEL");
        };
        Click(LAYOUT_EDIT_BGM, "NLIST_ROW_COUNTRY_00_CELLS");
        ui.onFrame = nullptr;
        EXPECT_EQ(shown, GetEditorString(help));
    }
}

}  // namespace
