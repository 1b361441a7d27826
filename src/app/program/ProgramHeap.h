#pragma once
#include <string>

namespace plume {
class IMemoryAllocator;
}

// What the program holds in memory at one moment, in MB: the process's resident pages, the C/C++ heap in use
// (the software renderer's textures and buffers live there too) and the engine allocator's blocks in use.
struct SProgramHeap {
    double residentMb = 0.0;
    double heapMb = 0.0;
    double engineMb = 0.0;
};

// Null `engine`: no engine allocator figure (0).
SProgramHeap MeasureProgramHeap(plume::IMemoryAllocator* engine);
// One figure line: "<what>: <resident> (C++ heap <heap>, engine allocator <engine>)".
std::string FormatProgramHeap(const char* what, const SProgramHeap& heap);
