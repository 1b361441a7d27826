// Content bundles from the RES folder: the input is parsed as one bundle into a registry of its own, over a
// face catalogue and music titles that it may fill.
#include "data/CBgmTitleTable.h"
#include "data/CContentRegistry.h"
#include "data/CFaceCatalog.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Set up once; each input starts from unregistered records and a fresh content-source table.
struct Setup {
    Setup() {
        titles.LoadFromTable(nullptr, 0);
        registry.SetBaseFolder("/nonexistent");
    }
    CFaceCatalog catalog;
    CBgmTitleTable titles;
    CContentRegistry registry{catalog, titles};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    setup.registry.NumberRecords();
    setup.registry.AllocateSourceTable();
    // libFuzzer and the replay driver both hand over a buffer of exactly the input's size, so a read past it
    // is caught without a copy of its own.
    size_t sink = setup.registry.ParseContentBundle(data, size, CContentRegistry::SOURCE_BUNDLE);
    static std::string path;
    for (uint32_t index = 475; index < 2000; index += 97)
        sink += setup.registry.GetContentFilePath(index, path) ? path.size() : 0;
    sink += setup.titles.GetTitle(70)[0];
    return sink == 0xFFFFFFFF ? 1 : 0;
}
