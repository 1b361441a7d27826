/*
 * Sets up the extended-character panel in two stages: the constructor pairs the button names with
 * command ids, and OnInitDialog, after the base dialog has initialised, writes the characters on
 * the buttons.
 */
#include "editor/text/CDlgEditExFont.h"

#include "app/screen/LayoutSlots.h"
#include "editor/text/ExFontCharacters.h"
#include "orvik_plume/CDlgItemBase.h"

#include <cstdio>

CDlgEditExFont::CDlgEditExFont() : CDialog(LAYOUT_EDIT_EX_FONT, 0) {
    m_ids[0] = {"BTN_KILL", kExFontCommandKill};
    // The close button holds entry 0, so button i goes to entry i + 1. "BTN_007" is seven
    // characters, which with the terminator fills its 8-byte array exactly.
    for (int32_t i = 0; i < kExFontButtons; ++i) {
        std::snprintf(m_names[i].data(), m_names[i].size(), "BTN_%03d", static_cast<int>(i));
        m_ids[i + 1] = {m_names[i].data(), kExFontCommandFirst + i};
    }
    SetDlgItemIdList(m_ids.data(), static_cast<int32_t>(m_ids.size()));
}

bool CDlgEditExFont::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (int32_t i = 0; i < kExFontButtons; ++i) {
        orvik_plume::CDlgItemBase* button = GetDlgItem(kExFontCommandFirst + i);
        if (button == nullptr)
            continue;
        // Buttons 124 to 127 have no character, so they are blanked and disabled.
        if (i < kExFontCharacters) {
            button->SetWindowText(GetExFontCharacter(kExFontCommandFirst + i).c_str());
        } else {
            button->SetWindowText("");
            button->EnableWindow(false);
        }
    }
    return true;
}
