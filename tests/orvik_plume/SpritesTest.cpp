// Boxes, texts and the candidate list drawn with pool panes at screen positions.
#include "orvik_plume/CFepCandidateSprite.h"
#include "orvik_plume/CTextSprite.h"
#include "orvik_plume/CVertexSprite.h"
#include "PaneScreenFixture.h"
#include "platform/ime/FakeTextInputService.h"

#include "engine/scl/TextStyle.h"

namespace orvik_plume_test {
namespace {

using namespace orvik_plume;

TEST_F(PaneScreenTest, BoxSpriteSizesColoursAndPlacesItsPane) {
    // The pool must be set up before a sprite is made, because the constructor takes its pane from
    // there.
    SetUpPool();
    {
        // The inner block ends the sprite's life before the last check. Its destructor has to give
        // BG_0000 back, or the next TakeBoxPane would return a different pane.
        CVertexSprite box(100.0f, 200.0f, 2, 24, GetSpriteColour(3));
        plume::scl::CPaneBase* pane = box.GetPane();
        ASSERT_EQ(pane, screen.FindPane(kSpriteSlot, "BG_0000"));
        EXPECT_EQ(pane->GetWidth(), 2);
        EXPECT_EQ(pane->GetHeight(), 24);
        EXPECT_EQ(screen.colours[pane], 0xFFFFFFFFu);
        EXPECT_EQ(screen.places[pane].x, 100);
        EXPECT_EQ(screen.places[pane].y, 200);
        EXPECT_TRUE(pane->IsVisible());
        // The sum is truncated, not the step: 100 + 5.7 = 105.7 gives 105 and 200 - 0.5 = 199.5
        // gives 199. Truncating -0.5 first would leave y at 200.
        box.MoveBy(5.7f, -0.5f);
        box.Update();
        EXPECT_EQ(screen.places[pane].x, 105) << "truncated";
        EXPECT_EQ(screen.places[pane].y, 199);
        box.Hide();
        box.MoveBy(10.0f, 0.0f);
        box.Update();
        EXPECT_EQ(screen.places[pane].x, 105) << "a hidden box is not moved";
        EXPECT_FALSE(pane->IsVisible());
    }
    EXPECT_EQ(TakeBoxPane(), screen.FindPane(kSpriteSlot, "BG_0000")) << "released with the sprite";
}

TEST_F(PaneScreenTest, TextSpriteWritesItsTextAndScrollsByLines) {
    SetUpPool();
    CTextSprite text("ab", 30.0f, 40.0f, 240, 24, 7, nullptr);
    plume::scl::CPaneBase* pane = text.GetPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetOrigin(), 0);
    EXPECT_EQ(screen.texts[pane], "ab");
    EXPECT_EQ(screen.colours[pane], 0xFFFFFFFFu);
    EXPECT_EQ(screen.places[pane].x, 30);
    text.SetText("abc\ndef", -60.0f);
    // The line break counts too: 3 + 1 + 3 = 7.
    EXPECT_EQ(text.GetTextLength(), 7);
    // Scrolling shifts the text inside the pane through its style; the pane itself stays at y 40,
    // as the last check shows.
    EXPECT_FLOAT_EQ(pane->GetTextStyle()->textOrigin[1], -60.0f);
    text.SetZ(100.0f);
    EXPECT_FLOAT_EQ(screen.places[pane].z, 100.0f) << "the pane is placed again at the new depth";
    EXPECT_EQ(screen.places[pane].y, 40);
}

TEST_F(PaneScreenTest, SpritesWithoutAFreePaneDrawNothing) {
    SetUpPool();
    // The vector keeps the boxes alive and their panes taken. Boxes destroyed inside the loop
    // would return their panes, and the extra one would then get one.
    std::vector<std::unique_ptr<CVertexSprite>> boxes;
    for (int i = 0; i < kPoolPaneCount; ++i) boxes.push_back(std::make_unique<CVertexSprite>(0.0f, 0.0f, 4, 4, 0));
    CVertexSprite extra(1.0f, 1.0f, 4, 4, 0);
    EXPECT_EQ(extra.GetPane(), nullptr);
    extra.Show();
    extra.SetRect(5, 5, 8, 8, 1);
    // The sprite keeps its own size, so SetRect works even with no pane to apply it to.
    EXPECT_EQ(extra.GetWidth(), 8);
}

TEST(CandidatePage, SelectionBeyondTheFirstPageIsTheFirstRow) {
    // A page starts at 0 while the selection fits on the first page, otherwise at the selection,
    // but not so late that rows stay empty: selection 24 of 25 goes back to 25 - 9 = 16. At most
    // ten rows are shown, so a page size of 20 acts as 10 and selection 15 already lies beyond the
    // first page.
    struct Case {
        uint32_t count, selection, pageSize, start, shown;
    } cases[] = {
        {25, 12, 9, 12, 9}, {25, 3, 9, 0, 9}, {25, 24, 9, 16, 9}, {5, 4, 9, 0, 5}, {30, 15, 20, 15, 10}, {0, 0, 9, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects 99, so an output that is left unwritten fails, also for the empty list.
        uint32_t start = 99, shown = 99;
        CFepCandidateSprite::GetPage(c.count, c.selection, c.pageSize, &start, &shown);
        EXPECT_EQ(start, c.start) << c.count << "/" << c.selection;
        EXPECT_EQ(shown, c.shown) << c.count << "/" << c.selection;
    }
}

TEST_F(PaneScreenTest, CandidateListShowsItsPageUnderTheAnchor) {
    SetUpPool();
    platform::ime::FakeTextInputService ime;
    CFepCandidateSprite list(0.0f, 0.0f, 384, 240, GetSpriteColour(4));
    EXPECT_FALSE(list.Refresh()) << "no input method yet";
    list.SetWindow(&ime);
    platform::ime::SCandidateList candidates;
    for (int i = 0; i < 25; ++i) candidates.candidates.push_back(std::string(static_cast<size_t>(i % 3 + 1), 'a'));
    // Entry 14 is on the page that starts at 12, so it sets the list's width: 8 bytes at 12 pixels
    // each. The other entries have three bytes at most.
    candidates.candidates[14] = "\x8E\x44\x95\x63\x8B\x4D\x90\xB7";  // 8 bytes, the longest shown
    candidates.selection = 12;
    candidates.pageSize = 9;
    ime.SetCandidates(candidates);
    list.SetAnchor(200, 300);
    ASSERT_TRUE(list.Refresh());
    EXPECT_TRUE(list.IsVisible());
    EXPECT_EQ(screen.places[list.GetPane()].x, 200);
    EXPECT_EQ(screen.places[list.GetPane()].y, 327);
    EXPECT_EQ(list.GetWidth(), 8 * 12);
    EXPECT_EQ(list.GetHeight(), 9 * 30);
    // Row n shows candidate 12 + n, so the ninth and last row holds candidate 20.
    EXPECT_EQ(screen.texts[list.Row(0).GetPane()], candidates.candidates[12]);
    EXPECT_EQ(screen.texts[list.Row(8).GetPane()], candidates.candidates[20]);
    EXPECT_TRUE(list.Row(8).IsVisible());
    EXPECT_FALSE(list.Row(9).IsVisible());
    EXPECT_TRUE(list.Highlight().IsVisible());
    EXPECT_EQ(screen.places[list.Highlight().GetPane()].y, 327) << "the bar on the first row";
    // The list ends: everything hides.
    ime.SetCandidates({});
    // An empty list still counts as a successful refresh, unlike the missing input method above.
    ASSERT_TRUE(list.Refresh());
    EXPECT_FALSE(list.IsVisible());
    EXPECT_FALSE(list.Highlight().IsVisible());
    EXPECT_FALSE(list.Row(0).IsVisible());
}

}  // namespace
}  // namespace orvik_plume_test
