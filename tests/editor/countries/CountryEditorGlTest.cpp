// The country editor as a user meets it on the demo scenario: a country chosen in the list, its merchant
// toggled and a battlefield of the country chosen in the panel, Decide, then Next keeps both in the
// scenario; Back after the same changes keeps nothing.
#include "runtime/CAppHeapManager.h"
#include "app/mainmap/CMainMapLayer.h"
#include "engine/scl/CPaneBase.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "battle/HexGeometry.h"
#include "data/BattleFieldSets.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CScenarioImage.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "data/ScenarioResources.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "editor/countries/CEditCountryView.h"
#include "editor/countries/CountryGeneralPicks.h"
#include "editor/countries/CountryPanelRules.h"
#include "orvik_plume/CUserException.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CommonTutorialDialog.h"
#include "orvik_plume/IPaneScreen.h"
#include "support/ScopedTutorialTips.h"
#include "support/UiDriver.h"
#include "editor/EditorScreenFixture.h"
#include "editor/battlefield/BattleFieldWriteData.h"
#include "app/PresentedFrame.h"
#include "e2e/FramePng.h"
#include "support/WholeRedrawCheck.h"
#include "tools/lib/MessageFileWriter.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The message table of the given lines (the rest empty) for as long as it lives, in the fixture's game heap.
struct CMessageLinesLoaded {
    explicit CMessageLinesLoaded(const std::vector<std::pair<uint32_t, std::string>>& given) {
        std::vector<std::string> lines(kvtools::MESSAGE_LINE_COUNT);
        for (const auto& [id, text] : given)
            lines.at(id) = text;
        const std::vector<uint8_t> file = kvtools::WriteMessageFile(lines);
        loaded = LoadMessageTable(file.data(), static_cast<uint32_t>(file.size()));
    }
    ~CMessageLinesLoaded() { FreeMessageTable(); }
    bool loaded = false;
};

class CountryEditorGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        savedDefaults = GetDefaultBattleFields();
        ASSERT_NO_FATAL_FAILURE(LoadDemoScenario());
        // Each country's map and default map carry its number.
        for (uint8_t n = 0; n < SCENARIO_BATTLE_FIELD_COUNT; ++n) {
            SBattleFieldData& field = GetScenarioBattleFields()[n];
            std::memset(&field, 0, sizeof(field));
            field.mapNumber = n;
            field.country = n;
            field.terrain[HexIndex(6, 6)] = HEX_CASTLE;
            GetDefaultBattleFields().fields[n] = field;
        }
        // A custom map of country 0 with a fort, for the battlefield list.
        SBattleFieldData custom = GetScenarioBattleFields()[0];
        custom.terrain[HexIndex(1, 1)] = HEX_FORT;
        std::strcpy(custom.name, "FORTMAP");
        for (uint32_t slot = 0; slot < 100; ++slot) {
            SBattleFieldData cleared;
            ClearBattleFieldRecord(cleared);
            SetCustomBattleField(slot, cleared);
        }
        custom.country = 0;
        ASSERT_TRUE(AddCustomBattleField(custom));
    }
    void TearDown() override {
        GetDefaultBattleFields() = savedDefaults;
        StopScreens();
    }
    void Run(CEditCountryView& view, int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view.OnFrame();
        }
    }
    void Keep(CEditCountryView& view, const char* name) {
        KeepScreen(name, [&] { Run(view, 1); });
    }
    // The pointer moved to (x, y) with no button pressed.
    void MovePointer(CEditCountryView& view, int32_t x, int32_t y) {
        ui.MovePointer(x, y);
        Run(view, 6);
    }
    void Click(CEditCountryView& view, int32_t slot, const char* pane) {
        ASSERT_TRUE(ui.IsLayoutVisible(slot)) << pane;
        ASSERT_TRUE(ui.ClickPane(slot, pane)) << pane;
        Run(view, 8);
    }
    // The view entered, the first country of the list chosen and its battlefield page opened.
    void OpenBattleFieldPage(CEditCountryView& view) {
        view.OnActivateView(true);
        Run(view, 4);
        Click(view, LAYOUT_EDIT_SELCOUNTRY2, "NLIST_ROW_000_CELLS");
        Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COMCOUN_005");
        ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_BATTLEFIELD);
    }
    // Country 1 chosen, its merchant toggled, the custom map chosen as its battlefield, Decide.
    void EditFirstCountry(CEditCountryView& view, bool& merchantBefore) {
        view.OnActivateView(true);
        Run(view, 4);
        merchantBefore = (GetScenarioTables().countries[0].trade & 1) != 0;
        Keep(view, "country_list");
        Click(view, LAYOUT_EDIT_SELCOUNTRY2, "NLIST_ROW_000_CELLS");
        Keep(view, "country_panel");
        ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_PANEL);
        ASSERT_EQ(view.CurrentCountry(), 0);
        Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COMCOUN_007");
        Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COMCOUN_005");
        ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_BATTLEFIELD);
        Keep(view, "country_battlefield");
        // Rows: the country's own map, its default map, the custom map.
        Click(view, LAYOUT_EDIT_COUNTRY_LIST, "NLIST_ROW_002_CELLS");
        ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_PANEL);
        // Back on the panel, the map beside it as a whole redraw shows it (its chosen country pulsing).
        EXPECT_EQ(test_support::CWholeRedrawCheck(ui.Screens()).Check("editor-battlefield-chosen"), "");
        EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_COUNTRY_INFO, "TXT_TITLEINDEX"), "1") << "the chosen map's country number";
        EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_COUNTRY_INFO, "TXT_BATTLEFIELD"), "FORTMAP");
        ASSERT_EQ(view.BattleFields().Get(0)->terrain[HexIndex(1, 1)], HEX_FORT);
        Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_DECIDE");
        ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_LIST);
    }

    SBattleFieldSet savedDefaults{};
    editor_test::CBattleFieldWriteData data;
    CScenarioEditSession session{data};
    SEditorContext context{ui.Screens(), session, nullptr};
};

}  // namespace

