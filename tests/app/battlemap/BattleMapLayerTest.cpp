/*
 * Checks the battle map layer's hex geometry, chip tints, unit markers, number markers, range
 * highlights and marker animation without drawing a frame. The fixture fills a layout with named
 * panes and sets the layer up on it; a test then calls the layer and reads the result back from
 * the panes, the layer's records and the host's counters. Battle facts such as terrain and sides
 * come from the host's query, so they have to be set before the call that reads them. Animation
 * moves only when a test advances the host's clock and then steps the markers.
 */
#include "app/battlemap/BattleMapFixture.h"
#include "app/battlemap/CBattleMapLayer.h"

#include <gtest/gtest.h>

using plume::scl::CPaneBase;

namespace {

// The map's size enters each expected position, because translations are measured from its centre
// with y pointing up.
constexpr int kWidth = 640;
constexpr int kHeight = 600;

class BattleMapLayerTest : public ::testing::Test {
protected:
    // The panes have to exist before the layer is set up on the layout.
    void SetUp() override {
        app_test::AddBattleMapPanes(map);
        layer.SetUp(map.get(), kWidth, kHeight);
    }
    CPaneBase* Pane(const char* name) { return map.get().FindPane(name); }
    // Units are told apart by address alone. No SGeneralData lies behind the pointer, so it must
    // not be dereferenced, and n has to stay below 64.
    static const SGeneralData* Unit(int n) { return reinterpret_cast<const SGeneralData*>(&kUnits[n]); }
    // Corners 0 and 1 bound a cell in u, corners 0 and 3 bound it in v.
    static float U(CPaneBase* pane, uint32_t corner) { return pane->GetUV(0, corner, 0).u; }
    static float V(CPaneBase* pane, uint32_t corner) { return pane->GetUV(0, corner, 0).v; }
    // The first vertex speaks for the whole pane.
    static uint32_t Colour(const CPaneBase* pane) { return pane->GetVertexColor(0); }

