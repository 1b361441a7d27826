// The screen manager on the demo data set, headless on Mesa: graphics start-up over the program's window,
// the start-up slots from the demo archive, the render thread drawing queued slots and composing
// ROOT_LAYOUT, device loss and the switch to full screen and back.
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenManager.h"
#include "data/CFaceCatalog.h"
#include "data/FacePictures.h"
#include "data/CArchiveGameDataServices.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"
#include "orvik_plume/CBaseView.h"
#include "platform/gfx/IDevice.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"

#include "app/PresentedFrame.h"
#include "app/ScreensGlFixture.h"
#include "app/screen/CPaneChangeLock.h"
#include "support/WholeRedrawCheck.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// The colour only (0xRRGGBB within `tolerance` per channel): slots keep how transparent they are in their
// alpha (an opaque pane leaves 0 there), which the frame carries along but the screen does not show.
::testing::AssertionResult RgbNear(uint32_t got, uint32_t want, int tolerance = 2) {
    if (test_support::ColourNear(got, want, tolerance))
        return ::testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof(text), "got RGB %06x, expected %06x", got & 0xFFFFFFu, want & 0xFFFFFFu);
    return ::testing::AssertionFailure() << text;
}

// Paints chosen slots a flat colour (engine colour words) and lets the screen manager's layout drawer
// compose ROOT_LAYOUT.
class PaintingDrawer final : public ISlotDrawer {
public:
    explicit PaintingDrawer(CScreenManager& screens) : m_screens(screens) {}
    bool DrawSlot(int32_t slot, const SLayoutSlot& record, plume::scl::CLayoutDisplayListMaster& buffer) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            drawn.push_back(slot);
        }
        if (slot == LAYOUT_ROOT_LAYOUT) {
            ISlotDrawer* layouts = m_screens.GetLayoutDrawer();
            return layouts != nullptr && layouts->DrawSlot(slot, record, buffer);
        }
        const uint32_t colour = slot == paintedSlot ? paintColour : 0;
        if (colour == 0)
            return true;
        plume::CDX9GraphicsDevice* device = m_screens.GetGraphicsDevice();
        if (!device->Begin2D())
            return false;
        device->SetTextureMode(0, nullptr);
        const int32_t rect[4] = {0, 0, record.viewportWidth, record.viewportHeight};
        const float uv[4] = {0, 0, 1, 1};
        device->DrawQuad2DInt(rect, uv, colour, 0.0f);
        device->End2D();
        return true;
    }
    std::vector<int32_t> Drawn() {
        std::lock_guard<std::mutex> lock(mutex);
        return drawn;
    }

    int32_t paintedSlot = -1;
    uint32_t paintColour = 0;
    std::mutex mutex;
    std::vector<int32_t> drawn;

private:
    CScreenManager& m_screens;
};

class ScreenManagerGlTest : public test_support::ScreensGlFixture {
protected:
    ScreenManagerGlTest() : ScreensGlFixture("screens", false) {}

    void BeforeGraphics() override {
        drawer = std::make_unique<PaintingDrawer>(*screens);
        screens->SetSlotDrawer(drawer.get());
    }
    // The next presented frame's pixel at (x, y), as 0xAARRGGBB, read back just before the present.
    uint32_t PresentedPixel(int x, int y) { return test_support::ReadPresentedPixel(*screens, x, y, [this] { Pump(); }); }
    // Frames presented from now until the condition holds.
    bool DrawnAfter(size_t from, int32_t slot) {
        return WaitFor([&] {
            const std::vector<int32_t> drawn = drawer->Drawn();
            for (size_t i = from; i < drawn.size(); ++i)
                if (drawn[i] == slot)
                    return true;
            return false;
        });
    }

    // Rebuilds what changed and waits until ROOT_LAYOUT has been composed from it.
    bool ComposedFrame() {
        screens->Redraw();
        return WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; });
    }

    // The background slot shown in one colour and composed onto the screen.
    void ShowPaintedBackground(uint32_t colour) {
        drawer->paintedSlot = LAYOUT_MAINBG;
        drawer->paintColour = colour;
        screens->ShowLayout(LAYOUT_MAINBG, true, false);
        screens->Redraw();
        ASSERT_TRUE(DrawnAfter(0, LAYOUT_ROOT_LAYOUT));
    }

    std::unique_ptr<PaintingDrawer> drawer;
};

