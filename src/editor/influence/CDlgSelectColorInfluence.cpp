/*
 * Offers the 60 ruler colours as buttons and blocks those already taken. The constructor builds
 * the button names and ids, OnInitDialog paints each button through the colour function, and
 * ApplyEnables disables and marks the used ones. The used flags are handed over afresh at each
 * Open and must be in place before the base class opens.
 */
#include "editor/influence/CDlgSelectColorInfluence.h"

#include "app/screen/LayoutSlots.h"
#include "orvik_plume/CDlgItemBase.h"

#include <cstdio>
#include <string>

using namespace orvik_plume;

CDlgSelectColorInfluence::CDlgSelectColorInfluence(uint32_t (*rulerColour)(int32_t))
    : CEmbeddedDialog(LAYOUT_EDIT_SELECT_COLOR_INFLUENCE), m_rulerColour(rulerColour), m_names(kColours) {
    // The id list keeps bare pointers into m_names, which is therefore given its full size in the
    // initialiser and must not be resized afterwards. The longest name, such as
    // BTN_SELECT_COLOR_059, takes 21 of the 24 bytes with its terminator.
    m_ids.push_back({"BTN_CANCEL", kCancelId});
    for (int32_t c = 0; c < kColours; ++c) {
        std::snprintf(m_names[static_cast<size_t>(c)].data(), m_names[static_cast<size_t>(c)].size(),
                      "BTN_SELECT_COLOR_%03d", static_cast<int>(c));
        m_ids.push_back({m_names[static_cast<size_t>(c)].data(), kFirstColourId + c});
    }
    SetDlgItemIdList(m_ids.data(), static_cast<int32_t>(m_ids.size()));
}

bool CDlgSelectColorInfluence::Open(const std::array<bool, kColours>& used) {
    m_used = used;
    return CEmbeddedDialog::Open();
}

bool CDlgSelectColorInfluence::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (int32_t c = 0; c < kColours; ++c)
        if (m_rulerColour != nullptr)
            Host().SetPaneColour(GetLayoutSlot(), m_names[static_cast<size_t>(c)].data(), m_rulerColour(c));
    SetPaneText("TextBox_001", Host().GetMessageText(1764).c_str());
    SetPaneText("TextBox_000", Host().GetMessageText(2046).c_str());
    SetPaneText("HELP_MASSAGE_TXT", Host().GetMessageText(2039).c_str());
    return true;
}

bool CDlgSelectColorInfluence::IsColourEnabled(int32_t colour) const {
    // A colour outside the list, or a button that is not found, counts as not enabled.
    const CDlgItemBase* item = GetDlgItem(kFirstColourId + colour);
    return item != nullptr && item->IsWindowEnabled();
}

void CDlgSelectColorInfluence::ApplyEnables(bool enable) {
    CEmbeddedDialog::ApplyEnables(enable);
    for (int32_t c = 0; c < kColours; ++c)
        if (CDlgItemBase* item = GetDlgItem(kFirstColourId + c)) {
            // Runs after the base call, so a used colour ends up disabled even when the whole
            // dialog is enabled. The mark is written in both cases, with an empty text wiping one
            // left from an earlier opening.
            item->EnableWindow(enable && !m_used[static_cast<size_t>(c)]);
            // A used colour is crossed out so that it reads as taken.
            const std::string mark = std::string(m_names[static_cast<size_t>(c)].data()) + "_USED";
            SetPaneTextPlain(mark.c_str(), m_used[static_cast<size_t>(c)] ? Host().GetMessageText(34).c_str() : "");
        }
}

void CDlgSelectColorInfluence::OnCancel() { m_result = kCancelId; }

void CDlgSelectColorInfluence::OnRButtonUp(uint32_t, SPoint) {
    if (!TakeRightButtonArmed())
        return;
    Host().PlaySe(1);
    OnCancel();
}
