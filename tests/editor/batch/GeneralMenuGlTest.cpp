// The generals sub-menu as a user meets it on the demo scenario: Delete opens the check list of the
// scenario's generals; a ticked general, Decide and Yes delete him (the notice tells it) and the list comes
// again; Back from it returns to the sub-menu, whose buttons follow the new count. The batch button opens the
// pop-up choice menu under its guide line; the appearance-year shift chosen there runs through the check
// list, the pick of the reference general, the keypad and the question, and the menu comes again until a
// right click leaves it. One click on List opens the scenario's general list, built with a few drawings of
// its rows, and picks no general.
#include "app/screen/CScreenFrameworkHost.h"
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "data/ScenarioEditing.h"
#include "editor/EditorScreenFixture.h"
#include "editor/generals/ScenarioGeneralEditing.h"
#include "editor/kit/EditorIds.h"
#include "editor/lists/GeneralListRules.h"
#include "editor/scenario/CEditScenarioMenuView.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/TweetHelpTopic.h"
#include "commands/keypad/CDlgNumKeyboard.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class GeneralMenuGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        ASSERT_NO_FATAL_FAILURE(LoadDemoScenario());
    }
    void TearDown() override {
        ui.onFrame = nullptr;
        StopScreens();
    }
    void Run(CEditScenarioMenuView& view, int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view.OnFrame();
        }
    }

    editor_test::CStubEditorData data;
    CScenarioEditSession session{data};
    SEditorContext context{ui.Screens(), session, nullptr};
};

// The program's host over the driver's screens, counting the texts written to one slot's panes.
class SlotTextCountingHost : public CScreenFrameworkHost {
public:
    SlotTextCountingHost(test_support::UiDriver& ui, int32_t slot)
        : CScreenFrameworkHost(
              ui.Screens(), [&ui] { ui.Frame(); }, [&ui] { return ui.PumpMessages(); }, &ui.sound,
              [&ui](int32_t line) { return ui.messages.count(line) != 0 ? ui.messages[line] : std::string(); }),
          m_slot(slot), m_previous(orvik_plume::SetFrameworkHost(this)) {}
    ~SlotTextCountingHost() override { orvik_plume::SetFrameworkHost(m_previous); }
    void SetPaneTextInColour(int32_t slot, const char* pane, const char* text, int32_t colourCode) override {
        texts += slot == m_slot ? 1 : 0;
        CScreenFrameworkHost::SetPaneTextInColour(slot, pane, text, colourCode);
    }
    int64_t texts = 0;

private:
    int32_t m_slot;
    orvik_plume::IFrameworkHost* m_previous;
};

}  // namespace

// The list used to draw all its visible rows for every cell of every general it took in: on the demo
// scenario seconds of work with the menu still on screen, and a second click on the menu meanwhile landed
// on the list's row under the pointer once it came, opening that general.
TEST_F(GeneralMenuGl, OneClickOnListOpensTheGeneralListBuiltWithFewDrawingsAndPicksNoGeneral) {
    CEditScenarioMenuView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditScenarioMenu, "BTN_MENU_BUSHO"));
    Run(view, 8);
    ASSERT_EQ(view.GetState(), 1) << "the generals sub-menu";

    SlotTextCountingHost host(ui, LAYOUT_EDIT_BUSHOU_LIST);
    int64_t textsWhenShown = -1;  // written by the time the list first showed
    int64_t textsPerPass = -1;    // written by one input pass, which draws the rows once
    int64_t textsBefore = 0;
    int listFrames = 0;
    bool editorOpened = false;
    ui.onFrame = [&](int frame) {
        if (frame > 2000) {
            ADD_FAILURE() << "the list never ended";
            orvik_plume::ThrowUserException();
        }
        if (ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU)) {
            editorOpened = true;
            orvik_plume::ThrowUserException();
        }
        if (!ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU_LIST))
            return;
        ++listFrames;
        if (listFrames == 1)
            textsWhenShown = host.texts;
        else if (listFrames == 11)
            textsBefore = host.texts;
        else if (listFrames == 12)
            textsPerPass = host.texts - textsBefore;
        // The pointer rests where the menu's button was, on the list's rows, while the list stands.
        if (listFrames == 60)
            ui.ClickPane(LAYOUT_EDIT_BUSHOU_LIST, "BTN_CANCEL");
    };
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditMenu2, "BTN_MENU_000"));
    try {
        Run(view, 4);
    } catch (orvik_plume::CUserException*) {
    }
    ui.onFrame = nullptr;

    EXPECT_FALSE(editorOpened) << "the click on List picked a general too";
    EXPECT_GE(listFrames, 60) << "the list stood until Back";
    ASSERT_GT(textsPerPass, 0);
    EXPECT_LE(textsWhenShown, 6 * textsPerPass) << "drawings of the rows before the list showed: "
                                                 << textsWhenShown / textsPerPass;
    EXPECT_EQ(view.GetState(), 1) << "back in the sub-menu";
    view.OnActivateView(false);
}

