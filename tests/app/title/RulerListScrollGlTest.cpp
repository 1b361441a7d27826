// The new game's ruler list on the real screen stack with the demo data's layout, holding one ruler more than
// its eight rows: the list shows its scroll bar, its down arrow brings the ninth ruler into view with his
// whole name (twelve characters, the longest a general's name holds), and he can be ticked and taken with
// OK. Clicks go through SDL's event queue as a user's do.
#include "app/screen/LayoutSlots.h"
#include "app/title/CTitleKunshuSelectDialog.h"
#include "app/title/ScopedTitleListHeap.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace orvik_plume;

constexpr int32_t kRulerListSlot = LAYOUT_SCENARIO_KUNSYU;
constexpr int kShownRows = 8;

class NineRulers : public ITitleScenarios {
public:
    explicit NineRulers(uint8_t count = 9) : m_count(count) {}
    std::vector<STitleScenarioRow> ListScenarios() override { return {}; }
    bool ChooseScenario(const STitleScenarioRow&) override { return true; }
    std::string GetChosenName() override { return "Nine Banners"; }
    std::vector<STitleRulerRow> ListRulers() override {
        static const char* const kNames[] = {"AldricOst", "IvoCorr",  "OrinBrae", "VaroRook", "CyrnMarr",
                                             "FennRoo",   "LoranMar", "SorenAsk", "QuellVanemor"};
        std::vector<STitleRulerRow> rows;
        for (uint8_t i = 0; i < m_count; ++i) {
            STitleRulerRow row;
            row.influence = i;
            row.colour = static_cast<uint8_t>(i * 5);
            row.name = kNames[i];
            row.reading = kNames[i];
            row.country = "Halvane";
            row.age = 30 + i;
            row.generals = 5;
            row.countries = 2;
            row.general = i * 6;
            rows.push_back(row);
        }
        return rows;
    }
    int32_t GetMaxHumanRulers() override { return 8; }
    bool HasSavedGame() override { return false; }

private:
    uint8_t m_count;
};

std::string CellPane(int row, const char* suffix) {
    char pane[40];
    std::snprintf(pane, sizeof pane, "NLIST_ROW_%02d_CELLS%s", row, suffix);
    return pane;
}

TEST(RulerListScrollGlTest, ANinthRulerIsReachedThroughTheScrollBarAndChosen) {
    ScopedTitleListHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    NineRulers data;
    SNewGameChoice choice;
    enum { LOOK, SCROLLING, TICKING, TAKING } step = LOOK;
    int lastClick = 0;
    bool ninthEverShown = false;
    std::string ninthName;  // as his row shows it
    ui.onFrame = [&](int frame) {
        if (frame > 900) {
            ADD_FAILURE() << "the ninth ruler was not chosen (step " << step << ")";
            ThrowUserException();
        }
        // Left alone while the list slides in, and each click given time to take effect.
        if (frame < 60 || frame - lastClick < 20 || ui.InputPending())
            return;
        int ninthRow = -1;
        for (int row = 0; row < kShownRows; ++row)
            if (const std::string name = ui.PaneText(kRulerListSlot, CellPane(row, "_0").c_str()); name.starts_with("Quell")) {
                ninthRow = row;
                ninthName = name;
            }
        ninthEverShown = ninthEverShown || ninthRow >= 0;
        switch (step) {
        case LOOK:
            EXPECT_EQ(ui.PaneText(kRulerListSlot, CellPane(0, "_0").c_str()), "AldricOst");
            EXPECT_EQ(ninthRow, -1) << "eight rows show the first eight rulers";
            for (const char* pane : {"NLIST_UP", "NLIST_DOWN", "NLIST_BLOCK", "NLIST_BLOCK_BASE"})
                EXPECT_TRUE(ui.IsPaneVisible(kRulerListSlot, pane)) << pane << ": nine rulers in eight rows need a scroll bar";
            step = SCROLLING;
            [[fallthrough]];
        case SCROLLING:
            if (ninthRow >= 0) {
                step = TICKING;
                ASSERT_TRUE(ui.ClickPane(kRulerListSlot, CellPane(ninthRow, "").c_str()));
            } else if (frame > 600) {
                ADD_FAILURE() << "the down arrow never brought the ninth ruler into view";
                ThrowUserException();
            } else {
                ASSERT_TRUE(ui.ClickPane(kRulerListSlot, "NLIST_DOWN"));
            }
            lastClick = frame;
            return;
        case TICKING:
            if (ui.PaneText(kRulerListSlot, "SELECT_NUM_TXT") == "1/8") {
                step = TAKING;
                ASSERT_TRUE(ui.ClickPane(kRulerListSlot, "BTN_OK"));
            } else if (ninthRow >= 0) {
                ASSERT_TRUE(ui.ClickPane(kRulerListSlot, CellPane(ninthRow, "").c_str()));
            }
            lastClick = frame;
            return;
        case TAKING: return;
        }
    };
    CTitleKunshuSelectDialog dialog(data, choice, false);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(ninthEverShown);
    EXPECT_EQ(ninthName, "QuellVanemor") << "his row shows his whole name";
    EXPECT_EQ(choice.humanRulers, std::vector<uint8_t>{9});
    EXPECT_EQ(choice.rulerNames, std::vector<std::string>{"QuellVanemor"});
}

// With three rulers in eight rows, only the rows that hold a ruler show a check box: an empty row offers
// nothing to tick.
TEST(RulerListScrollGlTest, OnlyRowsWithARulerShowTheirCheckBox) {
    ScopedTitleListHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    NineRulers data(3);
    SNewGameChoice choice;
    CTitleKunshuSelectDialog dialog(data, choice, false);
    ui.onFrame = [&](int frame) {
        if (frame != 60)
            return;
        for (int row = 0; row < kShownRows; ++row) {
            char pane[32];
            std::snprintf(pane, sizeof pane, "NLIST_ROW_%02d_CHK", row);
            EXPECT_EQ(ui.IsPaneVisible(kRulerListSlot, pane), row < 3) << pane;
        }
        dialog.EndDialog(IDCANCEL);
    };
    dialog.DoModal();
}

}  // namespace
