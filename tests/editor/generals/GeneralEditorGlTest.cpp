// The general editor in scenario mode as a user meets it: a special flag toggled and decided reaches the
// scenario copy; toggled and backed out of with Yes to the question leaves the scenario copy and the working
// copy as they were; an officer taken out of his influence (Yes to the rule's question) is free once decided.
#include "runtime/CAppHeapManager.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/faces/FaceListRules.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "editor/generals/CDlgEditBushou.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CommonTutorialDialog.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/IPaneScreen.h"
#include "support/ScopedTutorialTips.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using commands::CDlgNumKeyboard;

class GeneralEditorGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetAppHeapManager()->GetGameHeap().Init(reinterpret_cast<uint8_t*>(heap.data()), heap.size() * sizeof(uint64_t));
        ui = std::make_unique<test_support::UiDriver>();
        ASSERT_TRUE(ui->Started()) << ui->Error();
        paneScreen = std::make_unique<CScreenPaneScreen>(ui->Screens());
        SetPaneScreen(paneScreen.get());
        // Influence 0 ruled by general 0 in country 0; general 1 serves it there.
        SGameRecordTables& tables = GetScenarioTables();
        std::memset(static_cast<void*>(&tables), 0, sizeof(tables));
        for (SGeneralData& g : tables.generals)
            ClearGeneralRecord(g);
        for (SInfluenceData& f : tables.influences)
            f.colour = 255;
        for (SCountryData& c : tables.countries)
            c.owner = 255;
        SetScenarioStartYearBase(200);
        for (int i = 0; i < 2; ++i) {
            SGeneralData& g = tables.generals[i];
            std::strcpy(g.name, i == 0 ? "Ruler" : "Officer");
            std::strcpy(g.reading, "ABC");
            g.faceId = static_cast<uint16_t>(i);
            g.status = 0;
            g.influence = 0;
            g.country = 0;
            g.birthYear = 170;
            g.lifespan = 65;
            g.appearWith = 0xFFFF;
            g.family = 0xFFFF;
            g.soldiers = 0;
        }
        tables.influences[0].ruler = &tables.generals[0];
        tables.influences[0].colour = 2;
        tables.countries[0].owner = 0;
        tables.countries[0].governor = &tables.generals[0];
    }
    void TearDown() override {
        ui.reset();
        SetPaneScreen(nullptr);
        GetAppHeapManager()->GetGameHeap().Init(nullptr, 0);
    }
    // Clicks the panes in turn, each once its slot shows it.
    void ClickInTurn(std::vector<std::pair<int32_t, const char*>> panes) {
        ui->onFrame = [this, panes, next = size_t{0}](int frame) mutable {
            if (frame > 1500) {
                ADD_FAILURE() << "the editor never took the clicks";
                ThrowUserException();
            }
            if (next >= panes.size() || ui->InputPending() || frame % 20 != 0 || frame < 60)
                return;
            if (ui->IsLayoutVisible(panes[next].first) && ui->ClickPane(panes[next].first, panes[next].second))
                ++next;
        };
    }
    int32_t Run(uint16_t general) {
        CDlgEditBushou editor(GENERAL_EDIT_SCENARIO, nullptr, nullptr, filter);
        GetScenarioGeneral(general, *editor.GetGeneral());
        editor.SetEditIndex(general);
        const int32_t result = editor.DoModal();
        after = *editor.GetGeneral();
        return result;
    }

    std::vector<uint64_t> heap = std::vector<uint64_t>((8u << 20) / sizeof(uint64_t));
    std::unique_ptr<test_support::UiDriver> ui;
    std::unique_ptr<CScreenPaneScreen> paneScreen;
    SFaceListFilter filter;
    SGeneralData after{};
};

TEST_F(GeneralEditorGlTest, ADecidedFlagReachesTheScenario) {
    ClickInTurn({{LAYOUT_EDIT_BUSHOU, "BTN_EXFLAG1"}, {LAYOUT_EDIT_BUSHOU, "BTN_DECIDE"}});
    EXPECT_EQ(Run(1), IDOK);
    EXPECT_EQ(after.exFlag1, 1);
    EXPECT_EQ(GetScenarioTables().generals[1].exFlag1, 1);
}

