#pragma once
#include "orvik_plume/CListHeaderInput.h"
#include "orvik_plume/CNListModel.h"
#include "orvik_plume/ListPass.h"
#include "orvik_plume/SListItem.h"

#include <cstdint>

namespace orvik_plume {

// Where the N-list's panes lie on screen for one input pass (the item reads them from its layout).
struct SNListGeometry {
    SListRect item;
    SListRect rows[CNListModel::kMaxVisibleRows];
    // The rows' mark buttons (mark mode only); an empty rectangle where a row has none.
    SListRect marks[CNListModel::kMaxVisibleRows];
    SListRect up;
    SListRect down;
    SListRect pageArea;
    int32_t thumbPaneHeight = 32;
    SListHeaderGeometry header;
};

// One input pass, with the counter time in ms (drag selection scrolls by it).
struct SNListPass : SListPass {
    uint64_t nowMs = 0;
};

// What the N-list tells its owner beyond the events every list raises.
class INListEvents : public IListEvents {
public:
    virtual void NotifyListHover(int32_t /*visibleRow*/) {}
    virtual void NotifyListFocus() {}
    virtual void NotifyPosChange(int32_t /*top*/) {}
    virtual void NotifyMarkClick() {}
};

// The N-list's per-pass pointer rules: row clicks, drag selection with auto-scroll, the scroller (wheel,
// arrows with repeat, thumb, page area), headers with their sort arrows and the check-all box.
class CNListInput {
public:
    static constexpr int32_t kCheckAllColumn = CListHeaderInput::kCheckAllColumn;
    static constexpr int32_t kRepeatFromPass = 10;
    static constexpr uint64_t kAutoScrollStepMs = 50;
    static constexpr int32_t kSoundPress = 0;
    static constexpr int32_t kSoundHover = 2;

    explicit CNListInput(CNListModel& model) : m_model(model) {}

    void OnInput(const SNListGeometry& geometry, const SNListPass& pass, INListEvents& events);

    EListLook GetRowLook(int32_t visibleRow) const;
    // The look of a visible row's mark button: normal, pressed, hover, or selected for a selected row.
    EListLook GetMarkLook(int32_t visibleRow) const;
    EListLook GetUpLook() const { return m_upLook; }
    EListLook GetDownLook() const { return m_downLook; }
    CListHeaderInput& Headers() { return m_headers; }
    const CListHeaderInput& Headers() const { return m_headers; }
    // Top row of the thumb on screen (y grows downwards) and its height.
    SListRect ThumbRect(const SNListGeometry& geometry) const;
    int32_t GetPressedRow() const { return m_pressedRow; }
    bool IsDragging() const { return m_dragging; }

private:
    enum class EStep { Continue, Stop };
    EStep Rows(const SNListGeometry& g, const SNListPass& pass, INListEvents& events);
    // The mark button of visible row r under the pointer; Stop when a click toggled its mark.
    EStep Mark(int32_t r, const SNListPass& pass, INListEvents& events);
    void MakeCurrent(int32_t row);
    void DragSelect(const SNListGeometry& g, const SNListPass& pass, INListEvents& events);
    void ApplyDragMode(int32_t row, INListEvents& events);
    void Scroller(const SNListGeometry& g, const SNListPass& pass, INListEvents& events);
    void Arrow(bool up, const SListRect& rect, const SNListPass& pass, INListEvents& events);
    void CancelPressedRow();
    int32_t VisibleRows() const;
    int32_t RowAt(const SNListGeometry& g, int32_t x, int32_t y) const;

    CNListModel& m_model;
    EListLook m_rowLooks[CNListModel::kMaxVisibleRows] = {};
    bool m_rowPressed[CNListModel::kMaxVisibleRows] = {};
    int32_t m_pressedRow = -1;
    EListLook m_markLooks[CNListModel::kMaxVisibleRows] = {};
    bool m_markPressed[CNListModel::kMaxVisibleRows] = {};
    int32_t m_pressedMark = -1;
    EListLook m_upLook = EListLook::Disabled;
    EListLook m_downLook = EListLook::Disabled;
    bool m_upPressed = false;
    bool m_downPressed = false;
    bool m_upHovered = false;
    bool m_downHovered = false;
    int64_t m_repeat = 0;
    bool m_thumbDragging = false;
    bool m_pagePressed = false;
    CListHeaderInput m_headers;
    // Drag selection (check-select mode).
    bool m_dragging = false;
    bool m_selecting = false;
    int32_t m_currentRow = -1;
    int32_t m_enteredRow = -1;
    bool m_autoScrolling = false;
    uint64_t m_autoScrollStart = 0;
    uint64_t m_autoScrollSteps = 0;
};

}  // namespace orvik_plume
