// The general list with a "new" button as a user meets it: the record table's named generals listed by
// the UI driver's screen; a click on a row picks that general by source index, a header click sorts, New
// and Back end the run without a pick.
#include "runtime/CAppHeapManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "editor/lists/CEditBushouSelect.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/IPaneScreen.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace orvik_plume;

class BushouSelectGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetAppHeapManager()->GetGameHeap().Init(reinterpret_cast<uint8_t*>(heap.data()), heap.size() * sizeof(uint64_t));
        ui = std::make_unique<test_support::UiDriver>();
        ASSERT_TRUE(ui->Started()) << ui->Error();
        paneScreen = std::make_unique<CScreenPaneScreen>(ui->Screens());
        SetPaneScreen(paneScreen.get());
        // Named generals at 2, 5 and 9 of the record table; 5 and 9 share a face.
        const struct {
            int index;
            const char* name;
            uint8_t intellect;
        } named[] = {{2, "Aldwen", 90}, {5, "Bexa", 40}, {9, "Corvathen", 70}};
        for (auto& r : records)
            r.country = 255;
        for (const auto& n : named) {
            std::strcpy(records[static_cast<size_t>(n.index)].name, n.name);
            records[static_cast<size_t>(n.index)].intellect = n.intellect;
            records[static_cast<size_t>(n.index)].faceId = 7;
        }
        ui->messages[2176] = "-";
    }
    void TearDown() override {
        ui.reset();
        SetPaneScreen(nullptr);
        GetAppHeapManager()->GetGameHeap().Init(nullptr, 0);
    }
    // Clicks the panes one after another once the dialog is up, the last one again until the run ends.
    void ClickInTurn(std::vector<const char*> panes) {
        ui->onFrame = [this, panes, next = size_t{0}](int frame) mutable {
            if (frame > 900) {
                ADD_FAILURE() << "the list never took the clicks";
                ThrowUserException();
            }
            if (!ui->InputPending() && frame % 20 == 0 && frame > 60) {
                ui->ClickPane(LAYOUT_EDIT_BUSHOU_LIST, panes[next]);
                next = std::min(next + 1, panes.size() - 1);
            }
        };
    }

    std::vector<uint64_t> heap = std::vector<uint64_t>((4u << 20) / sizeof(uint64_t));
    std::vector<SGeneralData> records = std::vector<SGeneralData>(kBushouListRecordCount);
    std::unique_ptr<SGameRecordTables> tables = std::make_unique<SGameRecordTables>();
    SListSortState sort = kGeneralListSortStart;
    std::unique_ptr<test_support::UiDriver> ui;
    std::unique_ptr<CScreenPaneScreen> paneScreen;
};

TEST_F(BushouSelectGlTest, AClickedRowReturnsItsGeneral) {
    CEditBushouSelect select(records.data(), kBushouListRecordCount, tables.get(), false, true, sort, 999);
    ClickInTurn({"NLIST_ROW_001_CELLS"});
    EXPECT_EQ(select.DoModal(), CEditBushouSelect::kListId);
    EXPECT_EQ(select.GetPickedIndex(), 5);
    EXPECT_EQ(select.GetPickedRecord(), &records[5]);
    EXPECT_EQ(ui->PaneText(LAYOUT_EDIT_BUSHOU_LIST, "NLIST_ROW_001_CELLS_0"), "0006");
    EXPECT_EQ(ui->PaneText(LAYOUT_EDIT_BUSHOU_LIST, "NLIST_ROW_002_CELLS_1"), "Corvathen");
    EXPECT_EQ(ui->PaneText(LAYOUT_EDIT_BUSHOU_LIST, "NLIST_ROW_002_CELLS_9"), "-");  // no country
    // The row map finds each general's row by source index, not by its shared face.
    EXPECT_EQ(select.List().FindRow(9), 2);
    EXPECT_EQ(select.List().FindRow(3), -1);
}

TEST_F(BushouSelectGlTest, ACountedListNumbersByRowAndHeaderClicksSort) {
    CEditBushouSelect select(records.data(), kBushouListRecordCount, tables.get(), false, true, sort, 999);
    select.SetListKind(BUSHOU_LIST_RECORDS_COUNTED);
    select.SetTitleKind(0);
    // Intellect larger first (Aldwen, Corvathen, Bexa), then the same header turns it round.
    ClickInTurn({"NLIST_HEAD_003", "NLIST_HEAD_003", "NLIST_ROW_000_CELLS"});
    EXPECT_EQ(select.DoModal(), CEditBushouSelect::kListId);
    EXPECT_EQ(select.GetPickedRecord(), &records[5]);
    EXPECT_EQ(select.GetPickedIndex(), 1);  // counted: Bexa is the second general found
    EXPECT_EQ(ui->PaneText(LAYOUT_EDIT_BUSHOU_LIST, "NLIST_ROW_002_CELLS_1"), "Aldwen");
    EXPECT_EQ(ui->PaneText(LAYOUT_EDIT_BUSHOU_LIST, "BUSHOU_NUM_TXT"), "3/9999");
    EXPECT_EQ(sort.lastColumn, 3);
    EXPECT_TRUE(sort.reversed);
}

// The widest names the records hold show whole in their cells: a general's twelve-character name, his
// country's eleven after its number, and his influence's (its ruler's) name.
TEST_F(BushouSelectGlTest, TheLongestNamesShowWholeInTheirCells) {
    std::strcpy(records[2].name, "Aldwenmarrow");
    records[2].country = 40;
    records[2].influence = 0;
    std::strcpy(tables->countries[40].name, "Halvanemoor");
    std::strcpy(tables->generals[0].name, "Corvathenius");
    tables->influences[0].ruler = &tables->generals[0];
    CEditBushouSelect select(records.data(), kBushouListRecordCount, tables.get(), false, true, sort, 999);
    ClickInTurn({"BTN_CANCEL"});
    select.DoModal();
    const struct {
        const char* cell;
        const char* text;
    } cells[] = {{"NLIST_ROW_000_CELLS_1", "Aldwenmarrow"},
                 {"NLIST_ROW_000_CELLS_9", "41 Halvanemoor"},
                 {"NLIST_ROW_000_CELLS_10", "Corvathenius"}};
    for (const auto& c : cells)
        EXPECT_EQ(ui->PaneText(LAYOUT_EDIT_BUSHOU_LIST, c.cell), c.text) << c.cell;
}

TEST_F(BushouSelectGlTest, NewAndBackPickNone) {
    for (const char* pane : {"BTN_MAKE_NEW", "BTN_CANCEL"}) {
        CEditBushouSelect select(records.data(), kBushouListRecordCount, tables.get(), false, true, sort, 999);
        ClickInTurn({pane});
        const int32_t result = select.DoModal();
        EXPECT_NE(result, CEditBushouSelect::kListId) << pane;
        EXPECT_EQ(select.GetPickedRecord(), nullptr) << pane;
        EXPECT_EQ(select.NewRequested(), std::strcmp(pane, "BTN_MAKE_NEW") == 0) << pane;
        EXPECT_EQ(select.Cancelled(), std::strcmp(pane, "BTN_CANCEL") == 0) << pane;
    }
}

}  // namespace