TEST_F(GeneralEditorGlTest, BackingOutRestoresTheSnapshot) {
    ClickInTurn({{LAYOUT_EDIT_BUSHOU, "BTN_EXFLAG1"},
                 {LAYOUT_EDIT_BUSHOU, "BTN_DEL_FORCE"},
                 {CCommonYesNoSafeDialog::kSlot, "BTN_YES"},
                 {LAYOUT_EDIT_BUSHOU, "BTN_MODORU"},
                 {CCommonYesNoSafeDialog::kSlot, "BTN_YES"}});
    EXPECT_EQ(Run(1), IDCANCEL);
    const SGeneralData& officer = GetScenarioTables().generals[1];
    EXPECT_EQ(officer.exFlag1, 0);
    EXPECT_EQ(officer.influence, 0);
    EXPECT_EQ(officer.status, 0);
    EXPECT_EQ(GetEditWorkingData().FindGeneral(1)->influence, 0);
    EXPECT_EQ(GetEditWorkingData().FindGeneral(1)->exFlag1, 0);
}

TEST_F(GeneralEditorGlTest, AnOfficerLeavingHisInfluenceIsFreeOnceDecided) {
    ClickInTurn({{LAYOUT_EDIT_BUSHOU, "BTN_DEL_FORCE"},
                 {CCommonYesNoSafeDialog::kSlot, "BTN_YES"},
                 {LAYOUT_EDIT_BUSHOU, "BTN_DECIDE"}});
    EXPECT_EQ(Run(1), IDOK);
    const SGeneralData& officer = GetScenarioTables().generals[1];
    EXPECT_EQ(officer.influence, 255);
    EXPECT_EQ(officer.status, GENERAL_STATUS_FREE);
    EXPECT_EQ(GetScenarioTables().influences[0].ruler, &GetScenarioTables().generals[0]);
}

}  // namespace

namespace {

// The keypad beside a number button: the digits entered reach the record and, decided, the scenario copy;
// a keypad cancelled changes nothing and leaves nothing to ask about.
TEST_F(GeneralEditorGlTest, AKeypadEntryReachesTheScenarioAndACancelledOneChangesNothing) {
    ClickInTurn({{LAYOUT_EDIT_BUSHOU, "BTN_NOURYOKU_0"},
                 {CDlgNumKeyboard::kSlot, "BTN_NUM7"},
                 {CDlgNumKeyboard::kSlot, "BTN_NUM3"},
                 {CDlgNumKeyboard::kSlot, "BTN_OK"},
                 {LAYOUT_EDIT_BUSHOU, "BTN_HEI"},
                 {CDlgNumKeyboard::kSlot, "BTN_NUM9"},
                 {CDlgNumKeyboard::kSlot, "BTN_CANCEL"},
                 {LAYOUT_EDIT_BUSHOU, "BTN_DECIDE"}});
    EXPECT_EQ(Run(1), IDOK);
    EXPECT_EQ(after.intellect, 73);
    EXPECT_EQ(GetScenarioTables().generals[1].intellect, 73);
    EXPECT_EQ(GetScenarioTables().generals[1].soldiers, 0);
}

// The country button opens the country list; the row clicked moves the general there, through the rules'
// question.
TEST_F(GeneralEditorGlTest, TheCountryPickedFromTheListIsTheGeneralsOnceDecided) {
    ClickInTurn({{LAYOUT_EDIT_BUSHOU, "BTN_COUNTRY"},
                 {LAYOUT_EDIT_SELCOUNTRY2, "NLIST_ROW_002_CELLS"},
                 {CCommonYesNoSafeDialog::kSlot, "BTN_YES"},
                 {LAYOUT_EDIT_BUSHOU, "BTN_DECIDE"}});
    EXPECT_EQ(Run(1), IDOK);
    EXPECT_EQ(after.country, 2);
    EXPECT_EQ(GetScenarioTables().generals[1].country, 2);
}

}  // namespace