TEST_F(GeneralMenuGl, DeleteTicksAGeneralAsksAndDeletesHimUntilTheListIsLeft) {
    const uint32_t before = CountScenarioGenerals();
    ASSERT_GT(before, 2u);
    CEditScenarioMenuView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditScenarioMenu, "BTN_MENU_BUSHO"));
    Run(view, 8);
    ASSERT_EQ(view.GetState(), 1) << "the generals sub-menu";
    ASSERT_TRUE(view.GeneralMenu().IsButtonEnabled(2));

    // In the list: a row, Decide; yes to every question; the notice clicked away; then Back.
    int listShown = 0;
    int questions = 0;
    int notices = 0;
    bool wasList = false;
    bool wasNotice = false;
    int step = 0;
    ui.onFrame = [&](int frame) {
        if (frame > 3000) {
            ADD_FAILURE() << "the delete never ended";
            orvik_plume::ThrowUserException();
        }
        // The notice closes by itself: it is counted whenever it comes.
        const bool notice = ui.IsLayoutVisible(CCommonNotifyMessageDialog::kSlot);
        notices += notice && !wasNotice ? 1 : 0;
        wasNotice = notice;
        if (ui.InputPending() || frame % 15 != 0)
            return;
        const bool list = ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU_LIST_CHKBOX);
        if (list && !wasList)
            ++listShown;
        wasList = list;
        if (ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot)) {
            ++questions;
            ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
        } else if (notice) {
            ui.ClickAt(8, 8);
        } else if (list && frame > 60) {
            static constexpr const char* kPanes[] = {"NLIST_ROW_000_CELLS", "BTN_DECIDE", "BTN_CANCEL"};
            ui.ClickPane(LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, kPanes[listShown >= 2 ? 2 : step]);
            step = std::min(step + 1, 1);
        }
    };
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditMenu2, "BTN_MENU_001"));
    Run(view, 4);
    ui.onFrame = nullptr;

    EXPECT_EQ(CountScenarioGenerals(), before - 1) << "one general deleted";
    EXPECT_GE(questions, 1) << "Decide asks first";
    EXPECT_EQ(notices, 1) << "the notice tells the number deleted";
    EXPECT_EQ(listShown, 2) << "the list comes again after the delete";
    EXPECT_EQ(view.GetState(), 1) << "back in the sub-menu";
    view.OnActivateView(false);
}

