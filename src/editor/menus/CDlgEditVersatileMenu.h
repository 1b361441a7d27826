#pragma once
#include "orvik_plume/CDialog.h"

#include <array>
#include <cstdint>
#include <span>

// The small pop-up choice menu (slot 129), run modally: by its kind (0 batch general operations, 1 the
// scenario settings choice, 2 a general's status, 3 and 4 the tweet overlay) it shows a column of buttons
// with the kind's labels; a click ends the run with IDOK and the button's position, a right click with
// IDCANCEL and no position.
class CDlgEditVersatileMenu : public orvik_plume::CDialog {
public:
    static constexpr int32_t kFirstId = 0x10000001;
    static constexpr int32_t kButtons = 11;

    // fastMode: kind 3's first button then offers the normal speed.
    explicit CDlgEditVersatileMenu(int32_t kind, bool cover = false, bool fastMode = false);

    // Enables or disables the flag-th button of the kind's group (0-5); other indices change nothing.
    void SetItemEnabled(int32_t flag, bool enable);
    // 0-5 after IDOK, -1 otherwise.
    int32_t GetSelectedPosition() const { return m_position; }
    int32_t GetResultId() const { return m_resultId; }

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;

    // The message lines of a kind's button labels, in position order (kinds outside 0-4: kind 0's).
    static std::span<const int32_t> LabelLines(int32_t kind);

private:
    void ApplyItemEnables();
    // The background takes the size of the kind's size pane, where the layout has one.
    void FitBackground(const char* sizePane, const char* backgroundPane);

    int32_t m_kind;
    int32_t m_style;
    bool m_cover;
    bool m_fastMode;
    int32_t m_resultId = -1;
    int32_t m_position = -1;
    std::array<bool, 6> m_enabled{{true, true, true, true, true, true}};
};
