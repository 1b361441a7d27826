/*
 * Supplies a battle and a host kept wholly in memory, so that tests can drive the battle map layer
 * with no real battle or screen. A test fills the query's maps and sets the host's switches, the
 * layer reads them through the two interfaces, and the test then inspects the host's counters and
 * lists. The query is keyed by hex for terrain, fire and sides, and by unit pointer for rank and
 * sight. The panes have to be added to a layout before a layer is set up on it, under the names
 * built here.
 */
#pragma once
#include "app/battlemap/CBattleMapLayer.h"
#include "app/mainmap/MapPaneFixture.h"
#include "battle/IHexBattleMapQuery.h"

#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace app_test {

// A battle whose hexes the test sets: terrain, fire, units and sides; neighbours follow the model's rule
// (odd columns half a hex lower).
class FakeBattleQuery : public IHexBattleMapQuery {
public:
    using Hex = std::pair<int, int>;
    bool IsHexTerrain(uint8_t column, uint8_t row, uint8_t kind) const override {
        const auto found = terrain.find({column, row});
        // A hex missing from the map counts as kind 0, so a test lists only the hexes that differ
        // from plain.
        return (found == terrain.end() ? 0 : found->second) == kind;
    }
    bool IsHexBurning(uint8_t column, uint8_t row) const override { return burning.count({column, row}) != 0; }
    uint8_t GetHexUnitMarker(uint8_t column, uint8_t row) const override {
        const auto found = sides.find({column, row});
        // One bit per side: side 0 gives 1, side 3 gives 8, and 0 is left to mean that no unit
        // stands there.
        return found == sides.end() ? 0 : static_cast<uint8_t>(1 << found->second);
    }
    bool AreHexUnitsAllied(uint8_t c1, uint8_t r1, uint8_t c2, uint8_t r2, bool) const override {
        const auto a = sides.find({c1, r1});
        const auto b = sides.find({c2, r2});
        // Bit 1 of the side tells the coalitions apart: 1 & 2 is 0 while 2 & 2 is 2, so sides 1
        // and 2 are enemies. An empty hex is allied with nobody.
        return a != sides.end() && b != sides.end() && (a->second & 2) == (b->second & 2);
    }
    bool GetHexNeighbour(uint8_t& column, uint8_t& row, uint8_t direction) const override {
        // Directions: 0 up, 1 upper right, 2 lower right, 3 down, 4 lower left, 5 upper left.
        static const int kColumnStep[6] = {0, 1, 1, 0, -1, -1};
        // The first index is the column's parity. Upper right from (4, 4) is (5, 3), but from (5,
        // 4) it is (6, 4).
        static const int kRowStep[2][6] = {{-1, -1, 0, 1, 0, -1}, {-1, 0, 1, 1, 1, 0}};
        if (direction > 5)
            return false;
        // Worked out in int, so that a step left of column 0 gives -1 and not 255. The caller's
        // column and row change only when the neighbour exists.
        const int c = column + kColumnStep[direction];
        const int r = row + kRowStep[column & 1][direction];
        if (c < 0 || c > 12 || r < 0 || r > 11)
            return false;
        column = static_cast<uint8_t>(c);
        row = static_cast<uint8_t>(r);
        return true;
    }
    uint8_t GetUnitMarkerRank(const SGeneralData* unit) const override {
        const auto found = ranks.find(unit);
        // A unit without an entry has rank 2.
        return found == ranks.end() ? 2 : found->second;
    }
    bool IsUnitSeenInForest(const SGeneralData* unit) const override { return seen.count(unit) != 0; }

    std::map<Hex, uint8_t> terrain;
    std::set<Hex> burning;
    std::map<Hex, int> sides;  // side 0-3 of the unit on the hex; sides 0 and 1 are allies, as are 2 and 3
    std::map<const SGeneralData*, uint8_t> ranks;
    // The units of the player's coalition: a forest does not hide them from him.
    std::set<const SGeneralData*> seen;
};

