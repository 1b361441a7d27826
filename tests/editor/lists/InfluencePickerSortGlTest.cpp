// The influence picker's header sort and highlight as a user meets them: a click on the strategist header
// puts the influence with a strategist first, and a click on that row then picks it; the current
// influence's row stands out.
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "editor/EditorScreenFixture.h"
#include "editor/lists/CDlgSelectInfluenceNoNew.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace orvik_plume;

// Runs the influence picker over two influences and checks its order, its highlight and the
// influence it returns. The frame callback records the rows and highlights, clicks the strategist
// header, records the rows again and picks the top one. Rulers and strategists are pointers into
// the same tables object, which the fixture keeps alive for the whole run.
class InfluencePickerSortGlTest : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        StartScreens();
        std::strcpy(tables->generals[10].name, "Holmar");
        std::strcpy(tables->generals[11].name, "Tavrek");
        std::strcpy(tables->generals[12].name, "Yarrowen");
        // Colour 255 marks an influence as unused here, so only 2 and 5, which get a colour below,
        // appear as rows.
        for (SInfluenceData& f : tables->influences) {
            f.colour = 255;
            f.mainEnemy = 255;
        }
        tables->influences[2].colour = 4;
        tables->influences[2].ruler = &tables->generals[10];
        tables->influences[5].colour = 9;
        tables->influences[5].ruler = &tables->generals[11];
        // Only influence 5 has a strategist, so sorting by that column has to swap the two rows.
        tables->influences[5].strategist = &tables->generals[12];
        ui.messages[1763] = "-";
    }
    void TearDown() override { StopScreens(); }
    std::unique_ptr<SGameRecordTables> tables = std::make_unique<SGameRecordTables>();
};

TEST_F(InfluencePickerSortGlTest, AStrategistHeaderClickReordersAndTheClickedRowIsPicked) {
    constexpr int32_t kSlot = LAYOUT_EDIT_SELECT_INFLUENCE_NO_NEW;
    CDlgSelectInfluenceNoNew picker(*tables);
    picker.SetCurrentInfluence(2);
    // Code 14 gets a colour of its own and all other codes share one, so a highlighted row can be
    // told from a plain one.
    picker.SetMarkupColours([](int32_t code) { return code == 14 ? 0xFFFFD040u : 0xFFE6E6E6u; });
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
    bool highlighted = false;
    // Starts as true, the opposite of the expected value, so the check fails if the first step
    // never runs.
    bool plain = true;
    int step = 0;
    ui.onFrame = [&](int frame) {
        if (frame > 900) {
            ADD_FAILURE() << "the picker never took the clicks";
            ThrowUserException();
        }
        if (ui.InputPending() || frame % 20 != 0 || frame < 60 || !ui.IsLayoutVisible(kSlot))
            return;
        if (step == 0) {
            before = picker.RowInfluences();
            highlighted = picker.IsRowHighlighted(0);
            plain = picker.IsRowHighlighted(1);
            ui.ClickPane(kSlot, "NLIST_HEAD_03");
        } else if (step == 1) {
            after = picker.RowInfluences();
            // Row 0 held influence 2 before the sort and holds 5 now, so the returned 5 shows that
            // the click follows the new order.
            ui.ClickPane(kSlot, "NLIST_ROW_000_CELLS");
        }
        ++step;
    };
    EXPECT_EQ(picker.DoModal(), CDlgSelectInfluenceNoNew::kListId);
    EXPECT_EQ(before, (std::vector<uint8_t>{2, 5}));
    EXPECT_EQ(after, (std::vector<uint8_t>{5, 2})) << "the row with a strategist first";
    EXPECT_EQ(picker.GetChosenInfluenceId(), 5);
    EXPECT_TRUE(highlighted) << "the current influence";
    EXPECT_FALSE(plain) << "its ruler governs no country";
}

}  // namespace
