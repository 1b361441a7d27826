#include "app/program/ProgramHeap.h"

#include "engine/memory/IMemoryAllocator.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

constexpr double kMb = 1048576.0;

double ResidentMb() {
    // statm: total and resident pages.
    std::ifstream statm("/proc/self/statm");
    unsigned long long total = 0, resident = 0;
    if (!(statm >> total >> resident))
        return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMb;
}

}  // namespace

SProgramHeap MeasureProgramHeap(plume::IMemoryAllocator* engine) {
    SProgramHeap heap;
    heap.residentMb = ResidentMb();
    const struct mallinfo2 info = mallinfo2();
    // Blocks handed out from the arenas, and the large ones mapped on their own.
    heap.heapMb = static_cast<double>(info.uordblks + info.hblkhd) / kMb;
    heap.engineMb = engine != nullptr ? static_cast<double>(engine->GetUsedSize()) / kMb : 0.0;
    return heap;
}

std::string FormatProgramHeap(const char* what, const SProgramHeap& heap) {
    char line[192];
    std::snprintf(line, sizeof line, "%s: %.1f (C++ heap %.1f, engine allocator %.1f)", what, heap.residentMb,
                  heap.heapMb, heap.engineMb);
    return line;
}
