/*
 * Tracks screen areas as small, bounded lists of rectangles, with opposite ways of being inexact.
 * CDrawnRegion joins rectangles into their bounds, so adding may overstate the area but loses none
 * of it. CCoveredRegion keeps rectangles whole and drops small ones when full, so it may
 * understate but does not claim pixels that were not added.
 */
#include "engine/scl/CDrawnRegion.h"

#include <algorithm>

namespace plume::scl {
namespace {

bool Overlap(const S_PIXEL_RECT& a, const S_PIXEL_RECT& b) {
    // Strict comparisons: rectangles that only share an edge, such as right 10 and left 10, do not
    // overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

S_PIXEL_RECT Bounds(const S_PIXEL_RECT& a, const S_PIXEL_RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

void CDrawnRegion::Add(const S_PIXEL_RECT& rect) {
    if (rect.IsEmpty())
        return;
    S_PIXEL_RECT joined = rect;
    // A joined rectangle may reach rectangles the new one did not: look again until none overlaps.
    for (bool grew = true; grew;) {
        grew = false;
        for (uint32_t i = 0; i < m_count; ++i) {
            if (Overlap(joined, m_rects[i])) {
                joined = Bounds(joined, m_rects[i]);
                RemoveAt(i);
                grew = true;
                break;
            }
        }
    }
    // The count may pass kMaxRects by one until the loop below merges a pair, so the array needs
    // room for that extra entry.
    m_rects[m_count++] = joined;
    while (m_count > kMaxRects) {
        uint32_t bestA = 0, bestB = 1;
        int64_t bestCost = -1;
        for (uint32_t a = 0; a < m_count; ++a) {
            for (uint32_t b = a + 1; b < m_count; ++b) {
                // The cost is the area gained by joining: 10x10 squares at x 0 and x 20 have 30x10
                // bounds, so 300 - 200 = 100. Stored rectangles do not overlap, so it is never
                // negative and -1 can mean no pair yet.
                const int64_t cost = Bounds(m_rects[a], m_rects[b]).Area() - m_rects[a].Area() - m_rects[b].Area();
                if (bestCost < 0 || cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const S_PIXEL_RECT pair = Bounds(m_rects[bestA], m_rects[bestB]);
        // bestB is the higher index, so removing it first leaves bestA valid.
        RemoveAt(bestB);
        RemoveAt(bestA);
        // Added anew because the joined pair may now overlap other rectangles.
        Add(pair);
    }
}

void CDrawnRegion::Add(const CDrawnRegion& other, int32_t dx, int32_t dy) {
    // A copy: other may be this region.
    const CDrawnRegion from = other;
    for (uint32_t i = 0; i < from.m_count; ++i)
        Add(from.m_rects[i].Moved(dx, dy));
}

void CDrawnRegion::ClipTo(const S_PIXEL_RECT& bounds) {
    // Runs backwards because RemoveAt shifts later entries down, and those have already been
    // clipped.
    for (uint32_t i = m_count; i-- > 0;) {
        S_PIXEL_RECT& r = m_rects[i];
        r = r.CutTo(bounds);
        if (r.IsEmpty())
            RemoveAt(i);
    }
}

int64_t CDrawnRegion::Area() const {
    int64_t area = 0;
    for (uint32_t i = 0; i < m_count; ++i)
        area += m_rects[i].Area();
    return area;
}

void CDrawnRegion::RemoveAt(uint32_t index) {
    for (uint32_t i = index + 1; i < m_count; ++i)
        m_rects[i - 1] = m_rects[i];
    --m_count;
}

void CCoveredRegion::Add(const S_PIXEL_RECT& rect) {
    if (rect.IsEmpty() || Contains(rect))
        return;
    // Rectangles the new one holds say nothing more.
    for (uint32_t i = m_count; i-- > 0;) {
        const S_PIXEL_RECT& r = m_rects[i];
        // The last entry fills the gap; going backwards, it has already been checked.
        if (rect.left <= r.left && rect.top <= r.top && rect.right >= r.right && rect.bottom >= r.bottom)
            m_rects[i] = m_rects[--m_count];
    }
    if (m_count < kMaxRects) {
        m_rects[m_count++] = rect;
        return;
    }
    // When full, the smallest rectangle gives way only to a larger one; otherwise the new one is
    // dropped.
    uint32_t smallest = 0;
    for (uint32_t i = 1; i < m_count; ++i)
        if (m_rects[i].Area() < m_rects[smallest].Area())
            smallest = i;
    if (m_rects[smallest].Area() < rect.Area())
        m_rects[smallest] = rect;
}

void CCoveredRegion::Add(const CCoveredRegion& other, int32_t dx, int32_t dy) {
    const CCoveredRegion from = other;
    for (uint32_t i = 0; i < from.m_count; ++i)
        Add(from.m_rects[i].Moved(dx, dy));
}

void CCoveredRegion::ClipTo(const S_PIXEL_RECT& bounds) {
    for (uint32_t i = m_count; i-- > 0;) {
        S_PIXEL_RECT& r = m_rects[i];
        r = r.CutTo(bounds);
        if (r.IsEmpty())
            m_rects[i] = m_rects[--m_count];
    }
}

// Asks for one stored rectangle that holds all of rect. An area covered only by two neighbours
// together gives false, which errs on the side of not covered.
bool CCoveredRegion::Contains(const S_PIXEL_RECT& rect) const {
    for (uint32_t i = 0; i < m_count; ++i) {
        const S_PIXEL_RECT& r = m_rects[i];
        if (rect.left >= r.left && rect.top >= r.top && rect.right <= r.right && rect.bottom <= r.bottom)
            return true;
    }
    return false;
}

}  // namespace plume::scl
