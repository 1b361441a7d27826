// The scenario settings as a user meets them on the demo scenario: the other-edit row toggled and decided
// reaches the scenario; a title picture chosen through the file dialog is in the scenario at once, and
// stays after a cancel; cancelling an untouched screen leaves.
#include "runtime/CAppHeapManager.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "data/CScenarioImage.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioResources.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "editor/settings/CDlgSelectImportantCountry.h"
#include "editor/settings/CEditScenarioConfigView.h"
#include "editor/settings/ScenarioSettings.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/IPaneScreen.h"
#include "platform/dialog/FakeFileDialog.h"
#include "support/TempFolder.h"
#include "support/UiDriver.h"
#include "editor/EditorScreenFixture.h"
#include "tools/lib/PictureFileWriter.h"
#include "app/PresentedFrame.h"
#include "e2e/FramePng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace {

class ScenarioConfigGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        ASSERT_NO_FATAL_FAILURE(LoadDemoScenario());
        SetScenarioHasTitleImage(0);
        ui.messages[2025] = "ANYONE";
        ui.messages[2026] = "AUTHOR";
        ui.messages[1997] = "CHOOSE";
        const std::pair<int32_t, const char*> captions[] = {
            {2012, "Scenario settings"}, {2013, "Title picture"}, {2014, "Start year"}, {2015, "End year"},
            {2016, "Scenario name"},     {2018, "Key country"},   {2019, "Others edit"},
            {2197, "Item reward"},       {2198, "Remove"},        {2524, "Story"},  {1771, "Decide"},
            {1772, "Cancel"},            {1924, "Reset"},         {1955, " year"},  {2020, "None"},
            {2374, "..."},               {91, "None"}};
        for (const auto& [line, text] : captions)
            ui.messages[line] = text;
        SetScenarioToggleSetting(1);
        context = std::make_unique<SEditorContext>(SEditorContext{ui.Screens(), session, nullptr, &files});
        view = std::make_unique<CEditScenarioConfigView>(*context);
        view->OnActivateView(true);
        Run(4);
    }
    void TearDown() override {
        if (view)
            view->OnActivateView(false);
        ui.onFrame = nullptr;
        StopScreens();
    }
    // While a modal screen of that slot runs, its panes are clicked in turn.
    void ClickInModal(int32_t slot, std::vector<const char*> panes) {
        ui.onFrame = [this, slot, panes, next = size_t{0}](int frame) mutable {
            if (next >= panes.size() || ui.InputPending() || frame % 10 != 0 || !ui.IsLayoutVisible(slot))
                return;
            if (ui.ClickPane(slot, panes[next]))
                ++next;
        };
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view->OnFrame();
        }
    }
    void Click(const char* pane) {
        ASSERT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_SCENARIO_CONFIG)) << pane;
        ASSERT_TRUE(ui.ClickPane(LAYOUT_EDIT_SCENARIO_CONFIG, pane)) << pane;
        Run(8);
    }
    // With KV_SCREEN_PNG_DIR set, the screen as it is now, to be looked at.
    void Keep(const char* name) {
        KeepScreen(name, [&] { Run(1); });
    }

    editor_test::CStubEditorData data;
    CScenarioEditSession session{data};
    platform::dialog::FakeFileDialog files;
    std::unique_ptr<SEditorContext> context;
    std::unique_ptr<CEditScenarioConfigView> view;
    test_support::TempFolder temp;
};

TEST_F(ScenarioConfigGl, AToggledSettingReachesTheScenarioOnDecide) {
    Keep("scenario_config");
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_OTHER_EDIT"), "ANYONE");
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "TXT_HELP"), "CHOOSE");
    Click("BTN_OTHER_EDIT");
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_OTHER_EDIT"), "AUTHOR");
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(GetScenarioToggleSetting(), 1);  // nothing stored before decide
    Click("BTN_DECIDE");
    EXPECT_EQ(GetScenarioToggleSetting(), 2);
}

// The name typed into its box is the scenario's name once decided. Typing alone does not mark the screen
// changed (cancel then leaves without a question).
TEST_F(ScenarioConfigGl, TheNameTypedIntoItsBoxIsStoredOnDecide) {
    UseTextInput();
    const std::string before = view->Settings().name;
    ASSERT_LE(before.size(), 28u);
    const std::string expected = before + "\x8E\x44\x95\x63";
    TypeIntoBox(LAYOUT_EDIT_SCENARIO_CONFIG, "ED_EDIT_NAME", "札苗", [&] { Run(1); });
    EXPECT_EQ(view->Settings().name, expected);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "ED_EDIT_NAME_TXT"), expected);
    EXPECT_FALSE(view->IsModified());
    Keep("scenario_config_name_typed");
    Click("BTN_DECIDE");
    EXPECT_EQ(std::string(GetScenarioName()), expected);
}