TEST_F(CountryEditorGl, NextKeepsThePanelsChangesInTheScenario) {
    CEditCountryView view(context);
    bool merchantBefore = false;
    ASSERT_NO_FATAL_FAILURE(EditFirstCountry(view, merchantBefore));
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "BTN_NEXT");
    EXPECT_EQ((GetScenarioTables().countries[0].trade & 1) != 0, !merchantBefore);
    const SBattleFieldData& field = GetScenarioBattleFields()[0];
    EXPECT_EQ(field.terrain[HexIndex(1, 1)], HEX_FORT);
    EXPECT_EQ(field.mapNumber, 0) << "country 1's map keeps its number";
    EXPECT_STREQ(field.name, "FORTMAP");
    // The view is on its way out: a click on the list before the switch opens no country.
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "NLIST_ROW_001_CELLS");
    EXPECT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_LIST);
    view.OnActivateView(false);
}

TEST_F(CountryEditorGl, BackAfterAConfirmedPanelAsksAndKeepsNothingOfTheCountry) {
    CEditCountryView view(context);
    bool merchantBefore = false;
    ASSERT_NO_FATAL_FAILURE(EditFirstCountry(view, merchantBefore));
    bool asked = false;
    ui.onFrame = [&](int) {
        if (!ui.InputPending() && ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot)) {
            asked = true;
            ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
        }
    };
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "BTN_BACK");
    ui.onFrame = nullptr;
    EXPECT_TRUE(asked) << "leaving with Back after a confirmed change asks";
    EXPECT_EQ((GetScenarioTables().countries[0].trade & 1) != 0, merchantBefore);
    view.OnActivateView(false);
}

