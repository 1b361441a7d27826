/*
 * Takes a snapshot of memory use from /proc, the C library and the engine allocator, formats it as
 * one line and compares two snapshots for heap growth. An unreadable /proc file yields 0 rather
 * than an error, so a zero there means unknown.
 */
#include "app/program/ProgramHeap.h"

#include "engine/memory/IMemoryAllocator.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr double kMb = 1048576.0;

double ResidentMb() {
    // statm: total and resident pages.
    std::ifstream statm("/proc/self/statm");
    unsigned long long total = 0, resident = 0;
    if (!(statm >> total >> resident))
        return 0.0;
    // The figure is in pages, so the page size turns it into bytes: 25600 pages of 4096 bytes are
    // 100 MB.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMb;
}

// The most the process held resident, from its status (VmHWM, in kB); 0 when unreadable.
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The offset 6 skips the label; strtoull then passes over the blanks and stops before the
        // unit, so 204800 kB becomes 200 MB.
        if (line.rfind("VmHWM:", 0) == 0)
            return static_cast<double>(std::strtoull(line.c_str() + 6, nullptr, 10)) / 1024.0;
    }
    return 0.0;
}

}  // namespace

SProgramHeap MeasureProgramHeap(plume::IMemoryAllocator* engine) {
    SProgramHeap heap;
    heap.residentMb = ResidentMb();
    heap.peakResidentMb = PeakResidentMb();
    const struct mallinfo2 info = mallinfo2();
    // Blocks handed out from the arenas, and the large ones mapped on their own.
    heap.heapMb = static_cast<double>(info.uordblks + info.hblkhd) / kMb;
    heap.engineMb = engine != nullptr ? static_cast<double>(engine->GetUsedSize()) / kMb : 0.0;
    return heap;
}

std::string FormatProgramHeap(const char* what, const SProgramHeap& heap) {
    // A long `what` cuts the line short at the buffer's size instead of overrunning it.
    char line[224];
    std::snprintf(line, sizeof line, "%s: %.1f (peak %.1f, C++ heap %.1f, engine allocator %.1f)", what,
                  heap.residentMb, heap.peakResidentMb, heap.heapMb, heap.engineMb);
    return line;
}

std::string HeapGrowthPast(const SProgramHeap& earlier, const SProgramHeap& later, double mostGrowthMb) {
    const double heap = later.heapMb - earlier.heapMb;
    // Growth exactly at the limit still passes: from 100 to 150 MB with a limit of 50 returns an
    // empty string, as does a shrinking heap.
    if (heap <= mostGrowthMb)
        return std::string();
    char line[160];
    std::snprintf(line, sizeof line, "the C++ heap in use grew by %.1f MB, past %.0f MB (resident: %.1f MB more)", heap,
                  mostGrowthMb, later.residentMb - earlier.residentMb);
    return line;
}
