// The battle map on the demo data set, headless on Mesa: BTLMAP binds its chips and markers, and units placed
// on the map show their markers on the presented frame at their hexes, which the screen point maps back to.
#include "app/battlemap/CBattleEffects.h"
#include "app/battlemap/CBattleMapLayer.h"
#include "app/battlemap/CDuelTalkWindow.h"
#include "app/screen/CScreenManager.h"
#include "data/SFaceBlock.h"
#include "data/SGeneralData.h"
#include "engine/scl/CPaneBase.h"
#include "orvik_plume/MessageBoxLayout.h"

#include "app/PresentedFrame.h"
#include "app/ScreensGlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

class BattleMapGlTest : public test_support::ScreensGlFixture {
protected:
    BattleMapGlTest() : ScreensGlFixture("battle map", true) {}

    // The screen point at the middle of a unit marker on the hex.
    void MarkerPoint(int column, int row, int* x, int* y) {
        const SLayoutSlot& slot = screens->GetSlot(LAYOUT_BTLMAP);
        float chipX = 0.0f;
        float chipY = 0.0f;
        CBattleMapLayer::GetChipTranslation(column, row, slot.width, slot.height, &chipX, &chipY);
        *x = slot.originX + slot.width / 2 + static_cast<int>(chipX);
        *y = slot.originY + slot.height / 2 - static_cast<int>(chipY) - 4;
    }
};

TEST_F(BattleMapGlTest, UnitMarkersShowAtTheirHexes) {
    ASSERT_TRUE(screens->SetUpBattleMapLayer());
    CBattleMapLayer& map = screens->GetBattleMap();
    for (int hex = 0; hex < CBattleMapLayer::kHexCount; ++hex)
        ASSERT_NE(map.GetChip(hex % 13, hex / 13), nullptr) << hex;
    ASSERT_NE(map.GetCursor(), nullptr);
    ASSERT_NE(screens->GetBattleEffects().GetAttackPane(2), nullptr);
    ASSERT_NE(map.GetInvPane(5), nullptr);

    static const char kUnits[3] = {};
    const auto* first = reinterpret_cast<const SGeneralData*>(&kUnits[0]);
    const auto* second = reinterpret_cast<const SGeneralData*>(&kUnits[1]);
    map.PlaceUnitMarker(first, 2, 3, 0, 120, true);
    map.PlaceUnitMarker(second, 7, 5, 2, 8, true);
    map.StepUnitMarkers();
    screens->ShowLayout(LAYOUT_BTLMAP, true, false);
    screens->Redraw();

    int emptyX = 0;
    int emptyY = 0;
    MarkerPoint(5, 8, &emptyX, &emptyY);
    const uint32_t ground = SettledPixel(emptyX, emptyY, LAYOUT_BTLMAP);
    const struct {
        int column, row;
    } units[] = {{2, 3}, {7, 5}};
    for (const auto& unit : units) {
        int x = 0;
        int y = 0;
        MarkerPoint(unit.column, unit.row, &x, &y);
        const uint32_t pixel = SettledPixel(x, y, LAYOUT_BTLMAP);
        EXPECT_FALSE(Near(pixel, ground)) << std::hex << pixel << " at " << unit.column << "," << unit.row;
        int column = -1;
        int row = -1;
        ASSERT_TRUE(screens->HexFromScreenPoint(x, y, &column, &row));
        EXPECT_EQ(column, unit.column);
        EXPECT_EQ(row, unit.row);
    }

    // The defender's unit (kind 0) and the attacker's (kind 2) are told apart at a glance: their markers'
    // upper parts (above the soldier numbers) differ in colour.
    {
        const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(*screens, [this] { Pump(); });
        ASSERT_EQ(frame.size(), size_t{1280} * 720);
        uint32_t means[2] = {};
        for (int i = 0; i < 2; ++i) {
            int x = 0;
            int y = 0;
            MarkerPoint(units[i].column, units[i].row, &x, &y);
            means[i] = test_support::MeanColour(frame, 1280, x - 16, y - 14, x + 16, y + 6);
        }
        EXPECT_GE(test_support::ColourDistance(means[0], means[1]), 80) << std::hex << means[0] << " " << means[1];
    }

    // A hidden marker shows its hex's chip again ((2, 3) has the same shade as the empty hex read first).
    map.HideUnitMarkersAt(2, 3);
    screens->Redraw();
    int x = 0;
    int y = 0;
    MarkerPoint(2, 3, &x, &y);
    const uint32_t pixel = SettledPixel(x, y, LAYOUT_BTLMAP);
    EXPECT_TRUE(Near(pixel, ground)) << std::hex << pixel << " " << ground;
    screens->ClearBattleMap();
    EXPECT_FALSE(map.IsMarkerAnimationOn());
}