    static inline const char kUnits[64] = {};
    app_test::MapPaneLayout map{1200};
    // Declared before the layer, which takes a reference to it when it is constructed.
    app_test::FakeBattleHost host;
    CBattleMapLayer layer{host};
};

TEST(BattleMapGeometryTest, ChipTranslationsAndScreenPointsToHexes) {
    // The first chip's centre lies 22 + 24 = 46 pixels in from the left and top: 46 - 320 = -274
    // and 300 - 46 = 254. Each column adds 48 to x, each row takes 48 from y, and an odd column
    // takes 24 more.
    const struct {
        int column, row;
        float x, y;
    } chips[] = {
        {0, 0, -274.0f, 254.0f}, {1, 0, -226.0f, 230.0f}, {2, 1, -178.0f, 206.0f}, {12, 11, 302.0f, -274.0f}};
    for (const auto& c : chips) {
        float x = 0.0f;
        float y = 0.0f;
        CBattleMapLayer::GetChipTranslation(c.column, c.row, kWidth, kHeight, &x, &y);
        EXPECT_EQ(x, c.x) << c.column << "," << c.row;
        EXPECT_EQ(y, c.y) << c.column << "," << c.row;
    }
    // Layout origin (100, 50): the first hex starts 22 pixels in; odd columns begin 24 pixels lower.
    const struct {
        // The points sit on the cell edges. For (170, 144) the column is (170 - 100 - 22) / 48 = 1
        // and the row (144 - 50 - 22 - 24) / 48 = 1; one pixel higher leaves 47, which is still
        // row 0. At (170, 95) the odd column's offset gives -1, so no hex is found.
        int x, y;
        bool found;
        int column, row;
    } points[] = {
        {122, 72, true, 0, 0},    {121, 72, false, 0, 0},  {122, 71, false, 0, 0},  {169, 119, true, 0, 0},
        {170, 144, true, 1, 1},   {170, 143, true, 1, 0},   {170, 95, false, 0, 0},  {170, 96, true, 1, 0},   {218, 72, true, 2, 0},
        {700, 600, true, 12, 11}, {746, 100, false, 0, 0}, {122, 700, false, 0, 0},
    };
    for (const auto& p : points) {
        int column = -1;
        int row = -1;
        EXPECT_EQ(CBattleMapLayer::HexFromScreenPoint(p.x, p.y, 100, 50, kWidth, kHeight, &column, &row), p.found)
            << p.x << "," << p.y;
        if (p.found) {
            EXPECT_EQ(column, p.column) << p.x << "," << p.y;
            EXPECT_EQ(row, p.row) << p.x << "," << p.y;
        }
    }
    const struct {
        // The expected rows follow rank * 4 + (kind + 2) % 4: rank 1 with kind 3 gives 4 + 1 = 5.
        uint8_t rank;
        int kind;
        int row;
    } sheet[] = {{0, 0, 2}, {0, 2, 0}, {1, 1, 7}, {1, 3, 5}, {2, 2, 8}, {2, 0, 10}};
    for (const auto& s : sheet)
        EXPECT_EQ(CBattleMapLayer::MarkerSheetRow(s.rank, s.kind), s.row) << int(s.rank) << "," << s.kind;
}

TEST_F(BattleMapLayerTest, ChipsOfTheirOwnColourAreTintedInItAndNeverTurnWhite) {
    // A plain chip of the layout carries its terrain's colour instead of a picture.
    constexpr uint32_t kGrass = 0xff6f9a4a;
    // Fractions are cut off: 0x9a is 154, and 154 * 150 / 255 = 90.6 becomes 90, or 0x5a. Alpha
    // stays full.
    constexpr uint32_t kDimGrass = 0xff415a2b;  // each channel x 0x96 / 0xff
    // The colour goes on before a second layer is set up, because the fixture's own layer was set
    // up while the chip still had its former colour.
    SetPaneColours(Pane("CHIP_000"), kGrass, false);
    CBattleMapLayer fresh{host};
    fresh.SetUp(map.get(), kWidth, kHeight);
    CPaneBase* chip = Pane("CHIP_000");
    fresh.TintChip(0, 0, true);
    EXPECT_EQ(Colour(chip), kDimGrass);
    EXPECT_TRUE(fresh.IsChipDimmed(0, 0));
    EXPECT_FALSE(fresh.IsChipDimmed(1, 0));
    // Set up again while dimmed (a dialog over the battle does so): the chip's own colour is kept.
    fresh.SetUp(map.get(), kWidth, kHeight);
    fresh.TintChips(false);
    EXPECT_EQ(Colour(chip), kGrass);
    // Hex (0, 0) is no neighbour of (5, 5), so the highlight dims it, and again from its own
    // colour.
    fresh.HighlightMoveTargetHexes(true, 5, 5);
    EXPECT_EQ(Colour(chip), kDimGrass);
    fresh.HighlightMoveTargetHexes(false, 5, 5);
    EXPECT_EQ(Colour(chip), kGrass);
    // The battle's end leaves the map in its colours for the next battle.
    fresh.TintChips(true);
    // Clearing has to undo the dimming, or the next set-up would meet a darkened chip.
    fresh.Clear();
    EXPECT_EQ(Colour(chip), kGrass);
    EXPECT_FALSE(fresh.IsChipDimmed(0, 0));
    // A pictured chip (white of its own) takes the tints as they are.
    EXPECT_EQ(Colour(Pane("CHIP_001")), CBattleMapLayer::kLit);
    fresh.TintChip(1, 0, true);
    EXPECT_EQ(Colour(Pane("CHIP_001")), CBattleMapLayer::kDim);
}

TEST_F(BattleMapLayerTest, SetUpPlacesChipsAndHidesMarkers) {
    const float* t = Pane("CHIP_014")->GetTranslation();  // column 1, row 1
    // Column 1, row 1 has its centre 22 + 24 + 24 + 48 = 118 pixels down, and 300 - 118 = 182.
    EXPECT_EQ(t[0], -226.0f);
    EXPECT_EQ(t[1], 182.0f);
    EXPECT_FALSE(Pane("BUSYO_0000")->IsVisible());
    // High-numbered panes are checked too, so that a loop ending early would show.
    EXPECT_FALSE(Pane("BUSYO_BASE_0059")->IsVisible());
    EXPECT_FALSE(Pane("PNT_0155")->IsVisible());
    EXPECT_FALSE(Pane("INV_005")->IsVisible());
    EXPECT_TRUE(layer.IsMarkerAnimationOn());
    EXPECT_EQ(layer.GetUnitMarkerRecord(3).column, CBattleMapLayer::kNoHex);

    layer.MoveHexCursor(1, 1);
    EXPECT_EQ(layer.GetCursor()->GetTranslation()[1], 182.0f);
    // Moving the cursor to the hex it is already on must not ask for a redraw.
    const int before = host.invalidations;
    layer.MoveHexCursor(1, 1);
    EXPECT_EQ(host.invalidations, before);

    layer.SetChipPicture(2, 1, 7);
    // Column 2 of row 1 is chip 1 * 13 + 2 = 15.
    EXPECT_EQ(host.textures["CHIP_015"], 457u);
    layer.TintChip(2, 1, true);
    EXPECT_TRUE(layer.IsChipDimmed(2, 1));
    EXPECT_FALSE(layer.IsChipDimmed(3, 1));

    // Asking for an unknown unit's marker gives it the next free record. Once all are taken a new
    // unit gets null, while a known one still finds its own record.
    for (int i = 0; i < CBattleMapLayer::kUnitMarkerCount; ++i)
        ASSERT_NE(layer.GetUnitMarker(Unit(i)), nullptr);
    EXPECT_EQ(layer.GetUnitMarker(Unit(60)), nullptr);
    int index = -1;
    EXPECT_EQ(layer.GetUnitMarker(Unit(5), &index), &layer.GetUnitMarkerRecord(5));
    EXPECT_EQ(index, 5);

    // Unlike Clear, which the other tests use at a battle's end, a reset also lets go of the chips
    // and marker records.
    layer.Reset();
    EXPECT_EQ(layer.GetChip(0, 0), nullptr);
    EXPECT_EQ(layer.GetUnitMarkerCount(), 0);
    EXPECT_FALSE(layer.IsMarkerAnimationOn());
}

TEST_F(BattleMapLayerTest, UnitMarkerNumbersShowOneTwoOrThreeCentredDigits) {
    // Two digits stand 15 pixels apart and three 12.5 apart, each group centred on the base.
    // Numbers too long for three digits show as 999.
    const struct {
        int number;
        int shown;
        float x[3];
        int digits[3];
    } cases[] = {{7, 1, {0.0f}, {7}}, {42, 2, {-7.5f, 7.5f}, {4, 2}}, {123, 3, {-12.5f, 0.0f, 12.5f}, {1, 2, 3}},
                 {5000, 3, {-12.5f, 0.0f, 12.5f}, {9, 9, 9}}};
    for (const auto& c : cases) {
        // The same unit is placed again each time, so it keeps marker 0, and digits hidden for 7
        // have to come back for 42 and 123.
        layer.PlaceUnitMarker(Unit(0), 3, 4, 1, c.number, true);
        CPaneBase* base = Pane("BUSYO_BASE_0000");
        for (uint32_t i = 0; i < 3; ++i) {
            CPaneBase* digit = base->GetChild(i);
            EXPECT_EQ(!digit->TestFlag(plume::scl::PANE_FLAG_HIDDEN), int(i) < c.shown) << c.number << " digit " << i;
            // A hidden digit's position and picture do not matter.
            if (int(i) >= c.shown)
                continue;
            EXPECT_EQ(digit->GetTranslation()[0], c.x[i]) << c.number;
            EXPECT_EQ(digit->GetTranslation()[1], 1.0f);
            // The digit sheet has ten cells side by side: a 4 spans u from 0.4 to 0.5.
            EXPECT_FLOAT_EQ(U(digit, 0), c.digits[i] / 10.0f) << c.number;
            EXPECT_FLOAT_EQ(U(digit, 1), (c.digits[i] + 1) / 10.0f) << c.number;
        }
    }
    // The marker sits centred in the cell, its base 19 pixels below.
    CPaneBase* marker = Pane("BUSYO_0000");
    float x = 0.0f;
    float y = 0.0f;
    CBattleMapLayer::GetChipTranslation(3, 4, kWidth, kHeight, &x, &y);
    EXPECT_EQ(marker->GetTranslation()[0], x);
    EXPECT_EQ(marker->GetTranslation()[1], y + 4.0f);
    EXPECT_EQ(Pane("BUSYO_BASE_0000")->GetTranslation()[1], y + 4.0f - 19.0f);
    // A newly placed marker starts at frame 0, before any animation step.
    EXPECT_EQ(layer.GetUnitMarkerRecord(0).frame, 0);
    EXPECT_EQ(Colour(Pane("BUSYO_BASE_0000")), CBattleMapLayer::kLit);
}

TEST_F(BattleMapLayerTest, MarkerRowsComeFromRankAndKindAndHighKindsAreInvisible) {
    // The rank is read when the marker is placed, so it is set first. Rank 1 with kind 1 selects
    // row 7 of 12, and the first of three frames ends at u = 1/3.
    host.query.ranks[Unit(1)] = 1;
    layer.PlaceUnitMarker(Unit(1), 0, 0, 1, 10, false);
    CPaneBase* marker = Pane("BUSYO_0000");
    EXPECT_FLOAT_EQ(V(marker, 0), 7.0f / 12.0f);
    EXPECT_FLOAT_EQ(V(marker, 3), 8.0f / 12.0f);
    EXPECT_FLOAT_EQ(U(marker, 1), 1.0f / 3.0f);
    // The base is made fully transparent by its colour, which is separate from its visible flag.
    EXPECT_EQ(Colour(Pane("BUSYO_BASE_0000")), 0u);  // no number shown
    // Kinds 4-11 keep the previous row.
    layer.PlaceUnitMarker(Unit(1), 0, 0, 6, 10, false);
    EXPECT_EQ(layer.GetUnitMarkerRecord(0).sheetRow, 7);
    layer.PlaceUnitMarker(Unit(1), 0, 0, 12, 10, false);
    // Frame -1 marks a marker that shows no picture.
    EXPECT_EQ(layer.GetUnitMarkerRecord(0).frame, -1);
    EXPECT_EQ(Colour(marker), 0u);
}

TEST_F(BattleMapLayerTest, NumberMarkerBookkeeping) {
    // Adding returns the new count, so the marker just added has that value minus one as its
    // index.
    EXPECT_EQ(layer.AddHexNumberMarker(1, 1, 3), 1);
    EXPECT_EQ(layer.AddHexNumberMarker(2, 1, 12), 2);
    EXPECT_EQ(layer.AddHexNumberMarker(3, 1, 4), 3);
    CPaneBase* second = Pane("PNT_0001");
    EXPECT_TRUE(second->IsVisible());
    // The number 12 needs both digits, 7.5 pixels either side of the middle; the 3 on the first
    // marker leaves its second digit hidden.
    EXPECT_EQ(second->GetChild(0)->GetTranslation()[0], -7.5f);
    EXPECT_FALSE(second->GetChild(1)->TestFlag(plume::scl::PANE_FLAG_HIDDEN));
    EXPECT_TRUE(Pane("PNT_0000")->GetChild(1)->TestFlag(plume::scl::PANE_FLAG_HIDDEN));
    float x = 0.0f;
    float y = 0.0f;
    CBattleMapLayer::GetChipTranslation(2, 1, kWidth, kHeight, &x, &y);
    EXPECT_EQ(second->GetTranslation()[0], x + 8.0f);

    // Hiding leaves a gap: with the middle marker gone the count stays 3. Hiding the last one then
    // drops it and the gap before it, which leaves 1.
    layer.HideHexNumberMarker(2, 1);
    EXPECT_EQ(layer.GetNumberMarkerCount(), 3);
    layer.HideHexNumberMarker(3, 1);
    EXPECT_EQ(layer.GetNumberMarkerCount(), 1);

    // A unit placed on a numbered hex hides the number.
    layer.AddHexNumberMarker(5, 5, 1);
    layer.PlaceUnitMarker(Unit(0), 5, 5, 0, 1, true);
    EXPECT_EQ(layer.GetNumberMarkerCount(), 1);

    layer.ClearHexNumberMarkers();
    layer.AddHexNumberMarker(0, 0, 1);
    layer.AddHexNumberMarker(1, 0, 2);
    layer.AddHexNumberMarker(2, 0, 3);
    // Removing closes the gap instead: column 2's entry moves from index 2 to 1 and index 2 is
    // emptied. The pane PNT_0001 is hidden all the same.
    layer.RemoveHexNumberMarker(1, 0);
    EXPECT_EQ(layer.GetNumberMarkerCount(), 2);
    EXPECT_EQ(layer.GetNumberMarker(1).column, 2);
    EXPECT_EQ(layer.GetNumberMarker(2).column, CBattleMapLayer::kNoHex);
    EXPECT_FALSE(Pane("PNT_0001")->IsVisible());

    layer.ClearHexNumberMarkers();
    for (int i = 0; i < CBattleMapLayer::kHexCount; ++i)
        layer.AddHexNumberMarker(i % 13, i / 13, i % 100);
    EXPECT_EQ(layer.GetNumberMarkerCount(), 156);
    // With every marker in use the call adds nothing and returns the unchanged count. The last
    // entry, 155 = 11 * 13 + 12, still holds row 11.
    EXPECT_EQ(layer.AddHexNumberMarker(0, 0, 1), 156);
    EXPECT_EQ(layer.GetNumberMarker(155).row, 11);
}

TEST_F(BattleMapLayerTest, RangeHighlightsLightTheQualifyingNeighbours) {
    // Unit of side 0 on (4, 4); neighbours of an even column: (4,3) (5,3) (5,4) (4,5) (3,4) (3,3).
    host.query.sides[{4, 4}] = 0;
    host.query.sides[{4, 3}] = 1;  // ally
    host.query.sides[{5, 3}] = 2;  // enemy
    host.query.sides[{3, 4}] = 3;  // enemy, in a forest
    host.query.terrain[{3, 4}] = 1;
    host.query.terrain[{4, 5}] = 3;  // high mountain
    host.query.burning.insert({3, 3});
    layer.PlaceUnitMarker(Unit(0), 4, 3, 0, 5, true);
    layer.PlaceUnitMarker(Unit(1), 5, 3, 0, 5, true);
    // Attack lights neighbours with an enemy, the forest included. Move leaves out the ally, the
    // enemy in the open, the high mountain and the fire, yet keeps the enemy in the forest. Fire
    // lights all six neighbours. The centre hex stays lit in each range and (6, 6), out of reach,
    // in none.
    const struct {
        int column, row;
        bool attack, move, fire;
    } hexes[] = {{4, 3, false, false, true}, {5, 3, true, false, true}, {5, 4, false, true, true},
                 {4, 5, false, false, true}, {3, 4, true, true, true},  {3, 3, false, false, true},
                 {6, 6, false, false, false}, {4, 4, true, true, true}};
    // The ranges follow one another without being switched off, so each call has to replace the
    // former tints: (5, 3) is lit, then dimmed, then lit again.
    for (int range = 0; range < 3; ++range) {
        if (range == 0)
            layer.HighlightAttackTargetHexes(true, 4, 4);
        else if (range == 1)
            layer.HighlightMoveTargetHexes(true, 4, 4);
        else
            layer.HighlightFireTargetHexes(true, 4, 4);
        for (const auto& h : hexes) {
            const bool lit = range == 0 ? h.attack : (range == 1 ? h.move : h.fire);
            EXPECT_EQ(layer.IsChipDimmed(h.column, h.row), !lit) << "range " << range << " hex " << h.column << ","
                                                                  << h.row;
        }
        // A marker takes the tint of its hex, here the ally's (4, 3), which only the fire range
        // lights.
        EXPECT_EQ(Colour(Pane("BUSYO_0000")), range == 0 || range == 1 ? CBattleMapLayer::kDim : CBattleMapLayer::kLit)
            << range;
    }
    // Switching a range off lights the whole map again and rebuilds the display lists exactly
    // once.
    const int rebuilds = host.rebuilds;
    layer.HighlightFireTargetHexes(false, 4, 4);
    EXPECT_FALSE(layer.IsChipDimmed(6, 6));
    EXPECT_EQ(host.rebuilds, rebuilds + 1);
    // In rain the map's normal state is dim, so switching a range off leaves the chips dimmed
    // while the unit's number base is lit.
    layer.SetRaining(true);
    layer.HighlightMoveTargetHexes(false, 4, 4);
    EXPECT_TRUE(layer.IsChipDimmed(6, 6));
    EXPECT_EQ(Colour(Pane("BUSYO_BASE_0001")), CBattleMapLayer::kLit);
}

TEST_F(BattleMapLayerTest, CurrentUnitMarkerAnimatesEvery200Ms) {
    layer.PlaceUnitMarker(Unit(0), 2, 2, 0, 5, true);
    layer.PlaceUnitMarker(Unit(1), 6, 6, 0, 5, true);
    host.query.terrain[{6, 6}] = 1;
    layer.SetCurrentUnit(Unit(0));
    CPaneBase* marker = Pane("BUSYO_0000");
    // The stored frame runs one ahead of the cell drawn: 2 goes with the first cell, 3 with the
    // second and 1 with the third, then the cycle starts over.
    const int expectedFrames[] = {2, 3, 1, 2};
    const float expectedU[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 0.0f};
    for (int step = 0; step < 4; ++step) {
        // A step needs more than 200 ms since the last one, so 201 is the smallest advance that
        // works.
        host.now += 201;
        layer.StepUnitMarkers();
        EXPECT_EQ(layer.GetUnitMarkerRecord(0).frame, expectedFrames[step]) << step;
        EXPECT_FLOAT_EQ(U(marker, 0), expectedU[step]) << step;
    }
    host.now += 200;  // not more than 200 ms: nothing
    layer.StepUnitMarkers();
    EXPECT_EQ(layer.GetUnitMarkerRecord(0).frame, 2);
    // The other unit stands in a forest: hidden while it is not the current one.
    EXPECT_FALSE(Pane("BUSYO_0001")->IsVisible());
    EXPECT_TRUE(marker->IsVisible());

    // When the turn passes on, the former unit's marker returns to frame 0. The new one's marker
    // shows in spite of the forest, but its number base does not in this state.
    layer.SetCurrentUnit(Unit(1));
    host.markerFlag = true;
    host.now += 201;
    layer.StepUnitMarkers();
    EXPECT_EQ(layer.GetUnitMarkerRecord(0).frame, 0);
    EXPECT_TRUE(Pane("BUSYO_0001")->IsVisible());
    EXPECT_FALSE(Pane("BUSYO_BASE_0001")->IsVisible());

    // Markers are hidden by hex, not by unit, and the record's frame becomes -1.
    layer.HideUnitMarkersAt(2, 2);
    EXPECT_FALSE(marker->IsVisible());
    EXPECT_EQ(layer.GetUnitMarkerRecord(0).frame, -1);
    layer.Clear();
    EXPECT_FALSE(layer.IsMarkerAnimationOn());
    EXPECT_FALSE(Pane("BUSYO_0001")->IsVisible());
}

// A forest hides the markers of the units the player does not play, whoever is current: his own and his
// allies' units stand there with their markers and numbers.
TEST_F(BattleMapLayerTest, AForestHidesOnlyTheUnitsThePlayerDoesNotPlay) {
    layer.PlaceUnitMarker(Unit(0), 2, 2, 0, 5, true);  // current, on plain
    layer.PlaceUnitMarker(Unit(1), 4, 4, 0, 7, true);  // the player's, in a forest
    layer.PlaceUnitMarker(Unit(2), 6, 6, 2, 9, true);  // an enemy, in a forest
    // Shown by hand first, so that a pane found hidden below must have been hidden by the calls
    // that follow.
    for (const char* pane : {"BUSYO_0001", "BUSYO_BASE_0001", "BUSYO_0002", "BUSYO_BASE_0002"})
        Pane(pane)->SetVisible(true);
    host.query.terrain[{4, 4}] = 1;
    host.query.terrain[{6, 6}] = 1;
    // Unit 2 is left out, which makes it the one the forest hides.
    host.query.seen = {Unit(0), Unit(1)};
    layer.SetCurrentUnit(Unit(0));
    // The second step checks that the result holds and does not flicker from step to step.
    for (int step = 0; step < 2; ++step) {
        host.now += 201;
        layer.StepUnitMarkers();
        EXPECT_TRUE(Pane("BUSYO_0001")->IsVisible()) << step;
        EXPECT_TRUE(Pane("BUSYO_BASE_0001")->IsVisible()) << step;
        EXPECT_FALSE(Pane("BUSYO_0002")->IsVisible()) << step;
        EXPECT_FALSE(Pane("BUSYO_BASE_0002")->IsVisible()) << step;
    }
    // The player's own unit, current in the forest, animates there in full view.
    layer.SetCurrentUnit(Unit(1));
    host.now += 201;
    layer.StepUnitMarkers();
    // Frame 2 is what the first animation step stores, so the unit does animate in the forest.
    EXPECT_EQ(layer.GetUnitMarkerRecord(1).frame, 2);
    EXPECT_TRUE(Pane("BUSYO_0001")->IsVisible());
    EXPECT_TRUE(Pane("BUSYO_BASE_0001")->IsVisible());
}

// A unit that fell leaves no marker and no number behind, not even on the hex of the unit that was current.
TEST_F(BattleMapLayerTest, AFallenUnitsMarkerStaysHiddenOnTheCurrentHex) {
    layer.PlaceUnitMarker(Unit(0), 2, 2, 0, 150, true);
    layer.PlaceUnitMarker(Unit(1), 3, 2, 2, 5, true);
    layer.SetCurrentUnit(Unit(0));
    host.now += 201;
    layer.StepUnitMarkers();
    // The base must be visible beforehand, or finding it hidden later would prove nothing.
    ASSERT_TRUE(Pane("BUSYO_BASE_0000")->IsVisible());
    // The current unit falls: the board hides it and places the others again, and the fallen unit is still
    // the one whose turn it was.
    layer.HideUnitMarkersAt(2, 2);
    layer.PlaceUnitMarker(Unit(1), 3, 2, 2, 5, true);
    // Naming the fallen unit as current again must not bring its marker back.
    layer.SetCurrentUnit(Unit(0));
    // Three steps cover one full round of the animation's frames, so none of them may show the
    // marker again.
    for (int step = 0; step < 3; ++step) {
        host.now += 201;
        layer.StepUnitMarkers();
        EXPECT_FALSE(Pane("BUSYO_0000")->IsVisible()) << step;
        EXPECT_FALSE(Pane("BUSYO_BASE_0000")->IsVisible()) << step;
    }
}

}  // namespace