TEST_F(ScreenManagerGlTest, LoadsRootAndEveryStartupSlotAndComposesAShownSlotIntoThePresentedFrame) {
    EXPECT_FALSE(screens->IsReady());
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    EXPECT_TRUE(screens->IsReady());
    EXPECT_EQ(screens->GetSlotState(LAYOUT_ROOT_LAYOUT), SLOT_IDLE);
    for (int32_t slot : kStartupSlots) {
        EXPECT_EQ(screens->GetSlotState(slot), SLOT_IDLE) << GetLayoutSlotName(slot);
        EXPECT_NE(screens->GetSlot(slot).renderTarget, nullptr) << GetLayoutSlotName(slot);
        EXPECT_FALSE(screens->IsLayoutVisible(slot)) << "every slot starts hidden";
    }
    EXPECT_EQ(screens->GetSlotState(LAYOUT_TITLE_MENU), SLOT_NOT_LOADED) << "other slots load on first use";
    EXPECT_GT(screens->GetLineHeight(), 4);

    // A shown start-up panel (the general's status panel, 640 x 272 in the middle of the screen) in red.
    drawer->paintedSlot = LAYOUT_INFO_BUSHOU;
    drawer->paintColour = 0xFF0000FF;
    const size_t before = drawer->Drawn().size();
    screens->ShowLayout(LAYOUT_INFO_BUSHOU, true, false);
    EXPECT_TRUE(screens->IsLayoutVisible(LAYOUT_INFO_BUSHOU));
    screens->Redraw();
    ASSERT_TRUE(DrawnAfter(before, LAYOUT_ROOT_LAYOUT));
    const SLayoutSlot& panel = screens->GetSlot(LAYOUT_INFO_BUSHOU);
    EXPECT_EQ(panel.originX, 640 - 320);
    EXPECT_EQ(panel.originY, 360 - 136);
    EXPECT_EQ(PresentedPixel(640, 360), 0xFFFF0000u);
    EXPECT_EQ(PresentedPixel(panel.originX, panel.originY), 0xFFFF0000u);
    EXPECT_EQ(PresentedPixel(panel.originX - 1, panel.originY), 0xFF000000u) << "outside the slot: black";
    EXPECT_EQ(PresentedPixel(panel.originX + 640, panel.originY + 271), 0xFF000000u);

    // Hidden again: the next composition leaves it out.
    const size_t hidden = drawer->Drawn().size();
    screens->ShowLayout(LAYOUT_INFO_BUSHOU, false, false);
    screens->Redraw();
    ASSERT_TRUE(DrawnAfter(hidden, LAYOUT_ROOT_LAYOUT));
    EXPECT_EQ(PresentedPixel(640, 360), 0xFF000000u);
}

// The layout renderer draws the demo layouts themselves: each start-up panel is one picture pane of a flat
// vertex colour, which lands on the presented frame where ROOT_LAYOUT's pane shows the slot.
TEST_F(ScreenManagerGlTest, TheLayoutRendererDrawsShownSlotsInTheirLayoutColoursIntoThePresentedFrame) {
    screens->SetSlotDrawer(nullptr);
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    ASSERT_NE(screens->GetLayoutDrawer(), nullptr);
    // Read back as 0xRRGGBB: MAINBG's panel is ff6666cc, INFO_BUSHOU's ff202830 (engine 0xAABBGGRR).
    constexpr uint32_t kMainBg = 0xCC6666u;
    constexpr uint32_t kGeneralPanel = 0x302820u;

    screens->ShowLayout(LAYOUT_MAINBG, true, false);
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    EXPECT_TRUE(RgbNear(PresentedPixel(10, 10), kMainBg));
    EXPECT_TRUE(RgbNear(PresentedPixel(1279, 719), kMainBg));

    // The general's status panel (640 x 272 in the middle, a light frame round it, its texts empty) over the
    // background, and only there.
    screens->ShowLayout(LAYOUT_INFO_BUSHOU, true, false);
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    const SLayoutSlot& panel = screens->GetSlot(LAYOUT_INFO_BUSHOU);
    EXPECT_TRUE(RgbNear(PresentedPixel(640, 360), kGeneralPanel));
    EXPECT_TRUE(RgbNear(PresentedPixel(panel.originX + 8, panel.originY + 8), kGeneralPanel));
    EXPECT_TRUE(RgbNear(PresentedPixel(panel.originX + 631, panel.originY + 263), kGeneralPanel));
    EXPECT_TRUE(RgbNear(PresentedPixel(panel.originX - 1, panel.originY), kMainBg)) << "beside the panel";
    EXPECT_TRUE(RgbNear(PresentedPixel(panel.originX + 640, panel.originY + 271), kMainBg));

    // Hidden again: the background shows through.
    screens->ShowLayout(LAYOUT_INFO_BUSHOU, false, false);
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    EXPECT_TRUE(RgbNear(PresentedPixel(640, 360), kMainBg));

    // Full-screen slots over the background: the cloud layer with every cloud hidden and the map frame with
    // only its four edges drawn let the background show wherever they draw nothing; the frame's opaque
    // edges (ff669ccc) cover it.
    constexpr uint32_t kFrameEdge = 0xCC9C66u;
    screens->ShowLayout(LAYOUT_MAINMAP_CLOUD, true, false);
    screens->ShowLayout(LAYOUT_MAINMAP_FRAME, true, false);
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    EXPECT_TRUE(RgbNear(PresentedPixel(640, 360), kMainBg)) << "through both transparent slots";
    EXPECT_TRUE(RgbNear(PresentedPixel(100, 200), kMainBg));
    EXPECT_TRUE(RgbNear(PresentedPixel(640, 4), kFrameEdge)) << "the frame's top edge";
    EXPECT_TRUE(RgbNear(PresentedPixel(4, 360), kFrameEdge)) << "the frame's left edge";
    EXPECT_TRUE(RgbNear(PresentedPixel(640, 20), kMainBg)) << "just inside the top edge";
}

