#pragma once
#include <cstdint>

namespace plume {

class CDX9Surface;
class IMemoryAllocator;

// The device's stack of render-target records in a fixed block of 256 words. A record is {has depth,
// colour count n, depth surface, n colour surfaces} followed by one word with the record's size in words
// (n + 4), so that a pop finds the previous record. Every surface in a record holds a reference.
class CDX9RenderTargetStack {
public:
    static constexpr uint32_t kCapacityWords = 256;
    static constexpr uint32_t kMaxColourTargets = 4;

    struct Record {
        CDX9Surface* depth = nullptr;
        uint32_t count = 0;
        CDX9Surface* const* colours = nullptr;
        bool valid = false;  // false for the empty stack

        CDX9Surface* First() const { return count > 0 ? colours[0] : depth; }
    };

    CDX9RenderTargetStack() = default;
    CDX9RenderTargetStack(const CDX9RenderTargetStack&) = delete;
    CDX9RenderTargetStack& operator=(const CDX9RenderTargetStack&) = delete;
    ~CDX9RenderTargetStack();

    // Takes the block (with one empty sentinel word); false when memory is short.
    bool Allocate(IMemoryAllocator* allocator);
    // Drops every record's references and gives the block back.
    void Free();
    bool IsAllocated() const { return m_words != nullptr; }

    // False (nothing changed) without a block, with more than four colour targets or no room.
    bool Push(CDX9Surface* depth, CDX9Surface* const* colours, uint32_t count);
    // False when there is no record.
    bool Pop();
    Record Top() const;
    uint32_t Depth() const { return m_depth; }
    uint32_t UsedWords() const { return m_used; }

private:
    uintptr_t* m_words = nullptr;
    uint32_t m_used = 0;
    uint32_t m_capacity = 0;
    uint32_t m_depth = 0;
    IMemoryAllocator* m_allocator = nullptr;
};

}  // namespace plume
