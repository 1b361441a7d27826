/*
 * Runs a radio button whose checked state is the visibility of its on pane, with no field that
 * repeats it. A click goes through Select, which hides the on panes of the same group before
 * showing its own, and then tells the dialog. Plain buttons click on the press, skinned ones on
 * the release, and the skinned ones also shift by one unit while down. SetTextures has to come
 * after Create, which switches the skin off.
 */
#include "orvik_plume/CDlgItemRadioButton.h"
#include "orvik_plume/ItemColours.h"

#include "orvik_plume/CDialog.h"

namespace orvik_plume {
namespace {
constexpr uint32_t kDisabled = 0x80FFFFFF;
enum { TEX_NORMAL = 0, TEX_HOVER = 1, TEX_PRESSED = 2, TEX_DISABLED = 3 };
}  // namespace

bool CDlgItemRadioButton::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id)) return false;
    m_text = FindChildTextSuffix("_TXT");
    m_off = FindChildPicture("_OFF");
    m_on = FindChildPicture("_ON");
    m_item = FindChildPaneSuffix("_ITEM");
    m_skinned = false;
    // The "_ITEM" pane may be missing, and MovePressed tests for that; without one of the other
    // three the button cannot work.
    return !m_text.empty() && !m_off.empty() && !m_on.empty();
}

bool CDlgItemRadioButton::EnableWindow(bool enable) {
    const bool previous = CDlgItemBase::EnableWindow(enable);
    SetChildColour(m_off, enable ? kWhite : kDisabled);
    SetChildColour(m_on, enable ? kWhite : kDisabled);
    SetChildAlpha(m_text, enable ? 0xFF : 0x80);
    return previous;
}

bool CDlgItemRadioButton::GetCheck() const { return Host().IsPaneVisible(m_slot, m_on.c_str()); }

void CDlgItemRadioButton::SetOffTexture(int32_t texture) {
    // A texture of -1 stands for none: the picture keeps the one it has.
    if (texture != -1) SetChildTexture(m_off, static_cast<uint32_t>(texture));
}

// Changes this button alone. The rest of the group is left as it is, so a caller that wants a
// single choice uses Select.
void CDlgItemRadioButton::SetCheck(bool check) {
    ShowChild(m_on, check, false);
    if (m_skinned && m_enabled) SetOffTexture(m_textures[TEX_NORMAL]);
}

void CDlgItemRadioButton::SetTextures(int32_t normal, int32_t hover, int32_t pressed, int32_t disabled) {
    m_textures[TEX_NORMAL] = normal;
    m_textures[TEX_HOVER] = hover;
    m_textures[TEX_PRESSED] = pressed;
    m_textures[TEX_DISABLED] = disabled;
    m_skinned = true;
}

void CDlgItemRadioButton::Select(CDialog* dialog) {
    // Without a dialog or a group name no other button is unchecked.
    if (dialog != nullptr && !m_group.empty()) {
        for (int i = 0; i < dialog->GetItemCount(); ++i) {
            CDlgItemBase* item = dialog->GetItem(i);
            // The kind is tested before the cast below, since a group may hold items of other
            // types.
            if (item == this || item == nullptr || item->GetKind() != DLGITEM_RADIO || item->GetGroup() != m_group) continue;
            auto* other = static_cast<CDlgItemRadioButton*>(item);
            other->ShowChild(other->m_on, false, false);
            // A disabled button keeps its disabled texture, so only enabled ones go back to
            // normal.
            if (other->m_skinned && other->m_enabled) other->SetOffTexture(other->m_textures[TEX_NORMAL]);
        }
    }
    ShowChild(m_on, true, false);
    if (m_skinned && m_enabled) SetOffTexture(m_textures[TEX_NORMAL]);
}

void CDlgItemRadioButton::MovePressed(bool down) {
    // The moves are relative, so each must be applied once: (1, -1) down and (-1, 1) up cancel
    // out, while a repeated one would make the text creep.
    if (m_offsetApplied == down) return;
    m_offsetApplied = down;
    const float dx = down ? 1.0f : -1.0f, dy = down ? -1.0f : 1.0f;
    Host().MovePaneTranslation(m_slot, m_text.c_str(), dx, dy);
    if (!m_item.empty()) Host().MovePaneTranslation(m_slot, m_item.c_str(), dx, dy);
}

void CDlgItemRadioButton::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr) return;
    const bool inside = HitTest(mouse->x, mouse->y);
    // A skinned button stays shifted while checked. After another button unchecks it, the normal
    // path below moves it back.
    if (GetCheck()) {
        // A checked radio cannot be clicked again; it still reports the pointer.
        if (m_skinned && !m_offsetApplied) MovePressed(true);
        if (inside) {
            NotifyMouseOver(dialog);
            m_hovered = true;
        } else if (m_hovered) {
            NotifyMouseLeave(dialog);
            m_hovered = false;
        }
        return;
    }
    bool releaseClick = false;
    if (inside) {
        NotifyMouseOver(dialog);
        // Entering is reported, with its sound, once per visit, while the mouse-over call above
        // repeats on each pass.
        if (!m_hovered) {
            NotifyMouseEnter(dialog);
            Host().PlaySe(2);
            m_hovered = true;
        }
        if (mouse->left == MOUSE_HELD) {
            // Held inside on one pass and up on a later one counts as a click; leaving the pane in
            // between cancels it.
            m_heldInside = true;
        } else if (mouse->left == MOUSE_UP && m_heldInside) {
            m_heldInside = false;
            releaseClick = true;
        }
    } else {
        if (m_hovered) {
            NotifyMouseLeave(dialog);
            m_hovered = false;
        }
        m_heldInside = false;
    }
    bool click = releaseClick;
    if (m_skinned) {
        // The release pass skips this block, so a clicked button keeps its shift and passes
        // straight into the checked state, which is shifted too.
        if (mouse->left != MOUSE_RELEASED) {
            const bool held = mouse->left == MOUSE_HELD || mouse->left == MOUSE_PRESSED;
            if (inside && held) {
                if (!m_offsetApplied) {
                    MovePressed(true);
                    SetOffTexture(m_textures[TEX_PRESSED]);
                }
            } else {
                MovePressed(false);
                SetOffTexture(m_textures[inside ? TEX_HOVER : TEX_NORMAL]);
            }
        }
        if (mouse->left == MOUSE_RELEASED && inside) click = true;
    } else if (mouse->left == MOUSE_PRESSED && inside) {
        click = true;
    }
    if (click) {
        // Selecting comes first, so the dialog's click handler already sees the new choice.
        Select(dialog);
        NotifyClick(dialog);
    }
}

void CDlgItemRadioButton::OnDisabledInput(CDialog*, SMouseSnapshot*, bool) {
    if (m_skinned) SetOffTexture(m_textures[TEX_DISABLED]);
}

}  // namespace orvik_plume