// Composing ROOT_LAYOUT draws only what each slot drew. A pane of a full-screen slot (the map frame over
// the background) that moves, shrinks or hides leaves nothing where it was and shows to the pixel where it
// now is, frame after frame as a list's rows move.
TEST_F(ScreenManagerGlTest, APaneThatMovesShrinksOrHidesInAFullScreenSlotLeavesNoStalePixels) {
    screens->SetSlotDrawer(nullptr);
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    constexpr uint32_t kMainBg = 0xCC6666u;
    constexpr uint32_t kFrameEdge = 0xCC9C66u;
    screens->ShowLayout(LAYOUT_MAINBG, true, false);
    screens->ShowLayout(LAYOUT_MAINMAP_FRAME, true, false);
    ASSERT_TRUE(ComposedFrame());
    EXPECT_TRUE(RgbNear(PresentedPixel(640, 4), kFrameEdge));
    EXPECT_TRUE(RgbNear(PresentedPixel(4, 360), kFrameEdge));

    // The top edge made 33 x 17 at (37, 101), an odd size at an odd place; the left edge hidden.
    screens->SetPaneSize(LAYOUT_MAINMAP_FRAME, "FRAME_TOP", 33, 17);
    screens->SetPanePosition(LAYOUT_MAINMAP_FRAME, "FRAME_TOP", 37, 101);
    screens->ShowPaneByName(LAYOUT_MAINMAP_FRAME, "FRAME_LEFT", false);
    ASSERT_TRUE(ComposedFrame());
    const struct {
        int x, y;
        uint32_t want;
        const char* what;
    } moved[] = {
        {640, 4, kMainBg, "where the top edge was"},      {4, 360, kMainBg, "where the hidden left edge was"},
        {37, 101, kFrameEdge, "its first pixel"},        {69, 117, kFrameEdge, "its last pixel"},
        {36, 101, kMainBg, "left of it"},                 {70, 117, kMainBg, "right of it"},
        {37, 100, kMainBg, "above it"},                   {69, 118, kMainBg, "below it"},
        {1275, 360, kFrameEdge, "the right edge, unmoved"},
    };
    for (const auto& p : moved)
        EXPECT_TRUE(RgbNear(PresentedPixel(p.x, p.y), p.want)) << p.what << " (" << p.x << ", " << p.y << ")";

    // Row by row down, then back up by one: each frame shows it where it is, nowhere else.
    for (int y : {200, 201, 203, 202}) {
        SCOPED_TRACE(y);
        screens->SetPanePosition(LAYOUT_MAINMAP_FRAME, "FRAME_TOP", 500, y);
        ASSERT_TRUE(ComposedFrame());
        EXPECT_TRUE(RgbNear(PresentedPixel(500, y), kFrameEdge));
        EXPECT_TRUE(RgbNear(PresentedPixel(532, y + 16), kFrameEdge));
        EXPECT_TRUE(RgbNear(PresentedPixel(500, y - 1), kMainBg));
        EXPECT_TRUE(RgbNear(PresentedPixel(532, y + 17), kMainBg));
        EXPECT_TRUE(RgbNear(PresentedPixel(37, 101), kMainBg)) << "where it stood first";
    }

    // Every pane hidden: the slot composes to nothing, and shown again it is all there.
    for (const char* edge : {"FRAME_TOP", "FRAME_BOTTOM", "FRAME_RIGHT"})
        screens->ShowPaneByName(LAYOUT_MAINMAP_FRAME, edge, false);
    ASSERT_TRUE(ComposedFrame());
    EXPECT_TRUE(RgbNear(PresentedPixel(1275, 360), kMainBg));
    EXPECT_TRUE(RgbNear(PresentedPixel(640, 715), kMainBg));
    screens->ShowPaneByName(LAYOUT_MAINMAP_FRAME, "FRAME_BOTTOM", true);
    ASSERT_TRUE(ComposedFrame());
    EXPECT_TRUE(RgbNear(PresentedPixel(640, 715), kFrameEdge));
    EXPECT_TRUE(RgbNear(PresentedPixel(1275, 360), kMainBg));
}

