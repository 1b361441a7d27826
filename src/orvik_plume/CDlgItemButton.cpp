/*
 * Runs a push button whose look comes from a row of the button skin table. Create finds the text,
 * icon and frame children and picks the row from the pane's own texture; SetTexture then swaps the
 * pane's texture as the state changes. OnInput turns mouse snapshots into hover, press and click
 * through m_hovered and m_pressed, while OnDisabledInput tracks the same two flags without
 * clicking. The highlight lock holds the pressed look, and the inert flag blocks presses and
 * clicks while hover reports go on.
 */
#include "orvik_plume/CDlgItemButton.h"

#include "orvik_plume/CDialog.h"

#include "engine/system/DebugPrintf.h"

namespace orvik_plume {

// If a texture is the pressed look of row 2 and the normal look of row 5, the first pass returns 5
// before the second could find row 2.
int CDlgItemButton::FindSkinRow(int32_t resourceTexture) {
    if (resourceTexture < 0)
        return -1;
    const uint32_t texture = static_cast<uint32_t>(resourceTexture);
    for (int row = 0; row < kButtonSkinCount; ++row)
        if (GetButtonSkin(row).textures[0] == texture)
            return row;
    for (int row = 0; row < kButtonSkinCount; ++row)
        for (uint32_t candidate : GetButtonSkin(row).textures)
            if (candidate == texture)
                return row;
    return -1;
}

bool CDlgItemButton::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id))
        return false;
    // The first child of each kind takes the role. Further text and picture children get no role
    // but still move in MovePressed.
    for (const SPaneInfo& child : m_children) {
        if (child.kind == PANE_KIND_TEXT && m_textPane.empty())
            m_textPane = child.name;
        else if (child.kind == PANE_KIND_PICTURE && m_iconPane.empty())
            m_iconPane = child.name;
        else if (child.kind == PANE_KIND_WINDOW && m_framePane.empty())
            m_framePane = child.name;
    }
    m_ownTexture = pane.ownTexture;
    // A button drawn in its pane's own colours, with no texture, has no skin to look up: it takes row 0.
    int row = 0;
    if (m_ownTexture != kNoOwnTexture) {
        const int32_t resource = Host().FindLayoutTextureIndex(slot, m_ownTexture);
        row = FindSkinRow(resource);
        // An id that no row holds is logged and replaced by row 0, so m_skinRow is a valid table
        // index from here on.
        if (row < 0) {
            plume::DebugPrintf("RESTEX_ID %d is unregistered\n", resource);
            row = 0;
        }
    }
    const SButtonSkin& skin = GetButtonSkin(row);
    for (int i = 0; i < 4; ++i)
        m_stateTextures[i] = skin.textures[i];
    // No pane is touched here: the fifth entry is recorded as the current texture, and SetTexture
    // skips a request for that same one.
    m_currentTexture = skin.textures[4];
    m_skinRow = row;
    return true;
}

bool CDlgItemButton::CopiesSize() const { return GetButtonSkin(m_skinRow).copySize != 0; }

void CDlgItemButton::SetTexture(uint32_t texture, bool copySize) {
    // OnInput asks for a texture on nearly each pass, so an unchanged one is dropped before it
    // reaches the host.
    if (texture == m_currentTexture)
        return;
    m_currentTexture = texture;
    Host().SetPaneTextureById(m_slot, m_pane.c_str(), texture, copySize);
}

void CDlgItemButton::SetState(int state) {
    if (m_highlightLock)
        return;
    // A state outside 0-3 passes the current texture, which SetTexture drops as unchanged, so the
    // button's look stays.
    SetTexture(state >= 0 && state < 4 ? m_stateTextures[state] : m_currentTexture, CopiesSize());
    if (!m_iconPane.empty() && m_iconSkinRow >= 0)
        SetIconSkin(m_iconSkinRow, state);
}

