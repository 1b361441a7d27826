#pragma once
#include <string>

namespace plume {
class IMemoryAllocator;
}

// What the program holds in memory at one moment, in MB: the process's resident pages and the most it has held
// resident so far, the C/C++ heap in use (the software renderer's textures and buffers live there too) and the
// engine allocator's blocks in use.
struct SProgramHeap {
    double residentMb = 0.0;
    double peakResidentMb = 0.0;
    double heapMb = 0.0;
    double engineMb = 0.0;
};

// Null `engine`: no engine allocator figure (0).
SProgramHeap MeasureProgramHeap(plume::IMemoryAllocator* engine);
// One figure line: "<what>: <resident> (peak <peak>, C++ heap <heap>, engine allocator <engine>)".
std::string FormatProgramHeap(const char* what, const SProgramHeap& heap);
// The C++ heap in use grown from `earlier` to `later` past `mostGrowthMb`, as a sentence; empty when it did not.
// The resident figure is not held to it: it counts the pages of the program's fixed regions as they are first
// touched, and heap pages freed but kept by the C library.
std::string HeapGrowthPast(const SProgramHeap& earlier, const SProgramHeap& later, double mostGrowthMb);
