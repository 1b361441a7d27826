// The influence editor as a user meets it on the demo scenario: New, a ruler picked from the list of
// candidates, a free colour, Decide in the form and in the list keeps the new influence; Back from the list
// (after its question) drops it; colours in use cannot be chosen. With the tips switched on, the pointer
// resting on a field's button shows that field's tip left of it.
#include "runtime/CAppHeapManager.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "data/CScenarioImage.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "data/ScenarioResources.h"
#include "editor/influence/CEditInfluenceView.h"
#include "editor/influence/InfluenceRules.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CommonTutorialDialog.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IPaneScreen.h"
#include "support/ScopedTutorialTips.h"
#include "support/UiDriver.h"
#include "editor/EditorScreenFixture.h"
#include "app/PresentedFrame.h"
#include "e2e/FramePng.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class InfluenceEditorGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        ASSERT_NO_FATAL_FAILURE(LoadDemoScenario());
        listedBefore = CountListedInfluences(GetScenarioTables());
        // A few of the message lines, to read the screens by.
        for (const auto& [line, text] : std::vector<std::pair<int32_t, const char*>>{
                 {2223, "New"}, {1771, "Decide"}, {1764, "Back"}, {1924, "Init"}, {2176, "-"}, {33, "o"}, {34, "x"},
                 {2525, "Ruler"}, {2526, "Strategist"}, {2192, "Colour"}, {2193, "Enemy"}, {2194, "Money"},
                 {2195, "Power"}, {2198, "Off"}, {528, "Trust"}, {2043, "Influences"}, {2045, "Influence"},
                 {2029, "Choose an influence."}, {2031, "Set the influence."}, {2046, "Colour"},
                 {2039, "Choose a colour."}, {1942, "All"}, {2375, "None"}})
            ui.messages[line] = text;
        ASSERT_GE(FindFreeInfluence(GetScenarioTables()), 0) << "the demo scenario leaves a record free";
        // Every question is answered yes.
        ui.onFrame = [this](int) {
            const bool asking = ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot);
            questions += asking && !wasAsking ? 1 : 0;
            wasAsking = asking;
            if (!ui.InputPending() && asking)
                ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
            // The general picker: its title is noted and its first row taken.
            for (const int32_t slot : {LAYOUT_EDIT_BUSHOU_LIST_NO_NEW, LAYOUT_EDIT_BUSHOU_LIST}) {
                if (ui.InputPending() || !pickRow || !ui.IsLayoutVisible(slot))
                    continue;
                pickRow = false;
                pickerSlot = slot;
                pickerTitle = ui.PaneText(slot, "TITLE_TXT");
                ui.ClickPane(slot, "NLIST_ROW_000_CELLS");
            }
        };
    }
    void TearDown() override {
        ui.onFrame = nullptr;
        StopScreens();
    }
    void Run(CEditInfluenceView& view, int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view.OnFrame();
        }
    }
    // With KV_SCREEN_PNG_DIR set, the screen as it is now, to be looked at.
    void Keep(CEditInfluenceView& view, const char* name) {
        KeepScreen(name, [&] { Run(view, 1); });
    }
    void Click(CEditInfluenceView& view, int32_t slot, const char* pane) {
        ASSERT_TRUE(ui.IsLayoutVisible(slot)) << pane;
        ASSERT_TRUE(ui.ClickPane(slot, pane)) << pane;
        Run(view, 8);
    }
    // From the menu to the list, then that pane of the list (New, or a row) opens the form.
    void OpenForm(CEditInfluenceView& view, const char* listPane) {
        view.OnActivateView(true);
        Run(view, 4);
        Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_000");
        Click(view, LAYOUT_EDIT_SELECT_INFLUENCE, listPane);
        ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_FORM);
    }
    // From the menu: New, the first candidate as ruler, the first free colour, Decide in the form.
    void MakeInfluence(CEditInfluenceView& view, int32_t* colour) {
        view.OnActivateView(true);
        Run(view, 4);
        Keep(view, "influence_menu");
        Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_000");
        ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_LIST);
        Keep(view, "influence_list");
        Click(view, LAYOUT_EDIT_SELECT_INFLUENCE, "BTN_MK_NEW");
        ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_FORM);
        EXPECT_FALSE(CanDecideInfluence(view.Edited()));
        pickRow = true;
        Click(view, LAYOUT_EDIT_INFLUENCE, "BTN_RULER_SELECT");
        ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_FORM);
        ASSERT_NE(view.Edited().ruler, nullptr) << "the picked general is the ruler";
        Click(view, LAYOUT_EDIT_INFLUENCE, "BTN_SELECT_COLOR");
        ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_COLOUR);
        Keep(view, "influence_colours");
        const std::array<bool, 60> used = UsedInfluenceColours(GetScenarioTables());
        *colour = -1;
        for (int32_t c = 0; c < 60 && *colour < 0; ++c)
            if (!used[static_cast<size_t>(c)])
                *colour = c;
        ASSERT_GE(*colour, 0);
        char pane[32];
        std::snprintf(pane, sizeof(pane), "BTN_SELECT_COLOR_%03d", *colour);
        Click(view, LAYOUT_EDIT_SELECT_COLOR_INFLUENCE, pane);
        ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_FORM);
        EXPECT_TRUE(CanDecideInfluence(view.Edited()));
        Keep(view, "influence_form");
        ruler = view.Edited().ruler;
        Click(view, LAYOUT_EDIT_INFLUENCE, "BTN_DECIDE");
        ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_LIST);
    }

    editor_test::CStubEditorData data;
    CScenarioEditSession session{data};
    SEditorContext context{ui.Screens(), session, nullptr};
    int32_t listedBefore = 0;
    int questions = 0;
    bool wasAsking = false;
    bool pickRow = false;
    int32_t pickerSlot = -1;
    std::string pickerTitle;
    const SGeneralData* ruler = nullptr;
};

}  // namespace

