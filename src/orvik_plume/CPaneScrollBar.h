#pragma once
#include "platform/input/SMouseSnapshot.h"

#include <cstdint>

namespace plume::scl {
class CPaneBase;
}

namespace orvik_plume {

// A vertical scroll bar of five panes of one layout slot (up button, down button, bar, thumb, wheel area)
// keeping a first visible line over a count of lines and a page size. Its owner runs OnInput from its own
// input step.
class CPaneScrollBar {
public:
    CPaneScrollBar() = default;

    void Init(int32_t slot, float minimumThumbLength, uint32_t pageSize);
    void SetPanes(plume::scl::CPaneBase* up, plume::scl::CPaneBase* down, plume::scl::CPaneBase* bar,
                  plume::scl::CPaneBase* thumb, plume::scl::CPaneBase* wheelArea);
    // A smaller count pulls the position back so the last page is full (or to 0).
    void SetCount(uint32_t count);
    // Stops at count - page size.
    void SetPos(uint32_t position);
    void Refresh();
    void SetPaneImage(plume::scl::CPaneBase* pane, uint32_t texture);
    void OnInput(const SMouseSnapshot& mouse);

    uint32_t GetPos() const { return m_position; }
    uint32_t GetCount() const { return m_count; }
    uint32_t GetPageSize() const { return m_pageSize; }
    bool IsDragging() const { return m_dragging; }

private:
    void RefreshThumbScale();
    void RefreshThumbPosition();
    bool Over(plume::scl::CPaneBase* pane, const SMouseSnapshot& mouse) const;
    uint32_t Range() const { return m_count > m_pageSize ? m_count - m_pageSize : 0; }
    void StepButton(bool up, const SMouseSnapshot& mouse);
    void OnBar(const SMouseSnapshot& mouse);

    uint32_t m_pageSize = 0;
    uint32_t m_count = 0;
    uint32_t m_position = 0;
    float m_minimumThumb = 0.0f;
    int32_t m_upHover = -1;
    int32_t m_downHover = -1;
    int32_t m_repeat = 0;
    int32_t m_slot = -1;
    bool m_dragging = false;
    bool m_upPressed = false;
    bool m_downPressed = false;
    bool m_barAbove = false;
    bool m_barBelow = false;
    uint32_t m_upImages[4] = {128, 130, 129, 131};    // normal, pressed, hover, disabled
    uint32_t m_downImages[4] = {123, 125, 124, 126};
    plume::scl::CPaneBase* m_up = nullptr;
    plume::scl::CPaneBase* m_down = nullptr;
    plume::scl::CPaneBase* m_bar = nullptr;
    plume::scl::CPaneBase* m_thumb = nullptr;
    plume::scl::CPaneBase* m_wheelArea = nullptr;
};

}  // namespace orvik_plume
