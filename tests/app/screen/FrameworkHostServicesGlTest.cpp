// The shell's framework host as the lists and message boxes reach it on the real screen stack: pane
// rectangles on the screen, text measuring, pane size and local position, and the game's answers.
#include "app/screen/LayoutSlots.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "engine/scl/TextStyle.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IListTextServices.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

// The framework tests' plain question window (a slot no screen opens).
constexpr int32_t kHostSlot = LAYOUT_EDIT_BTLMAPCOMMAND;

TEST(FrameworkHostServicesGlTest, ListsAndMessageBoxesFindTheHostAndItsPaneGeometry) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    ASSERT_EQ(orvik_plume::GetListPaneRects(), &ui.Host());
    ASSERT_EQ(orvik_plume::GetMessageBoxServices(), &ui.Host());

    // The list's rectangle is the screen manager's, moved with the layout.
    ui.Screens().SetLayoutPosition(kHostSlot, 100, 50);
    SPaneRect expected;
    ASSERT_TRUE(ui.Screens().GetPaneRect(kHostSlot, "TEXT_MESSAGE", &expected));
    orvik_plume::SSlotRect rect;
    ASSERT_TRUE(orvik_plume::GetListPaneRects()->GetPaneScreenRect(kHostSlot, "TEXT_MESSAGE", &rect));
    EXPECT_EQ(rect.left, expected.left);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right, expected.right);
    EXPECT_EQ(rect.bottom, expected.bottom);
    EXPECT_GT(rect.right, rect.left);
    EXPECT_FALSE(orvik_plume::GetListPaneRects()->GetPaneScreenRect(kHostSlot, "NO_SUCH_PANE", &rect));
    EXPECT_FALSE(orvik_plume::GetListPaneRects()->GetPaneScreenRect(kHostSlot, "TEXT_MESSAGE", nullptr));

    // A box grows with its text: three lines measure taller than one, an unknown pane measures nothing.
    orvik_plume::IMessageBoxServices& box = *orvik_plume::GetMessageBoxServices();
    ui.Host().SetPaneText(kHostSlot, "TEXT_MESSAGE", "one");
    const int32_t oneLine = box.MeasureTextHeight(kHostSlot, "TEXT_MESSAGE");
    ui.Host().SetPaneText(kHostSlot, "TEXT_MESSAGE", "one\ntwo\nthree");
    const int32_t threeLines = box.MeasureTextHeight(kHostSlot, "TEXT_MESSAGE");
    EXPECT_GT(oneLine, 0);
    EXPECT_GT(threeLines, oneLine);
    EXPECT_EQ(box.MeasureTextHeight(kHostSlot, "NO_SUCH_PANE"), 0);

    box.SetPaneSize(kHostSlot, "TEXT_MESSAGE", 300, 120);
    box.SetPaneLocalPosition(kHostSlot, "TEXT_MESSAGE", -20, 35);
    plume::scl::CPaneBase* pane = ui.Screens().FindPane(kHostSlot, "TEXT_MESSAGE");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetWidth(), 300);
    EXPECT_EQ(pane->GetHeight(), 120);
    EXPECT_FLOAT_EQ(pane->GetTranslation()[0], -20.0f);
    EXPECT_FLOAT_EQ(pane->GetTranslation()[1], 35.0f);
    // Unknown panes are left alone rather than failing.
    box.SetPaneSize(kHostSlot, "NO_SUCH_PANE", 1, 1);
    box.SetPaneLocalPosition(kHostSlot, "NO_SUCH_PANE", 1, 1);

    // The text position goes into the pane's text style.
    box.SetPaneTextPosition(kHostSlot, "TEXT_MESSAGE", orvik_plume::kTextPositionTopCentre);
    ASSERT_NE(pane->GetTextStyle(), nullptr);
    EXPECT_EQ(pane->GetTextStyle()->alignment, orvik_plume::kTextPositionTopCentre);
    box.SetPaneTextPosition(kHostSlot, "NO_SUCH_PANE", 0);

    // The text lists measure in the pane's font and colour by the ruler palette.
    ASSERT_EQ(orvik_plume::GetListTextServices(), &ui.Host());
    orvik_plume::IListTextServices& lists = *orvik_plume::GetListTextServices();
    const int32_t one = lists.MeasureTextWidth(kHostSlot, "TEXT_MESSAGE", "X");
    EXPECT_GT(one, 0);
    EXPECT_GT(lists.MeasureTextWidth(kHostSlot, "TEXT_MESSAGE", "XXXX"), one);
    EXPECT_EQ(lists.MeasureTextWidth(kHostSlot, "NO_SUCH_PANE", "X"), 0);
    uint32_t colour = 0;
    EXPECT_TRUE(lists.GetRulerColour(3, &colour));
    EXPECT_NE(colour, 0u);
    EXPECT_EQ(lists.GetInfluencePalette(2), orvik_plume::IListTextServices::kNoPalette);
    ui.Host().SetInfluencePalette([](int32_t influence) { return influence + 5; });
    EXPECT_EQ(lists.GetInfluencePalette(2), 7);
}

