#pragma once
#include <cstdint>

namespace plume::scl {

// A rectangle of pixels, half-open: left and top inside, right and bottom outside.
struct S_PIXEL_RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    int64_t Area() const { return IsEmpty() ? 0 : int64_t{right - left} * int64_t{bottom - top}; }
    S_PIXEL_RECT Moved(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // The part inside bounds (empty when none).
    S_PIXEL_RECT CutTo(const S_PIXEL_RECT& bounds) const {
        return {left > bounds.left ? left : bounds.left, top > bounds.top ? top : bounds.top,
                right < bounds.right ? right : bounds.right, bottom < bounds.bottom ? bottom : bounds.bottom};
    }
};

// The pixels of a target that drawing touched, kept as a few rectangles that never overlap. They cover
// every touched pixel and may cover more: rectangles that overlap are joined into their bounds, and past
// kMaxRects the two whose bounds add the fewest pixels are joined. Because no pixel lies in two of them, a
// picture can be redrawn rectangle by rectangle without drawing any pixel twice.
class CDrawnRegion {
public:
    static constexpr uint32_t kMaxRects = 4;
    // Stands for "anything": cut to the target by ClipTo.
    static constexpr S_PIXEL_RECT kEverything{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};

    void Clear() { m_count = 0; }
    void Add(const S_PIXEL_RECT& rect);
    // Every rectangle of other, moved by (dx, dy).
    void Add(const CDrawnRegion& other, int32_t dx, int32_t dy);
    // Cuts every rectangle to bounds; those left empty go.
    void ClipTo(const S_PIXEL_RECT& bounds);

    bool IsEmpty() const { return m_count == 0; }
    uint32_t GetCount() const { return m_count; }
    const S_PIXEL_RECT& Get(uint32_t index) const { return m_rects[index]; }
    int64_t Area() const;

private:
    void RemoveAt(uint32_t index);

    S_PIXEL_RECT m_rects[kMaxRects + 1];
    uint32_t m_count = 0;
};

// Pixels known to be covered, kept as a few rectangles that may overlap: every pixel in them is covered, and
// others may be too. Past kMaxRects the smallest rectangle goes (those pixels are no longer claimed).
class CCoveredRegion {
public:
    static constexpr uint32_t kMaxRects = 4;

    void Clear() { m_count = 0; }
    void Add(const S_PIXEL_RECT& rect);
    // Every rectangle of other, moved by (dx, dy).
    void Add(const CCoveredRegion& other, int32_t dx, int32_t dy);
    void ClipTo(const S_PIXEL_RECT& bounds);
    // Whether one of the rectangles holds all of rect.
    bool Contains(const S_PIXEL_RECT& rect) const;

    bool IsEmpty() const { return m_count == 0; }
    uint32_t GetCount() const { return m_count; }
    const S_PIXEL_RECT& Get(uint32_t index) const { return m_rects[index]; }

private:
    S_PIXEL_RECT m_rects[kMaxRects];
    uint32_t m_count = 0;
};

}  // namespace plume::scl