// The map beside the country editor labels each country with its name as the scenario edited has it: one the
// scenario renamed from the moment the view opens, one renamed on its panel at once, and a cancelled panel
// takes the new name back.
TEST_F(CountryEditorGl, TheMapLabelsEachCountryWithItsNameAsEdited) {
    UseTextInput();
    std::memset(GetScenarioTables().countries[1].name, 0, sizeof(GetScenarioTables().countries[1].name));
    std::strcpy(GetScenarioTables().countries[1].name, "Westmark");
    CEditCountryView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    EXPECT_EQ(ui.ShownPaneText(LAYOUT_MAINMAP, "Name02"), "Westmark");
    const std::string before = ui.ShownPaneText(LAYOUT_MAINMAP, "Name01");
    ASSERT_EQ(before, GetScenarioTables().countries[0].name);
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "NLIST_ROW_000_CELLS");
    ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_PANEL);
    // The name button's entry: a click in the box, End, a letter typed, Return, Decide.
    int stage = 0;
    ui.onFrame = [&](int count) {
        if (ui.InputPending() || count % 4 != 0 || !ui.IsLayoutVisible(LAYOUT_EDIT_ANYNAME_3))
            return;
        if (stage == 0 && !Typing() && ui.ClickPane(LAYOUT_EDIT_ANYNAME_3, "ED_NAME")) {
            stage = 1;
        } else if (stage == 1 && Typing()) {
            ui.TypeKey(SDL_SCANCODE_END);
            stage = 2;
        } else if (stage == 2) {
            ui.PushText("X");
            stage = 3;
        } else if (stage == 3) {
            ui.TypeKey(SDL_SCANCODE_RETURN);
            stage = 4;
        } else if (stage == 4 && !Typing() && ui.ClickPane(LAYOUT_EDIT_ANYNAME_3, "BTN_DECIDE")) {
            stage = 5;
        }
    };
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COMCOUN_000");
    for (int i = 0; i < 200 && ui.IsLayoutVisible(LAYOUT_EDIT_ANYNAME_3); ++i)
        Run(view, 1);
    ui.onFrame = nullptr;
    ASSERT_EQ(stage, 5);
    EXPECT_EQ(ui.ShownPaneText(LAYOUT_EDIT_COUNTRY_WIN, "TXT_KUNI"), before + "X") << "the panel shows the new name";
    EXPECT_EQ(ui.ShownPaneText(LAYOUT_MAINMAP, "Name01"), before + "X") << "the map shows it too";
    ui.onFrame = [&](int) {
        if (!ui.InputPending() && ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot))
            ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
    };
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_CANCEL");
    ui.onFrame = nullptr;
    EXPECT_EQ(ui.ShownPaneText(LAYOUT_MAINMAP, "Name01"), before) << "the cancelled panel's name is taken back";
    view.OnActivateView(false);
}

// The people's keypad beside its button: the number entered is kept in hundreds, reaches the scenario with
// Next, and a cancelled keypad changes nothing.
TEST_F(CountryEditorGl, AKeypadEntryReachesTheCountry) {
    CEditCountryView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "NLIST_ROW_000_CELLS");
    ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_PANEL);
    const uint32_t goldBefore = GetCountryValue(*GetEditWorkingData().FindCountry(0), COUNTRY_VALUE_GOLD);
    auto keypadClicks = [this](std::vector<const char*> panes) {
        ui.onFrame = [this, panes, next = size_t{0}](int frame) mutable {
            if (next < panes.size() && !ui.InputPending() && frame % 10 == 0 &&
                ui.IsLayoutVisible(commands::CDlgNumKeyboard::kSlot) &&
                ui.ClickPane(commands::CDlgNumKeyboard::kSlot, panes[next]))
                ++next;
        };
    };
    keypadClicks({"BTN_NUM6", "BTN_NUM0", "BTN_NUM0", "BTN_NUM4", "BTN_NUM2", "BTN_OK"});
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COMCOUN_003");
    keypadClicks({"BTN_NUM9", "BTN_CANCEL"});
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COM_004");
    ui.onFrame = nullptr;
    EXPECT_EQ(GetCountryValue(*GetEditWorkingData().FindCountry(0), COUNTRY_VALUE_PEOPLE), 60000u);
    EXPECT_EQ(GetCountryValue(*GetEditWorkingData().FindCountry(0), COUNTRY_VALUE_GOLD), goldBefore);
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_DECIDE");
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "BTN_NEXT");
    EXPECT_EQ(GetScenarioTables().countries[0].population, 600u);
    view.OnActivateView(false);
}

