#include "editor/text/CDlgEditAnyName.h"

#include "app/screen/LayoutSlots.h"
#include "editor/text/ExFontCharacters.h"
#include "orvik_plume/CDlgItemEdit.h"
#include "orvik_plume/CImeInput.h"
#include "orvik_plume/ShiftJis.h"

#include <iterator>

namespace {

using orvik_plume::SDlgItemId;

const SDlgItemId kNameItems[] = {
    {"BTN_INITIALIZE", CDlgEditAnyName::kIdInitialize}, {"BTN_DECIDE", CDlgEditAnyName::kIdDecide},
    {"BTN_CANCEL", CDlgEditAnyName::kIdCancel}, {"ED_NAME", CDlgEditAnyName::kIdName}};
const SDlgItemId kNameReadingItems[] = {
    {"BTN_DECIDE", CDlgEditAnyName::kIdDecide}, {"BTN_CANCEL", CDlgEditAnyName::kIdCancel},
    {"BTN_EXFONT", CDlgEditAnyName::kIdExFont}, {"ED_NAME", CDlgEditAnyName::kIdName},
    {"ED_KANA", CDlgEditAnyName::kIdKana}};
const SDlgItemId kScenarioNameItems[] = {
    {"BTN_DECIDE", CDlgEditAnyName::kIdDecide}, {"BTN_CANCEL", CDlgEditAnyName::kIdCancel},
    {"BTN_EXFONT", CDlgEditAnyName::kIdExFont}, {"ED_NAME", CDlgEditAnyName::kIdName}};
const SDlgItemId kPinItems[] = {
    {"BTN_DECIDE", CDlgEditAnyName::kIdDecide}, {"BTN_CANCEL", CDlgEditAnyName::kIdCancel},
    {"ED_KANA", CDlgEditAnyName::kIdKana}};

// Caption rows {name message, reading message}.
constexpr int32_t kCaptionRows[3][2] = {{1945, 1946}, {1945, 1946}, {2924, 1946}};

int32_t SlotOfKind(uint32_t kind) {
    switch (kind) {
    case CDlgEditAnyName::KIND_NAME: return LAYOUT_EDIT_ANYNAME_1;
    case CDlgEditAnyName::KIND_SCENARIO_NAME: return LAYOUT_EDIT_CONFIG_SCE_FONT;
    case CDlgEditAnyName::KIND_SCENARIO_STORY: return LAYOUT_EDIT_CONFIG_STO_FONT;
    case CDlgEditAnyName::KIND_TWEET: return LAYOUT_TWITTER_POST;
    case CDlgEditAnyName::KIND_PIN: return LAYOUT_TWITTER_INPUT_PIN;
    default: return LAYOUT_EDIT_ANYNAME_3;
    }
}

std::string AnyNameMessage(int32_t line) { return orvik_plume::GetFrameworkHost().GetMessageText(line); }

}  // namespace

CDlgEditAnyName::CDlgEditAnyName(uint32_t kind, const char* text, const char* secondText, int32_t index)
    : CDialog(SlotOfKind(kind), 0), m_kind(kind) {
    SetPaneText("BTN_TXT_001", AnyNameMessage(1772).c_str());
    SetPaneText("BTN_TXT", AnyNameMessage(1771).c_str());
    const int32_t row = index >= 0 && index < 3 ? index : 0;
    switch (kind) {
    case KIND_NAME:
        SetDlgItemIdList(kNameItems, static_cast<int32_t>(std::size(kNameItems)));
        SetPaneText("BTN_TXT_000", AnyNameMessage(1924).c_str());
        break;
    case KIND_NAME_READING:
    case KIND_COUNTRY_NAME: {
        SetDlgItemIdList(kNameReadingItems, static_cast<int32_t>(std::size(kNameReadingItems)));
        const int32_t nameRow = kind == KIND_COUNTRY_NAME ? (row + 1 < 3 ? row + 1 : 2) : row;
        SetPaneText("TextBox_NAME", AnyNameMessage(kCaptionRows[nameRow][0]).c_str());
        if (kind == KIND_NAME_READING)
            SetPaneText("TextBox_KANA", AnyNameMessage(kCaptionRows[nameRow][1]).c_str());
        break;
    }
    case KIND_PIN:
        SetDlgItemIdList(kPinItems, static_cast<int32_t>(std::size(kPinItems)));
        SetPaneText("TextBox_KANA", AnyNameMessage(2628).c_str());
        break;
    default:
        SetDlgItemIdList(kScenarioNameItems, static_cast<int32_t>(std::size(kScenarioNameItems)));
        break;
    }
    SetSecondText(secondText);
    SetText(text);
}

void CDlgEditAnyName::SetText(const char* text) {
    orvik_plume::CopyShiftJisText(m_initial, sizeof(m_initial), text);
    orvik_plume::CopyShiftJisText(m_current, sizeof(m_current), text);
}

void CDlgEditAnyName::SetSecondText(const char* text) {
    if (m_kind != KIND_NAME_READING && m_kind != KIND_PIN)
        return;
    orvik_plume::CopyShiftJisText(m_initialSecond, sizeof(m_initialSecond), text);
    orvik_plume::CopyShiftJisText(m_currentSecond, sizeof(m_currentSecond), text);
}