TEST_F(InfluenceEditorGl, ANewInfluenceDecidedInTheListStaysInTheScenario) {
    CEditInfluenceView view(context);
    int32_t colour = -1;
    ASSERT_NO_FATAL_FAILURE(MakeInfluence(view, &colour));
    EXPECT_EQ(CountListedInfluences(GetScenarioTables()), listedBefore + 1);
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE, "BTN_DECIDE");
    EXPECT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_MENU);
    const SGameRecordTables& tables = GetScenarioTables();
    bool found = false;
    for (const SInfluenceData& influence : tables.influences)
        if (influence.ruler == ruler && influence.colour == colour) {
            found = true;
            EXPECT_EQ(ruler->influence, &influence - tables.influences);
            EXPECT_EQ(ruler->status, GENERAL_STATUS_SERVING);
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(CountListedInfluences(tables), listedBefore + 1);
    view.OnActivateView(false);
}

TEST_F(InfluenceEditorGl, BackFromTheListAsksAndDropsTheNewInfluence) {
    CEditInfluenceView view(context);
    int32_t colour = -1;
    ASSERT_NO_FATAL_FAILURE(MakeInfluence(view, &colour));
    const int asked = questions;
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE, "BTN_BACK");
    EXPECT_EQ(questions, asked + 1) << "the list held a change";
    EXPECT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_MENU);
    EXPECT_EQ(CountListedInfluences(GetScenarioTables()), listedBefore);
    view.OnActivateView(false);
}

TEST_F(InfluenceEditorGl, ColoursInUseCannotBeChosen) {
    CEditInfluenceView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_000");
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE, "BTN_MK_NEW");
    Click(view, LAYOUT_EDIT_INFLUENCE, "BTN_SELECT_COLOR");
    ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_COLOUR);
    const std::array<bool, 60> used = UsedInfluenceColours(GetScenarioTables());
    int usedCount = 0;
    for (int32_t c = 0; c < 60; ++c) {
        EXPECT_EQ(view.Colours().IsColourEnabled(c), !used[static_cast<size_t>(c)]) << c;
        usedCount += used[static_cast<size_t>(c)] ? 1 : 0;
    }
    EXPECT_GT(usedCount, 0);
    Click(view, LAYOUT_EDIT_SELECT_COLOR_INFLUENCE, "BTN_CANCEL");
    EXPECT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_FORM);
    view.OnActivateView(false);
}

TEST_F(InfluenceEditorGl, DeletingFreesTheRulerAndInitBringsItBack) {
    CEditInfluenceView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_001");
    ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_DELETE);
    EXPECT_EQ(view.DeleteList().RowCount(), listedBefore);
    const std::vector<SInfluenceRow> rows = ListInfluenceRows(GetScenarioTables());
    ASSERT_FALSE(rows.empty());
    SGeneralData* firstRuler = rows[0].record->ruler;
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "NLIST_ROW_000_CELLS");
    ASSERT_EQ(view.DeleteList().GetMarked().size(), 1u);
    Keep(view, "influence_delete");
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_DECIDE");
    EXPECT_EQ(CountListedInfluences(GetScenarioTables()), listedBefore - 1);
    EXPECT_EQ(firstRuler->influence, 255);
    EXPECT_EQ(firstRuler->status, GENERAL_STATUS_FREE);
    EXPECT_EQ(view.DeleteList().RowCount(), listedBefore - 1);

    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_INIT");
    EXPECT_EQ(CountListedInfluences(GetScenarioTables()), listedBefore);
    EXPECT_EQ(firstRuler->status, GENERAL_STATUS_SERVING);
    view.OnActivateView(false);
}