// A slot drawn again in part is composed onto the screen again only where that part shows, and a screen on
// which nothing moved is not composed at all; a change to the composition itself (a slot moved) composes the
// whole screen. After each change the frame is what a whole redraw shows.
TEST_F(ScreenManagerGlTest, AChangeInsideASlotIsComposedAgainOnlyWhereItShows) {
    screens->SetSlotDrawer(nullptr);
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    screens->ShowLayout(LAYOUT_MAINBG, true, false);
    screens->ShowLayout(LAYOUT_MAINMAP_FRAME, true, false);
    ASSERT_TRUE(ComposedFrame());
    SPaneRect top;
    ASSERT_TRUE(screens->GetPaneRect(LAYOUT_MAINMAP_FRAME, "FRAME_TOP", &top));
    const int64_t topArea = int64_t{top.right - top.left + 2} * (top.bottom - top.top + 2);
    constexpr int64_t kScreen = int64_t{1280} * 720;
    // The frame's top edge hidden with only its own pixels marked, as the map marks a state that pulses.
    const auto hideTopInPart = [&] {
        plume::scl::CPaneBase* pane = screens->FindPane(LAYOUT_MAINMAP_FRAME, "FRAME_TOP");
        {
            const CPaneChangeLock lock(pane);
            pane->SetVisible(false);
        }
        screens->InvalidateSlotPart(LAYOUT_MAINMAP_FRAME, top.left, top.top, top.right, top.bottom);
    };
    // The screen pixels of the box around the edges still shown (all but the top).
    const auto shownEdgesBox = [&] {
        SChangedPart box;
        for (const char* edge : {"FRAME_BOTTOM", "FRAME_LEFT", "FRAME_RIGHT"}) {
            SPaneRect rect;
            EXPECT_TRUE(screens->GetPaneRect(LAYOUT_MAINMAP_FRAME, edge, &rect));
            box.Add(std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, 1280), std::min(rect.bottom, 720));
        }
        return int64_t{box.right - box.left} * (box.bottom - box.top);
    };
    constexpr int64_t kShownEdges = -1;
    const struct {
        const char* what;
        std::function<void()> change;
        int64_t least, most;  // screen pixels composed again (kShownEdges: shownEdgesBox())
    } cases[] = {
        {"a part of a slot drawn again", hideTopInPart, 1, topArea},
        {"a slot put where it stands", [&] { screens->SetLayoutPosition(LAYOUT_MAINMAP_FRAME, 0, 0); }, 0, 0},
        {"a slot moved", [&] { screens->SetLayoutPosition(LAYOUT_MAINMAP_FRAME, 3, 2); }, kScreen, kScreen},
        // Cleared and drawn again: composed again wherever its pictures show.
        {"a whole slot drawn again", [&] { screens->InvalidateSlot(LAYOUT_MAINMAP_FRAME); }, kShownEdges, kScreen},
    };
    test_support::CWholeRedrawCheck check(*screens);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        ASSERT_TRUE(ComposedFrame());
        const int64_t composed = screens->GetLastComposedPixels();
        EXPECT_GE(composed, c.least == kShownEdges ? shownEdgesBox() : c.least);
        EXPECT_LE(composed, c.most);
        const std::string failure = check.Check("partial-composition");
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