TEST_F(GeneralMenuGl, TheBatchMenuUnderItsGuideRunsTheChosenShiftAndComesAgainUntilLeft) {
    constexpr int32_t kMenuSlot = LAYOUT_EDIT_VERSATILE_MENU;
    constexpr int32_t kGuideSlot = LAYOUT_EDIT_GUIDE_MSG;
    ui.messages[2357] = "what to change";
    std::vector<uint16_t> before;
    for (uint16_t n = 0; n < GENERAL_COUNT; ++n)
        before.push_back(GetScenarioTables().generals[n].appearYear);
    CEditScenarioMenuView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditScenarioMenu, "BTN_MENU_BUSHO"));
    Run(view, 8);
    ASSERT_EQ(view.GetState(), 1);
    ASSERT_TRUE(view.GeneralMenu().IsButtonEnabled(3));

    int menusShown = 0;
    bool wasMenu = false;
    std::string guideText;
    bool guideWithMenu = true;
    int listFrames = 0;
    int checkStep = 0;
    size_t keypadStep = 0;
    int questions = 0;
    ui.onFrame = [&](int frame) {
        if (frame > 4000) {
            ADD_FAILURE() << "the batch menu never ended";
            orvik_plume::ThrowUserException();
        }
        const bool menu = ui.IsLayoutVisible(kMenuSlot);
        menusShown += menu && !wasMenu ? 1 : 0;
        wasMenu = menu;
        if (menu) {
            guideWithMenu = guideWithMenu && ui.IsLayoutVisible(kGuideSlot);
            guideText = ui.PaneText(kGuideSlot, "GUIDE_MSG_TXT");
        }
        const bool checkList = ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU_LIST_CHKBOX);
        const bool pickList = ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU_LIST);
        listFrames = checkList || pickList ? listFrames + 1 : 0;
        if (ui.InputPending() || frame % 15 != 0)
            return;
        static constexpr const char* kDigits[] = {"BTN_NUM1", "BTN_NUM2", "BTN_NUM3", "BTN_NUM4", "BTN_OK"};
        if (ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot)) {
            ++questions;
            ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
        } else if (ui.IsLayoutVisible(commands::CDlgNumKeyboard::kSlot)) {
            if (keypadStep < std::size(kDigits) && ui.ClickPane(commands::CDlgNumKeyboard::kSlot, kDigits[keypadStep]))
                ++keypadStep;
        } else if (checkList && listFrames > 45) {
            ui.ClickPane(LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, checkStep == 0 ? "NLIST_ROW_000_CELLS" : "BTN_DECIDE");
            checkStep = std::min(checkStep + 1, 1);
        } else if (pickList && listFrames > 45) {
            ui.ClickPane(LAYOUT_EDIT_BUSHOU_LIST, "NLIST_ROW_000_CELLS");
        } else if (menu && frame > 30) {
            if (menusShown == 1) {
                KeepScreen("batch_menu", [] {});
                ui.ClickPane(kMenuSlot, "BTN_MENU_even_002");  // the appearance-year shift
            } else {
                int32_t x = 0, y = 0;
                ui.PaneCentre(kMenuSlot, "BTN_MENU_even_003", &x, &y);
                ui.RightClickAt(x, y);
            }
        }
    };
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditMenu2, "BTN_MENU_002"));
    Run(view, 4);
    ui.onFrame = nullptr;

    EXPECT_EQ(menusShown, 2) << "the batch menu comes again after the shift";
    EXPECT_TRUE(guideWithMenu) << "the guide line shows while the menu does";
    EXPECT_EQ(guideText, "what to change");
    EXPECT_FALSE(ui.IsLayoutVisible(kGuideSlot)) << "the guide goes with the menu";
    EXPECT_EQ(questions, 1);
    std::vector<uint16_t> changed;
    for (uint16_t n = 0; n < GENERAL_COUNT; ++n)
        if (GetScenarioTables().generals[n].appearYear != before[n])
            changed.push_back(n);
    ASSERT_EQ(changed.size(), 1u) << "only the ticked general's appearance year moved";
    EXPECT_EQ(GetScenarioTables().generals[changed[0]].appearYear, 1234)
        << "the reference general takes the entered year";
    EXPECT_EQ(view.GetState(), 1) << "back in the sub-menu";
    EXPECT_TRUE(ui.IsLayoutVisible(editor_ids::kSlotEditMenu2));
    view.OnActivateView(false);
}

namespace {

// The single-general edit list opens at the row it was left at: the first row shown is the general that the
// sixth row showed when the list started at the top, and the row is given back when the list is left.
TEST_F(GeneralMenuGl, TheEditListOpensAtTheFirstShownRowItWasLeftAt) {
    const auto rowText = [&](int row) {
        std::string text;
        for (int cell = 0; cell < 8; ++cell) {
            char pane[40];
            std::snprintf(pane, sizeof(pane), "NLIST_ROW_%03d_CELLS_%d", row, cell);
            text += ui.PaneText(LAYOUT_EDIT_BUSHOU_LIST, pane) + "|";
        }
        return text;
    };
    const auto runList = [&](int32_t& top, const std::function<void()>& look) {
        int listFrames = 0;
        ui.onFrame = [&](int frame) {
            if (frame > 2000) {
                ADD_FAILURE() << "the list never ended";
                orvik_plume::ThrowUserException();
            }
            if (!ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU_LIST) || ui.InputPending())
                return;
            if (++listFrames == 20) {
                look();
                ui.ClickPane(LAYOUT_EDIT_BUSHOU_LIST, "BTN_CANCEL");
            }
        };
        SListSortState sort = kGeneralListSortStart;
        EditScenarioGenerals(context, sort, top);
        ui.onFrame = nullptr;
    };
    int32_t top = 0;
    std::string sixth;
    runList(top, [&] { sixth = rowText(5); });
    ASSERT_NE(sixth, std::string(8, '|')) << "the demo scenario fills six rows";
    top = 5;
    std::string first;
    runList(top, [&] { first = rowText(0); });
    EXPECT_EQ(first, sixth);
    EXPECT_EQ(top, 5) << "the row the list was left at";
}

}  // namespace