TEST_F(InfluenceEditorGl, BackFromTheDeleteListKeepsTheDeletion) {
    CEditInfluenceView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_001");
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "NLIST_ROW_000_CELLS");
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_DECIDE");
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_BACK");
    EXPECT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_MENU);
    EXPECT_EQ(CountListedInfluences(GetScenarioTables()), listedBefore - 1);
    view.OnActivateView(false);
}

// Init's question is answered over the list's rows; the next click on a row marks that row alone.
TEST_F(InfluenceEditorGl, AClickAfterInitsQuestionMarksOnlyThatRow) {
    CEditInfluenceView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_001");
    ASSERT_GE(view.DeleteList().RowCount(), 3);
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "NLIST_ROW_000_CELLS");
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_DECIDE");
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_INIT");
    ASSERT_EQ(CountListedInfluences(GetScenarioTables()), listedBefore);
    EXPECT_TRUE(view.DeleteList().GetMarked().empty());
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "NLIST_ROW_001_CELLS");
    const std::vector<SInfluenceRow> rows = ListInfluenceRows(GetScenarioTables());
    const std::vector<uint8_t> marked = view.DeleteList().GetMarked();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0], rows[1].record - GetScenarioTables().influences);
    view.OnActivateView(false);
}

// A header click sorts the delete list; the same header again turns the order round, and the order is the one
// the influence list shows next. All marks every row and relabels itself; again, it unmarks them.
TEST_F(InfluenceEditorGl, DeleteListSortsByHeaderSharedWithTheListAndAllMarksEveryRow) {
    CEditInfluenceView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_001");
    const int32_t rows = view.DeleteList().RowCount();
    ASSERT_GE(rows, 3);
    // The rulers' names as the first visible rows show them.
    const auto shownRulers = [&](int32_t slot, const char* format) {
        std::vector<std::string> names;
        for (int32_t row = 0; row < std::min(rows, 8); ++row) {
            char pane[40];
            std::snprintf(pane, sizeof(pane), format, row);
            names.push_back(ui.PaneText(slot, pane));
        }
        return names;
    };
    // The order the ruler column gives, as the rules compare rows.
    const SGameRecordTables& tables = GetScenarioTables();
    const auto expected = [&](bool reversed) {
        std::vector<SInfluenceRow> sorted = ListInfluenceRows(tables);
        std::stable_sort(sorted.begin(), sorted.end(), [&](const SInfluenceRow& a, const SInfluenceRow& b) {
            return CompareInfluenceRows(tables, a, b, 4, reversed) < 0;
        });
        std::vector<std::string> names;
        for (size_t row = 0; row < sorted.size() && row < 8; ++row)
            names.push_back(FormatInfluenceField(tables, sorted[row].record, 2, "-", "o", "x"));
        return names;
    };
    const char* deleteCell = "NLIST_ROW_%03d_CELLS_2";
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "NLIST_HEAD_02");
    const std::vector<std::string> forward = shownRulers(LAYOUT_EDIT_SELECT_INFLUENCE_MUL, deleteCell);
    EXPECT_EQ(forward, expected(false)) << "sorted by the ruler's name";
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "NLIST_HEAD_02");
    const std::vector<std::string> backward = shownRulers(LAYOUT_EDIT_SELECT_INFLUENCE_MUL, deleteCell);
    EXPECT_EQ(backward, expected(true)) << "the same header again turns the order round";
    EXPECT_NE(forward, backward);

    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_ALL");
    EXPECT_EQ(static_cast<int32_t>(view.DeleteList().GetMarked().size()), rows);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_ALL_TXT"), ui.messages[2375]);
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_ALL");
    EXPECT_TRUE(view.DeleteList().GetMarked().empty());
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_ALL_TXT"), ui.messages[1942]);

    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE_MUL, "BTN_BACK");
    Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_000");
    ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_LIST);
    EXPECT_EQ(shownRulers(LAYOUT_EDIT_SELECT_INFLUENCE, "NLIST_ROW_%03d_CELLS_2"), backward)
        << "the influence list keeps the delete list's order";
    view.OnActivateView(false);
}