namespace {

// The status button opens the pop-up menu of the five states, only those the age allows enabled: a general
// 101 years old at the start can only be the long-lived state 3; a click on a disabled state does nothing.
TEST_F(GeneralEditorGlTest, TheStatusMenuOffersOnlyTheStatesTheAgeAllows) {
    GetScenarioTables().generals[1].birthYear = 100;
    ClickInTurn({{LAYOUT_EDIT_BUSHOU, "BTN_STATUS"},
                 {LAYOUT_EDIT_VERSATILE_MENU, "BTN_MENU_odd_001"},
                 {LAYOUT_EDIT_VERSATILE_MENU, "BTN_MENU_odd_003"},
                 {LAYOUT_EDIT_BUSHOU, "BTN_DECIDE"}});
    EXPECT_EQ(Run(1), IDOK);
    EXPECT_EQ(after.status, 3);
    EXPECT_EQ(GetScenarioTables().generals[1].status, 3);
}

// The family button opens the family list as a picker; the family clicked is the general's once decided.
TEST_F(GeneralEditorGlTest, TheFamilyPickedFromTheListIsTheGeneralsOnceDecided) {
    GetScenarioTables().generals[0].family = 0;  // the ruler heads the only family
    ClickInTurn({{LAYOUT_EDIT_BUSHOU, "BTN_FAMILY"},
                 {LAYOUT_EDIT_FAMILY_LIST, "NLIST_ROW_000_CELLS"},
                 {LAYOUT_EDIT_BUSHOU, "BTN_DECIDE"}});
    EXPECT_EQ(Run(1), IDOK);
    EXPECT_EQ(after.family, 0);
    EXPECT_EQ(GetScenarioTables().generals[1].family, 0);
}

// The minimap beside a scenario general: the governed country shows in its influence's colour, an ungoverned
// one not at all, the general's own country pulses from half white; the map steps aside while the country
// list is open and goes with the editor.
TEST_F(GeneralEditorGlTest, TheMinimapShowsGovernedCountriesAndPulsesOnTheGeneralsOwn) {
    bool shownAtStart = false, ownArea = false, otherArea = true, ownPulse = false, otherPulse = true;
    uint8_t pulseAlpha = 0;
    bool asideWhileListed = false;
    int step = 0;
    ui->onFrame = [&](int frame) {
        if (frame > 1500) {
            ADD_FAILURE() << "the editor never took the clicks";
            ThrowUserException();
        }
        if (ui->InputPending() || frame % 20 != 0 || frame < 60)
            return;
        if (step == 0 && ui->IsLayoutVisible(LAYOUT_EDIT_BUSHOU)) {
            shownAtStart = ui->IsLayoutVisible(LAYOUT_EDIT_MINIMAP);
            ownArea = ui->IsPaneVisible(LAYOUT_EDIT_MINIMAP, "edit_map_area_mask_01");
            otherArea = ui->IsPaneVisible(LAYOUT_EDIT_MINIMAP, "edit_map_area_mask_02");
            ownPulse = ui->IsPaneVisible(LAYOUT_EDIT_MINIMAP, "edit_map_area_mask_01_0000");
            otherPulse = ui->IsPaneVisible(LAYOUT_EDIT_MINIMAP, "edit_map_area_mask_02_0000");
            pulseAlpha = ui->PaneAlpha(LAYOUT_EDIT_MINIMAP, "edit_map_area_mask_01_0000");
            ui->ClickPane(LAYOUT_EDIT_BUSHOU, "BTN_COUNTRY");
            ++step;
        } else if (step == 1 && ui->IsLayoutVisible(LAYOUT_EDIT_SELCOUNTRY2)) {
            asideWhileListed = !ui->IsLayoutVisible(LAYOUT_EDIT_MINIMAP);
            ui->ClickPane(LAYOUT_EDIT_SELCOUNTRY2, "BTN_BACK");
            ++step;
        } else if (step == 2 && ui->IsLayoutVisible(LAYOUT_EDIT_BUSHOU) && ui->IsLayoutVisible(LAYOUT_EDIT_MINIMAP)) {
            ui->ClickPane(LAYOUT_EDIT_BUSHOU, "BTN_MODORU");
            ++step;
        }
    };
    EXPECT_EQ(Run(1), IDCANCEL);
    EXPECT_TRUE(shownAtStart);
    EXPECT_TRUE(ownArea) << "country 0 has a governor";
    EXPECT_FALSE(otherArea) << "country 1 has none";
    EXPECT_TRUE(ownPulse);
    EXPECT_FALSE(otherPulse);
    EXPECT_GT(pulseAlpha, 0);
    EXPECT_LE(pulseAlpha, 127);
    EXPECT_TRUE(asideWhileListed);
    EXPECT_FALSE(ui->IsLayoutVisible(LAYOUT_EDIT_MINIMAP)) << "the map goes with the editor";
}

// The registration editor has no minimap.
TEST_F(GeneralEditorGlTest, ARegisteredGeneralsEditorShowsNoMinimap) {
    bool minimap = true;
    ui->onFrame = [&](int frame) {
        if (frame > 600) {
            ADD_FAILURE() << "the editor never took the click";
            ThrowUserException();
        }
        if (frame == 80) {
            minimap = ui->IsLayoutVisible(LAYOUT_EDIT_MINIMAP);
            ui->ClickPane(LAYOUT_EDIT_BUSHOU, "BTN_MODORU");
        }
    };
    CDlgEditBushou editor(GENERAL_EDIT_REGISTERED, nullptr, nullptr, filter);
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
    EXPECT_FALSE(minimap);
}

}  // namespace