namespace {

// A refused button's help line says why it is refused: with no registered general, registering one is
// refused with line 2237, and leaving gives back the default.
TEST_F(GeneralMenuGl, ARefusedButtonsHelpSaysWhy) {
    ui.messages[2237] = "NO REGISTERED GENERAL";
    ui.messages[2328] = "DEFAULT HELP";
    ui.messages[2330] = "DELETE HELP";
    CEditScenarioMenuView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditScenarioMenu, "BTN_MENU_BUSHO"));
    Run(view, 8);
    ASSERT_EQ(view.GetState(), 1) << "the generals sub-menu";
    ASSERT_FALSE(view.GeneralMenu().IsButtonEnabled(5)) << "the test data has no registered general";
    const auto helpOver = [&](const char* pane) {
        int32_t x = 0, y = 0;
        ui.PaneCentre(editor_ids::kSlotEditMenu2, pane, &x, &y);
        ui.MovePointer(x, y);
        Run(view, 6);
        return ui.PaneText(editor_ids::kSlotEditMenu2, "1nare_TXT");
    };
    EXPECT_EQ(helpOver("BTN_MENU_004"), "NO REGISTERED GENERAL");
    EXPECT_EQ(helpOver("TextBox"), "DEFAULT HELP");
    view.OnActivateView(false);
}

}  // namespace

namespace {

// Notes the help topics the screens name for the tweet overlay.
class HelpTopicHost {
public:
    HelpTopicHost()
        : m_previous(orvik_plume::SetTweetHelpTopicReceiver([this](int32_t topic) { topics.push_back(topic); })) {}
    ~HelpTopicHost() { orvik_plume::SetTweetHelpTopicReceiver(std::move(m_previous)); }
    std::vector<int32_t> topics;

private:
    orvik_plume::TweetHelpTopicReceiver m_previous;
};

}  // namespace

// The overlay's help follows what the scenario menu shows: the generals sub-menu's picture (8) while it
// stands, the general editor's (9) while a general is edited from its list, the scenario menu's (4) again
// once the sub-menu is left.
TEST_F(GeneralMenuGl, TheHelpTopicFollowsTheSubMenuAndTheGeneralEditorRunFromIt) {
    HelpTopicHost host;
    CEditScenarioMenuView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditScenarioMenu, "BTN_MENU_BUSHO"));
    Run(view, 8);
    ASSERT_EQ(view.GetState(), 1) << "the generals sub-menu";
    EXPECT_EQ(host.topics, (std::vector<int32_t>{8}));
    // The sub-menu's last button leaves it.
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditMenu2, "BTN_MENU_005"));
    Run(view, 8);
    EXPECT_EQ(view.GetState(), 0);
    EXPECT_EQ(host.topics, (std::vector<int32_t>{8, 4}));

    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditScenarioMenu, "BTN_MENU_BUSHO"));
    Run(view, 8);
    ASSERT_EQ(view.GetState(), 1);
    int32_t topicInEditor = -2;
    int listFrames = 0;
    ui.onFrame = [&](int frame) {
        if (frame > 3000) {
            ADD_FAILURE() << "the general editor never opened";
            orvik_plume::ThrowUserException();
        }
        if (ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU)) {
            topicInEditor = host.topics.empty() ? -2 : host.topics.back();
            orvik_plume::ThrowUserException();
        }
        if (ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU_LIST) && ++listFrames == 20)
            ui.ClickPane(LAYOUT_EDIT_BUSHOU_LIST, "NLIST_ROW_000_CELLS");
    };
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditMenu2, "BTN_MENU_000"));
    try {
        Run(view, 4);
    } catch (orvik_plume::CUserException*) {
    }
    ui.onFrame = nullptr;
    EXPECT_EQ(topicInEditor, 9);
    view.OnActivateView(false);
}
