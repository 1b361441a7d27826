#pragma once
#include "commands/view/MenuTables.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CommonTutorialDialog.h"

#include <functional>
#include <vector>

namespace commands {

// A sub-menu of the command menu (slots 51-68): its buttons with their texts and tips. It ends with the
// clicked button's id (as the dialog's result and as the stop value, so it serves both DoModal and
// RunUntilStopped), or 2 on a right click. A slot outside the table gets no items.
class CDlgMainSubCommand : public orvik_plume::CDialog {
public:
    // Whether a button is enabled when the sub-menu opens (null: every button).
    using EnableRule = std::function<bool(int32_t id)>;

    CDlgMainSubCommand(int32_t slot, EnableRule enable);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnRButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void OnCancel() override;

    void LockButton(int32_t id);
    // Gives a button another caption and tip than its table's (set before the sub-menu opens).
    void SetButtonLines(int32_t id, uint32_t textLine, uint32_t tipLine);
    void HideTip();

private:
    void Finish(int32_t result);
    SMenuButton LinesOf(const SMenuButton& button) const;

    std::vector<orvik_plume::SDlgItemId> m_ids;
    std::vector<SMenuButton> m_lines;  // the buttons whose caption and tip differ from the table's
    EnableRule m_enable;
    CommonTutorialDialog m_tip;
};

}  // namespace commands
