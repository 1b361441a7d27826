/*
 * Builds a sub-menu from its slot's button table, fills in captions and enabled states when the
 * dialog opens, and turns a click, a right click or a cancel into the same closing step.
 * Replacement captions are kept in a list beside the table, and each lookup tries that list first.
 * Captions are painted once at opening, so replacements have to be set before that, while a tip
 * looks up its line again at each hover.
 */
#include "commands/view/CDlgMainSubCommand.h"

#include "app/mainmap/CAnimationHorse.h"
#include "app/screen/LayoutSlots.h"
#include "commands/view/CommandIds.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"

namespace commands {

CDlgMainSubCommand::CDlgMainSubCommand(int32_t slot, EnableRule enable) : CDialog(slot, 0), m_enable(std::move(enable)) {
    for (const SMenuButton& button : SubMenuButtons(slot))
        m_ids.push_back({button.pane, button.id});
    // The list is complete before its address is passed on, and nothing here adds to m_ids later,
    // so the pointer is not invalidated by the vector growing.
    SetDlgItemIdList(m_ids.data(), static_cast<int32_t>(m_ids.size()));
    // A rider on the map stands still while the misc menu (saves, settings) is open; the horse goes on by itself
    // once no dialog is open.
    if (slot == LAYOUT_MAINCOMMAND_NEW_MISC || slot == LAYOUT_MAINCOMMAND_NEW_WANDER_MISC)
        if (CAnimationHorse* horse = GetAnimationHorse())
            horse->Pause();
}

bool CDlgMainSubCommand::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (const SMenuButton& table : SubMenuButtons(GetLayoutSlot())) {
        const SMenuButton button = LinesOf(table);
        SetPaneText(button.textPane, Host().GetMessageText(static_cast<int32_t>(button.textLine)).c_str());
        if (orvik_plume::CDlgItemBase* item = GetDlgItem(button.id))
            item->EnableWindow(!m_enable || m_enable(button.id));
    }
    return true;
}

void CDlgMainSubCommand::Finish(int32_t result) {
    HideTip();
    EndDialog(result);
    StopRunning(result);
}

// Only an id from the slot's table closes the menu; any other id is ignored and the menu stays
// open.
void CDlgMainSubCommand::OnCommand(int32_t id) {
    for (const orvik_plume::SDlgItemId& entry : m_ids)
        if (entry.id == id) {
            Finish(id);
            return;
        }
}

void CDlgMainSubCommand::OnRButtonUp(uint32_t, orvik_plume::SPoint) { Finish(kResultCancel); }
void CDlgMainSubCommand::OnCancel() { Finish(kResultCancel); }

void CDlgMainSubCommand::LockButton(int32_t id) {
    if (auto* button = dynamic_cast<orvik_plume::CDlgItemButton*>(GetDlgItem(id)))
        button->SetHighlightLock(true);
}

// An id that the slot's table lacks changes nothing. For an id set twice the first lines stay in
// force, because LinesOf returns the first match.
void CDlgMainSubCommand::SetButtonLines(int32_t id, uint32_t textLine, uint32_t tipLine) {
    for (const SMenuButton& button : SubMenuButtons(GetLayoutSlot()))
        if (button.id == id)
            m_lines.push_back({button.pane, id, button.textPane, textLine, tipLine});
}

SMenuButton CDlgMainSubCommand::LinesOf(const SMenuButton& button) const {
    for (const SMenuButton& changed : m_lines)
        if (changed.id == button.id)
            return changed;
    return button;
}

void CDlgMainSubCommand::HideTip() {
    if (m_tip.IsTipVisible())
        m_tip.SetVisible(false);
}

void CDlgMainSubCommand::OnItemMouseEnter(int32_t id) {
    for (const SMenuButton& table : SubMenuButtons(GetLayoutSlot())) {
        const SMenuButton button = LinesOf(table);
        // A tip line of 0 means that the button has no tip.
        if (button.id != id || button.tipLine == 0)
            continue;
        if (m_tip.ShowTip(Host().GetMessageText(static_cast<int32_t>(button.tipLine)).c_str(), true)) {
            m_tip.PlaceLeftOfItem(GetDlgItem(id));
            m_tip.SetVisible(true);
        }
    }
}

void CDlgMainSubCommand::OnItemMouseLeave(int32_t) { HideTip(); }

}  // namespace commands