// Row -1 means the icon has no skin and returns at once, so OnInput can pass m_iconSkinRow
// untested. The highlight lock is not checked here; callers do that.
void CDlgItemButton::SetIconSkin(int row, int state) {
    if (row < 0 || row >= kButtonSkinCount || m_iconPane.empty())
        return;
    const SButtonSkin& skin = GetButtonSkin(row);
    const uint32_t texture = state >= 1 && state <= 3 ? skin.textures[state] : skin.textures[0];
    Host().SetPaneTextureById(m_slot, m_iconPane.c_str(), texture, skin.copySize != 0);
    m_iconSkinRow = row;
}

// Unless forced, the row whose normal texture is the pane's own wins over the requested one.
// SetSkin(7, false) on a pane whose own texture is the normal look of row 3 selects row 3; with no
// such row, 7 stands. The pane itself is not redrawn here.
void CDlgItemButton::SetSkin(int row, bool force) {
    int chosen = row;
    if (!force && m_ownTexture != kNoOwnTexture) {
        const int32_t resource = Host().FindLayoutTextureIndex(m_slot, m_ownTexture);
        for (int candidate = 0; candidate < kButtonSkinCount; ++candidate)
            if (resource >= 0 && GetButtonSkin(candidate).textures[0] == static_cast<uint32_t>(resource)) {
                chosen = candidate;
                break;
            }
    }
    if (chosen < 0 || chosen >= kButtonSkinCount)
        return;
    const SButtonSkin& skin = GetButtonSkin(chosen);
    for (int i = 0; i < 4; ++i)
        m_stateTextures[i] = skin.textures[i];
    m_currentTexture = skin.textures[4];
    m_skinRow = chosen;
}

// Turning the lock on draws the pressed look once. Turning it off just clears the flag, and the
// look follows with a later state change.
void CDlgItemButton::SetHighlightLock(bool on) {
    if (on && !m_highlightLock) {
        SetTexture(m_stateTextures[STATE_PRESSED], CopiesSize());
        if (m_iconSkinRow >= 0 && m_iconSkinRow < kButtonSkinCount && !m_iconPane.empty())
            Host().SetPaneTextureById(m_slot, m_iconPane.c_str(), GetButtonSkin(m_iconSkinRow).textures[STATE_PRESSED],
                                      GetButtonSkin(m_iconSkinRow).copySize != 0);
    }
    m_highlightLock = on;
}

void CDlgItemButton::SetStateTextures(uint32_t normal, uint32_t hover) {
    m_stateTextures[STATE_NORMAL] = normal;
    m_stateTextures[STATE_HOVER] = hover;
}

// The moves are relative, so m_pressedOffset keeps a shift from being applied or taken back twice.
// Down moves by (1, -1), which is right and down because layout y grows upwards. A picture stays
// put once the icon has a skin row, whose own pressed texture shows the press.
void CDlgItemButton::MovePressed(bool down) {
    if (down == m_pressedOffset)
        return;
    const float dx = down ? 1.0f : -1.0f;
    const float dy = down ? -1.0f : 1.0f;
    for (const SPaneInfo& child : m_children)
        if (child.kind == PANE_KIND_TEXT || (child.kind == PANE_KIND_PICTURE && m_iconSkinRow < 0))
            Host().MovePaneTranslation(m_slot, child.name.c_str(), dx, dy);
    m_pressedOffset = down;
}

// Outside the title menu no pane changes and just the flag is kept.
void CDlgItemButton::ShowHoverText(bool show) {
    if (m_slot == kSlotTitleMenu && !m_textPane.empty())
        Host().ShowPane(m_slot, m_textPane.c_str(), show, false);
    m_hoverTextShown = show;
}