namespace {

// A general with no appearance year set (0xFFFF) shows an empty appearance box and no year beside it, not
// the mark's number.
TEST_F(GeneralEditorGlTest, AnUnsetAppearanceYearShowsNoNumber) {
    GetScenarioTables().generals[1].appearYear = 0xFFFF;
    std::string box = "unread";
    std::string beside = "unread";
    ui->onFrame = [&](int frame) {
        if (frame > 1500)
            ThrowUserException();
        if (frame == 60) {
            box = ui->PaneText(LAYOUT_EDIT_BUSHOU, "ED_TOUJOUNEN_TXT");
            beside = ui->PaneText(LAYOUT_EDIT_BUSHOU, "_TOUJOUNEN_TXT");
        }
        if (frame > 60 && frame % 20 == 0 && !ui->InputPending() && ui->IsLayoutVisible(LAYOUT_EDIT_BUSHOU))
            ui->ClickPane(LAYOUT_EDIT_BUSHOU, "BTN_DECIDE");
    };
    EXPECT_EQ(Run(1), IDOK);
    EXPECT_EQ(box.find("65535"), std::string::npos) << box;
    EXPECT_TRUE(box.empty()) << box;
    EXPECT_EQ(beside.find("65535"), std::string::npos) << beside;
    EXPECT_EQ(after.appearYear, 0xFFFF) << "showing it changes nothing";
}

}  // namespace