// A right click while typing into the name box drops what was typed: the box and the name are as before,
// and the settings stay open with nothing changed.
TEST_F(ScenarioConfigGl, ARightClickWhileTypingTheNameRestoresTheNameItHad) {
    UseTextInput();
    const std::string before = view->Settings().name;
    ASSERT_FALSE(before.empty());
    TypeIntoBox(LAYOUT_EDIT_SCENARIO_CONFIG, "ED_EDIT_NAME", "札苗", [&] { Run(1); }, true);
    Run(8);
    EXPECT_EQ(view->Settings().name, before);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "ED_EDIT_NAME_TXT"), before);
    EXPECT_FALSE(view->IsModified());
    Click("BTN_DECIDE");
    EXPECT_EQ(std::string(GetScenarioName()), before);
}

TEST_F(ScenarioConfigGl, ATitlePictureIsTakenAtOnceAndCancelKeepsIt) {
    const kvtools::RgbPicture picture = kvtools::MakePatternPicture(1280, 720, 3);
    const std::vector<uint8_t> bmp = kvtools::WriteBmp(picture, 24, false);
    const std::filesystem::path path = temp.Path() / "title.bmp";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                static_cast<std::streamsize>(bmp.size()));
    files.SetAnswer(path.string());
    Click("BTN_TITLELOGO");
    ASSERT_EQ(files.titles.size(), 1u);
    ASSERT_EQ(GetScenarioHasTitleImage(), 1);
    EXPECT_EQ(GetScenarioTitleImage()[0], picture.rgb[2]);  // blue first
    EXPECT_EQ(GetScenarioTitleImage()[2], picture.rgb[0]);
    Keep("scenario_config_title");
    // A cancelled dialog changes nothing.
    files.SetAnswer(std::nullopt);
    Click("BTN_TITLELOGO");
    EXPECT_EQ(GetScenarioHasTitleImage(), 1);
}

// A picture whose path is too long to be kept is not taken for a cancel: a notice says so and the chooser
// comes again; cancelling it then leaves the title picture as it was.
TEST_F(ScenarioConfigGl, APicturePathTooLongIsToldAndTheChooserComesAgain) {
    const int hadPicture = GetScenarioHasTitleImage();
    files.SetAnswer(temp.Path().string() + "/" + std::string(2100, 'a') + ".bmp");
    int notices = 0;
    ui.onFrame = [&](int frame) {
        if (ui.InputPending() || frame % 10 != 0 || !ui.IsLayoutVisible(CCommonNotifyMessageDialog::kSlot))
            return;
        if (notices++ == 0)
            files.SetAnswer(std::nullopt);
        ui.ClickAt(8, 8);
    };
    Click("BTN_TITLELOGO");
    Run(20);
    ui.onFrame = nullptr;
    EXPECT_EQ(notices > 0, true) << "the long path is told";
    EXPECT_GE(files.titles.size(), 2u) << "the chooser comes again after the notice";
    EXPECT_EQ(GetScenarioHasTitleImage(), hadPicture);
}

TEST_F(ScenarioConfigGl, TheYearKeypadsAndTheImportantCountrysList) {
    // The start-year keypad starts at 1 whatever the year is: OK at once stores the value 0.
    ClickInModal(commands::CDlgNumKeyboard::kSlot, {"BTN_OK"});
    Click("BTN_START");
    EXPECT_EQ(ShownSettingsStartYear(view->Settings()), 1);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_START"), "1 year");
    // An end year of 0 removes it.
    ClickInModal(commands::CDlgNumKeyboard::kSlot, {"BTN_OK"});
    Click("BTN_END");
    EXPECT_EQ(view->Settings().endYear, NO_END_YEAR);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_END"), "None");
    // The third country of the list becomes the important one; cancel leaves it.
    ClickInModal(CDlgSelectImportantCountry::kSlot, {"NLIST_ROW_002_CELLS"});
    Click("BTN_COUNTRY");
    EXPECT_EQ(view->Settings().importantCountry, 2);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_COUNTRY").substr(0, 1), "3");
    ClickInModal(CDlgSelectImportantCountry::kSlot, {"BTN_CANCEL"});
    Click("BTN_COUNTRY");
    EXPECT_EQ(view->Settings().importantCountry, 2);
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_SCENARIO_CONFIG));
    EXPECT_TRUE(view->IsModified());
}

