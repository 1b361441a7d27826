/*
 * Turns one pointer pass at a time into changes of the list model and events for the owner.
 * OnInput works the rows first, through Rows and Mark or, in check-select mode, through
 * DragSelect, then the scroller and the headers, and clears the press state last once the button
 * is up. Looks and row presses are kept between passes by visible row, counted from the top of the
 * screen, while the model and the drag state use list rows; adding the top index converts the
 * first into the second.
 */
#include "orvik_plume/CNListInput.h"

#include <algorithm>

namespace orvik_plume {

// With room for 10 rows and 3 items this gives 3, and 0 for an empty list, so top + r stays below
// the item count in the loops over it.
int32_t CNListInput::VisibleRows() const { return std::min(m_model.GetVisibleRowCount(), m_model.GetItemCount()); }

int32_t CNListInput::RowAt(const SNListGeometry& g, int32_t x, int32_t y) const {
    for (int32_t r = 0; r < VisibleRows(); ++r)
        if (g.rows[r].Contains(x, y))
            return r;
    return -1;
}

EListLook CNListInput::GetRowLook(int32_t visibleRow) const {
    if (visibleRow < 0 || visibleRow >= CNListModel::kMaxVisibleRows)
        return EListLook::Normal;
    const int32_t row = m_model.GetTopIndex() + visibleRow;
    // Looks past the last item may be left over from a longer list, so they are not read from the
    // array.
    if (row >= m_model.GetItemCount())
        return EListLook::Normal;
    return m_rowLooks[visibleRow];
}

SListRect CNListInput::ThumbRect(const SNListGeometry& g) const {
    const SListRect& area = g.pageArea;
    SListRect thumb = area;
    const int32_t range = m_model.GetItemCount() - m_model.GetVisibleRowCount();
    if (range <= 0)
        return thumb;
    const float scale = m_model.ThumbScale(static_cast<float>(area.height));
    const float ratio = static_cast<float>(m_model.GetVisibleRowCount()) / static_cast<float>(m_model.GetItemCount());
    // The thumb shrinks with the visible share of the rows until it would fall under 32. With an
    // area and a pane of 200 and 10 of 50 rows visible, the ratio 0.2 is above 32 / 200 = 0.16, so
    // the height is 200 * 0.2 = 40; with 100 rows the ratio is 0.1 and the height is 32.
    const float height = (area.height > 0 && 32.0f / static_cast<float>(area.height) > ratio)
                             ? 32.0f
                             : static_cast<float>(g.thumbPaneHeight) * scale;
    thumb.height = static_cast<int32_t>(height);
    // The thumb travels the area less its own height: 40 high in an area of 200, with top 20 of
    // range 40, it sits 160 * 20 / 40 = 80 below the start of the area.
    thumb.y = area.y + static_cast<int32_t>((static_cast<float>(area.height) - height) *
                                            static_cast<float>(m_model.GetTopIndex()) / static_cast<float>(range));
    return thumb;
}

EListLook CNListInput::GetMarkLook(int32_t visibleRow) const {
    if (visibleRow < 0 || visibleRow >= CNListModel::kMaxVisibleRows)
        return EListLook::Normal;
    const EListLook look = m_markLooks[visibleRow];
    if (look == EListLook::Pressed || look == EListLook::Hover)
        return look;
    return m_model.IsSelected(m_model.GetTopIndex() + visibleRow) ? EListLook::Selected : EListLook::Normal;
}

void CNListInput::CancelPressedRow() {
    if (m_pressedRow >= 0 && m_pressedRow < CNListModel::kMaxVisibleRows)
        m_rowPressed[m_pressedRow] = false;
    m_pressedRow = -1;
}

void CNListInput::OnInput(const SNListGeometry& g, const SNListPass& pass, INListEvents& events) {
    // A mark button is hovered or pressed only while the pointer is on it in this pass.
    for (EListLook& look : m_markLooks)
        look = EListLook::Normal;
    const bool onItem = g.item.Contains(pass.x, pass.y);
    // Drag selection runs wherever the pointer is, since a drag may leave the item and
    // auto-scroll; plain row handling needs the pointer on it. A Stop from Rows ends the pass at
    // once, without the scroller, the headers or the clean-up below.
    if (m_model.IsCheckSelect())
        DragSelect(g, pass, events);
    else if (onItem && Rows(g, pass, events) == EStep::Stop)
        return;
    Scroller(g, pass, events);
    m_headers.OnInput(g.header, pass.x, pass.y, pass.left, events);
    // Comes after the handlers because they act on the release themselves: an arrow or the page
    // area scrolls only while its pressed flag is still set. It also drops row, arrow and page
    // presses that were released elsewhere.
    if (IsButtonUp(pass.left)) {
        // DragSelect leaves the release to this line, which must run before m_dragging is cleared.
        if (m_dragging && m_currentRow >= 0)
            ApplyDragMode(m_currentRow, events);
        m_dragging = false;
        m_autoScrolling = false;
        m_thumbDragging = false;
        CancelPressedRow();
        m_headers.EndPress();
        m_upPressed = m_downPressed = m_pagePressed = false;
    }
    events.ResetWheelDelta();
}

CNListInput::EStep CNListInput::Rows(const SNListGeometry& g, const SNListPass& pass, INListEvents& events) {
    bool hovered = false;
    const int32_t top = m_model.GetTopIndex();
    for (int32_t r = 0; r < VisibleRows(); ++r) {
        const int32_t row = top + r;
        if (!m_model.CanPick(row))
            continue;
        const EListLook byState = m_model.IsSelected(row) ? EListLook::Selected : EListLook::Normal;
        // The mark button lies on its row; a pointer on it works the mark, not the row.
        if (g.marks[r].Contains(pass.x, pass.y)) {
            hovered = true;
            m_rowLooks[r] = byState;
            if (Mark(r, pass, events) == EStep::Stop)
                return EStep::Stop;
            continue;
        }
        if (!g.rows[r].Contains(pass.x, pass.y)) {
            m_rowLooks[r] = byState;
            events.NotifyListFocus();
            continue;
        }
        hovered = true;
        events.NotifyListHover(r);
        if (m_rowPressed[r]) {
            m_model.SetCurSel(row);
            events.NotifyListFocus();
            m_rowLooks[r] = EListLook::Pressed;
            if (IsButtonUp(pass.left)) {
                if (m_pressedRow != -1 && m_pressedRow != r) {
                    CancelPressedRow();
                    continue;
                }
                m_rowPressed[r] = false;
                m_pressedRow = -1;
                m_model.ClickSelect(row);
                m_rowLooks[r] = m_model.IsSelected(row) ? EListLook::Selected : EListLook::Normal;
                RaiseSelChange(events);
                return EStep::Stop;
            }
        } else if (pass.left == EButtonEdge::Pressed) {
            m_rowLooks[r] = EListLook::Pressed;
            m_rowPressed[r] = true;
            m_model.SetCurSel(row);
            m_pressedRow = r;
            events.PlaySound(kSoundPress);
            events.MakeDialogSilent();
        } else {
            m_rowLooks[r] = EListLook::Hover;
            // SetCurSel below makes the row current, so the hover sound plays on entry and not on
            // each pass spent over the row.
            if (row != m_model.GetCurSel())
                events.PlaySound(kSoundHover);
            m_model.SetCurSel(row);
            // Sliding onto another row with the button held gives up the press, so the release
            // there is not a click.
            if (m_pressedRow != -1 && m_pressedRow != r)
                CancelPressedRow();
            events.NotifyListFocus();
        }
    }
    if (!hovered)
        m_model.SetCurSel(-1);
    return EStep::Continue;
}

CNListInput::EStep CNListInput::Mark(int32_t r, const SNListPass& pass, INListEvents& events) {
    const int32_t row = m_model.GetTopIndex() + r;
    if (m_markPressed[r]) {
        m_markLooks[r] = EListLook::Pressed;
        if (IsButtonUp(pass.left) && (m_pressedMark == -1 || m_pressedMark == r)) {
            m_markPressed[r] = false;
            m_pressedMark = -1;
            m_model.ToggleMark(row);
            m_markLooks[r] = EListLook::Hover;
            events.NotifyMarkClick();
            return EStep::Stop;
        }
    } else if (pass.left == EButtonEdge::Pressed) {
        m_markLooks[r] = EListLook::Pressed;
        m_markPressed[r] = true;
        m_pressedMark = r;
        events.PlaySound(kSoundPress);
        events.MakeDialogSilent();
    } else {
        m_markLooks[r] = EListLook::Hover;
        if (row != m_model.GetCurSel())
            events.PlaySound(kSoundHover);
        m_model.SetCurSel(row);
        if (m_pressedMark != -1 && m_pressedMark != r) {
            m_markPressed[m_pressedMark] = false;
            m_pressedMark = -1;
        }
    }
    return EStep::Continue;
}

// Brings a row to the mode fixed by the first row of the drag instead of toggling it. If the drag
// began on an unselected row, selected rows it crosses stay selected and the others join until the
// list is full. A row that is already right raises no event.
void CNListInput::ApplyDragMode(int32_t row, INListEvents& events) {
    if (!m_model.CanPick(row))
        return;
    const bool selected = m_model.IsSelected(row);
    if (m_selecting && !selected && !m_model.IsFull())
        m_model.SetItemState(row, kListStateSelected, kListStateSelected);
    else if (!m_selecting && selected)
        m_model.SetItemState(row, 0, kListStateSelected);
    else
        return;
    RaiseSelChange(events);
}

// The drag's current row is the list's current row too: a dialog reads it to show the row just ticked.
void CNListInput::MakeCurrent(int32_t row) {
    m_currentRow = row;
    m_model.SetCurSel(row);
}

// Dragging from row 3 to row 4 goes like this: the press makes 3 current, the first pass over 4
// only notes it as entered, and the next pass applies the mode to 3 and makes 4 current. Row 4
// gets the mode when it is left in turn or on release.
void CNListInput::DragSelect(const SNListGeometry& g, const SNListPass& pass, INListEvents& events) {
    const int32_t top = m_model.GetTopIndex();
    const int32_t hit = g.item.Contains(pass.x, pass.y) ? RowAt(g, pass.x, pass.y) : -1;
    for (int32_t r = 0; r < VisibleRows(); ++r)
        m_rowLooks[r] = m_model.IsSelected(top + r) ? EListLook::Selected : EListLook::Normal;
    if (!m_dragging) {
        if (pass.left == EButtonEdge::Pressed && hit >= 0 && m_model.CanPick(top + hit)) {
            m_dragging = true;
            MakeCurrent(top + hit);
            // An entry noted just before an earlier drag ended may still be here, and the new drag
            // must not take it up.
            m_enteredRow = -1;
            m_selecting = !m_model.IsSelected(m_currentRow);
            m_rowLooks[hit] = EListLook::Pressed;
            events.PlaySound(kSoundPress);
            events.MakeDialogSilent();
        } else if (hit >= 0) {
            m_rowLooks[hit] = EListLook::Hover;
        }
        return;
    }
    if (IsButtonUp(pass.left))
        return;  // the release applies the mode to the current row at the end of the pass
    // A row entered on the previous pass: the mode goes to the current row, the entered row takes its place.
    if (m_enteredRow >= 0) {
        ApplyDragMode(m_currentRow, events);
        MakeCurrent(m_enteredRow);
        m_enteredRow = -1;
    }
    const int32_t visible = VisibleRows();
    // The tests for visible > 0 keep rows[visible - 1] from being read at -1 when the list is
    // empty.
    const bool above = visible > 0 && pass.y < g.rows[0].y && top > 0;
    const bool below = visible > 0 && pass.y >= g.rows[visible - 1].Bottom() && top + visible < m_model.GetItemCount();
    if (above || below) {
        if (!m_autoScrolling) {
            m_autoScrolling = true;
            m_autoScrollStart = pass.nowMs;
            m_autoScrollSteps = 0;
        }
        // Steps follow elapsed time, not passes: 120 ms after the start 2 are due, and a late pass
        // catches up on what it missed. The subtraction is unsigned, so nowMs must not run
        // backwards during a drag.
        const uint64_t due = (pass.nowMs - m_autoScrollStart) / kAutoScrollStepMs;
        while (m_autoScrollSteps < due && m_model.ScrollBy(above ? -1 : 1)) {
            ++m_autoScrollSteps;
            // The mode goes to the row being left and then at once to the one scrolled into view,
            // so each new edge row is handled even when several steps fall into one pass. Going
            // down from top 0 with 10 visible rows gives newTop 1 and current row 1 + 10 - 1 = 10.
            ApplyDragMode(m_currentRow, events);
            const int32_t newTop = m_model.GetTopIndex();
            MakeCurrent(above ? newTop : newTop + visible - 1);
            ApplyDragMode(m_currentRow, events);
        }
        return;
    }
    m_autoScrolling = false;
    if (hit >= 0 && top + hit != m_currentRow && m_model.CanPick(top + hit)) {
        m_enteredRow = top + hit;
        m_rowLooks[hit] = EListLook::Pressed;
    }
}

void CNListInput::Arrow(bool up, const SListRect& rect, const SNListPass& pass, INListEvents& events) {
    const int32_t count = m_model.GetItemCount();
    const int32_t top = m_model.GetTopIndex();
    const bool usable = up ? top > 0 : top + m_model.GetVisibleRowCount() < count;
    bool& pressed = up ? m_upPressed : m_downPressed;
    bool& hovered = up ? m_upHovered : m_downHovered;
    EListLook& look = up ? m_upLook : m_downLook;
    const int32_t step = up ? -1 : 1;
    const bool over = rect.Contains(pass.x, pass.y);
    // The hover flag still follows the pointer here, so no hover sound plays if the arrow becomes
    // usable underneath it.
    if (!usable) {
        look = EListLook::Disabled;
        pressed = false;
        hovered = over;
        return;
    }
    // The press is kept when the pointer slides off and resumes if it returns; a release elsewhere
    // clears it in OnInput.
    if (!over) {
        look = EListLook::Normal;
        hovered = false;
        return;
    }
    if (pressed) {
        look = EListLook::Pressed;
        // A short click scrolls one row, on release. A held arrow also scrolls one row per pass,
        // from the tenth pass after the press.
        if (IsButtonUp(pass.left)) {
            m_model.ScrollBy(step);
            pressed = false;
        } else if (++m_repeat >= kRepeatFromPass) {
            m_model.ScrollBy(step);
        }
    } else if (pass.left == EButtonEdge::Pressed) {
        look = EListLook::Pressed;
        pressed = true;
        m_repeat = 0;
        events.PlaySound(kSoundPress);
        events.MakeDialogSilent();
    } else {
        if (!hovered)
            events.PlaySound(kSoundHover);
        look = EListLook::Hover;
    }
    hovered = true;
}

void CNListInput::Scroller(const SNListGeometry& g, const SNListPass& pass, INListEvents& events) {
    if (!m_model.Scrolls()) {
        m_upLook = m_downLook = EListLook::Disabled;
        return;
    }
    if (g.item.Contains(pass.x, pass.y) && pass.wheelDelta != 0) {
        m_model.ScrollBy(-WheelSteps(pass.wheelDelta));
    }
    Arrow(true, g.up, pass, events);
    Arrow(false, g.down, pass, events);

    const SListRect& area = g.pageArea;
    const int32_t range = m_model.MaxTop();
    if (m_thumbDragging) {
        if (IsButtonUp(pass.left)) {
            m_thumbDragging = false;
        } else if (range > 0 && area.height > 0) {
            // Among the ways to scroll here only the thumb drag reports the new top, and only when
            // it moved.
            if (m_model.SetTopIndex(ThumbDragLine(area, range, pass.y)))
                events.NotifyPosChange(m_model.GetTopIndex());
        }
        return;
    }
    const SListRect thumb = ThumbRect(g);
    // Tested before the page area, which contains the thumb; the other way round a press on the
    // thumb would start paging.
    if (pass.left == EButtonEdge::Pressed && thumb.Contains(pass.x, pass.y)) {
        m_thumbDragging = true;
        return;
    }
    if (pass.left == EButtonEdge::Pressed && area.Contains(pass.x, pass.y)) {
        m_pagePressed = true;
        m_repeat = 0;
        return;
    }
    if (!m_pagePressed)
        return;
    const bool release = IsButtonUp(pass.left);
    if (!release && ++m_repeat < kRepeatFromPass)
        return;
    // One row less than the window, so a row of the old page stays in view: with 10 visible rows,
    // top 20 goes to 29 or 11.
    const int32_t page = m_model.GetVisibleRowCount() - 1;
    // Held paging ends by itself once the thumb lies under the pointer, as neither test holds
    // then.
    if (pass.y < thumb.y)
        m_model.SetTopIndex(std::max(m_model.GetTopIndex() - page, 0));
    else if (pass.y >= thumb.Bottom())
        m_model.SetTopIndex(std::min(m_model.GetTopIndex() + page, range));
}

}  // namespace orvik_plume
