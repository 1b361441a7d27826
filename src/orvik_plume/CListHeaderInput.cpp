/*
 * Turns the pointer position and left-button edge of each pass into header looks, sounds and
 * clicks. OnInput remembers the pressed and hovered header between passes and hands a completed
 * press to Click, which informs the wrapper or dialog and moves the sort arrow. EndPress drops a
 * press that was released elsewhere.
 */
#include "orvik_plume/CListHeaderInput.h"

#include <algorithm>
#include <iterator>

namespace orvik_plume {

EListLook CListHeaderInput::GetLook(int32_t header) const {
    return (header >= 0 && header < SListHeaderGeometry::kMaxHeaders) ? m_looks[header] : EListLook::Normal;
}

int32_t CListHeaderInput::GetSortState(int32_t header) const {
    return (header >= 0 && header < SListHeaderGeometry::kMaxHeaders) ? m_sortStates[header] : 0;
}

void CListHeaderInput::SetSortMark(int32_t header, bool descending) {
    // Clearing comes first, so a header of -1 matches neither branch below and leaves no arrow at
    // all.
    std::fill(std::begin(m_sortStates), std::end(m_sortStates), 0);
    m_checkAllState = 0;
    const int32_t state = descending ? 2 : 1;
    if (header == kCheckAllColumn)
        m_checkAllState = state;
    else if (header >= 0 && header < SListHeaderGeometry::kMaxHeaders)
        m_sortStates[header] = state;
}

void CListHeaderInput::EndPress() {
    m_pressed = -1;
    m_checkAllPressed = false;
}

void CListHeaderInput::Click(int32_t header, int32_t column, IListEvents& events) {
    // Without a wrapper the dialog alone hears of the click and the sort arrows stay unchanged.
    if (!events.HasWrapper()) {
        events.NotifyHeaderClick(column);
        return;
    }
    const bool handled = events.WrapperHeaderClick(column);
    // Read after the wrapper call, so an arrow the wrapper sets during it counts as the old state.
    // Ascending (1) turns descending; 0 and 2 turn ascending.
    const int32_t old = header == kCheckAllColumn ? m_checkAllState : m_sortStates[header];
    SetSortMark(header, old == 1);
    if (header != kCheckAllColumn)
        m_looks[header] = handled ? EListLook::Hover : EListLook::Normal;
    if (!handled)
        events.NotifyHeaderClick(column);
}

void CListHeaderInput::OnInput(const SListHeaderGeometry& g, int32_t x, int32_t y, EButtonEdge left,
                               IListEvents& events) {
    bool anyHovered = false;
    const int32_t count = std::clamp(g.headerCount, 0, SListHeaderGeometry::kMaxHeaders);
    for (int32_t h = 0; h < count; ++h) {
        const int32_t column = g.headerColumns[h];
        if (column < 0)
            continue;
        // Leaving resets the look but keeps m_pressed, so the press resumes if the pointer returns
        // before EndPress.
        if (!g.headers[h].Contains(x, y)) {
            m_looks[h] = EListLook::Normal;
            continue;
        }
        anyHovered = true;
        if (m_pressed == h) {
            m_looks[h] = EListLook::Pressed;
            if (IsButtonUp(left)) {
                m_pressed = -1;
                // Set before Click, which may replace it with Hover when the wrapper handles the
                // click.
                m_looks[h] = EListLook::Normal;
                Click(h, column, events);
            }
        } else if (left == EButtonEdge::Pressed) {
            m_looks[h] = EListLook::Pressed;
            m_pressed = h;
            events.PlaySound(kSoundPress);
            events.MakeDialogSilent();
        } else {
            m_looks[h] = EListLook::Hover;
            // The sound plays on entering a header, not on each pass over it.
            if (m_hovered != h)
                events.PlaySound(kSoundHover);
            m_hovered = h;
            // Moving onto another header cancels the press begun elsewhere.
            m_pressed = -1;
        }
    }
    // Forgetting the header lets its hover sound play on the next entry.
    if (!anyHovered)
        m_hovered = -1;
    if (!g.hasCheckAll)
        return;
    if (!g.checkAll.Contains(x, y)) {
        m_checkAllHovered = false;
        return;
    }
    if (m_checkAllPressed) {
        if (IsButtonUp(left)) {
            m_checkAllPressed = false;
            Click(kCheckAllColumn, kCheckAllColumn, events);
        }
    } else if (left == EButtonEdge::Pressed) {
        m_checkAllPressed = true;
        events.PlaySound(kSoundPress);
        events.MakeDialogSilent();
    } else if (!m_checkAllHovered) {
        events.PlaySound(kSoundHover);
    }
    // Also set after a press, so the hover sound does not follow while the pointer stays.
    m_checkAllHovered = true;
}

}  // namespace orvik_plume