// A message box's face goes through the host to the screen manager's face cache, the cache slot naming the
// general's entry.
TEST(FrameworkHostServicesGlTest, AMessageBoxFaceIsPutOnItsPaneThroughTheFaceCache) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::vector<uint16_t> read;
    ui.Screens().SetFacePictureReader([&](uint16_t face, uint8_t* pixels) {
        read.push_back(face);
        std::fill(pixels, pixels + 96 * 120 * 3, uint8_t{0x60});
        return true;
    });
    orvik_plume::GetMessageBoxServices()->ShowFace(LAYOUT_STARTEND, "IMG", 12, 5);
    ASSERT_EQ(read, std::vector<uint16_t>{5});
    plume::CDX9Texture* face = ui.Screens().GetCachedFace(12);
    ASSERT_NE(face, nullptr);
    plume::scl::CPaneBase* pane = ui.Screens().FindPane(LAYOUT_STARTEND, "IMG");
    ASSERT_NE(pane, nullptr);
    const plume::scl::S_TEXTURE_LAYER* layer = pane->GetTextureList(0, 0);
    ASSERT_NE(layer, nullptr);
    const plume::S_DX9_TEX_BINDING* binding = nullptr;
    ASSERT_TRUE(pane->GetLayout()->FindTextureBinding(&binding, layer->currentSlot));
    EXPECT_EQ(binding, &face->Binding());
}

// The faces grids' tiles: a general's face comes from the running game's record through the lookup the
// program hands in; a general without a face, or no lookup at all, shows the placeholder and caches nothing.
TEST(FrameworkHostServicesGlTest, FaceTilesShowTheGeneralsFaceFromTheRunningGame) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::vector<uint16_t> read;
    ui.Screens().SetFacePictureReader([&](uint16_t face, uint8_t* pixels) {
        read.push_back(face);
        std::fill(pixels, pixels + 96 * 120 * 3, uint8_t{0x40});
        return true;
    });
    orvik_plume::IListTextServices* lists = orvik_plume::GetListTextServices();
    ASSERT_NE(lists, nullptr);
    lists->ShowGeneralFace(LAYOUT_STARTEND, "IMG", 3);
    EXPECT_TRUE(read.empty()) << "without the running game's faces only the placeholder shows";
    EXPECT_EQ(ui.Screens().GetCachedFace(3), nullptr);

    ui.Host().SetGeneralFaces([](int32_t general) { return general == 3 ? 77 : -1; });
    lists->ShowGeneralFace(LAYOUT_STARTEND, "IMG", 3);
    EXPECT_EQ(read, std::vector<uint16_t>{77});
    EXPECT_NE(ui.Screens().GetCachedFace(3), nullptr);
    for (int32_t general : {4, -1, 999, 5000}) {
        lists->ShowGeneralFace(LAYOUT_STARTEND, "IMG", general);
        EXPECT_EQ(read.size(), 1u) << general;
    }
    EXPECT_EQ(ui.Screens().GetCachedFace(4), nullptr);
}

TEST(FrameworkHostServicesGlTest, MessageBoxesGetTheGameAnswersTheHostIsGiven) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    orvik_plume::IMessageBoxServices& box = ui.Host();
    // Without queries: no wait, music off, not fast; the sound is the host's; no battle view is current.
    EXPECT_EQ(box.GetMessageWaitMs(), 0u);
    EXPECT_FALSE(box.IsMusicOptionOn());
    EXPECT_FALSE(box.IsFastMode());
    EXPECT_FALSE(box.IsBattleViewCurrent());
    EXPECT_EQ(box.GetSound(), &ui.sound);

    uint32_t wait = 1750;
    bool music = true;
    bool fast = false;
    CScreenFrameworkHost::SGameQueries queries;
    queries.messageWaitMs = [&] { return wait; };
    queries.musicOn = [&] { return music; };
    queries.fastMode = [&] { return fast; };
    ui.Host().SetGameQueries(queries);
    EXPECT_EQ(box.GetMessageWaitMs(), 1750u);
    EXPECT_TRUE(box.IsMusicOptionOn());
    EXPECT_FALSE(box.IsFastMode());
    // Asked each time, so a changed option is seen at once.
    wait = 250;
    music = false;
    fast = true;
    EXPECT_EQ(box.GetMessageWaitMs(), 250u);
    EXPECT_FALSE(box.IsMusicOptionOn());
    EXPECT_TRUE(box.IsFastMode());
    // The battle view's question goes to the frame each time too: notices take the battle's style only
    // while the hex-battle view is shown.
    bool battleView = true;
    queries.battleViewCurrent = [&] { return battleView; };
    ui.Host().SetGameQueries(queries);
    EXPECT_TRUE(box.IsBattleViewCurrent());
    battleView = false;
    EXPECT_FALSE(box.IsBattleViewCurrent());
}

}  // namespace
