#pragma once
#include "commands/view/MenuTables.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CommonTutorialDialog.h"

#include <functional>
#include <vector>

namespace commands {

// The command menu that stays on screen while a map view is active (slot 36 for the ruler, 37 for the
// wandering ruler), polled once a frame. A click becomes the chosen id, which Poll hands out once; a right
// click asks for the wait button when it is enabled. While locked (a command or sub-menu runs) every button
// is disabled and enabling requests are ignored.
class CDlgMainCommand : public orvik_plume::CDialog {
public:
    static constexpr int32_t kRulerSlot = 36;
    static constexpr int32_t kWanderSlot = 37;

    explicit CDlgMainCommand(bool wanderMode);

    // Whether no human plays (the menu then ignores clicks); asked at each click.
    void SetAllComputerQuery(std::function<bool()> query) { m_allComputer = std::move(query); }

    bool Open() { return Create(); }
    // One frame: the enabled state applied (shown when enabled, hidden when not), the input; the chosen id
    // or -1.
    int32_t Poll(bool enable);
    void SetMenuLocked(bool locked);
    bool IsMenuLocked() const { return m_locked; }
    bool IsMenuEnabled() const { return m_isEnabled; }
    // Keeps the button pressed in look (the chosen group).
    void LockButton(int32_t id);
    void ShowMenu(bool show);
    // Shows the menu's layout with the screens' force flag.
    void ForceShowMenu();
    void HideTip();

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnRButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    // The menu stays open: neither OK nor cancel ends it.
    void OnOK() override {}
    void OnCancel() override {}

private:
    bool AllComputer() const { return m_allComputer && m_allComputer(); }
    int32_t WaitId() const;

    bool m_wanderMode;
    bool m_locked = false;
    int32_t m_chosenId = -1;
    bool m_isEnabled = false;
    std::vector<orvik_plume::SDlgItemId> m_ids;
    std::function<bool()> m_allComputer;
    CommonTutorialDialog m_tip;
};

}  // namespace commands