// Each terrain kind's chip (plain, forest, low and high mountain, river, fort, castle) reads apart from
// every other on the presented frame: the inner part of seven hexes, one of each kind, differs in colour.
TEST_F(BattleMapGlTest, EachTerrainKindIsToldApartOnTheMap) {
    ASSERT_TRUE(screens->SetUpBattleMapLayer());
    constexpr int kKinds = 7;
    for (int kind = 0; kind < kKinds; ++kind)
        screens->SetBattleMapChip(2 * kind, 4, kind, false);
    screens->ShowLayout(LAYOUT_BTLMAP, true, false);
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] {
        return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE && screens->GetSlotState(LAYOUT_BTLMAP) == SLOT_IDLE;
    }));
    const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(*screens, [this] { Pump(); });
    ASSERT_EQ(frame.size(), size_t{1280} * 720);
    uint32_t means[kKinds] = {};
    for (int kind = 0; kind < kKinds; ++kind) {
        int x = 0;
        int y = 0;
        MarkerPoint(2 * kind, 4, &x, &y);
        y += 4;
        means[kind] = test_support::MeanColour(frame, 1280, x - 16, y - 16, x + 16, y + 16);
    }
    for (int a = 0; a < kKinds; ++a)
        for (int b = a + 1; b < kKinds; ++b)
            EXPECT_GE(test_support::ColourDistance(means[a], means[b]), 20)
                << "kinds " << a << " and " << b << ": " << std::hex << means[a] << " " << means[b];
}

// The numbered hexes (the information map's entry hexes, the editor's zone marks) show their numbers: two
// markers with different numbers read apart on the frame, and each shows more than one flat colour.
TEST_F(BattleMapGlTest, NumberedHexesShowTheirNumbers) {
    ASSERT_TRUE(screens->SetUpBattleMapLayer());
    CBattleMapLayer& map = screens->GetBattleMap();
    map.AddHexNumberMarker(3, 4, 1);
    map.AddHexNumberMarker(7, 4, 2);
    screens->ShowLayout(LAYOUT_BTLMAP, true, false);
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] {
        return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE && screens->GetSlotState(LAYOUT_BTLMAP) == SLOT_IDLE;
    }));
    const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(*screens, [this] { Pump(); });
    ASSERT_EQ(frame.size(), size_t{1280} * 720);
    uint32_t means[2] = {};
    const int columns[2] = {3, 7};
    for (int i = 0; i < 2; ++i) {
        int x = 0;
        int y = 0;
        MarkerPoint(columns[i], 4, &x, &y);
        // The marker sits 8 pixels right of the chip's centre; its one digit is 8 x 12.
        const int left = x + 8 - 4;
        const int top = y + 4 - 6;
        means[i] = test_support::MeanColour(frame, 1280, left, top, left + 8, top + 12);
        EXPECT_GE(test_support::ColourDistance(means[i], 0xffffff), 60) << "digit " << i + 1 << ": " << std::hex << means[i];
    }
    EXPECT_GE(test_support::ColourDistance(means[0], means[1]), 30) << std::hex << means[0] << " " << means[1];
}

TEST_F(BattleMapGlTest, DuelTalkShowsTheSpeakersFaceByHisNumber) {
    ASSERT_TRUE(screens->SetUpBattleMapLayer());
    std::vector<uint16_t> facesRead;
    screens->SetFacePictureReader([&facesRead](uint16_t face, uint8_t* pixels) {
        facesRead.push_back(face);
        std::memset(pixels, 0x60, FACE_PIXEL_BYTES);
        return true;
    });
    SGeneralData general{};
    general.faceId = 321;
    std::memcpy(general.name, "Hayato", 7);
    screens->OpenDuelTalk();
    SDuelTalk talk;
    talk.general = &general;
    talk.generalNumber = 42;
    talk.lines[0] = "Have at you!";
    screens->ShowDuelTalk(talk);
    talk.secondPair = 1;
    screens->ShowDuelTalk(talk);  // the second window reuses the general's face
    EXPECT_EQ(facesRead, std::vector<uint16_t>{321});
    EXPECT_NE(screens->GetCachedFace(42), nullptr);
    // Both windows draw the face (96 x 120, flat 606060) on the presented frame.
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] {
        return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE &&
               screens->GetSlotState(LAYOUT_BTLONEVSONE_TALK) == SLOT_IDLE;
    }));
    const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(*screens, [this] { Pump(); });
    ASSERT_EQ(frame.size(), size_t{1280} * 720);
    const auto facePixels = std::count_if(frame.begin(), frame.end(), [](uint32_t p) { return Near(p, 0x606060u); });
    EXPECT_EQ(facePixels, 2 * 96 * 120);
    screens->HideDuelTalk();
}