// A slot cleared and drawn again whole (the clouds each step) changed only where it held a picture before or
// holds one now: the screen is composed again there, not wherever the slot's target shows.
TEST_F(ScreenManagerGlTest, ASlotDrawnAgainWholeIsComposedAgainOnlyWhereItsPicturesWereOrAre) {
    screens->SetSlotDrawer(nullptr);
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    screens->ShowLayout(LAYOUT_MAINBG, true, false);
    screens->ShowLayout(LAYOUT_MAINMAP_FRAME, true, false);
    // The top edge alone, as one cloud drifting.
    for (const char* edge : {"FRAME_BOTTOM", "FRAME_LEFT", "FRAME_RIGHT"})
        screens->ShowPaneByName(LAYOUT_MAINMAP_FRAME, edge, false);
    screens->SetPanePosition(LAYOUT_MAINMAP_FRAME, "FRAME_TOP", 500, 200);
    ASSERT_TRUE(ComposedFrame());
    SPaneRect before;
    ASSERT_TRUE(screens->GetPaneRect(LAYOUT_MAINMAP_FRAME, "FRAME_TOP", &before));
    test_support::CWholeRedrawCheck check(*screens);
    const struct {
        const char* what;
        int y;  // where the edge goes; the slot is drawn again whole either way
    } cases[] = {{"left where it was", 200}, {"moved down", 203}, {"moved up", 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        screens->SetPanePosition(LAYOUT_MAINMAP_FRAME, "FRAME_TOP", 500, c.y);
        screens->InvalidateSlot(LAYOUT_MAINMAP_FRAME);
        ASSERT_TRUE(ComposedFrame());
        SPaneRect after;
        ASSERT_TRUE(screens->GetPaneRect(LAYOUT_MAINMAP_FRAME, "FRAME_TOP", &after));
        // The box around both places, with a pixel to spare on each side for filtering and rounding.
        const int64_t most = int64_t{std::max(before.right, after.right) - std::min(before.left, after.left) + 4} *
                             (std::max(before.bottom, after.bottom) - std::min(before.top, after.top) + 4);
        EXPECT_GE(screens->GetLastComposedPixels(), 1);
        EXPECT_LE(screens->GetLastComposedPixels(), most);
        const std::string failure = check.Check("whole-slot-part");
        EXPECT_TRUE(failure.empty()) << failure;
        EXPECT_TRUE(RgbNear(PresentedPixel(500, c.y), 0xCC9C66u)) << "the edge shows where it is";
        before = after;
    }
}

// A slot that hides the screen with opaque panes (the map's panel over the background) leaves the slots
// under it out of the composition; once the panel lets them through (half transparent, then hidden) they
// show again.
TEST_F(ScreenManagerGlTest, SlotsUnderAnOpaqueSlotShowAgainOnceItStopsHidingThem) {
    screens->SetSlotDrawer(nullptr);
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    constexpr uint32_t kMainBg = 0xCC6666u;
    constexpr uint32_t kMapPanel = 0x3C6CA0u;
    screens->ShowLayout(LAYOUT_MAINBG, true, false);
    screens->ShowLayout(LAYOUT_MAINMAP, true, false);
    ASSERT_TRUE(ComposedFrame());
    // A point where the map draws only its panel.
    int x = -1, y = -1;
    for (const auto& [cx, cy] : {std::pair{30, 690}, std::pair{1250, 30}, std::pair{30, 30}, std::pair{1250, 690}})
        if (x < 0 && RgbNear(PresentedPixel(cx, cy), kMapPanel)) {
            x = cx;
            y = cy;
        }
    ASSERT_GE(x, 0) << "no point shows the map's panel alone";

    screens->SetPaneColour(LAYOUT_MAINMAP, screens->FindPane(LAYOUT_MAINMAP, "PANEL"), 0x80A06C3C);
    ASSERT_TRUE(ComposedFrame());
    EXPECT_TRUE(RgbNear(PresentedPixel(x, y), 0x846983u, 3)) << "the half transparent panel over the background";

    screens->ShowPaneByName(LAYOUT_MAINMAP, "PANEL", false);
    ASSERT_TRUE(ComposedFrame());
    EXPECT_TRUE(RgbNear(PresentedPixel(x, y), kMainBg)) << "the background where the panel was";
}

// A resource texture put on a pane by id lands on the presented frame: the first opening still (its sky
// at the top left, a dark blue-violet) over the blank picture STARTEND shows until then.
TEST_F(ScreenManagerGlTest, APicturePutOnAPaneByIdIsDrawnIntoThePresentedFrame) {
    screens->SetSlotDrawer(nullptr);
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    screens->ShowLayout(LAYOUT_STARTEND, true, false);
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    EXPECT_TRUE(RgbNear(PresentedPixel(4, 4), 0x000000u, 8)) << "blank";
    screens->SetPaneTextureById(LAYOUT_STARTEND, "IMG", 133);
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    EXPECT_TRUE(RgbNear(PresentedPixel(4, 4), 0x2F1B37u, 8));
}

// A general's face from the demo world's face pack, put on a pane by its number, lands on the presented
// frame: STARTEND's picture shows the face's top-left corner (its background) at the screen's top left.
TEST_F(ScreenManagerGlTest, AFacePutOnAPaneByNumberIsDrawnIntoThePresentedFrame) {
    screens->SetSlotDrawer(nullptr);
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    ASSERT_TRUE(GetFaceCatalog().Load());
    screens->SetFacePictureReader([](uint16_t face, uint8_t* pixels) { return ReadFacePicture(face, pixels); });
    std::vector<uint8_t> face(FACE_PIXEL_BYTES);
    ASSERT_TRUE(ReadFacePicture(1, face.data())) << "the demo world's first face";
    const uint32_t corner = (uint32_t{face[2]} << 16) | (uint32_t{face[1]} << 8) | face[0];
    screens->ShowLayout(LAYOUT_STARTEND, true, false);
    ASSERT_TRUE(screens->SetPaneFaceImage(LAYOUT_STARTEND, "IMG", 0, 1, 34616, 0, 0));
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    EXPECT_TRUE(RgbNear(PresentedPixel(4, 4), corner, 8));
    // After the release the pane keeps drawing the face it was given.
    screens->ReleaseFaceTextures();
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    EXPECT_TRUE(RgbNear(PresentedPixel(4, 4), corner, 8));
    GetFaceCatalog().Reset();
}

// A general number shown with another face (another scenario's man, or one given the player's own face)
// gets a picture of that face, not the one cached for the number before.
TEST_F(ScreenManagerGlTest, AGeneralShownWithAnotherFaceGetsThatFacesPicture) {
    screens->SetSlotDrawer(nullptr);
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    // Each face one plain colour: blue, green, red bytes of 0x30 for face 1, 0xC0 for face 2.
    screens->SetFacePictureReader([](uint16_t face, uint8_t* pixels) {
        std::fill(pixels, pixels + FACE_PIXEL_BYTES, static_cast<uint8_t>(face == 1 ? 0x30 : 0xC0));
        return true;
    });
    screens->ShowLayout(LAYOUT_STARTEND, true, false);
    for (const auto& [face, colour] : {std::pair<uint16_t, uint32_t>{1, 0x303030u}, {2, 0xC0C0C0u}, {1, 0x303030u}}) {
        ASSERT_TRUE(screens->SetPaneFaceImage(LAYOUT_STARTEND, "IMG", 0, face, 34616, 0, 5));
        screens->Redraw();
        ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
        EXPECT_TRUE(RgbNear(PresentedPixel(4, 4), colour, 8)) << "face " << face;
    }
    screens->ReleaseFaceTextures();
}

TEST_F(ScreenManagerGlTest, AFailedFrameGoesThroughTheWindowsRecoveryMessageAndDrawingResumes) {
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    ASSERT_NO_FATAL_FAILURE(ShowPaintedBackground(0xFF00FF00));

    // A lost device: frames fail until the main thread answers WM_APP.
    screens->GetGraphicsDevice()->GetD3DDevice()->SimulateDeviceLoss();
    screens->InjectFrameFailure();
    ASSERT_TRUE(WaitFor([&] { return recoveries > 0; }));
    EXPECT_FALSE(screens->GetGraphicsDevice()->IsLost());
    const size_t after = drawer->Drawn().size();
    ASSERT_TRUE(DrawnAfter(after, LAYOUT_MAINBG)) << "the shown slot is drawn again after the reset";
    EXPECT_EQ(PresentedPixel(10, 10), 0xFF00FF00u);
}

// Where presents do not wait for a display (offscreen here), a screen that stands still is kept without being
// drawn again, its frames come at a frame's pace and not as fast as the processor allows, the window is handed
// the unchanged picture only now and then; a change is drawn and shown at once.
TEST_F(ScreenManagerGlTest, AScreenThatStandsStillIsKeptAtAPaceAndAChangeIsDrawnAtOnce) {
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    ASSERT_NO_FATAL_FAILURE(ShowPaintedBackground(0xFF00FF00));
    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));

    const size_t drawnBefore = drawer->Drawn().size();
    const uint64_t framesBefore = screens->GetPresentedFrames();
    const uint64_t shownBefore = screens->GetShownFrames();
    const auto start = std::chrono::steady_clock::now();
    // Frames still come (under a sanitizer one may take long), for at least 300 ms.
    EXPECT_TRUE(WaitFor([&] { return screens->GetPresentedFrames() >= framesBefore + 3; }));
    std::this_thread::sleep_until(start + std::chrono::milliseconds(300));
    const uint64_t frames = screens->GetPresentedFrames() - framesBefore;
    const uint64_t shown = screens->GetShownFrames() - shownBefore;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(drawer->Drawn().size(), drawnBefore) << "nothing changed, nothing drawn";
    EXPECT_LE(frames, static_cast<uint64_t>(elapsed / CScreenManager::kFramePace) + 1);
    EXPECT_LE(shown, static_cast<uint64_t>(elapsed / CScreenManager::kShowAgainInterval) + 1)
        << "the window keeps the unchanged picture without being handed it again";
    EXPECT_EQ(PresentedPixel(10, 10), 0xFF00FF00u) << "the kept frames hold the last picture";

    // A change after the screen stood still is drawn and shown.
    drawer->paintColour = 0xFF0000FF;
    screens->InvalidateSlot(LAYOUT_MAINBG);
    screens->Redraw();
    ASSERT_TRUE(DrawnAfter(drawnBefore, LAYOUT_MAINBG));
    EXPECT_TRUE(WaitFor([&] { return screens->GetShownFrames() > shownBefore + shown; }))
        << "the changed picture is handed to the window";
    EXPECT_EQ(PresentedPixel(10, 10), 0xFFFF0000u);
}