class FakeBattleHost : public IBattleMapHost {
public:
    void InvalidateBattleMap() override { ++invalidations; }
    void InvalidateRain() override { ++rainInvalidations; }
    void ShowRainLayer(bool show) override { rainLayerShown = show; }
    void RebuildDisplayLists() override { ++rebuilds; }
    // Clearing withBattle lets a test run the layer with no battle going on.
    const IHexBattleMapQuery* GetBattleQuery() override { return withBattle ? &query : nullptr; }
    bool IsMarkerFlagSet() override { return markerFlag; }
    void SetBattlePaneTexture(const char* pane, uint32_t texture) override { textures[pane] = texture; }
    uint64_t NowMilliseconds() override { return now; }
    // The limit holds in fast mode only. With value 10, step 2, index 1 and limit 20, the factor 6
    // gives 22, cut to 20; without fast mode the result is 12.
    int32_t AdvanceWithFastMode(int32_t value, uint32_t index, int32_t step, int32_t limit) override {
        if (!fast)
            return value + step;
        static const int32_t kFactors[5] = {3, 6, 3, 3, 3};
        const int32_t next = value + step * (index < 5 ? kFactors[index] : 1);
        return next > limit ? limit : next;
    }
    uint32_t RandomBelow(uint32_t n) override {
        if (n < 2)
            return 0;
        // The list is replayed in a circle: {5, 7} with n = 4 gives 1, 3, 1. An empty list gives
        // 0, and an n below 2 uses up no entry.
        const uint32_t value = randoms.empty() ? 0 : randoms[randomIndex++ % randoms.size()];
        return value % n;
    }
    bool IsSePlaying(int32_t id) override { return playing.count(id) != 0; }
    void PlaySe(int32_t id) override {
        played.push_back(id);
        // A sound counts as playing until StopSe ends it; time alone does not finish it.
        playing.insert(id);
    }
    void StopSe(int32_t id, int32_t fadeMs) override {
        stopped.emplace_back(id, fadeMs);
        // A negative id silences every sound at once.
        if (id < 0)
            playing.clear();
        else
            playing.erase(id);
    }

    FakeBattleQuery query;
    bool withBattle = true;
    bool markerFlag = false;
    bool fast = false;
    bool rainLayerShown = true;
    // The clock stands still until a test moves it, which makes timed steps repeatable.
    uint64_t now = 1000;
    int invalidations = 0;
    int rainInvalidations = 0;
    int rebuilds = 0;
    std::map<std::string, uint32_t> textures;
    std::vector<uint32_t> randoms;
    size_t randomIndex = 0;
    std::set<int32_t> playing;
    std::vector<int32_t> played;
    std::vector<std::pair<int32_t, int32_t>> stopped;
};

// BTLMAP's panes: chips, unit markers with three digit children on their bases, the cursor, number markers
// with two digit children, the INV panes, the attack and charge panes and one fire pane per hex.
inline void AddBattleMapPanes(MapPaneLayout& map) {
    char name[32];
    for (int hex = 0; hex < CBattleMapLayer::kHexCount; ++hex) {
        std::snprintf(name, sizeof name, "CHIP_%03d", hex);
        map.Add(name, 48, 48);
    }
    auto addDigits = [&map](plume::scl::CPaneBase* parent, const char* prefix, int count) {
        char digit[40];
        for (int i = 0; i < count; ++i) {
            // The digit name needs its own buffer, since the prefix passed in is the caller's name
            // buffer.
            std::snprintf(digit, sizeof digit, "%s_D%d", prefix, i);
            plume::scl::CPaneBase* child = map.Add(digit, 10, 14);
            // Tests reach the digits by child index, so they are added from the leftmost on.
            parent->AddChild(child, false);
        }
    };
    for (int i = 0; i < CBattleMapLayer::kUnitMarkerCount; ++i) {
        std::snprintf(name, sizeof name, "BUSYO_%04d", i);
        map.Add(name, 40, 40);
        std::snprintf(name, sizeof name, "BUSYO_BASE_%04d", i);
        addDigits(map.Add(name, 40, 14), name, 3);
    }
    map.Add("White", 48, 48);
    for (int i = 0; i < CBattleMapLayer::kHexCount; ++i) {
        std::snprintf(name, sizeof name, "PNT_%04d", i);
        addDigits(map.Add(name, 24, 14), name, 2);
    }
    for (int i = 0; i < CBattleMapLayer::kInvCount; ++i) {
        std::snprintf(name, sizeof name, "INV_%03d", i);
        map.Add(name);
    }
    map.Add("sentou_tsujo00", 96, 96);
    map.Add("sentou_tsujo01", 96, 96);
    map.Add("sentou_totsugeki00", 96, 96);
    map.Add("sentou_totsugeki01", 96, 96);
    for (int hex = 0; hex < CBattleMapLayer::kHexCount; ++hex) {
        std::snprintf(name, sizeof name, "FIRE_TYPE0_%03d", hex);
        map.Add(name, 48, 48);
    }
}

}  // namespace app_test