// A pane text in a colour code reaches the presented frame in that colour, whether the code is asked for or
// given by a colour tag inside the text: solid squares on the first talk window's line show in the code's
// colour (engine words 0xAABBGGRR, read back as RGB) inside the line's box, and nowhere else on the frame.
TEST_F(BattleMapGlTest, APaneTextInAColourCodeIsDrawnInThatColour) {
    constexpr int32_t kSlot = LAYOUT_BTLONEVSONE_TALK;
    const struct {
        const char* text;
        int32_t askedCode;
        int32_t shownCode;
    } cases[] = {
        {"\x81\xa1\x81\xa1\x81\xa1\x81\xa1", 5, 5},
        {"\\33C10\x81\xa1\x81\xa1\x81\xa1\x81\xa1", -1, 10},
    };
    screens->ShowLayout(kSlot, true, false);
    screens->ShowPaneByName(kSlot, "IMG_TALK00", true);
    // The line's box on the screen, 420 x 30.
    SPaneRect lineBox;
    ASSERT_TRUE(screens->GetPaneRect(kSlot, "LBL_TALK00_LINE1", &lineBox));
    ASSERT_EQ(lineBox.right - lineBox.left, 420);
    ASSERT_EQ(lineBox.bottom - lineBox.top, 30);
    const int left = lineBox.left;
    const int top = lineBox.top;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.shownCode);
        const uint32_t engine = CScreenManager::GetMarkupColour(c.shownCode);
        const uint32_t want = ((engine & 0xFFu) << 16) | (engine & 0xFF00u) | ((engine >> 16) & 0xFFu);
        screens->SetPaneText(kSlot, "LBL_TALK00_LINE1", c.text, c.askedCode);
        screens->Redraw();
        ASSERT_TRUE(WaitFor([&] {
            return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE &&
                   screens->GetSlotState(kSlot) == SLOT_IDLE;
        }));
        int inside = 0;
        int outside = 0;
        // The text is drawn by a deferred job: a few frames may pass before it shows.
        for (int attempt = 0; attempt < 20 && inside == 0; ++attempt) {
            const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(*screens, [this] { Pump(); });
            ASSERT_EQ(frame.size(), size_t{1280} * 720);
            inside = outside = 0;
            for (int y = 0; y < 720; ++y) {
                for (int x = 0; x < 1280; ++x) {
                    if (!Near(frame[static_cast<size_t>(y) * 1280 + x], want))
                        continue;
                    const bool inBox = x >= left && x < left + 420 && y >= top && y < top + 30;
                    ++(inBox ? inside : outside);
                }
            }
        }
        // Four squares of a 24-pixel style cover well over a hundred pixels.
        EXPECT_GT(inside, 100) << "text pixels in the code's colour inside the line's box";
        EXPECT_EQ(outside, 0);
    }
    screens->ShowLayout(kSlot, false, false);
}

// The duel's talk windows speak over the battlefield, clear of the side panel with its weather, armies,
// gold and rice: each lies inside the map's panel, the challenge row above the answer row, and the face is on
// the speaker's side (the defender's left of his lines, the attacker's right of them).
TEST_F(BattleMapGlTest, DuelTalkWindowsLieOverTheMapWithTheFaceOnTheSpeakersSide) {
    screens->ShowLayout(LAYOUT_BTLINFO, true, false);
    screens->ShowLayout(LAYOUT_BTLMAP, true, false);
    screens->OpenDuelTalk();
    SPaneRect map;
    SPaneRect panel;
    ASSERT_TRUE(screens->GetPaneRect(LAYOUT_BTLMAP, "PANEL", &map));
    ASSERT_TRUE(screens->GetPaneRect(LAYOUT_BTLINFO, "PANEL_INFO", &panel));
    const struct {
        const char* window;
        bool faceRight;
    } windows[] = {{"00", false}, {"01", true}, {"10", false}, {"11", true}};
    SPaneRect rects[4];
    for (int i = 0; i < 4; ++i) {
        const std::string stem = windows[i].window;
        SCOPED_TRACE(stem);
        SPaneRect& w = rects[i];
        SPaneRect face;
        SPaneRect line;
        ASSERT_TRUE(screens->GetPaneRect(LAYOUT_BTLONEVSONE_TALK, ("IMG_TALK" + stem).c_str(), &w));
        ASSERT_TRUE(screens->GetPaneRect(LAYOUT_BTLONEVSONE_TALK, ("IMG_TALK" + stem + "_FACE").c_str(), &face));
        ASSERT_TRUE(screens->GetPaneRect(LAYOUT_BTLONEVSONE_TALK, ("LBL_TALK" + stem + "_LINE1").c_str(), &line));
        EXPECT_GE(w.left, map.left);
        EXPECT_LE(w.right, map.right);
        EXPECT_GE(w.top, map.top);
        EXPECT_LE(w.bottom, map.bottom);
        EXPECT_TRUE(w.right <= panel.left || w.left >= panel.right || w.bottom <= panel.top || w.top >= panel.bottom)
            << "over the side panel";
        if (windows[i].faceRight)
            EXPECT_GE(face.left, line.right);
        else
            EXPECT_LE(face.right, line.left);
        EXPECT_GE(line.left, w.left);
        EXPECT_LE(line.right, w.right);
    }
    EXPECT_LE(rects[0].bottom, rects[2].top);
    EXPECT_LE(rects[1].bottom, rects[3].top);
    screens->HideDuelTalk();
}

