// The country list in pick mode as a user meets it: the first row click ends the run with Next's id and
// that country; a tab shows its own columns and a header click sorts by the column under it.
#include "app/screen/LayoutSlots.h"
#include "data/CEditWorkingData.h"
#include "editor/EditorScreenFixture.h"
#include "editor/countries/CountryEditorDialogs.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace orvik_plume;

class CountryPickerGlTest : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        StartScreens();
        CEditWorkingData& working = GetEditWorkingData();
        working.Clear();
        auto& parts = working.Parts();
        for (uint16_t i = 0; i < GENERAL_COUNT; ++i) {
            parts.generals[i].number = i;
            parts.generals[i].status = 3;
            parts.generals[i].country = 255;
        }
        for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
            parts.countries[c].number = c;
            parts.countries[c].owner = 255;
            parts.countries[c].governor = 0xFFFF;
            std::snprintf(parts.countries[c].name, sizeof parts.countries[c].name, "C%02d", static_cast<int>(c));
            // Gold falls with the number, so sorting by gold turns the list round.
            parts.countries[c].gold = static_cast<uint16_t>(1000 - c);
        }
    }
    void TearDown() override {
        GetEditWorkingData().Clear();
        StopScreens();
    }
};

TEST_F(CountryPickerGlTest, AClickPicksTheCountryShownInThatRow) {
    constexpr int32_t kSlot = LAYOUT_EDIT_SELCOUNTRY2;
    CDlgEditCountrySelect2 picker(true);
    picker.SetCaptionKind(1);
    std::string goldHeader;
    std::vector<uint8_t> sorted;
    bool nextHidden = false;
    int step = 0;
    ui.onFrame = [&](int frame) {
        if (frame > 900) {
            ADD_FAILURE() << "the list never took the clicks";
            ThrowUserException();
        }
        if (ui.InputPending() || frame % 20 != 0 || frame < 60 || !ui.IsLayoutVisible(kSlot))
            return;
        if (step == 0) {
            nextHidden = !ui.IsPaneVisible(kSlot, "BTN_NEXT");
            ui.ClickPane(kSlot, "TAB_01");
        } else if (step == 1) {
            goldHeader = ui.PaneText(kSlot, "NLIST_HEAD_02_TXT");
            ui.ClickPane(kSlot, "NLIST_HEAD_02");
        } else if (step == 2) {
            sorted = picker.RowCountries();
            ui.ClickPane(kSlot, "NLIST_ROW_001_CELLS");
        }
        ++step;
    };
    EXPECT_EQ(picker.DoModal(), CDlgEditCountrySelect2::kNextId);
    EXPECT_TRUE(nextHidden) << "picking has no Next";
    EXPECT_EQ(goldHeader, "\x8b\xe0") << "the second tab's second column is gold";
    ASSERT_EQ(sorted.size(), 41u);
    EXPECT_EQ(sorted[0], 40) << "least gold first";
    EXPECT_EQ(picker.GetChosenCountry(), 39);
    EXPECT_EQ(picker.CurrentTab(), 1);
}

}  // namespace