// The governor button lists the owner's serving generals who govern nowhere; the one picked governs the
// country, and the panel shows his face.
TEST_F(CountryEditorGl, TheGovernorChosenIsStored) {
    CEditCountryView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    // A country among the first rows whose owner's ruler lives elsewhere and has generals to spare.
    int row = -1;
    for (uint8_t n = 0; n < 8 && row < 0; ++n)
        if (ComputeCountryPanelButtons(GetEditWorkingData().FindCountry(n)).governor)
            row = n;
    ASSERT_GE(row, 0) << "the demo scenario has a country whose governor can be chosen";
    const auto country = static_cast<uint8_t>(row);
    const std::vector<uint16_t> candidates = GovernorCandidates(country);
    ASSERT_FALSE(candidates.empty());
    char rowPane[32];
    std::snprintf(rowPane, sizeof rowPane, "NLIST_ROW_%03d_CELLS", row);
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, rowPane);
    ASSERT_EQ(view.CurrentCountry(), country);
    bool listed = false;
    int32_t pickerSlot = -1;
    std::string title, firstNumber;
    ui.messages[2320] = "Pick the governor";
    ui.onFrame = [&](int frame) {
        for (const int32_t slot : {LAYOUT_EDIT_BUSHOU_LIST_NO_NEW, LAYOUT_EDIT_BUSHOU_LIST}) {
            if (listed || ui.InputPending() || frame % 10 != 0 || !ui.IsLayoutVisible(slot))
                continue;
            pickerSlot = slot;
            title = ui.PaneText(slot, "TITLE_TXT");
            firstNumber = ui.PaneText(slot, "NLIST_ROW_000_CELLS_0");
            listed = ui.ClickPane(slot, "NLIST_ROW_000_CELLS");
        }
        if (frame > 2000)
            orvik_plume::ThrowUserException();
    };
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COMCOUN_001");
    ui.onFrame = nullptr;
    ASSERT_TRUE(listed);
    // The picker is the no-new list of the owner's staff, titled as the governor's pick, and its rows are
    // numbered by general.
    EXPECT_EQ(pickerSlot, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW);
    EXPECT_EQ(title, ui.messages[2320]);
    const uint16_t governor = GetEditWorkingData().FindCountry(country)->governor;
    char number[16];
    std::snprintf(number, sizeof number, "%04d", governor + 1);
    EXPECT_EQ(firstNumber, number);
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), governor), candidates.end());
    EXPECT_EQ(GetEditWorkingData().FindGeneral(governor)->country, country);
    Keep(view, "country_governor");
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_DECIDE");
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "BTN_NEXT");
    ASSERT_NE(GetScenarioTables().countries[country].governor, nullptr);
    EXPECT_EQ(GetScenarioTables().countries[country].governor, &GetScenarioTables().generals[governor]);
    view.OnActivateView(false);
}

// The free generals' button lists the generals without service in other countries; the ones checked and
// decided are stationed in the country, keeping their status, and the others stay where they were.
TEST_F(CountryEditorGl, CheckedGeneralsAreStationedInTheCountry) {
    CEditCountryView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    const std::vector<uint16_t> candidates = StationCandidates(0, false);
    ASSERT_GE(candidates.size(), 2u) << "the demo scenario has generals without service elsewhere";
    const uint8_t secondCountry = GetEditWorkingData().FindGeneral(candidates[1])->country;
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "NLIST_ROW_000_CELLS");
    ASSERT_EQ(view.CurrentCountry(), 0);
    const std::pair<int32_t, const char*> clicks[] = {{LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "NLIST_ROW_000_CELLS"},
                                                      {LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "BTN_DECIDE"}};
    size_t next = 0;
    ui.onFrame = [&](int frame) {
        if (next < std::size(clicks) && !ui.InputPending() && frame % 15 == 0 && ui.IsLayoutVisible(clicks[next].first) &&
            ui.ClickPane(clicks[next].first, clicks[next].second))
            ++next;
        if (frame > 3000)
            orvik_plume::ThrowUserException();
    };
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COM_003");
    ui.onFrame = nullptr;
    ASSERT_EQ(next, std::size(clicks));
    const SWorkingGeneral* first = GetEditWorkingData().FindGeneral(candidates[0]);
    EXPECT_EQ(first->country, 0);
    EXPECT_NE(first->status, GENERAL_STATUS_SERVING);
    EXPECT_EQ(GetEditWorkingData().FindGeneral(candidates[1])->country, secondCountry);
    view.OnActivateView(false);
}

// The message box under the battle map prompts for a battlefield; while the pointer rests on Output it says
// instead what Output does, or why it cannot while every custom slot is used, and the prompt comes back once
// the pointer leaves.
TEST_F(CountryEditorGl, OutputsHoverTextTakesThePromptsPlaceUnderTheBattleMap) {
    const CMessageLinesLoaded messages({{2079, "PROMPT"}});
    ASSERT_TRUE(messages.loaded);
    ui.messages[2591] = "NO FREE SLOT";
    ui.messages[2592] = "OUTPUTS THE MAP";
    const auto message = [&] { return ui.PaneText(LAYOUT_EDIT_BATTLEMAP_MSG, "TEXT"); };
    const struct {
        bool slotsFull;
        const char* hover;
    } cases[] = {{false, "OUTPUTS THE MAP"}, {true, "NO FREE SLOT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hover);
        for (uint32_t slot = 1; slot < 100; ++slot)
            GetRegisteredGeneralStore().GetCustomBattleField(slot)->country = c.slotsFull ? 40 : 255;
        CEditCountryView view(context);
        ASSERT_NO_FATAL_FAILURE(OpenBattleFieldPage(view));
        MovePointer(view, 4, 4);
        EXPECT_EQ(message(), "PROMPT");
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ui.PaneCentre(LAYOUT_EDIT_COUNTRY_INFO, "BTN_OUTPUT", &x, &y));
        MovePointer(view, x, y);
        EXPECT_EQ(message(), c.hover) << "the pointer on Output";
        if (c.slotsFull)
            KeepScreen("country_battlefield_output_hover", [&] { Run(view, 1); });
        MovePointer(view, 4, 4);
        EXPECT_EQ(message(), "PROMPT") << "the pointer gone from Output";
        view.OnActivateView(false);
    }
}

