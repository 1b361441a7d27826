#pragma once
#include "orvik_plume/SListItem.h"

#include <cstdint>

namespace orvik_plume {

// What a list tells its owner: the item routes selection and header events to the bound wrapper first and
// to the dialog when the wrapper does not handle them, and plays the sounds.
class IListEvents {
public:
    virtual ~IListEvents() = default;
    virtual bool HasWrapper() { return false; }
    virtual bool WrapperSelChange() { return false; }
    virtual bool WrapperHeaderClick(int32_t /*column*/) { return false; }
    virtual void NotifySelChange() {}
    virtual void NotifyHeaderClick(int32_t /*column*/) {}
    virtual void PlaySound(int32_t /*id*/) {}
    virtual void MakeDialogSilent() {}
    virtual void ResetWheelDelta() {}
};

// Header panes of a list on screen and the column each reports; a negative column takes no clicks.
struct SListHeaderGeometry {
    static constexpr int kMaxHeaders = 32;
    int32_t headerCount = 0;
    SListRect headers[kMaxHeaders];
    int32_t headerColumns[kMaxHeaders] = {};
    bool hasCheckAll = false;
    SListRect checkAll;
};

// The clickable column headers of the lists and their check-all box: press, release over the same header
// to click; with a wrapper the clicked header's sort arrow advances (none or descending -> ascending,
// ascending -> descending) and every other arrow is cleared.
class CListHeaderInput {
public:
    static constexpr int32_t kCheckAllColumn = 999;
    static constexpr int32_t kSoundPress = 0;
    static constexpr int32_t kSoundHover = 2;

    void OnInput(const SListHeaderGeometry& geometry, int32_t x, int32_t y, EButtonEdge left, IListEvents& events);
    // Every press ends (the button is up at the end of a pass).
    void EndPress();

    EListLook GetLook(int32_t header) const;
    // Sort arrow: 0 none, 1 ascending, 2 descending.
    int32_t GetSortState(int32_t header) const;
    int32_t GetCheckAllState() const { return m_checkAllState; }
    // Shows one arrow (a header or kCheckAllColumn) and clears the others.
    void SetSortMark(int32_t header, bool descending);
    void ClearSortMarks() { SetSortMark(-1, false); }

private:
    void Click(int32_t header, int32_t column, IListEvents& events);

    EListLook m_looks[SListHeaderGeometry::kMaxHeaders] = {};
    int32_t m_sortStates[SListHeaderGeometry::kMaxHeaders] = {};
    int32_t m_pressed = -1;
    int32_t m_hovered = -1;
    int32_t m_checkAllState = 0;
    bool m_checkAllPressed = false;
    bool m_checkAllHovered = false;
};

}  // namespace orvik_plume