void CDlgEditAnyName::SetNameLabel(const char* text) {
    if (m_kind == KIND_NAME || m_kind == KIND_NAME_READING)
        SetPaneText("TextBox_NAME", text);
}

bool CDlgEditAnyName::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    RestoreInitialText();
    if (auto* name = dynamic_cast<orvik_plume::CDlgItemEdit*>(GetDlgItem(kIdName)))
        name->SetInputModeName(true);
    if (auto* kana = dynamic_cast<orvik_plume::CDlgItemEdit*>(GetDlgItem(kIdKana))) {
        if (m_kind == KIND_PIN)
            kana->SetInputModeDirect(true);
        else
            kana->SetInputModeReading(true);
    }
    if (m_kind == KIND_NAME_READING) {
        ShowPane("TextBox_KANA", true);
        ShowPane("ED_KANA", true);
    } else if (m_kind == KIND_COUNTRY_NAME) {
        ShowPane("TextBox_KANA", false);
        ShowPane("ED_KANA", false);
    }
    if (HasPanel())
        m_panel.OnInitDialog();
    Host().ShowLayout(LAYOUT_EDIT_EX_FONT, false, false);
    m_panelShown = false;
    return true;
}

void CDlgEditAnyName::RestoreInitialText() {
    if (orvik_plume::CDlgItemBase* kana = GetDlgItem(kIdKana))
        kana->SetWindowText(m_initialSecond);
    orvik_plume::CopyShiftJisText(m_currentSecond, sizeof(m_currentSecond), m_initialSecond);
    if (orvik_plume::CDlgItemBase* name = GetDlgItem(kIdName))
        name->SetWindowText(m_initial);
    orvik_plume::CopyShiftJisText(m_current, sizeof(m_current), m_initial);
}

void CDlgEditAnyName::OnEditChange(int32_t id) {
    orvik_plume::CDlgItemBase* item = GetDlgItem(id);
    if (item == nullptr)
        return;
    char buffer[kTextEntryMaxBytes + 1] = {};
    item->GetWindowText(buffer, static_cast<int>(sizeof(buffer)));
    if (id == kIdName)
        orvik_plume::CopyShiftJisText(m_current, sizeof(m_current), buffer);
    else if (id == kIdKana)
        orvik_plume::CopyShiftJisText(m_currentSecond, sizeof(m_currentSecond), buffer);
}

void CDlgEditAnyName::OnFrame(SMouseSnapshot* mouse) {
    if (!m_panelShown)
        return;
    // Only the panel's close button answers outside a text input.
    if (orvik_plume::CDlgItemBase* kill = m_panel.GetDlgItem(kExFontCommandKill))
        kill->OnInput(this, mouse);
}

void CDlgEditAnyName::OnCommand(int32_t id) {
    switch (id) {
    case kIdInitialize: RestoreInitialText(); break;
    case kIdDecide:
        ShowExFont(false);
        OnOK();
        break;
    case kIdCancel: OnCancel(); break;
    case kIdExFont: ShowExFont(!m_panelShown); break;
    case kExFontCommandKill: ShowExFont(false); break;
    default: break;
    }
}

void CDlgEditAnyName::OnCancel() {
    CDialog::OnCancel();
    ShowExFont(false);
}

void CDlgEditAnyName::ShowExFont(bool show) {
    if (!HasPanel())
        show = false;
    Host().ShowLayout(LAYOUT_EDIT_EX_FONT, show, false);
    m_panelShown = show;
}

std::string CDlgEditAnyName::GetExtCharText(int32_t command) const { return GetExFontCharacter(command); }

bool CDlgEditAnyName::OwnsItem(const orvik_plume::CDlgItemBase* item) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i) == item)
            return true;
    return false;
}

void CDlgEditAnyName::AttachIme(orvik_plume::CImeInput& /*input*/) {
    // Partial: the story's scroll bar is handed to the input here once it is built.
}

bool CDlgEditAnyName::OnImeMouseDown(orvik_plume::CImeInput& /*input*/, orvik_plume::CDlgItemBase* /*edit*/,
                                     orvik_plume::SPoint point) {
    for (const char* pane : {"BTN_EXFONT", "SCR_BTM", "SCR_TOP", "SCR_BASE", "SCR_BLOCK"}) {
        if (GetItemByPaneName(pane) == nullptr)
            continue;
        int32_t localX = 0, localY = 0;
        if (Host().HitTestPane(GetLayoutSlot(), pane, point.x, point.y, &localX, &localY))
            return true;
    }
    return HasPanel() && m_panelShown && m_panel.PtInWindow(point);
}

void CDlgEditAnyName::OnImeFrame(orvik_plume::CImeInput& input, orvik_plume::CDlgItemBase* edit,
                                 SMouseSnapshot* mouse) {
    if (!OwnsItem(edit))
        return;
    if (orvik_plume::CDlgItemBase* exFont = GetDlgItem(kIdExFont))
        if (exFont->IsWindowEnabled() && exFont->IsWindowVisible())
            exFont->OnInput(&input, mouse);
    if (m_panelShown)
        m_panel.DispatchItemInput(&input, mouse);
}