// The battlefield picker with the pointer resting on Output: no row of the frame between its top and bottom
// edges, the pointer's among them, is white from side to side (the message line's window, moved under the
// map, once drew its top edge across the whole picture).
TEST_F(CountryEditorGl, NoLineCrossesTheFrameUnderTheBattlefieldPicker) {
    CEditCountryView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenBattleFieldPage(view));
    int32_t x = 0, y = 0;
    ASSERT_TRUE(ui.PaneCentre(LAYOUT_EDIT_COUNTRY_INFO, "BTN_OUTPUT", &x, &y));
    MovePointer(view, x, y);
    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    const std::vector<uint32_t> pixels = test_support::ReadPresentedFrame(ui.Screens(), [&] { Run(view, 1); }, 3000);
    ASSERT_EQ(pixels.size(), size_t{kWidth} * kHeight);
    const auto whiteAcross = [&](int row) {
        int white = 0;
        for (int column = 0; column < kWidth; ++column)
            white += test_support::ColourNear(pixels[static_cast<size_t>(row * kWidth + column)] & 0xFFFFFF, 0xFFFFFF, 24);
        return white > kWidth * 9 / 10;
    };
    for (int row = 1; row < kHeight - 1; ++row)
        EXPECT_FALSE(whiteAcross(row)) << "row " << row;
    view.OnActivateView(false);
}

// The governor button's help says why it cannot be used where it cannot: the owner's ruler sits in the
// country (he is its governor), or the country has no owner; where it can, the help says what it does.
TEST_F(CountryEditorGl, TheGovernorButtonsHelpSaysWhyItIsRefused) {
    ui.messages[2062] = "CHOOSES THE GOVERNOR";
    const struct {
        const char* row;
        bool ownerSeat;  // the owner's ruler is stationed in the country
        bool owned;
        std::string help;
    } cases[] = {{"NLIST_ROW_000_CELLS", true, true, GetEditorString(EDITOR_STRING_GOVERNOR_IS_RULER)},
                 {"NLIST_ROW_001_CELLS", false, true, "CHOOSES THE GOVERNOR"},
                 {"NLIST_ROW_003_CELLS", false, false, GetEditorString(EDITOR_STRING_GOVERNOR_WITHOUT_OWNER)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        CEditCountryView view(context);
        view.OnActivateView(true);
        Run(view, 4);
        Click(view, LAYOUT_EDIT_SELCOUNTRY2, c.row);
        ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_PANEL);
        const SWorkingCountry* country = GetEditWorkingData().FindCountry(view.CurrentCountry());
        ASSERT_NE(country, nullptr);
        ASSERT_EQ(country->owner != 255, c.owned);
        ASSERT_EQ(ComputeCountryPanelButtons(country).governor, !c.ownerSeat && c.owned);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ui.PaneCentre(LAYOUT_EDIT_COUNTRY_WIN, "BTN_COMCOUN_001", &x, &y));
        MovePointer(view, x, y);
        EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_GUIDE_MSG, "GUIDE_MSG_TXT"), c.help);
        view.OnActivateView(false);
    }
}

// The battlefield picker shows the whole map: its top hex row lies under the editor's title band, not behind
// it, and its bottom row above the message line; leaving the view puts the map back where the battle has it.
TEST_F(CountryEditorGl, TheBattlefieldPickersMapLiesWholeBetweenTheTitleAndTheMessage) {
    SPaneRect before;
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_BTLMAP, "PANEL", &before));
    CEditCountryView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenBattleFieldPage(view));
    ExpectBattleMapBetweenTitleAndMessage();
    view.OnActivateView(false);
    SPaneRect after;
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_BTLMAP, "PANEL", &after));
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.left, before.left);
}