// The battle's questions (back to the title, quit, a duel) open at their fixed place under the side panel:
// the panel ends above them, so that no army's gold or rice lies under the box, and the box sits in the
// panel's middle.
TEST_F(BattleMapGlTest, TheBattlesQuestionOpensUnderTheSidePanelCentredOnIt) {
    constexpr int32_t kBattleQuestion = 26;
    screens->ShowLayout(LAYOUT_BTLINFO, true, false);
    SPaneRect panel;
    ASSERT_TRUE(screens->GetPaneRect(LAYOUT_BTLINFO, "PANEL_INFO", &panel));
    const SYesNoPlacement& placement = GetYesNoPlacement(kBattleQuestion);
    ASSERT_EQ(placement.battleStyle, 1);
    const SMessageBoxSize size = MessageBoxSize(EMessageBoxKind::YesNoBattle, 0);
    const SMessagePoint box = PlaceQuestion(placement, size);
    EXPECT_LE(panel.bottom, box.y) << "the panel reaches under the question";
    for (const char* row : {"ST_KINL", "ST_KINR", "ST_KOMEL", "ST_KOMER", "LBL_KOMEL", "LBL_KOMER"}) {
        SPaneRect rect;
        ASSERT_TRUE(screens->GetPaneRect(LAYOUT_BTLINFO, row, &rect)) << row;
        EXPECT_LE(rect.bottom, panel.bottom) << row << " lies inside the panel";
    }
    EXPECT_NEAR((panel.left + panel.right) / 2, box.x + size.width / 2, 2) << "the question sits off the panel's middle";
    screens->ShowLayout(LAYOUT_BTLINFO, false, false);
}

// A burning hex shows flames: stepped for a while, its fire pane draws a warm picture over the hex, reddish
// and far from the plain chip beside it.
TEST_F(BattleMapGlTest, ABurningHexShowsFlames) {
    ASSERT_TRUE(screens->SetUpBattleMapLayer());
    screens->SetBattleMapChip(4, 4, 0, false);
    screens->SetBattleMapChip(6, 4, 0, true);
    screens->ShowLayout(LAYOUT_BTLMAP, true, false);
    CBattleEffects& effects = screens->GetBattleEffects();
    for (int step = 0; step < 12; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        effects.StepBattleFireEffects();
    }
    screens->Redraw();
    ASSERT_TRUE(WaitFor([&] {
        return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE && screens->GetSlotState(LAYOUT_BTLMAP) == SLOT_IDLE;
    }));
    const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(*screens, [this] { Pump(); });
    ASSERT_EQ(frame.size(), size_t{1280} * 720);
    int x = 0;
    int y = 0;
    MarkerPoint(6, 4, &x, &y);
    const uint32_t fire = test_support::MeanColour(frame, 1280, x - 16, y - 12, x + 16, y + 20);
    MarkerPoint(4, 4, &x, &y);
    const uint32_t plain = test_support::MeanColour(frame, 1280, x - 16, y - 12, x + 16, y + 20);
    const int red = static_cast<int>((fire >> 16) & 0xFF);
    const int green = static_cast<int>((fire >> 8) & 0xFF);
    const int blue = static_cast<int>(fire & 0xFF);
    EXPECT_GT(red - blue, 60) << std::hex << fire;
    EXPECT_GT(red, green) << std::hex << fire;
    EXPECT_GE(test_support::ColourDistance(fire, plain), 60) << std::hex << fire << " " << plain;
}

}  // namespace
