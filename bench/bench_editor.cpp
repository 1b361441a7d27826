// The scenario editor's battlefield check: a full map check of a 13 x 12 battlefield whose every cell
// carries a mark (the most the check has to walk), and of each of the demo world's 41 maps. Prints the
// fastest of many runs in microseconds (goal: under 50 us).
#include "editor/battlefield/BattleFieldRules.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include "battle/HexGeometry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using BenchClock = std::chrono::steady_clock;

// A valid map of country 0 with neighbours 1 and 2: mixed terrain, a castle in a corner, every cell marked.
SBattleFieldWork FullyMarkedMap(NeighbourSlots& slots) {
    slots = {1, 2, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour};
    SBattleFieldWork map;
    map.country = 0;
    for (int index = 0; index < BATTLE_MAP_CELLS; ++index) {
        map.chips[index] = static_cast<uint8_t>(index % 5 == 3 ? HEX_RIVER : index % 5);
        if (map.chips[index] == HEX_HIGH_MOUNTAIN)
            map.chips[index] = HEX_FOREST;
        map.marks[index] = static_cast<uint8_t>(index % 3 + 1);
    }
    map.SetChip(0, 0, HEX_CASTLE, true);
    return map;
}

double FastestMicroseconds(const std::vector<SBattleFieldWork>& maps, const std::vector<NeighbourSlots>& slots,
                           int& valid) {
    double fastest = 1e9;
    for (int run = 0; run < 2000; ++run) {
        const auto start = BenchClock::now();
        int ok = 0;
        for (size_t m = 0; m < maps.size(); ++m)
            ok += CheckBattleField(maps[m], slots[m]) == CHECK_VALID ? 1 : 0;
        fastest = std::min(fastest, std::chrono::duration<double, std::micro>(BenchClock::now() - start).count() /
                                        static_cast<double>(maps.size()));
        valid = ok;
    }
    return fastest;
}

}  // namespace

int main() {
    NeighbourSlots fullSlots;
    const SBattleFieldWork full = FullyMarkedMap(fullSlots);
    int valid = 0;
    const double fullTime = FastestMicroseconds({full}, {fullSlots}, valid);
    std::printf("fully marked map valid: %s\n", valid == 1 ? "yes" : "no");

    std::vector<uint8_t> text;
    if (kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text)) {
        const kvtools::DemoWorld world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
        std::vector<SBattleFieldWork> maps;
        std::vector<NeighbourSlots> slots;
        for (const SBattleFieldData& record : world.battleFields) {
            SBattleFieldWork map;
            map.LoadLayers(record);
            map.country = record.country;
            maps.push_back(map);
            slots.push_back({kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour});
        }
        if (!maps.empty()) {
            const double demoTime = FastestMicroseconds(maps, slots, valid);
            std::printf("demo maps valid: %d of %zu, check each: %.3f us\n", valid, maps.size(), demoTime);
        }
    }
    std::printf("battlefield check: %.3f\n", fullTime);
    return 0;
}