// Output stores the chosen map as a custom map and writes the custom maps' file: only a write that reached
// the disk is told as saved; one refused at the start or failed on the way is told as a failure.
TEST_F(CountryEditorGl, OutputTellsSavedOnlyOnceTheWriteReachedTheDisk) {
    const CMessageLinesLoaded messages({{2593, "SAVED"}});
    ASSERT_TRUE(messages.loaded);
    const std::string failed = GetEditorString(EDITOR_STRING_BATTLE_FIELD_SAVE_FAILED);
    std::vector<std::string> notices;
    NoteNoticesAnsweringYes(notices);
    const struct {
        const char* name;
        bool startOk;
        bool writeOk;
        std::string told;
    } cases[] = {{"refused at the start", false, true, failed},
                 {"failed", true, false, failed},
                 {"written", true, true, "SAVED"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.startOk = c.startOk;
        data.writeOk = c.writeOk;
        data.saves = 0;
        notices.clear();
        CEditCountryView view(context);
        ASSERT_NO_FATAL_FAILURE(OpenBattleFieldPage(view));
        const uint32_t before = CountCustomBattleFields();
        Click(view, LAYOUT_EDIT_COUNTRY_INFO, "BTN_OUTPUT");
        Run(view, 8);
        EXPECT_EQ(CountCustomBattleFields(), before + 1) << "the map stays stored in memory";
        EXPECT_EQ(data.saves, 1);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(c.told), std::string::npos) << notices[0];
        view.OnActivateView(false);
    }
    ui.onFrame = nullptr;
}

// A map chosen as a country's battlefield and then output as a custom map on the way stays the country's:
// Decide and Next keep it in the scenario.
TEST_F(CountryEditorGl, AChosenBattlefieldStaysChosenWhenItIsOutputAsACustomMap) {
    std::vector<std::string> notices;
    NoteNoticesAnsweringYes(notices);
    CEditCountryView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenBattleFieldPage(view));
    // Rows: the country's own map, its default map, the custom map with the fort.
    Click(view, LAYOUT_EDIT_COUNTRY_LIST, "NLIST_ROW_002_CELLS");
    ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_PANEL);
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COMCOUN_005");
    ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_BATTLEFIELD);
    const uint32_t before = CountCustomBattleFields();
    Click(view, LAYOUT_EDIT_COUNTRY_INFO, "BTN_OUTPUT");
    Run(view, 8);
    ASSERT_EQ(CountCustomBattleFields(), before + 1);
    Click(view, LAYOUT_EDIT_COUNTRY_LIST, "BTN_CANCEL");
    ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_PANEL);
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_DECIDE");
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "BTN_NEXT");
    const SBattleFieldData& field = GetScenarioBattleFields()[0];
    EXPECT_EQ(field.terrain[HexIndex(1, 1)], HEX_FORT) << "the chosen map is committed, not the old one";
    EXPECT_STREQ(field.name, "FORTMAP");
    ui.onFrame = nullptr;
    view.OnActivateView(false);
}

