// The influence picker as a user meets it: the scenario's influences listed by the UI driver's screen, a
// click on the second row picks that influence, Back picks none.
#include "runtime/CAppHeapManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "editor/lists/CDlgSelectInfluenceNoNew.h"
#include "editor/lists/InfluencePickerRows.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/IPaneScreen.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace orvik_plume;

// DoModal does not return until the picker closes, so a test sets up its click beforehand and the
// driver's frame hook makes it while the dialog runs.
class InfluencePickerGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The heap is set up before the driver and the screens are created. The size goes in as
        // bytes, while the vector counts 8-byte elements.
        GetAppHeapManager()->GetGameHeap().Init(reinterpret_cast<uint8_t*>(heap.data()), heap.size() * sizeof(uint64_t));
        ui = std::make_unique<test_support::UiDriver>();
        ASSERT_TRUE(ui->Started()) << ui->Error();
        paneScreen = std::make_unique<CScreenPaneScreen>(ui->Screens());
        SetPaneScreen(paneScreen.get());
        // Influences 2 and 5 have rulers; 5 has a strategist and names 2 its main enemy.
        std::strcpy(tables->generals[10].name, "Holmar");
        std::strcpy(tables->generals[11].name, "Tavrek");
        std::strcpy(tables->generals[12].name, "Yarrowen");
        // Influence numbers start at 0, so a main enemy left at 0 would name influence 0; 255
        // stands for none.
        for (SInfluenceData& influence : tables->influences) {
            influence.colour = 255;
            influence.mainEnemy = 255;
        }
        // This reset also wipes the 255 written by the loop, so mainEnemy has to be set again
        // below.
        tables->influences[2] = {};
        tables->influences[2].colour = 4;
        tables->influences[2].ruler = &tables->generals[10];
        tables->influences[2].mainEnemy = 255;
        tables->influences[5] = {};
        tables->influences[5].colour = 9;
        tables->influences[5].ruler = &tables->generals[11];
        tables->influences[5].strategist = &tables->generals[12];
        tables->influences[5].trust = 70;
        // This is an index into influences, and the list shows that influence's ruler: 2 leads to
        // generals[10], "Holmar".
        tables->influences[5].mainEnemy = 2;
        ui->messages[1763] = "-";
    }
    // The global pane screen and game heap point into this fixture's members, so both are detached
    // here, before the members are destroyed.
    void TearDown() override {
        ui.reset();
        SetPaneScreen(nullptr);
        GetAppHeapManager()->GetGameHeap().Init(nullptr, 0);
    }
    void ClickWhenShown(const char* pane) {
        ui->onFrame = [this, pane](int frame) {
            // A recorded failure alone would leave DoModal running; the exception is what gets the
            // test out of it.
            if (frame > 600) {
                ADD_FAILURE() << "the picker never took the click";
                ThrowUserException();
            }
            // The first try comes at frame 24, then every fourth frame once earlier input has been
            // consumed, until the picker closes.
            if (!ui->InputPending() && frame % 4 == 0 && frame > 20)
                ui->ClickPane(LAYOUT_EDIT_SELECT_INFLUENCE_NO_NEW, pane);
        };
    }

    std::vector<uint64_t> heap = std::vector<uint64_t>((2u << 20) / sizeof(uint64_t));
    std::unique_ptr<SGameRecordTables> tables = std::make_unique<SGameRecordTables>();
    std::unique_ptr<test_support::UiDriver> ui;
    std::unique_ptr<CScreenPaneScreen> paneScreen;
};

TEST_F(InfluencePickerGlTest, AClickedRowReturnsItsInfluence) {
    CDlgSelectInfluenceNoNew picker(*tables);
    // Pane rows count from 0 and influences are listed in ascending order, so row 001 is the
    // second entry, influence 5.
    ClickWhenShown("NLIST_ROW_001_CELLS");
    EXPECT_EQ(picker.DoModal(), CDlgSelectInfluenceNoNew::kListId);
    EXPECT_EQ(picker.GetChosenInfluenceId(), 5);
    EXPECT_EQ(picker.GetRowCount(), 2);
    EXPECT_EQ(ui->PaneText(LAYOUT_EDIT_SELECT_INFLUENCE_NO_NEW, "NLIST_ROW_001_CELLS_2"), "Tavrek");
    EXPECT_EQ(ui->PaneText(LAYOUT_EDIT_SELECT_INFLUENCE_NO_NEW, "NLIST_ROW_001_CELLS_7"), "Holmar");
}

TEST_F(InfluencePickerGlTest, BackPicksNone) {
    CDlgSelectInfluenceNoNew picker(*tables);
    ClickWhenShown("BTN_BACK");
    // Back has to differ from a row choice both in the dialog result and in the chosen id.
    EXPECT_NE(picker.DoModal(), CDlgSelectInfluenceNoNew::kListId);
    EXPECT_EQ(picker.GetChosenInfluenceId(), CDlgSelectInfluenceNoNew::kNone);
}

TEST(InfluencePickerRows, CellsOfAnInfluence) {
    auto tables = std::make_unique<SGameRecordTables>();
    std::strcpy(tables->generals[1].name, "Ulveth");
    tables->influences[3].ruler = &tables->generals[1];
    tables->influences[3].colour = 12;
    tables->influences[3].trust = 55;
    tables->influences[3].influenceByte1 = 1;
    // Influence 41 has no ruler in these tables, so the last cell falls back to the dash.
    tables->influences[3].mainEnemy = 41;
    // The first cell is the index plus one, so influence 3 shows as "4". The missing strategist
    // gives the dash in the fourth cell.
    const std::array<std::string, 8> cells = InfluencePickerCells(*tables, 3, "-", "Y", "N");
    EXPECT_EQ(cells, (std::array<std::string, 8>{"4", "12", "Ulveth", "-", "55", "Y", "N", "-"}));
    // Only influence 3 has a ruler, and the ones without are left out.
    EXPECT_EQ(InfluencePickerRows(*tables), (std::vector<uint8_t>{3}));
}

}  // namespace