// Each of the form's general pickers is the no-new list titled by what it picks: the ruler, the strategist,
// the ruler of the main enemy.
TEST_F(InfluenceEditorGl, EachGeneralPickerIsTitledByWhatItPicks) {
    ui.messages[2047] = "Pick the ruler";
    ui.messages[2048] = "Pick the strategist";
    ui.messages[2044] = "Pick the enemy";
    // Two wise generals, so that a strategist can be picked beside the ruler.
    SGameRecordTables& tables = GetScenarioTables();
    int wise = 0;
    for (SGeneralData& g : tables.generals)
        if (wise < 2 && g.name[0] != '\0' && CanBeInfluenceRuler(tables, GetScenarioStartYearBase(), &g, true)) {
            g.intellect = 95;
            ++wise;
        }
    ASSERT_EQ(wise, 2);
    CEditInfluenceView view(context);
    OpenForm(view, "BTN_MK_NEW");
    const std::pair<const char*, int32_t> pickers[] = {
        {"BTN_RULER_SELECT", 2047}, {"BTN_STRATEGIST_SELECT", 2048}, {"BTN_ENEMY_RULER_SELECT", 2044}};
    for (const auto& [button, title] : pickers) {
        SCOPED_TRACE(button);
        pickRow = true;
        pickerSlot = -1;
        Click(view, LAYOUT_EDIT_INFLUENCE, button);
        EXPECT_EQ(pickerSlot, LAYOUT_EDIT_BUSHOU_LIST_NO_NEW);
        EXPECT_EQ(pickerTitle, ui.messages[title]);
        ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_FORM);
    }
    EXPECT_NE(view.Edited().ruler, nullptr);
    view.OnActivateView(false);
}

// With no general fit to be strategist, the pointer on the strategist's button says so in the program's
// own text, readable on the screen (not the source's UTF-8 bytes shown as Shift-JIS).
TEST_F(InfluenceEditorGl, TheStrategistsButtonSaysWhenNoGeneralFits) {
    CEditInfluenceView view(context);
    OpenForm(view, "NLIST_ROW_000_CELLS");
    int32_t x = 0, y = 0;
    ASSERT_TRUE(ui.PaneCentre(LAYOUT_EDIT_INFLUENCE, "BTN_STRATEGIST_SELECT", &x, &y));
    ui.MovePointer(x, y);
    Run(view, 8);
    EXPECT_EQ(ui.PaneText(LAYOUT_EDIT_INFLUENCE, "HELP_MASSAGE_TXT"), GetEditorString(EDITOR_STRING_NO_STRATEGIST));
    view.OnActivateView(false);
}

// The delete list's tick boxes stand only on the rows that show an influence; the empty rows below the
// last influence have none.
TEST_F(InfluenceEditorGl, DeleteListTickBoxesStandOnlyOnListedRows) {
    CEditInfluenceView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_001");
    const int32_t rows = view.DeleteList().RowCount();
    ASSERT_GE(rows, 1);
    ASSERT_LT(rows, 10) << "the demo scenario leaves empty rows below its influences";
    for (int32_t position = 0; position < 10; ++position) {
        char pane[32];
        std::snprintf(pane, sizeof pane, "NLIST_ROW_%03d_CHECK", static_cast<int>(position));
        EXPECT_EQ(ui.IsPaneVisible(LAYOUT_EDIT_SELECT_INFLUENCE_MUL, pane), position < rows) << pane;
    }
    view.OnActivateView(false);
}

