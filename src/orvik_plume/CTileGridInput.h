#pragma once
#include "orvik_plume/CListHeaderInput.h"
#include "orvik_plume/CTileGridModel.h"
#include "orvik_plume/ListPass.h"

#include <cstdint>

namespace orvik_plume {

// Where the tile grid's panes lie on screen for one frame.
struct STileGridGeometry {
    SListRect item;
    SListRect tiles[CTileGridModel::kMaxPageSize];
    SListRect up;
    SListRect down;
    SListRect bar;
    int32_t thumbPaneHeight = 32;
    SListHeaderGeometry header;
};

using STileGridPass = SListPass;

// The tile grid's per-frame pointer rules: tile clicks, paint selection over tiles (with scrolling past the
// edges), wheel, up and down buttons with repeat, thumb and bar paging, headers and check-all.
class CTileGridInput {
public:
    static constexpr int32_t kRepeatFromFrame = 10;

    explicit CTileGridInput(CTileGridModel& model) : m_model(model) {}

    void OnInput(const STileGridGeometry& geometry, const STileGridPass& pass, IListEvents& events);

    EListLook GetTileLook(int32_t pane) const;
    EListLook GetUpLook() const { return m_upLook; }
    EListLook GetDownLook() const { return m_downLook; }
    int32_t GetHoveredIndex() const { return m_hovered; }
    bool IsPainting() const { return m_paint; }
    // Whether the pressed tile pane shows its press offset (moved one pixel right and down).
    bool HasPressOffset() const { return m_offsetApplied; }
    int32_t GetPressedPane() const { return m_pressedPane; }
    SListRect ThumbRect(const STileGridGeometry& geometry) const;
    CListHeaderInput& Headers() { return m_headers; }

private:
    enum class EStep { Continue, Stop };
    EStep Tiles(const STileGridGeometry& g, const STileGridPass& pass, IListEvents& events);
    void Scrolling(const STileGridGeometry& g, const STileGridPass& pass, IListEvents& events);
    void Button(bool up, const SListRect& rect, const STileGridPass& pass, IListEvents& events);
    void ThumbAndBar(const STileGridGeometry& g, const STileGridPass& pass);
    void PaintToggle(int32_t index, IListEvents& events);

    CTileGridModel& m_model;
    EListLook m_looks[CTileGridModel::kMaxPageSize] = {};
    int32_t m_pressedPane = -1;
    bool m_offsetApplied = false;
    int32_t m_hovered = -1;
    bool m_paint = false;
    bool m_paintTarget = false;
    EListLook m_upLook = EListLook::Disabled;
    EListLook m_downLook = EListLook::Disabled;
    bool m_upPressed = false;
    bool m_downPressed = false;
    bool m_upHovered = false;
    bool m_downHovered = false;
    bool m_thumbDragging = false;
    bool m_barPressed = false;
    int64_t m_repeat = 0;
    CListHeaderInput m_headers;
};

}  // namespace orvik_plume