// A main thread that waits on the render thread (a redraw while its last change is still to be drawn) does not
// wait out the render thread's frame time: the render thread is asked to draw at once.
TEST_F(ScreenManagerGlTest, RedrawsInARowDoNotWaitOutTheFramePace) {
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    ASSERT_NO_FATAL_FAILURE(ShowPaintedBackground(0xFF00FF00));
    screens->SetFramePace(std::chrono::seconds(20));
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t i = 0; i < 4; ++i) {
        drawer->paintColour = 0xFF000000u | (i * 0x40u);
        screens->InvalidateSlot(LAYOUT_MAINBG);
        screens->Redraw();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    screens->SetFramePace(CScreenManager::kFramePace);
    EXPECT_LT(elapsed, std::chrono::seconds(10)) << "a redraw waited out the render thread's frame time";
    const size_t drawn = drawer->Drawn().size();
    screens->InvalidateSlot(LAYOUT_MAINBG);
    screens->Redraw();
    EXPECT_TRUE(DrawnAfter(drawn, LAYOUT_MAINBG));
}

TEST_F(ScreenManagerGlTest, AltEnterSwitchesToFullScreenAndBackAndKeepsDrawing) {
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    ASSERT_NO_FATAL_FAILURE(ShowPaintedBackground(0xFFFF0000));
    EXPECT_FALSE(screens->IsFullScreen());

    // The slots are drawn again by the render thread the switch starts anew, perhaps before the switch has
    // returned: what was drawn is counted from before it.
    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    size_t mark = drawer->Drawn().size();
    ASSERT_TRUE(screens->ToggleFullScreen());
    recoveries = 0;
    EXPECT_TRUE(screens->IsFullScreen());
    EXPECT_TRUE(window->PlatformWindow()->IsFullScreen());
    EXPECT_EQ(screens->GetGraphicsDevice()->GetPresentConfig().backBufferFormat, 33);
    ASSERT_TRUE(DrawnAfter(mark, LAYOUT_MAINBG));
    EXPECT_EQ(PresentedPixel(100, 100), 0xFF0000FFu);

    ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    mark = drawer->Drawn().size();
    ASSERT_TRUE(screens->ToggleFullScreen());
    EXPECT_FALSE(screens->IsFullScreen());
    EXPECT_FALSE(window->PlatformWindow()->IsFullScreen());
    EXPECT_EQ(screens->GetGraphicsDevice()->GetPresentConfig().backBufferFormat, 1);
    ASSERT_TRUE(DrawnAfter(mark, LAYOUT_MAINBG));
    EXPECT_EQ(PresentedPixel(100, 100), 0xFF0000FFu);
}