void CDlgItemButton::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr)
        return;
    const int32_t left = mouse->left;
    const bool inside = HitTest(mouse->x, mouse->y);
    const bool hoverTextRow = GetButtonSkin(m_skinRow).hoverText != 0;
    if (inside)
        NotifyMouseOver(dialog);
    // A press in progress takes the whole pass, so enter and leave are not reported until it has
    // ended. Dragging out shows the normal look, dragging back in the pressed one.
    if (m_pressed) {
        if (!m_inert)
            SetState(inside ? STATE_PRESSED : STATE_NORMAL);
        if (left == MOUSE_UP || left == MOUSE_RELEASED) {
            if (!m_highlightLock) {
                SetTexture(m_stateTextures[STATE_NORMAL], CopiesSize());
                SetIconSkin(m_iconSkinRow, STATE_NORMAL);
            }
            // Cleared before NotifyClick, so the handler sees the button as released. The item is
            // still used after that call, so the handler must not destroy it.
            m_pressed = false;
            if (inside && !m_inert)
                NotifyClick(dialog);
        }
        if (!inside || left != MOUSE_HELD)
            MovePressed(false);
        else
            MovePressed(true);
        if (hoverTextRow) {
            if (inside && left == MOUSE_HELD)
                ShowHoverText(true);
            else if (m_hoverTextShown)
                ShowHoverText(false);
        }
        return;
    }
    if (left != MOUSE_PRESSED) {
        if (inside) {
            // The flag makes the enter report and the hover sound happen once per crossing, while
            // NotifyMouseOver above repeats on each pass inside.
            if (!m_hovered) {
                m_hovered = true;
                NotifyMouseEnter(dialog);
                if (hoverTextRow)
                    ShowHoverText(true);
                Host().PlaySe(kSeHover);
            }
            if (!m_inert && !m_highlightLock) {
                SetTexture(m_stateTextures[STATE_HOVER], CopiesSize());
                SetIconSkin(m_iconSkinRow, STATE_HOVER);
            }
        } else {
            if (m_hovered) {
                NotifyMouseLeave(dialog);
                ShowHoverText(false);
                m_hovered = false;
            }
            if (!m_highlightLock) {
                SetTexture(m_stateTextures[STATE_NORMAL], CopiesSize());
                SetIconSkin(m_iconSkinRow, STATE_NORMAL);
            }
        }
        return;
    }
    // A press starts just on the pass that reports MOUSE_PRESSED, so dragging an already held
    // mouse button onto the item does not press it.
    if (inside && !m_inert) {
        if (!m_highlightLock) {
            SetTexture(m_stateTextures[STATE_PRESSED], CopiesSize());
            SetIconSkin(m_iconSkinRow, STATE_PRESSED);
        }
        m_pressed = true;
        MovePressed(true);
        if (hoverTextRow)
            ShowHoverText(true);
    }
}

void CDlgItemButton::OnDisabledInput(CDialog* dialog, SMouseSnapshot* mouse, bool flag) {
    if (!flag || mouse == nullptr)
        return;
    const bool inside = HitTest(mouse->x, mouse->y);
    // Here m_pressed limits the sound to one per press; the release clears it without a click.
    if (m_pressed) {
        if (mouse->left == MOUSE_UP || mouse->left == MOUSE_RELEASED)
            m_pressed = false;
    } else if (mouse->left == MOUSE_PRESSED && inside) {
        m_pressed = true;
        Host().PlaySe(kSeDisabledPress);
    }
    if (inside) {
        NotifyMouseOver(dialog);
        if (!m_hovered) {
            m_hovered = true;
            NotifyMouseEnter(dialog);
            if (GetButtonSkin(m_skinRow).hoverText != 0)
                ShowHoverText(true);
        }
    } else if (m_hovered) {
        NotifyMouseLeave(dialog);
        ShowHoverText(false);
        m_hovered = false;
    }
}

bool CDlgItemButton::EnableWindow(bool enable) {
    const bool previous = CDlgItemBase::EnableWindow(enable);
    // SetState returns early under the highlight lock, so a locked button keeps its pressed look
    // even when disabled.
    SetState(enable ? STATE_NORMAL : STATE_DISABLED);
    // Dropping the press means that a release after disabling does not count as a click.
    if (!enable)
        m_pressed = false;
    return previous;
}

void CDlgItemButton::SetWindowText(const char* text) {
    CDlgItemBase::SetWindowText(text);
    if (!m_textPane.empty())
        Host().SetPaneText(m_slot, m_textPane.c_str(), text != nullptr ? text : "");
}

}  // namespace orvik_plume
