#pragma once
#include <algorithm>
#include <cstdint>

// What changed on a slot's target since it was drawn: nothing, the bounding box of the parts marked (target
// pixels, y down, right and bottom excluded), or the whole target. One box: the slot is drawn again in one
// pass, each of whose draws costs the same whatever it covers.
struct SChangedPart {
    bool whole = false;
    bool any = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    static SChangedPart Whole() {
        SChangedPart part;
        part.whole = true;
        return part;
    }
    // Only known parts changed: the box alone needs drawing again.
    bool IsPart() const { return !whole && any; }
    void AddWhole() { whole = true; }
    void Add(int32_t l, int32_t t, int32_t r, int32_t b) {
        if (r <= l || b <= t)
            return;
        if (!any) {
            left = l, top = t, right = r, bottom = b;
        } else {
            left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, b);
        }
        any = true;
    }
    void Add(const SChangedPart& other) {
        whole = whole || other.whole;
        if (other.any)
            Add(other.left, other.top, other.right, other.bottom);
    }
    void Clear() { *this = SChangedPart{}; }
};
