// The ruler list on the demo layouts, read back from the presented frame and the panes: every row shows its
// influence's colour in its colour cell, and a list filled with the wandering rulers starts with the rows of
// the human-played influences ticked, and only those.
#include "app/PresentedFrame.h"
#include "app/screen/LayoutSlots.h"
#include "commands/info/DemoGame.h"
#include "commands/lists/ListColumns.h"
#include "commands/pickers/CRulerChoiceDialog.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"
#include "game/InfluencePalette.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/IListTextServices.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// An engine colour word (0xAABBGGRR) as the frame shows it (0xRRGGBB).
uint32_t DrawnRgb(uint32_t word) { return ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF); }

// Pairs what a row shows with what it should show. The zero in `want` means no colour was found,
// and the test asserts against it before comparing, so an unread row cannot pass as black matching
// black.
struct SRowSeen {
    int32_t influence = -1;
    uint32_t pixel = 0;
    uint32_t want = 0;
    bool ticked = false;
};

// The dialog's shown rows once it has faded in.
std::vector<SRowSeen> ReadRows(test_support::UiDriver& ui, CRunningGame& game, commands::CRulerChoiceDialog& dialog) {
    std::vector<SRowSeen> seen;
    // A frame smaller than 1280 by 720 gives back no rows, which the caller's check on the row
    // count turns into a failure.
    const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [&] { ui.PumpMessages(); });
    if (frame.size() < 1280u * 720u)
        return seen;
    commands::CKingListCtrl& list = dialog.List();
    const auto& rows = list.Model().Rows();
    for (int32_t row = 0; row < list.GetItemCount() && row < 8; ++row) {
        // The item data is an index into the model's rows, so the displayed position is never
        // taken for the model's position. An index past the end stops the reading and keeps the
        // rows read so far.
        const uint32_t index = list.GetItemData(row);
        if (index >= rows.size())
            break;
        SRowSeen r;
        r.influence = rows[index].index;
        char pane[32];
        std::snprintf(pane, sizeof pane, "NLIST_ROW_%02d_EX_1", static_cast<int>(row));
        SPaneRect rect;
        // Samples the middle of the colour cell: edges 100 and 120 give x = 110. If the pane is
        // not found or its middle is off the screen, `pixel` stays 0.
        if (ui.Screens().GetPaneRect(LAYOUT_KUNSYU, pane, &rect)) {
            const int32_t x = (rect.left + rect.right) / 2;
            const int32_t y = (rect.top + rect.bottom) / 2;
            if (x >= 0 && x < 1280 && y >= 0 && y < 720)
                r.pixel = frame[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)] & 0xFFFFFF;
        }
        uint32_t colour = 0;
        // The colour is looked up by palette index, not by influence number; without text services
        // it stays 0.
        if (orvik_plume::IListTextServices* services = orvik_plume::GetListTextServices())
            services->GetRulerColour(InfluencePaletteIndex(game, r.influence), &colour);
        // Swaps red and blue to match the frame's order: 0xFF102030 becomes 0x302010.
        r.want = DrawnRgb(colour);
        std::snprintf(pane, sizeof pane, "NLIST_ROW_%02d_MARK", static_cast<int>(row));
        r.ticked = ui.IsPaneVisible(LAYOUT_KUNSYU, pane);
        seen.push_back(r);
    }
    return seen;
}

std::vector<SRowSeen> ShowList(test_support::UiDriver& ui, CRunningGame& game, uint32_t flags) {
    commands::CRulerChoiceDialog dialog(game, 1775, flags);
    std::vector<SRowSeen> seen;
    int frames = 0;
    ui.onFrame = [&](int) {
        ++frames;
        // Equality makes the reading happen once, as the counter rises before the test.
        if (frames == 30) {
            seen = ReadRows(ui, game, dialog);
            dialog.EndDialog(orvik_plume::IDCANCEL);
        }
        // Limits the run if the dialog has not closed after 300 frames.
        if (frames > 300)
            orvik_plume::ThrowUserException();
    };
    EXPECT_NO_THROW(dialog.DoModal());
    // The callback refers to this function's locals, so it must be cleared before they go.
    ui.onFrame = nullptr;
    return seen;
}

TEST(KingListRowsGl, EveryRowShowsItsInfluencesColourAndOnlyHumanRowsStartTicked) {
    // Declared first so that it is destroyed after the game.
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CRecordingPresenter presenter;
    game->SetPorts({.presenter = &presenter});

    struct SCase {
        const char* name;
        uint32_t flags;
        bool marksHumans;
    };
    const SCase cases[] = {
        {"the wandering and current rulers: humans ticked", commands::KFILTER_WITH_CURRENT | commands::KFILTER_WITH_WANDERING,
         true},
        {"the current ruler without the wandering ones: nobody ticked", commands::KFILTER_WITH_CURRENT, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SRowSeen> seen = ShowList(ui, *game, c.flags);
        // Without rows, the checks in the loop below would pass unseen.
        ASSERT_GE(seen.size(), 2u);
        int ticked = 0;
        for (const SRowSeen& row : seen) {
            SCOPED_TRACE(row.influence);
            ASSERT_NE(row.want, 0u) << "a demo influence has a colour";
            EXPECT_TRUE(test_support::ColourNear(row.pixel, row.want, 12))
                << std::hex << row.pixel << " against " << row.want;
            const bool human = IsHumanInfluence(*game, game->Influence(static_cast<uint8_t>(row.influence)));
            // Equality checks both ways: a missing tick fails, and so does an extra one.
            EXPECT_EQ(row.ticked, c.marksHumans && human);
            ticked += row.ticked ? 1 : 0;
        }
        // The row checks would also hold if no human ruler were listed, so at least one tick is
        // required.
        if (c.marksHumans) {
            EXPECT_GE(ticked, 1) << "the demo game's human ruler is listed";
        }
    }
}

}  // namespace