TEST_F(ScreenManagerGlTest, MouseSnapshotsComeFromSdlEventsWithOnePressEdgePerClick) {
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    const uint32_t id = window->PlatformWindow()->Id();
    const auto push = [&](uint32_t type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = id;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        Pump();
    };
    // The render thread refreshes the snapshot every frame; collect the left button's states over frames.
    std::mutex mutex;
    std::vector<int32_t> states;
    screens->SetFrameHook([&] {
        std::lock_guard<std::mutex> lock(mutex);
        states.push_back(screens->GetMouseState().left);
    });
    const auto frames = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return states.size();
    };
    for (int click = 0; click < 3; ++click) {
        size_t mark = frames();
        push(SDL_MOUSEBUTTONDOWN, 300 + click, 200);
        WaitFor([&] { return frames() >= mark + 3; });
        mark = frames();
        push(SDL_MOUSEBUTTONUP, 300 + click, 200);
        WaitFor([&] { return frames() >= mark + 3; });
    }
    screens->SetFrameHook(nullptr);
    int presses = 0, releases = 0;
    for (int32_t state : states) {
        presses += state == MOUSE_PRESSED;
        releases += state == MOUSE_RELEASED;
    }
    EXPECT_EQ(presses, 3);
    EXPECT_EQ(releases, 3);
    const SMouseSnapshot last = screens->GetMouseState();
    EXPECT_EQ(last.x, 302);
    EXPECT_EQ(last.y, 200);
}

// An image cache that notes its steps: 'c' made for the device, 's' a request served, 'r' released; the
// frame hook adds 'f' after each drawn frame.
class NotingImageCache final : public IImageCacheService {
public:
    bool StartForDevice() override {
        Note('c');
        return starts;
    }
    bool ServeOneRequest() override {
        Note('s');
        return false;
    }
    void ReleaseForDevice() override { Note('r'); }
    void Note(char step) {
        std::lock_guard<std::mutex> lock(mutex);
        steps += step;
    }
    std::string Steps() {
        std::lock_guard<std::mutex> lock(mutex);
        return steps;
    }
    bool starts = true;

private:
    std::mutex mutex;
    std::string steps;
};

TEST_F(ScreenManagerGlTest, ImageCacheIsMadeWithTheDeviceServedBeforeEachFrameAndReleasedWithIt) {
    screens->Shutdown();
    NotingImageCache cache;
    screens->SetImageCacheService(&cache);
    ASSERT_EQ(screens->StartGraphics(startup, "", ""), IScreenManager::EStart::Started);
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    screens->SetFrameHook([&] { cache.Note('f'); });
    ASSERT_TRUE(WaitFor([&] {
        const std::string steps = cache.Steps();
        return std::count(steps.begin(), steps.end(), 'f') >= 4;
    }));
    screens->SetFrameHook(nullptr);
    screens->Shutdown();
    // Start-up releases what an earlier device had first; then made once before the first frame. The frame
    // hook may have come in the middle of a frame.
    std::string steps = cache.Steps();
    steps = steps.substr(steps.find_first_not_of('r'));
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.substr(0, 2), "cs") << steps;
    const size_t firstFrame = steps.find('f');
    const std::string frames = steps.substr(firstFrame + 1, steps.rfind('f') - firstFrame);
    for (size_t i = 0; i < frames.size(); i += 2)
        EXPECT_EQ(frames.substr(i, 2), "sf") << steps;
    EXPECT_EQ(steps.back(), 'r') << steps;
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 'c'), 1) << steps;

    // A cache that cannot be made fails the start-up.
    NotingImageCache failing;
    failing.starts = false;
    screens->SetImageCacheService(&failing);
    EXPECT_EQ(screens->StartGraphics(startup, "", ""), IScreenManager::EStart::Failed);
    screens->Shutdown();
    screens->SetImageCacheService(nullptr);
    EXPECT_NE(failing.Steps().find('c'), std::string::npos);
}

// Counts its frames on the render thread.
class FrameCountingView final : public CBaseView {
public:
    void OnRenderFrame() override { frames.fetch_add(1); }
    std::atomic<int> frames{0};
};