TEST_F(ScenarioConfigGl, TheRewardMenuSetsThePositionChosenAndARightClickKeepsIt) {
    constexpr int32_t kMenuSlot = 129;
    ui.messages[2022] = "REWARD2";
    ClickInModal(kMenuSlot, {"BTN_MENU_odd_002"});
    Click("BTN_REWARD_ITEM");
    EXPECT_EQ(view->Settings().rewardItem, 2);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_REWARD_ITEM"), "REWARD2");
    EXPECT_TRUE(view->IsModified());
    bool clicked = false;
    ui.onFrame = [&](int frame) {
        if (clicked || ui.InputPending() || frame % 10 != 0 || !ui.IsLayoutVisible(kMenuSlot))
            return;
        int32_t x = 0, y = 0;
        clicked = ui.PaneCentre(kMenuSlot, "BTN_MENU_odd_004", &x, &y);
        ui.RightClickAt(x, y);
    };
    Click("BTN_REWARD_ITEM");
    EXPECT_TRUE(clicked);
    EXPECT_EQ(view->Settings().rewardItem, 2);
    Click("BTN_DECIDE");
    EXPECT_EQ(GetScenarioChoiceSetting(), 2);
}

// A start year of 1 leaves every general of the demo scenario unborn. "No" to losing them and "yes" to the
// shift open the check list with all of them ticked; the first listed is the reference, the keypad's
// lowest year is entered, and every one of them moves by the same years; nothing is stored.
TEST_F(ScenarioConfigGl, ANoToTheStartYearQuestionOffersTheBirthYearShiftWithTheAffectedTicked) {
    const uint16_t storedBase = GetScenarioStartYearBase();
    ClickInModal(commands::CDlgNumKeyboard::kSlot, {"BTN_OK"});
    Click("BTN_START");
    ASSERT_EQ(ShownSettingsStartYear(view->Settings()), 1);
    const SStartYearConflicts conflicts = FindStartYearConflicts(view->Settings().startYearBase);
    ASSERT_FALSE(conflicts.unborn.empty());
    std::vector<uint16_t> before(GENERAL_COUNT);
    int32_t smallest = 9999;
    for (uint16_t n = 0; n < GENERAL_COUNT; ++n) {
        before[n] = GetScenarioTables().generals[n].birthYear;
        if (std::find(conflicts.unborn.begin(), conflicts.unborn.end(), n) != conflicts.unborn.end())
            smallest = std::min<int32_t>(smallest, before[n]);
    }
    int questions = 0;
    bool listSeen = false, referenceSeen = false, keypadMin = false;
    ui.onFrame = [&](int frame) {
        if (ui.InputPending() || frame % 10 != 0)
            return;
        if (ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot)) {
            ui.ClickPane(CCommonYesNoSafeDialog::kSlot, questions++ == 0 ? "BTN_NO" : "BTN_YES");
        } else if (ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU_LIST_CHKBOX)) {
            // Decide takes a click only while a row is ticked.
            listSeen = true;
            ui.ClickPane(LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, "BTN_DECIDE");
        } else if (ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU_LIST)) {
            referenceSeen = true;
            ui.ClickPane(LAYOUT_EDIT_BUSHOU_LIST, "NLIST_ROW_000_CELLS");
        } else if (ui.IsLayoutVisible(commands::CDlgNumKeyboard::kSlot)) {
            ui.ClickPane(commands::CDlgNumKeyboard::kSlot, keypadMin ? "BTN_OK" : "BTN_MIN");
            keypadMin = true;
        }
    };
    Click("BTN_DECIDE");
    ui.onFrame = nullptr;
    EXPECT_TRUE(listSeen);
    EXPECT_TRUE(referenceSeen);
    EXPECT_EQ(questions, 3) << "the loss question, the shift offer and the shift's confirmation";
    EXPECT_EQ(GetScenarioStartYearBase(), storedBase) << "nothing is stored after a no";
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_SCENARIO_CONFIG));
    const int32_t delta = 1 - smallest;
    for (uint16_t n = 0; n < GENERAL_COUNT; ++n) {
        const bool affected =
            std::find(conflicts.unborn.begin(), conflicts.unborn.end(), n) != conflicts.unborn.end();
        EXPECT_EQ(GetScenarioTables().generals[n].birthYear, affected ? before[n] + delta : before[n])
            << "general " << n;
    }
}