namespace {

// The face button opens the face list where the author sees it: the editor, whose layout lies above the
// list's, steps aside while the list is open and comes back when it closes.
TEST_F(GeneralEditorGlTest, TheFaceListIsNotDrawnUnderTheEditor) {
    bool listShown = false;
    bool editorOverList = false;
    int step = 0;
    ui->onFrame = [&](int frame) {
        if (frame > 2000)
            ThrowUserException();
        if (ui->InputPending() || frame % 20 != 0 || frame < 60)
            return;
        if (step == 0 && ui->IsLayoutVisible(LAYOUT_EDIT_BUSHOU) && ui->ClickPane(LAYOUT_EDIT_BUSHOU, "BTN_KAO")) {
            step = 1;
        } else if (step == 1 && ui->IsLayoutVisible(LAYOUT_EDIT_FACE_ENTRY)) {
            listShown = true;
            editorOverList = ui->IsLayoutVisible(LAYOUT_EDIT_BUSHOU);
            if (ui->ClickPane(LAYOUT_EDIT_FACE_ENTRY, "BTN_CANCEL"))
                step = 2;
        } else if (step == 2 && !ui->IsLayoutVisible(LAYOUT_EDIT_FACE_ENTRY) && ui->IsLayoutVisible(LAYOUT_EDIT_BUSHOU)) {
            ui->ClickPane(LAYOUT_EDIT_BUSHOU, "BTN_DECIDE");
        }
    };
    EXPECT_EQ(Run(1), IDOK) << "the editor came back and took its Decide";
    EXPECT_TRUE(listShown);
    EXPECT_FALSE(editorOverList) << "the editor was drawn over the face list";
}

// The scenario's header reads "<year>年 <name>" left to right, inside the editor's window, the name on one
// line; a value's button
// under the pointer shows its tip while the tips are on.
TEST_F(GeneralEditorGlTest, TheHeaderReadsYearThenNameAndAValuesTipShows) {
    test_support::ScopedTutorialTips scoped;
    SetTipsSwitch(true);
    ui->messages[3069] = "Value tip";
    SetScenarioName("The Long-Named Realms of Sundery");  // 32 bytes, the most a name holds
    SSlotRect year{}, nen{}, name{}, window{};
    bool rects = false;
    std::string tip, shownName;
    int32_t nameWidth = 0;
    int step = 0;
    ui->onFrame = [&](int frame) {
        if (frame > 1500) {
            ADD_FAILURE() << "the editor never took the clicks";
            ThrowUserException();
        }
        if (ui->InputPending() || frame % 20 != 0 || frame < 60 || !ui->IsLayoutVisible(LAYOUT_EDIT_BUSHOU))
            return;
        if (step == 0) {
            IListPaneRects* panes = GetListPaneRects();
            shownName = ui->PaneText(LAYOUT_EDIT_BUSHOU, "_SCENARIO_TXT_2");
            nameWidth = ui->Screens().MeasureLineWidth(
                LAYOUT_EDIT_BUSHOU, ui->Screens().FindPane(LAYOUT_EDIT_BUSHOU, "_SCENARIO_TXT_2"), shownName.c_str());
            rects = panes->GetPaneScreenRect(LAYOUT_EDIT_BUSHOU, "_SCENARIO_TXT_1", &year) &&
                    panes->GetPaneScreenRect(LAYOUT_EDIT_BUSHOU, "_SCENARIO_TXT_0", &nen) &&
                    panes->GetPaneScreenRect(LAYOUT_EDIT_BUSHOU, "_SCENARIO_TXT_2", &name) &&
                    panes->GetPaneScreenRect(LAYOUT_EDIT_BUSHOU, "PANEL", &window);
            int32_t x = 0, y = 0;
            ui->PaneCentre(LAYOUT_EDIT_BUSHOU, "BTN_NOURYOKU_0", &x, &y);
            ui->MovePointer(x, y);
            ++step;
        } else if (step < 4) {
            ++step;
        } else if (step == 4) {
            tip = ui->IsLayoutVisible(CommonTutorialDialog::kSlot) ? ui->PaneText(CommonTutorialDialog::kSlot, "TEXT_COMMON") : "";
            ui->ClickPane(LAYOUT_EDIT_BUSHOU, "BTN_MODORU");
            ++step;
        }
    };
    EXPECT_EQ(Run(1), IDCANCEL);
    ASSERT_TRUE(rects);
    EXPECT_LE(year.right, nen.left) << "the year before its mark";
    EXPECT_LE(nen.right, name.left) << "then the name";
    EXPECT_GE(year.top, window.top) << "inside the window";
    EXPECT_LE(name.right, window.right);
    // The name on one line, cut to its box where it is longer (wrapped, its second line rose over the top).
    EXPECT_FALSE(shownName.empty());
    EXPECT_EQ(shownName.find_first_of("\r\n"), std::string::npos);
    EXPECT_LE(nameWidth, name.right - name.left) << shownName;
    // The start of the name, then an ellipsis that says it goes on.
    const std::string ellipsis = "\x81\x63";
    ASSERT_GT(shownName.size(), ellipsis.size());
    EXPECT_EQ(shownName.substr(shownName.size() - ellipsis.size()), ellipsis) << shownName;
    EXPECT_EQ(std::string(GetScenarioName()).rfind(shownName.substr(0, shownName.size() - ellipsis.size()), 0), 0u)
        << shownName;
    EXPECT_EQ(tip, "Value tip");
}

}  // namespace

namespace {

// The editor shows a general's age as the game does in its first year (start year - birth year + 1), so
// that the same general is not a year older in the editor than on the game's lists.
TEST_F(GeneralEditorGlTest, TheAgeIsTheGamesAgeInTheStartYear) {
    ui->messages[1476] = "%d";
    struct SCase {
        uint16_t birth;
        const char* shown;
    };
    // Start year 200: born in 170 the game's lists show 31; born in the start year 1.
    const SCase cases[] = {{170, "31"}, {199, "2"}, {200, "1"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.birth);
        GetScenarioTables().generals[1].birthYear = c.birth;
        std::string age = "unread";
        ui->onFrame = [&](int frame) {
            if (frame > 1500)
                ThrowUserException();
            if (frame % 20 != 0 || ui->InputPending() || !ui->IsLayoutVisible(LAYOUT_EDIT_BUSHOU))
                return;
            if (age == "unread")
                age = ui->PaneText(LAYOUT_EDIT_BUSHOU, "_SEINEN_TXT");
            else
                ui->ClickPane(LAYOUT_EDIT_BUSHOU, "BTN_DECIDE");
        };
        Run(1);
        EXPECT_EQ(age, c.shown);
    }
}

}  // namespace