// The tip box follows the pointer over the form's buttons while the tips are on: it is made for the button
// reached, lies left of it, stays when the money mark is toggled under the pointer, and goes when the pointer
// leaves the buttons. With the tips off nothing shows.
TEST_F(InfluenceEditorGl, ATipShowsLeftOfTheButtonUnderThePointerWhileTheTipsAreOn) {
    test_support::ScopedTutorialTips scoped;
    ui.messages[3042] = "Trust tip";
    ui.messages[3043] = "Money tip";
    CEditInfluenceView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenForm(view, "BTN_MK_NEW"));
    constexpr int32_t kTip = CommonTutorialDialog::kSlot;
    // The pointer moved there, no button pressed.
    const auto moveTo = [&](int32_t x, int32_t y) {
        ui.MovePointer(x, y);
        Run(view, 6);
    };
    const auto moveOnto = [&](const char* pane) {
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ui.PaneCentre(LAYOUT_EDIT_INFLUENCE, pane, &x, &y)) << pane;
        moveTo(x, y);
    };
    const auto tipShown = [&] { return ui.IsLayoutVisible(kTip) && ui.IsPaneVisible(kTip, "TEXT_COMMON"); };

    ASSERT_NO_FATAL_FAILURE(moveOnto("BTN_SINYOU"));
    EXPECT_FALSE(tipShown()) << "the tips are off";

    SetTipsSwitch(true);
    moveTo(4, 4);
    ASSERT_NO_FATAL_FAILURE(moveOnto("BTN_SINYOU"));
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(ui.PaneText(kTip, "TEXT_COMMON"), "Trust tip");
    orvik_plume::SSlotRect frame;
    orvik_plume::SSlotRect button;
    ASSERT_TRUE(orvik_plume::GetListPaneRects()->GetPaneScreenRect(kTip, "ICON_BG_LINE", &frame));
    ASSERT_TRUE(orvik_plume::GetListPaneRects()->GetPaneScreenRect(LAYOUT_EDIT_INFLUENCE, "BTN_SINYOU", &button));
    EXPECT_LE(frame.right, button.left + 1) << "left of the button";
    EXPECT_EQ(frame.top, button.top) << "level with it";
    Keep(view, "influence_tip");

    ASSERT_NO_FATAL_FAILURE(moveOnto("BTN_MONEY"));
    EXPECT_EQ(ui.PaneText(kTip, "TEXT_COMMON"), "Money tip") << "the tip follows to the next button";
    Click(view, LAYOUT_EDIT_INFLUENCE, "BTN_MONEY");
    EXPECT_TRUE(tipShown()) << "toggling the mark keeps its tip";

    moveTo(4, 4);
    EXPECT_FALSE(tipShown()) << "leaving the button hides the tip";
    view.OnActivateView(false);
}

// The trust keypad starts at the influence's trust: its OK at once leaves the trust as it was.
TEST_F(InfluenceEditorGl, TheTrustKeypadStartsAtTheCurrentTrust) {
    for (SInfluenceData& influence : GetScenarioTables().influences)
        influence.trust = 37;
    CEditInfluenceView view(context);
    view.OnActivateView(true);
    Run(view, 4);
    Click(view, LAYOUT_EDIT_MENU2, "BTN_MENU_000");
    ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_LIST);
    Click(view, LAYOUT_EDIT_SELECT_INFLUENCE, "NLIST_ROW_000_CELLS");
    ASSERT_EQ(view.State(), CEditInfluenceView::INFLUENCE_EDIT_FORM);
    const uint8_t trust = view.Edited().trust;
    ASSERT_EQ(trust, 37);
    const std::function<void(int)> answering = ui.onFrame;
    bool pressed = false;
    ui.onFrame = [&](int frame) {
        answering(frame);
        if (!pressed && !ui.InputPending() && frame % 10 == 0 && ui.IsLayoutVisible(commands::CDlgNumKeyboard::kSlot))
            pressed = ui.ClickPane(commands::CDlgNumKeyboard::kSlot, "BTN_OK");
    };
    Click(view, LAYOUT_EDIT_INFLUENCE, "BTN_SINYOU");
    ui.onFrame = answering;
    ASSERT_TRUE(pressed);
    EXPECT_EQ(view.Edited().trust, trust);
    view.OnActivateView(false);
}

namespace {

// An influence opened from the list shows its ruler's face in the form, in the face's own colours (the face
// box showed a dark empty rectangle).
TEST_F(InfluenceEditorGl, TheFormShowsTheRulersFace) {
    constexpr uint8_t kFaceGrey = 0xE0;
    ui.Screens().SetFacePictureReader([](uint16_t, uint8_t* pixels) {
        for (uint32_t i = 0; i < FACE_PIXEL_BYTES; ++i)
            pixels[i] = kFaceGrey;
        return true;
    });
    CEditInfluenceView view(context);
    ASSERT_NO_FATAL_FAILURE(OpenForm(view, "NLIST_ROW_000_CELLS"));
    ASSERT_NE(view.Edited().ruler, nullptr);
    Run(view, 10);
    const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [&] { Run(view, 1); }, 3000);
    ASSERT_FALSE(frame.empty());
    SPaneRect rect;
    ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_EDIT_INFLUENCE, "edit_item_base", &rect));
    const uint32_t centre = frame[static_cast<size_t>((rect.top + rect.bottom) / 2) * 1280 + (rect.left + rect.right) / 2];
    EXPECT_TRUE(test_support::ColourNear(centre, 0xE0E0E0, 24)) << std::hex << centre;
    view.OnActivateView(false);
}

}  // namespace
