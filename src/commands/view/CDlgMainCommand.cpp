/*
 * Runs the main command menu, for a ruler or a wanderer, as a dialog that its owner polls. A press
 * reaches OnCommand, which plays the sound and stores the id; Poll pumps the input, hands the id
 * out once and goes back to -1. Poll also switches the buttons and the menu on and off, unless
 * SetMenuLocked holds them disabled.
 */
#include "commands/view/CDlgMainCommand.h"

#include "commands/kit/CommandReport.h"
#include "commands/view/CommandIds.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"

namespace commands {

CDlgMainCommand::CDlgMainCommand(bool wanderMode)
    : CDialog(wanderMode ? kWanderSlot : kRulerSlot, 0), m_wanderMode(wanderMode) {
    for (const SMenuButton& button : MainMenuButtons(wanderMode))
        m_ids.push_back({button.pane, button.id});
    // Handed over only once the vector is full, since a later push_back could move its storage.
    SetDlgItemIdList(m_ids.data(), static_cast<int32_t>(m_ids.size()));
}

int32_t CDlgMainCommand::WaitId() const { return m_wanderMode ? ID_CMD_WANDER_WAIT : ID_CMD_WAIT; }

bool CDlgMainCommand::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (const SMenuButton& button : MainMenuButtons(m_wanderMode)) {
        SetPaneText(button.textPane, Host().GetMessageText(static_cast<int32_t>(button.textLine)).c_str());
        // Only the misc buttons start enabled; outside a lock, Poll switches just the others.
        if (orvik_plume::CDlgItemBase* item = GetDlgItem(button.id))
            item->EnableWindow(IsMiscMenuButton(button.id));
    }
    ShowWindow(false);
    // Matches the hidden window, so the first unlocked Poll(true) sees a change and shows the
    // menu.
    m_isEnabled = false;
    return true;
}

int32_t CDlgMainCommand::Poll(bool enable) {
    if (m_locked) {
        for (const SMenuButton& button : MainMenuButtons(m_wanderMode))
            if (orvik_plume::CDlgItemBase* item = GetDlgItem(button.id))
                item->EnableWindow(false);
        m_isEnabled = false;
    } else if (enable != m_isEnabled) {
        for (const SMenuButton& button : MainMenuButtons(m_wanderMode))
            if (orvik_plume::CDlgItemBase* item = GetDlgItem(button.id); item != nullptr && !IsMiscMenuButton(button.id))
                item->EnableWindow(enable);
        m_isEnabled = enable;
        ShowMenu(enable);
    }
    // Pumped before the id is read, so a press is returned by the same poll. Of several presses in
    // one pump, the last wins.
    PumpModalInput();
    const int32_t chosen = m_chosenId;
    m_chosenId = -1;
    return chosen;
}

void CDlgMainCommand::SetMenuLocked(bool locked) {
    m_locked = locked;
    // Unlocking enables all buttons, so the menu counts as enabled: a following Poll(true) changes
    // nothing, while Poll(false) disables and hides it.
    m_isEnabled = !locked;
    for (const SMenuButton& button : MainMenuButtons(m_wanderMode))
        if (orvik_plume::CDlgItemBase* item = GetDlgItem(button.id)) {
            if (!locked)
                if (auto* pressed = dynamic_cast<orvik_plume::CDlgItemButton*>(item))
                    pressed->SetHighlightLock(false);
            item->EnableWindow(!locked);
        }
    PumpModalInput();
}

void CDlgMainCommand::LockButton(int32_t id) {
    if (auto* button = dynamic_cast<orvik_plume::CDlgItemButton*>(GetDlgItem(id)))
        button->SetHighlightLock(true);
}

void CDlgMainCommand::ShowMenu(bool show) {
    HideTip();
    ShowWindow(show);
}

void CDlgMainCommand::ForceShowMenu() {
    HideTip();
    Host().ShowLayout(GetLayoutSlot(), true, true);
}

void CDlgMainCommand::HideTip() {
    if (m_tip.IsTipVisible())
        m_tip.SetVisible(false);
}

void CDlgMainCommand::OnCommand(int32_t id) {
    HideTip();
    if (AllComputer())
        return;
    if (!IsSilent())
        Host().PlaySe(kSeCommandOpen);
    m_chosenId = id;
}

void CDlgMainCommand::OnRButtonUp(uint32_t, orvik_plume::SPoint) {
    HideTip();
    if (AllComputer())
        return;
    // A right click acts as the wait command, but only while that button could be pressed.
    const orvik_plume::CDlgItemBase* wait = GetDlgItem(WaitId());
    if (wait != nullptr && wait->IsWindowEnabled())
        OnCommand(WaitId());
}

void CDlgMainCommand::OnItemMouseEnter(int32_t id) {
    if (m_locked)
        return;
    for (const SMenuButton& button : MainMenuButtons(m_wanderMode)) {
        // A tip line of 0 means the button has no tip.
        if (button.id != id || button.tipLine == 0)
            continue;
        if (m_tip.ShowTip(Host().GetMessageText(static_cast<int32_t>(button.tipLine)).c_str(), true)) {
            m_tip.PlaceLeftOfItem(GetDlgItem(id));
            m_tip.SetVisible(true);
        }
    }
}

void CDlgMainCommand::OnItemMouseLeave(int32_t) { HideTip(); }

}  // namespace commands
