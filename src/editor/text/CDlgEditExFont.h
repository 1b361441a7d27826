#pragma once
#include "editor/text/ExFontCharacters.h"
#include "orvik_plume/CDialog.h"

#include <array>

// The extended-character panel (slot 146): 124 character buttons and a close button. It has no loop of
// its own: the text entry shows it and feeds its buttons while a text input runs on the name field.
class CDlgEditExFont : public orvik_plume::CDialog {
public:
    CDlgEditExFont();
    CDlgEditExFont(const CDlgEditExFont&) = delete;
    CDlgEditExFont& operator=(const CDlgEditExFont&) = delete;
    bool OnInitDialog() override;

private:
    // The item list names "BTN_000" to "BTN_127"; it lives as long as the panel.
    std::array<std::array<char, 8>, kExFontButtons> m_names{};
    std::array<orvik_plume::SDlgItemId, kExFontButtons + 1> m_ids{};
};