// The owner picker lists the influences of the visit so far with the country's owner standing out: after the
// owner's head country was given to another influence (which merges the old owner into it), the old owner
// is no longer offered. The chosen country is highlighted on the main map in the style of an owned country.
TEST_F(CountryEditorGl, TheOwnerPickerListsTheVisitsInfluencesWithTheOwnerStandingOut) {
    CEditCountryView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    const SGameRecordTables& tables = GetScenarioTables();
    // A country among the first rows that is its owner's head country.
    int row = -1;
    for (int n = 0; n < 8 && row < 0; ++n) {
        const uint8_t owner = tables.countries[n].owner;
        if (owner < INFLUENCE_COUNT && tables.influences[owner].firstCountry == &tables.countries[n])
            row = n;
    }
    ASSERT_GE(row, 0) << "the demo scenario has a head country among the first rows";
    const uint8_t oldOwner = tables.countries[row].owner;
    const std::string oldRuler = tables.influences[oldOwner].ruler->name;
    char rowPane[32];
    std::snprintf(rowPane, sizeof rowPane, "NLIST_ROW_%03d_CELLS", row);
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, rowPane);
    ASSERT_EQ(view.CurrentCountry(), row);
    CMainMapLayer& map = ui.Screens().GetMainMap();
    EXPECT_EQ(map.GetSelectedState(), row) << "the chosen country is highlighted";
    EXPECT_EQ(map.GetMapFlashMode(), CMainMapLayer::kFlashAsOwned);

    constexpr int32_t kSlot = LAYOUT_EDIT_SELECT_INFLUENCE_NO_NEW;
    const uint32_t standingOut = CScreenManager::GetMarkupColour(14);
    struct SSeen {
        std::vector<std::string> rulers;
        bool oldOwnerStandsOut = false;
    };
    std::vector<SSeen> seen;
    std::string newRuler;
    int opening = 0;
    int shownFor = 0;
    bool handled = false;
    ui.onFrame = [&](int frame) {
        if (frame > 6000)
            orvik_plume::ThrowUserException();
        if (!ui.IsLayoutVisible(kSlot)) {
            shownFor = 0;
            handled = false;
        } else {
            ++shownFor;
        }
        if (ui.InputPending() || frame % 10 != 0)
            return;
        if (ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot)) {
            ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
            return;
        }
        if (handled || shownFor < 40)
            return;
        handled = true;
        SSeen now;
        int newRow = -1;
        for (int r = 0; r < 11; ++r) {
            char cell[40];
            std::snprintf(cell, sizeof cell, "NLIST_ROW_%03d_CELLS_2", r);
            const std::string ruler = ui.PaneText(kSlot, cell);
            if (ruler.empty())
                continue;
            now.rulers.push_back(ruler);
            const plume::scl::CPaneBase* pane = ui.Screens().FindPane(kSlot, cell);
            if (ruler == oldRuler)
                now.oldOwnerStandsOut = pane != nullptr && pane->GetVertexColor(0) == standingOut;
            else if (newRow < 0)
                newRow = r;
        }
        seen.push_back(now);
        if (opening == 0 && newRow >= 0) {
            newRuler = now.rulers[static_cast<size_t>(newRow)];
            std::snprintf(rowPane, sizeof rowPane, "NLIST_ROW_%03d_CELLS", newRow);
            ui.ClickPane(kSlot, rowPane);
        } else {
            ui.ClickPane(kSlot, "BTN_BACK");
        }
        ++opening;
    };
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COM_001");
    Run(view, 20);
    // The map recoloured for the new owner, its chosen country pulsing, as a whole redraw shows it.
    EXPECT_EQ(test_support::CWholeRedrawCheck(ui.Screens()).Check("editor-owner-chosen"), "");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].oldOwnerStandsOut) << "the country's owner stands out";
    ASSERT_FALSE(newRuler.empty());
    ASSERT_NE(GetEditWorkingData().FindCountry(static_cast<uint8_t>(row))->owner, oldOwner) << "the owner changed";
    Click(view, LAYOUT_EDIT_COUNTRY_WIN, "BTN_COM_001");
    Run(view, 20);
    ui.onFrame = nullptr;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(std::count(seen[1].rulers.begin(), seen[1].rulers.end(), oldRuler), 0)
        << "the influence merged away is not offered";
    EXPECT_EQ(std::count(seen[1].rulers.begin(), seen[1].rulers.end(), newRuler), 1);
    view.OnActivateView(false);
    EXPECT_EQ(map.GetSelectedState(), -1) << "leaving the editor clears the highlight";
}

namespace {

// With the tips on, the pointer resting on a value's button shows that value's tip, and leaving hides it; a
// right click on the panel leaves it as its Cancel button does, back to the country list.
TEST_F(CountryEditorGl, AValuesTipFollowsThePointerAndARightClickLeavesThePanel) {
    test_support::ScopedTutorialTips scoped;
    SetTipsSwitch(true);
    ui.messages[3049] = "People tip";
    ui.messages[3053] = "Gold tip";
    CEditCountryView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "NLIST_ROW_000_CELLS");
    ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_PANEL);
    constexpr int32_t kTip = CommonTutorialDialog::kSlot;
    const auto tipShown = [&] { return ui.IsLayoutVisible(kTip) && ui.IsPaneVisible(kTip, "TEXT_COMMON"); };
    const auto moveOnto = [&](const char* pane) {
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ui.PaneCentre(LAYOUT_EDIT_COUNTRY_WIN, pane, &x, &y)) << pane;
        MovePointer(view, x, y);
    };
    ASSERT_NO_FATAL_FAILURE(moveOnto("BTN_COMCOUN_003"));
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(ui.PaneText(kTip, "TEXT_COMMON"), "People tip");
    ASSERT_NO_FATAL_FAILURE(moveOnto("BTN_COM_004"));
    EXPECT_EQ(ui.PaneText(kTip, "TEXT_COMMON"), "Gold tip") << "the tip follows to the next button";
    MovePointer(view, 4, 4);
    EXPECT_FALSE(tipShown()) << "leaving the button hides the tip";

    int32_t x = 0, y = 0;
    ASSERT_TRUE(ui.PaneCentre(LAYOUT_EDIT_COUNTRY_WIN, "TXT_KUNI", &x, &y));
    ui.RightClickAt(x, y);
    Run(view, 8);
    EXPECT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_LIST) << "the right click cancels the unchanged panel";
    view.OnActivateView(false);
}

}  // namespace