// The settings show the start year the scenario lists and the game show, and a year entered there is the
// year the game then starts in.
TEST_F(ScenarioConfigGl, TheStartYearShownAndEnteredIsTheYearTheGameStartsIn) {
    for (const uint8_t month : {uint8_t{0}}) {  // the demo scenario's month
        SCOPED_TRACE(month);
        view->OnActivateView(false);
        GetScenarioCopy().header.monthIndex = month;
        SetScenarioStartYearBase(189);
        view->OnActivateView(true);
        Run(4);
        const uint16_t listed = ShownStartYear(189, month);
        EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_START"), std::to_string(listed) + " year");
        ClickInModal(commands::CDlgNumKeyboard::kSlot, {"BTN_NUM1", "BTN_NUM9", "BTN_NUM5", "BTN_OK"});
        Click("BTN_START");
        ui.onFrame = [this](int frame) {
            if (!ui.InputPending() && frame % 10 == 0 && ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot))
                ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
        };
        EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_START"), "195 year");
        Click("BTN_DECIDE");
        ui.onFrame = nullptr;
        EXPECT_EQ(ShownStartYear(GetScenarioStartYearBase(), month), 195) << "the year the lists and the game show";
        EXPECT_EQ(GetScenarioStartYear(), 195);
    }
}

}  // namespace

namespace {

// The story's row shows the demo's Latin story with its lines broken between words: every line fits the
// box as its font draws it (the box broke "every land" inside the word), and no word is split or lost.
TEST_F(ScenarioConfigGl, TheStoryRowBreaksItsLinesBetweenWords) {
    const std::string shown = ui.PaneText(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_STORY");
    SPaneRect box;
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_STORY", &box));
    const int32_t boxWidth = box.right - box.left;
    size_t start = 0;
    int32_t lines = 0;
    while (start <= shown.size()) {
        const size_t end = std::min(shown.find_first_of("\r\n", start), shown.size());
        const std::string line = shown.substr(start, end - start);
        const int32_t width = ui.Screens().MeasureLineWidth(
            LAYOUT_EDIT_SCENARIO_CONFIG, ui.Screens().FindPane(LAYOUT_EDIT_SCENARIO_CONFIG, "LBL_EDIT_STORY"), line.c_str());
        EXPECT_LE(width, boxWidth) << line;
        ++lines;
        start = end + 1;
    }
    EXPECT_GT(lines, 2);
    const auto words = [](std::string text) {
        std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        std::string collapsed;
        for (char c : text)
            if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' '))
                collapsed += c;
        while (!collapsed.empty() && collapsed.back() == ' ')
            collapsed.pop_back();
        return collapsed;
    };
    EXPECT_EQ(words(shown), words(AbbreviateStory(view->Settings().story, "...")));
}

// The story entry says what it is for on the help line at the foot of its panel, under its buttons: the
// settings' own help line lies behind the panel there, so without it the bar under the entry stood empty.
TEST_F(ScenarioConfigGl, TheStoryEntrySaysWhatItIsForUnderItsButtons) {
    constexpr int32_t kEntry = LAYOUT_EDIT_CONFIG_STO_FONT;
    std::string help = "<not opened>";
    bool helpShown = false;
    SPaneRect helpRect;
    SPaneRect panelRect;
    SPaneRect decideRect;
    bool cancelled = false;
    ui.onFrame = [&](int frame) {
        if (cancelled || ui.InputPending() || frame % 10 != 0 || !ui.IsLayoutVisible(kEntry))
            return;
        help = ui.ShownPaneText(kEntry, "TXT_HELP");
        helpShown = ui.IsPaneVisible(kEntry, "TXT_HELP");
        ui.Screens().GetPaneRect(kEntry, "TXT_HELP", &helpRect);
        ui.Screens().GetPaneRect(kEntry, "PANEL", &panelRect);
        ui.Screens().GetPaneRect(kEntry, "BTN_DECIDE", &decideRect);
        cancelled = ui.ClickPane(kEntry, "BTN_CANCEL");
    };
    Click("BTN_STORY");
    Run(10);
    ui.onFrame = nullptr;
    ASSERT_TRUE(cancelled) << "the story entry opened";
    EXPECT_EQ(help, GetEditorString(EDITOR_STRING_STORY_ENTRY_HELP));
    EXPECT_FALSE(help.empty());
    EXPECT_TRUE(helpShown);
    EXPECT_GE(helpRect.top, decideRect.bottom) << "under the buttons";
    EXPECT_GE(helpRect.left, panelRect.left);
    EXPECT_LE(helpRect.right, panelRect.right);
    EXPECT_LE(helpRect.bottom, panelRect.bottom) << "on the entry's panel, not behind it";
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_EDIT_SCENARIO_CONFIG));
}

}  // namespace
