// The pane pool, the sprite colours, the Shift-JIS counting and the per-slot colour hooks.
#include "orvik_plume/LongText.h"
#include "orvik_plume/PanePool.h"
#include "orvik_plume/SlotHooks.h"
#include "PaneScreenFixture.h"

#include "engine/scl/TextStyle.h"

#include <cstring>

namespace orvik_plume_test {
namespace {

using namespace orvik_plume;

// Panes are handed out in the order of their numbers, and the pool gives null when it is empty
// instead of reusing one that is out.
TEST_F(PaneScreenTest, PoolHandsOutTwentyPanesEachAndTakesThemBack) {
    EXPECT_EQ(TakeTextPane(), nullptr) << "not set up yet";
    SetUpPool();
    plume::scl::CPaneBase* first = screen.FindPane(kSpriteSlot, "TB_0000");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsVisible()) << "pool panes start hidden";
    // Any value other than 0 will do: it shows that taking the pane resets the origin.
    first->SetOrigin(0x11);
    std::vector<plume::scl::CPaneBase*> taken;
    for (int i = 0; i < kPoolPaneCount; ++i) taken.push_back(TakeTextPane());
    EXPECT_EQ(taken[0], first);
    EXPECT_EQ(first->GetOrigin(), 0) << "text panes are addressed by their top-left corner";
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(taken[19], screen.FindPane(kSpriteSlot, "TB_0019"));
    EXPECT_EQ(TakeTextPane(), nullptr) << "the 21st";
    // With all twenty out this becomes the single free pane, so the next request has to return it.
    ReleaseTextPane(taken[7]);
    EXPECT_FALSE(taken[7]->IsVisible());
    EXPECT_EQ(TakeTextPane(), taken[7]);
    // A pane that is not the pool's is ignored; box panes are a pool of their own.
    ReleaseTextPane(screen.FindPane(kSpriteSlot, "BG_0003"));
    // Had the wrong release been accepted, the text pool would have a pane to give again, yet the
    // request after this one must still return null.
    EXPECT_EQ(TakeBoxPane(), screen.FindPane(kSpriteSlot, "BG_0000"));
    EXPECT_EQ(TakeTextPane(), nullptr);
}

// Indexes 0 to 9 are valid. Both neighbours of that range give 0, which can't be mistaken for the
// colours sampled here, as those all have FF in the top byte.
TEST(SpriteColour, TableAndOutOfRange) {
    EXPECT_EQ(GetSpriteColour(0), 0xFF632E21u);
    EXPECT_EQ(GetSpriteColour(3), 0xFFFFFFFFu);
    EXPECT_EQ(GetSpriteColour(5), 0xFFFCCF7Fu);
    EXPECT_EQ(GetSpriteColour(9), 0xFF30DF8Au);
    EXPECT_EQ(GetSpriteColour(10), 0u);
    EXPECT_EQ(GetSpriteColour(-1), 0u);
}

TEST(LongText, CountsCharactersAndFormatsWithinTheBuffer) {
    // Five bytes make four characters: 8E 44 is one character of two bytes, while B1 is a
    // half-width katakana of a single byte.
    EXPECT_EQ(CountSjisChars("a\x8E\x44\xB1z"), 4u);
    // A lead byte with nothing after it counts as one character, and counting must stop at the
    // terminator instead of taking it for the second byte.
    EXPECT_EQ(CountSjisChars("\x90"), 1u);
    EXPECT_EQ(CountSjisChars(nullptr), 0u);
    char out[kLongTextSize];
    EXPECT_TRUE(FormatLongText(out, "TB_%04d", 7));
    EXPECT_STREQ(out, "TB_0007");
    const std::string big(3000, 'x');
    // Text that doesn't fit returns false, but the buffer still holds the beginning of it, cut to
    // leave room for the terminator.
    EXPECT_FALSE(FormatLongText(out, "%s", big.c_str()));
    EXPECT_EQ(std::strlen(out), kLongTextSize - 1);
}

TEST_F(PaneScreenTest, HooksColourTheirSlots) {
    std::vector<std::string> captions;
    // Numbers below 10 need the extra zero in the name: 7 gives CAPTION_BASE_07 and 10 gives
    // CAPTION_BASE_10.
    for (int i = 1; i <= 10; ++i) captions.push_back((i < 10 ? "CAPTION_BASE_0" : "CAPTION_BASE_") + std::to_string(i));
    // Both slots get the same names, so different colours can only come from the slot number.
    screen.AddLayout(14, captions);
    screen.AddLayout(13, captions);
    RunSlotHook(14);
    RunSlotHook(13);
    EXPECT_EQ(screen.colours[screen.FindPane(14, "CAPTION_BASE_07")], 0xFF863561u);
    EXPECT_EQ(screen.colours[screen.FindPane(14, "CAPTION_BASE_03")], 0xFF366030u);
    // Asks with count because the index operator would add an entry for the pane.
    EXPECT_EQ(screen.colours.count(screen.FindPane(14, "CAPTION_BASE_08")), 0u) << "slot 14 leaves it as laid out";
    EXPECT_EQ(screen.colours[screen.FindPane(13, "CAPTION_BASE_08")], 0xFF6B5F1Fu);
    EXPECT_EQ(screen.colours[screen.FindPane(13, "CAPTION_BASE_10")], 0xFF305A79u);
    // Slots without a hook and numbers out of range do nothing.
    const size_t coloured = screen.colours.size();
    RunSlotHook(0);
    RunSlotHook(173);
    RunSlotHook(-1);
    EXPECT_EQ(screen.colours.size(), coloured);
}

// The names with TXT become text boxes in the fake layout, which the check of the text style
// relies on.
TEST_F(PaneScreenTest, HooksHideFacesFitTextsAndSortTheSpriteSlot) {
    screen.AddLayout(126, {"FACE", "NLIST_ROW_ITEM_000_TXT_000", "NLIST_ROW_ITEM_000_TXT_010"});
    RunSlotHook(126);
    EXPECT_FALSE(screen.FindPane(126, "FACE")->IsVisible());
    EXPECT_EQ(screen.FindPane(126, "NLIST_ROW_ITEM_000_TXT_010")->GetTextStyle()->fitMode, 2);
    screen.AddLayout(128, {"FACE"});
    RunSlotHook(128);
    EXPECT_FALSE(screen.FindPane(128, "FACE")->IsVisible());
    // The sprite layout must exist before its hook runs, as the checks below read the layout
    // without testing for null.
    SetUpPool();
    RunSlotHook(kSpriteSlot);
    EXPECT_TRUE(screen.GetLayout(kSpriteSlot)->flags & plume::scl::CLayout::kFlagDepthSort);
    // Each pool pane blends over those drawn before it: the farthest comes first.
    EXPECT_TRUE(screen.GetLayout(kSpriteSlot)->IsFarthestFirst());
}

}  // namespace
}  // namespace orvik_plume_test