TEST_F(ScreenManagerGlTest, EachFrameRunsTheStepsInOrderThenTheCurrentViewsFrame) {
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    std::mutex mutex;
    std::vector<int> order;
    const auto step = [&](int n) {
        return [&, n] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(n);
        };
    };
    CScreenManager::SFrameSteps steps;
    steps.mapHighlight = step(1);
    steps.mapFlares = step(2);
    steps.imageCache = step(3);
    steps.sound = step(4);
    steps.paneAnimations = step(5);
    steps.mapClouds = step(6);
    steps.messengerHorse = step(7);
    steps.screenshotKeys = step(80);
    steps.fades = step(9);
    screens->SetFrameSteps(std::move(steps));
    // A step set alone replaces the one set with the others.
    screens->SetFrameStep(CScreenManager::EFrameStep::ScreenshotKeys, step(8));
    {
        std::lock_guard<std::mutex> lock(mutex);
        order.clear();
    }
    auto first = std::make_unique<FrameCountingView>();
    std::atomic<CBaseView*> current{first.get()};
    screens->SetViewSource([&] { return current.load(); });
    screens->SetFrameHook(step(10));
    ASSERT_TRUE(WaitFor([&] { return first->frames.load() >= 3; }));

    // The view is replaced, and the old one may go once the frame that might use it has ended.
    auto second = std::make_unique<FrameCountingView>();
    current.store(second.get());
    screens->WaitForFrameView();
    const int firstFrames = first->frames.load();
    first.reset();
    ASSERT_TRUE(WaitFor([&] { return second->frames.load() >= 2; }));
    screens->SetFrameHook(nullptr);
    screens->SetViewSource(nullptr);
    screens->SetFrameSteps({});
    EXPECT_GE(firstFrames, 3);

    std::lock_guard<std::mutex> lock(mutex);
    // Whole frames only: from the first step 1 to the last hook.
    const auto begin = std::find(order.begin(), order.end(), 1);
    const auto end = std::find(order.rbegin(), order.rend(), 10).base();
    ASSERT_LT(begin, end);
    const std::vector<int> frames(begin, end);
    ASSERT_EQ(frames.size() % 10, 0u);
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(frames[i], static_cast<int>(i % 10) + 1) << "at " << i;
}

TEST_F(ScreenManagerGlTest, AClosedFrameGateLetsTheRenderThreadStepAndDrawOnlyTheFramesAskedFor) {
    // A run replayed from its seed: what the render thread steps must not run on while the main thread works,
    // however fast the machine draws, and a redraw that waits on a queued slot must not hang.
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    std::atomic<int> steps{0};
    screens->SetFrameStep(CScreenManager::EFrameStep::MapClouds, [&] { steps.fetch_add(1); });
    ASSERT_TRUE(WaitFor([&] { return steps.load() >= 2; }));
    screens->RenderFrameGate().Close();
    EXPECT_TRUE(screens->RunRenderFrames(1));  // a frame begun before the gate closed is done by now
    const int stepped = steps.load();
    const uint64_t presented = screens->GetPresentedFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(steps.load(), stepped) << "the render thread stepped frames nobody asked for";
    EXPECT_EQ(screens->GetPresentedFrames(), presented);
    ASSERT_TRUE(screens->RunRenderFrames(3));
    EXPECT_EQ(steps.load(), stepped + 3);
    EXPECT_EQ(screens->GetPresentedFrames(), presented + 3);
    // Two redraws in a row: the second waits for the first's slots to be drawn, and the gate lets one through.
    drawer->paintedSlot = LAYOUT_INFO_BUSHOU;
    drawer->paintColour = 0xFF0000FF;
    screens->ShowLayout(LAYOUT_INFO_BUSHOU, true, false);
    screens->Redraw();
    screens->ShowLayout(LAYOUT_INFO_BUSHOU, false, false);
    screens->Redraw();
    EXPECT_EQ(steps.load(), stepped + 4);
    EXPECT_EQ(screens->RenderFrameGate().FramesForcedThrough(), 0u);
    screens->RenderFrameGate().Open();
    EXPECT_TRUE(WaitFor([&] { return steps.load() > stepped + 5; })) << "opened, it draws at its own pace";
    screens->SetFrameStep(CScreenManager::EFrameStep::MapClouds, nullptr);
}

TEST_F(ScreenManagerGlTest, DialogBoxModeIsTakenUpByTheRenderThreadInFullScreenOnly) {
    ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
    screens->RequestDialogBoxMode(true);
    const uint64_t frames = screens->GetPresentedFrames();
    ASSERT_TRUE(WaitFor([&] { return screens->GetPresentedFrames() >= frames + 3; }));
    EXPECT_FALSE(screens->IsDialogBoxModeActive()) << "a window needs no dialog-box mode";

    ASSERT_TRUE(screens->ToggleFullScreen());
    screens->RequestDialogBoxMode(true);
    EXPECT_TRUE(WaitFor([&] { return screens->IsDialogBoxModeActive(); }));
    screens->RequestDialogBoxMode(false);
    EXPECT_TRUE(WaitFor([&] { return !screens->IsDialogBoxModeActive(); }));
    ASSERT_TRUE(screens->ToggleFullScreen());
}

}  // namespace
