#include "orvik_plume/CTileGridInput.h"

#include <algorithm>

namespace orvik_plume {

namespace {
constexpr int32_t kSoundPress = 0;
constexpr int32_t kSoundHover = 2;
}  // namespace

EListLook CTileGridInput::GetTileLook(int32_t pane) const {
    if (pane < 0 || pane >= CTileGridModel::kMaxPageSize || m_model.RowToIndex(pane) < 0)
        return EListLook::Normal;
    return m_looks[pane];
}

void CTileGridInput::PaintToggle(int32_t index, IListEvents& events) {
    if (m_model.IsMultiple() && m_model.Toggle(index))
        RaiseSelChange(events);
}

SListRect CTileGridInput::ThumbRect(const STileGridGeometry& g) const {
    SListRect thumb = g.bar;
    const int32_t lines = m_model.GetTotalLines();
    if (!m_model.Scrolls() || lines <= 0)
        return thumb;
    const float topLine = static_cast<float>(m_model.GetTopIndex() / m_model.GetItemsPerLine());
    thumb.y = g.bar.y + static_cast<int32_t>(static_cast<float>(g.bar.height) * topLine / static_cast<float>(lines));
    thumb.height = std::max(1, static_cast<int32_t>(static_cast<float>(g.thumbPaneHeight) * m_model.ThumbScale()));
    return thumb;
}

void CTileGridInput::OnInput(const STileGridGeometry& g, const STileGridPass& pass, IListEvents& events) {
    if (Tiles(g, pass, events) == EStep::Stop)
        return;
    Scrolling(g, pass, events);
    m_headers.OnInput(g.header, pass.x, pass.y, pass.left, events);
    if (IsButtonUp(pass.left)) {
        m_pressedPane = -1;
        m_offsetApplied = false;
        m_paint = false;
        m_upPressed = m_downPressed = false;
        m_barPressed = false;
        m_thumbDragging = false;
        m_headers.EndPress();
    }
    events.ResetWheelDelta();
}

CTileGridInput::EStep CTileGridInput::Tiles(const STileGridGeometry& g, const STileGridPass& pass,
                                             IListEvents& events) {
    const int32_t pressedAtStart = m_pressedPane;
    bool hovered = false;
    const int32_t panes = std::min(m_model.GetPageSize(), CTileGridModel::kMaxPageSize);
    for (int32_t k = 0; k < panes; ++k) {
        const int32_t index = m_model.RowToIndex(k);
        if (index < 0 || !m_model.CanPick(index))
            continue;
        const bool selected = m_model.IsSelected(index);
        if (!g.tiles[k].Contains(pass.x, pass.y)) {
            m_looks[k] = selected ? EListLook::Selected : EListLook::Normal;
            if (k == m_pressedPane)
                m_offsetApplied = false;
            if (m_paint && k == pressedAtStart && selected != m_paintTarget) {
                m_pressedPane = -1;
                PaintToggle(index, events);
                m_looks[k] = m_model.IsSelected(index) ? EListLook::Selected : EListLook::Normal;
            }
            continue;
        }
        hovered = true;
        m_hovered = index;
        if (k == m_pressedPane) {
            m_looks[k] = EListLook::Pressed;
            if (!IsButtonUp(pass.left))
                continue;
            m_paint = false;
            m_offsetApplied = false;
            m_pressedPane = -1;
            if (m_model.IsMultiple())
                m_model.Toggle(index);
            else
                m_model.SetItemState(index, kListStateSelected, 0xFF);
            m_looks[k] = m_model.IsSelected(index) ? EListLook::Selected : EListLook::Normal;
            RaiseSelChange(events);
            return EStep::Stop;
        }
        const bool painting = m_paint && selected != m_paintTarget;
        if (pass.left != EButtonEdge::Pressed && !painting) {
            m_looks[k] = EListLook::Hover;
            m_pressedPane = -1;
            continue;
        }
        if (pass.left == EButtonEdge::Pressed && m_model.IsMultiple()) {
            m_paint = true;
            m_paintTarget = !selected;
        }
        m_looks[k] = EListLook::Pressed;
        m_pressedPane = k;
        m_offsetApplied = true;
        if (pass.left == EButtonEdge::Pressed) {
            events.PlaySound(kSoundPress);
            events.MakeDialogSilent();
        }
    }
    if (!hovered)
        m_hovered = -1;
    return EStep::Continue;
}

void CTileGridInput::Scrolling(const STileGridGeometry& g, const STileGridPass& pass, IListEvents& events) {
    if (!m_model.Scrolls()) {
        m_upLook = m_downLook = EListLook::Disabled;
        return;
    }
    const int32_t panes = std::min(m_model.GetPageSize(), CTileGridModel::kMaxPageSize);
    if (m_paint && panes > 0 && !IsButtonUp(pass.left)) {
        int32_t step = 0;
        if (pass.y < g.tiles[0].y)
            step = -1;
        else if (pass.y >= g.tiles[panes - 1].Bottom())
            step = 1;
        if (step != 0 && m_model.ScrollLines(step)) {
            // The line that came into view takes the paint target.
            const int32_t perLine = m_model.GetItemsPerLine();
            const int32_t first = step < 0 ? m_model.GetTopIndex() : m_model.GetTopIndex() + panes - perLine;
            for (int32_t i = first; i < first + perLine && i < m_model.GetItemCount(); ++i)
                if (m_model.CanPick(i) && m_model.IsSelected(i) != m_paintTarget)
                    PaintToggle(i, events);
        }
    }
    if (g.item.Contains(pass.x, pass.y) && pass.wheelDelta != 0) {
        m_model.ScrollLines(-WheelSteps(pass.wheelDelta));
    }
    Button(true, g.up, pass, events);
    Button(false, g.down, pass, events);
    ThumbAndBar(g, pass);
}

void CTileGridInput::Button(bool up, const SListRect& rect, const STileGridPass& pass, IListEvents& events) {
    const int32_t top = m_model.GetTopIndex();
    const bool usable = up ? top > 0
                           : top + m_model.GetPageSize() < m_model.GetItemsPerLine() * m_model.GetTotalLines();
    bool& pressed = up ? m_upPressed : m_downPressed;
    bool& hovered = up ? m_upHovered : m_downHovered;
    EListLook& look = up ? m_upLook : m_downLook;
    const int32_t step = up ? -1 : 1;
    const bool over = rect.Contains(pass.x, pass.y);
    if (!usable) {
        look = EListLook::Disabled;
        pressed = false;
        hovered = over;
        return;
    }
    if (!over) {
        look = EListLook::Normal;
        hovered = false;
        return;
    }
    if (pass.left == EButtonEdge::Pressed) {
        look = EListLook::Pressed;
        pressed = true;
        m_repeat = 0;
        events.PlaySound(kSoundPress);
    } else if (pressed) {
        look = EListLook::Pressed;
        if (IsButtonUp(pass.left)) {
            m_model.ScrollLines(step);
            pressed = false;
        } else if (++m_repeat >= kRepeatFromFrame) {
            m_model.ScrollLines(step);
        }
    } else {
        if (!hovered)
            events.PlaySound(kSoundHover);
        look = EListLook::Hover;
    }
    hovered = true;
}

void CTileGridInput::ThumbAndBar(const STileGridGeometry& g, const STileGridPass& pass) {
    const SListRect& bar = g.bar;
    const int32_t perLine = m_model.GetItemsPerLine();
    const int32_t totalLines = m_model.GetTotalLines();
    const int32_t linesPerPage = m_model.GetLinesPerPage();
    const int32_t range = totalLines - linesPerPage;
    if (m_thumbDragging) {
        if (IsButtonUp(pass.left)) {
            m_thumbDragging = false;
        } else if (range > 0 && bar.height > 0) {
            m_model.SetTopIndex(std::clamp(ThumbDragLine(bar, range, pass.y), 0, range) * perLine);
        }
        return;
    }
    const SListRect thumb = ThumbRect(g);
    if (pass.left == EButtonEdge::Pressed) {
        if (thumb.Contains(pass.x, pass.y))
            m_thumbDragging = true;
        else if (bar.Contains(pass.x, pass.y)) {
            m_barPressed = true;
            m_repeat = 0;
        }
        return;
    }
    if (!m_barPressed)
        return;
    if (!IsButtonUp(pass.left) && ++m_repeat < kRepeatFromFrame)
        return;
    const int32_t topLine = m_model.GetTopIndex() / perLine;
    if (pass.y < thumb.y)
        m_model.SetTopIndex((std::max(topLine, linesPerPage - 1) - linesPerPage + 1) * perLine);
    else if (pass.y >= thumb.Bottom())
        m_model.SetTopIndex(std::min(totalLines - linesPerPage, topLine + linesPerPage - 1) * perLine);
}

}  // namespace orvik_plume
