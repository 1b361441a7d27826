#pragma once

namespace orvik_plume {

// The hint text item's pointer state: it reports the pointer entering and leaving its pane once each.
class CHintTextTracker {
public:
    enum class EChange { None, Entered, Left };

    EChange Update(bool pointerOverPane) {
        if (pointerOverPane == m_hovered)
            return EChange::None;
        m_hovered = pointerOverPane;
        return m_hovered ? EChange::Entered : EChange::Left;
    }
    bool IsHovered() const { return m_hovered; }

private:
    bool m_hovered = false;
};

}  // namespace orvik_plume
