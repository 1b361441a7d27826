// The chosen battlefield's box beside the country editor's battle map as a user meets it: the fixed title, the
// chosen entry's country number and name; the pointer resting on Output gives its hover text (what it does
// while a custom slot is free, why it is disabled when all are used) and leaving it clears the text. The
// battlefield list beside it keeps the table's order when a header is clicked.
#include "app/screen/LayoutSlots.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/SBattleFieldData.h"
#include "editor/EditorScreenFixture.h"
#include "editor/countries/CountryEditorDialogs.h"
#include "platform/files/ShiftJisText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class BattleFieldInfoGlTest : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        StartScreens();
        for (int32_t id : {2088, 2591, 2592, 1764})
            ui.messages[id] = "m" + std::to_string(id);
        SetCustomSlots(255);
    }
    void TearDown() override {
        SetCustomSlots(255);
        StopScreens();
    }
    static void SetCustomSlots(uint8_t country) {
        for (uint32_t s = 0; s < 100; ++s)
            GetRegisteredGeneralStore().GetCustomBattleField(s)->country = country;
    }
    // Steps the dialog a frame at a time until the queued input is delivered and a few frames more; the ids
    // it reported.
    template <class Dialog>
    std::vector<int32_t> StepThrough(Dialog& dialog) {
        std::vector<int32_t> ids;
        for (int frame = 0; frame < 40 && (frame < 8 || ui.InputPending()); ++frame) {
            const int32_t id = dialog.Step();
            if (id >= 0)
                ids.push_back(id);
            ui.Frame();
        }
        return ids;
    }
    void PointAt(int32_t slot, const char* pane) {
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ui.PaneCentre(slot, pane, &x, &y)) << pane;
        ui.ClickAt(x, y);
    }
};

TEST_F(BattleFieldInfoGlTest, TheEntryShowsAndOutputsHoverTextFollowsTheFreeSlots) {
    constexpr int32_t kSlot = LAYOUT_EDIT_COUNTRY_INFO;
    CDlgEditSelBattleFieldInfo info;
    ASSERT_TRUE(info.Open());
    SBattleFieldData field{};
    field.country = 3;
    std::strcpy(field.name, "Hill");
    info.ShowEntry(field);
    StepThrough(info);
    EXPECT_EQ(platform::ShiftJisToUtf8(ui.PaneText(kSlot, "TXT_TITLE")), "選択中の戦場");
    EXPECT_EQ(ui.PaneText(kSlot, "TXT_TITLEINDEX"), "4") << "the country byte + 1";
    EXPECT_EQ(ui.PaneText(kSlot, "TXT_BATTLEFIELD"), "Hill");
    EXPECT_EQ(ui.PaneText(kSlot, "BTN_OUTPUT_TXT"), "m2088");
    EXPECT_EQ(info.GetHoverText(), "");

    PointAt(kSlot, "BTN_OUTPUT");
    EXPECT_EQ(StepThrough(info), (std::vector<int32_t>{CDlgEditSelBattleFieldInfo::kOutputId}));
    EXPECT_EQ(info.GetHoverText(), "m2592") << "a free slot: what Output does";
    PointAt(kSlot, "TXT_TITLE");
    StepThrough(info);
    EXPECT_EQ(info.GetHoverText(), "") << "leaving Output clears the text";

    SetCustomSlots(0);
    PointAt(kSlot, "BTN_OUTPUT");
    EXPECT_TRUE(StepThrough(info).empty()) << "Output is disabled while every custom slot is used";
    EXPECT_EQ(info.GetHoverText(), "m2591");
    info.Close();
}

TEST_F(BattleFieldInfoGlTest, AHeaderClickIsRememberedAndTheRowsKeepTheTablesOrder) {
    constexpr int32_t kSlot = LAYOUT_EDIT_COUNTRY_LIST;
    CDlgEditSelBattleFieldList list;
    ASSERT_TRUE(list.Open());
    list.Fill({{3, 4, "Zeta"}, {103, 104, "Alpha"}, {120, 121, "Mid"}});
    StepThrough(list);
    EXPECT_EQ(list.HeaderColumn(), -1);
    EXPECT_EQ(ui.PaneText(kSlot, "BTN_CANCEL_TXT"), "m1764");
    PointAt(kSlot, "NLIST_HEAD_01");
    StepThrough(list);
    EXPECT_EQ(list.HeaderColumn(), 1);
    EXPECT_EQ(ui.PaneText(kSlot, "NLIST_ROW_000_CELLS_1"), "Zeta") << "the name header sorts nothing";
    EXPECT_EQ(ui.PaneText(kSlot, "NLIST_ROW_002_CELLS_1"), "Mid");
    list.Close();
}

}  // namespace
