// The general list of the information commands on the demo world: every general in play filled into the
// list with the eleven columns' texts written, then sorted by a header click. Prints the fastest of many
// runs (goal: under 1 ms).
#include "commands/lists/GeneralListModel.h"
#include "data/CScenarioImage.h"
#include "game/CRunningGame.h"
#include "game/GameImages.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using BenchClock = std::chrono::steady_clock;

// One fill and sort; returns the count of cell characters so that the texts cannot be optimised away.
size_t FillAndSort(CRunningGame& game, commands::CGeneralListModel& model) {
    model.SetColumns(commands::kGeneralPageColumns, 0, 0);
    int32_t position = 0;
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i) {
        SGeneralData* general = game.General(i);
        if (IsGeneralEmpty(*general) ||
            (general->status != GENERAL_STATUS_SERVING && general->status != GENERAL_STATUS_FREE))
            continue;
        model.AddRow(general, true, position++);
    }
    size_t characters = 0;
    for (const auto& row : model.Rows())
        for (int32_t column = 0; column < model.ColumnCount(); ++column)
            characters += model.Cell(row, column).size();
    model.OnHeaderClick(2);  // intellect
    return characters;
}

}  // namespace

int main() {
    std::vector<uint8_t> text;
    if (!kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text)) {
        std::fprintf(stderr, "the demo world could not be read\n");
        return 1;
    }
    const kvtools::DemoWorld world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
    const std::vector<uint8_t> bytes = kvtools::BuildDemoScenario(world);
    auto image = std::make_unique<CScenarioImage>();
    std::memcpy(image->bytes, bytes.data(), std::min<size_t>(bytes.size(), CScenarioImage::SIZE));
    auto game = std::make_unique<CRunningGame>();
    if (UnpackIntoRunningGame(*image, *game, true) != EImageFault::None) {
        std::fprintf(stderr, "the demo scenario did not unpack\n");
        return 1;
    }
    commands::CGeneralListModel model(*game);
    size_t sink = 0;
    double fastest = 1e9;
    for (int run = 0; run < 500; ++run) {
        const auto start = BenchClock::now();
        sink += FillAndSort(*game, model);
        fastest = std::min(fastest, std::chrono::duration<double, std::milli>(BenchClock::now() - start).count());
    }
    std::printf("generals listed: %zu (%zu cell characters a run)\n", model.Rows().size(), sink / 500);
    std::printf("general list fill and sort: %.3f\n", fastest);
    return 0;
}
