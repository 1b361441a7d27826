/*
 * Runs a number field with two arrow pictures from the mouse snapshots given to OnInput. A press
 * goes through Step, which moves the value by one, and ShowValue, which writes the text and then
 * tells the dialog. A successful press sets m_repeating, which sends later snapshots down the
 * repeat path until the button is up. Outside a repeat, both arrows are first reset to their
 * normal or limit texture, and the pressed or hover texture is laid over that.
 */
#include "orvik_plume/CDlgItemSpin.h"
#include "orvik_plume/ItemColours.h"

#include "orvik_plume/CheckedPrintf.h"
#include "orvik_plume/CounterTime.h"

namespace orvik_plume {
namespace {
constexpr uint32_t kDisabledSpin = 0xFFF5F5F5;
}  // namespace

bool CDlgItemSpin::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id)) return false;
    m_text = FindChildTextSuffix("_TXT");
    m_up = FindChildPicture("_UP");
    m_down = FindChildPicture("_DOWN");
    m_repeating = 0;
    return !m_text.empty() && !m_up.empty() && !m_down.empty();
}

bool CDlgItemSpin::EnableWindow(bool enable) {
    const bool previous = CDlgItemBase::EnableWindow(enable);
    SetChildColour(m_up, enable ? kWhite : kGrey);
    SetChildColour(m_down, enable ? kWhite : kGrey);
    Host().SetPaneColour(m_slot, m_pane.c_str(), enable ? kWhite : kDisabledSpin);
    return previous;
}

void CDlgItemSpin::SetArrowTextures(const int32_t (&up)[4], const int32_t (&down)[4]) {
    for (int i = 0; i < 4; ++i) {
        m_upTextures[i] = up[i];
        m_downTextures[i] = down[i];
    }
}

void CDlgItemSpin::SetArrowTexture(const std::string& pane, int32_t texture) {
    if (texture != -1) SetChildTexture(pane, static_cast<uint32_t>(texture));
}

void CDlgItemSpin::ShowValue(CDialog* dialog) {
    char text[256];
    CheckedPrintf(text, sizeof(text), "%d", m_value);
    SetChildText(m_text, text);
    NotifySpinChange(dialog, m_value);
}

bool CDlgItemSpin::Step(CDialog* dialog, bool up, uint64_t now) {
    const bool room = up ? m_value < m_maximum : m_value > m_minimum;
    SetArrowTexture(up ? m_up : m_down, (up ? m_upTextures : m_downTextures)[TEX_PRESSED]);
    // Moving off one limit makes the opposite arrow usable again: with maximum 10, a step from 10
    // to 9 sets m_upActive. Without room the value stays as it is and the dialog is not notified.
    if (room) {
        m_value += up ? 1 : -1;
        ShowValue(dialog);
        (up ? m_downActive : m_upActive) = true;
    }
    m_nextRepeat = now + MillisecondsToTicks(50);
    return room;
}

void CDlgItemSpin::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr) return;
    const uint64_t now = CounterNow();
    // 1 means the up arrow is repeating, 2 the down arrow, 0 neither.
    if (m_repeating != 0) {
        const bool up = m_repeating == 1;
        if (mouse->left != MOUSE_PRESSED && mouse->left != MOUSE_HELD) {
            m_repeating = 0;
            return;
        }
        // Sliding off the arrow with the button held only pauses the repeat, because m_repeating
        // is kept; sliding back resumes it.
        if (!(up ? m_upActive : m_downActive) || !HitTestPane((up ? m_up : m_down).c_str(), mouse->x, mouse->y)) return;
        if (now < m_nextRepeat) return;
        Step(dialog, up, now);
        return;
    }
    // The repeat path returns before these limit tests, so an arrow that reaches its limit while
    // held keeps its pressed texture until after the release.
    if (m_value == m_minimum) {
        SetArrowTexture(m_down, m_downTextures[TEX_LIMIT]);
        m_downActive = false;
    } else {
        SetArrowTexture(m_down, m_downTextures[TEX_NORMAL]);
    }
    if (m_value == m_maximum) {
        SetArrowTexture(m_up, m_upTextures[TEX_LIMIT]);
        m_upActive = false;
    } else {
        SetArrowTexture(m_up, m_upTextures[TEX_NORMAL]);
    }
    const bool onUp = HitTestPane(m_up.c_str(), mouse->x, mouse->y);
    const bool onDown = HitTestPane(m_down.c_str(), mouse->x, mouse->y);
    if (mouse->left == MOUSE_PRESSED) {
        if (m_upActive && onUp) {
            if (Step(dialog, true, now)) m_repeating = 1;
            // Must follow Step, which has just set m_nextRepeat only 50 ms ahead; the longer delay
            // applies to the first repeat.
            m_nextRepeat = now + MillisecondsToTicks(500);
            Host().PlaySe(0);
        }
        if (m_downActive && onDown) {
            if (Step(dialog, false, now)) m_repeating = 2;
            m_nextRepeat = now + MillisecondsToTicks(500);
            Host().PlaySe(0);
        }
        return;
    }
    if (onUp || onDown) {
        const bool active = onUp ? m_upActive : m_downActive;
        const int32_t* textures = onUp ? m_upTextures : m_downTextures;
        if (active) {
            // One flag serves both arrows, so sliding straight from one to the other does not play
            // the sound again.
            if (!m_hovered) Host().PlaySe(2);
            m_hovered = true;
            SetArrowTexture(onUp ? m_up : m_down, textures[TEX_HOVER]);
        } else {
            SetArrowTexture(onUp ? m_up : m_down, textures[TEX_LIMIT]);
        }
    } else {
        m_hovered = false;
    }
}

}  // namespace orvik_plume