namespace {

// Every value the panel shows has its caption just left of it on its row, with nothing between: the counts of
// serving and free generals read beside the buttons that name them, not as bare numbers after the soldiers.
TEST_F(CountryEditorGl, EveryValueOnThePanelHasItsCaptionBesideIt) {
    for (int32_t id : {28, 80, 207, 1722, 2471, 2472, 2473, 2474, 2475, 2476, 2477, 2478, 2479, 2525})
        ui.messages[id] = "caption";
    CEditCountryView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_SELCOUNTRY2, "NLIST_ROW_000_CELLS");
    ASSERT_EQ(view.State(), CEditCountryView::COUNTRY_EDIT_PANEL);
    const struct {
        const char* value;
        const char* caption;
    } pairs[] = {
        {"TXT_KUNSYU", "BTN_COM_001_TXT"},        {"TXT_TAISYU", "BTN_COMCOUN_001_TXT"},
        {"TXT_GUNSHI", "TXT_GUNSHI_LABEL"},       {"TXT_HEISHI", "TXT_HEISHI_LABEL"},
        {"TXT_SEIRYOKU_BUSHOU", "BTN_COM_002_TXT"}, {"TXT_HAITI_BUSHOU", "BTN_COM_003_TXT"},
        {"ED_PEOPLE_TXT", "BTN_COMCOUN_003_TXT"}, {"ED_MONEY_TXT", "BTN_COM_004_TXT"},
        {"ED_KOME_TXT", "BTN_COMCOUN_006_TXT"},   {"ED_MEIBA_TXT", "BTN_COMCOUN_009_TXT"},
        {"ED_TAMICHUSEI_TXT", "BTN_COM_006_TXT"}, {"ED_TOCHI_TXT", "BTN_COM_007_TXT"},
        {"ED_CHISUI_TXT", "BTN_COMCOUN_008_TXT"}, {"TXT_SHOUNINN", "BTN_COMCOUN_007_TXT"},
        {"TXT_KOUSUI", "BTN_COM_008_TXT"},        {"TXT_SENJOU", "BTN_COMCOUN_005_TXT"},
    };
    constexpr int32_t kSlot = LAYOUT_EDIT_COUNTRY_WIN;
    const auto rectOf = [&](const char* pane) {
        SPaneRect rect;
        EXPECT_TRUE(ui.Screens().GetPaneRect(kSlot, pane, &rect)) << pane;
        return rect;
    };
    for (const auto& pair : pairs) {
        const SPaneRect value = rectOf(pair.value);
        const SPaneRect caption = rectOf(pair.caption);
        const int32_t middle = (value.top + value.bottom) / 2;
        EXPECT_TRUE(caption.top <= middle && middle <= caption.bottom) << pair.value << " shares its caption's row";
        EXPECT_LE(caption.right, value.left + 2) << pair.value << "'s caption lies left of it";
        EXPECT_LE(value.left - caption.right, 40) << pair.value << " is near its caption";
        // The layout's own labels (soldiers, strategist) carry their text; a button's caption is a message line.
        if (std::strncmp(pair.caption, "BTN_", 4) == 0) {
            EXPECT_FALSE(ui.PaneText(kSlot, pair.caption).empty()) << pair.caption << " has a caption";
        }
        for (const auto& other : pairs)
            for (const char* pane : {other.value, other.caption}) {
                if (pane == pair.value || pane == pair.caption)
                    continue;
                const SPaneRect between = rectOf(pane);
                const bool sameRow = between.top <= middle && middle <= between.bottom;
                EXPECT_FALSE(sameRow && between.left >= caption.right - 2 && between.right <= value.left + 2)
                    << pane << " stands between " << pair.value << " and its caption";
            }
    }
    view.OnActivateView(false);
}

}  // namespace
