/*
 * Shows one country of the editor's working copy and lets the user change it. Name, numbers and
 * the two toggles are written straight into the working record, whereas a button that needs
 * another screen only leaves its id in m_pressed, which Step hands to the caller once. Refresh
 * rewrites the texts and RefreshButtons works out which items can be used, both from the record as
 * it stands. SetCountry merely swaps the pointer, so Reset has to follow it before the panel shows
 * the new country.
 */
#include "editor/countries/CDlgEditCountryEdit.h"

#include "app/screen/CScreenManager.h"
#include "editor/countries/CountryPanelRules.h"
#include "editor/kit/CEditorNumKeypad.h"
#include "editor/kit/EditorStrings.h"
#include "editor/text/TextEntryRun.h"
#include "orvik_plume/CDlgItemBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace orvik_plume;

namespace {

// The order of the rows matters. kPanelTexts is read with the same index, and the ED_ boxes must
// stay consecutive and in the order of ECountryValue, because Refresh and OnEditChange convert
// between a box and its value by adding or subtracting kFirstEdit. The ids are repeated as
// constants in the header, so both places change together.
constexpr SDlgItemId kPanelIds[] = {
    {"BTN_COMCOUN_000", 0x10000000}, {"BTN_COM_001", 0x10000001},     {"BTN_COMCOUN_001", 0x10000002},
    {"BTN_COMCOUN_003", 0x10000003}, {"BTN_COM_002", 0x10000004},     {"BTN_COM_003", 0x10000005},
    {"BTN_COMCOUN_005", 0x10000006}, {"BTN_COM_004", 0x10000007},     {"BTN_COMCOUN_006", 0x10000008},
    {"BTN_COMCOUN_009", 0x10000009}, {"BTN_COMCOUN_007", 0x1000000a}, {"BTN_COM_006", 0x1000000b},
    {"BTN_COM_007", 0x1000000c},     {"BTN_COMCOUN_008", 0x1000000d}, {"BTN_COM_008", 0x1000000e},
    {"ED_PEOPLE", 0x1000000f},       {"ED_MONEY", 0x10000010},        {"ED_KOME", 0x10000011},
    {"ED_MEIBA", 0x10000012},        {"ED_TAMICHUSEI", 0x10000013},   {"ED_TOCHI", 0x10000014},
    {"ED_CHISUI", 0x10000015},       {"BTN_DECIDE", 0x10000016},      {"BTN_CANCEL", 0x10000017},
    {"BTN_RESET", 0x10000018},       {"BTN_DEL_KUNSYU", 0x10000019},
};
constexpr int32_t kPanelItemCount = static_cast<int32_t>(sizeof(kPanelIds) / sizeof(kPanelIds[0]));
// Caption and guide line of each item, in the id list's order (-1: no caption).
constexpr int32_t kPanelTexts[kPanelItemCount][2] = {
    {71, 2060},   {2525, 2061}, {28, 2062},   {2471, 2063}, {2475, 2064}, {2476, 2065}, {2472, 2074},
    {2477, 2066}, {2473, 2067}, {1722, 2068}, {2474, 2069}, {2478, 2070}, {80, 2071},   {207, 2072},
    {2479, 2073}, {-1, 2059},   {-1, 2059},   {-1, 2059},   {-1, 2059},   {-1, 2059},   {-1, 2059},
    {-1, 2059},   {1771, 2059}, {1772, 2059}, {1924, 2059}, {2198, 2059},
};
constexpr int32_t kNoneLine = 1763;
constexpr int32_t kBlankFace = 132;
constexpr int32_t kGuideSlot = 158;
// The name, the value buttons and the toggles (the first fifteen items) have tips, in item order.
constexpr int32_t kFirstTipLine = 3046;
constexpr int32_t kLastTipItem = 0x1000000e;

// The names are fixed arrays, and strnlen stops at the array's size, so a name that fills its
// field without a terminator is still read within bounds.
std::string PanelText(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// An id without an item in the layout is passed over, so callers need not check for it.
void EnablePanelItem(CDialog& dialog, int32_t id, bool enable) {
    if (CDlgItemBase* item = dialog.GetDlgItem(id))
        item->EnableWindow(enable);
}

}  // namespace

// Line numbers used by several items, such as 2059, appear in the result as often as the table
// holds them. Only the -1 of an item without a caption is left out.
std::vector<int32_t> CDlgEditCountryEdit::MessageLines() {
    std::vector<int32_t> lines{kNoneLine};
    for (const auto& texts : kPanelTexts)
        for (int32_t line : texts)
            if (line >= 0)
                lines.push_back(line);
    return lines;
}

CDlgEditCountryEdit::CDlgEditCountryEdit() : CEmbeddedDialog(133) { SetDlgItemIdList(kPanelIds, kPanelItemCount); }

bool CDlgEditCountryEdit::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (int32_t i = 0; i < kPanelItemCount; ++i) {
        EnablePanelItem(*this, kPanelIds[i].id, false);
        if (kPanelTexts[i][0] >= 0)
            SetPaneText((std::string(kPanelIds[i].paneName) + "_TXT").c_str(),
                        Host().GetMessageText(kPanelTexts[i][0]).c_str());
    }
    // Cleared before Reset, because RefreshButtons reads it to decide whether the Reset button can
    // be used.
    m_modified = false;
    ShowGuide(2059);
    Reset();
    return true;
}

void CDlgEditCountryEdit::ShowGuide(int32_t line) { ShowGuideText(Host().GetMessageText(line)); }

// The guide line belongs to another layout slot, so it is set through the host and not through
// this dialog's own panes.
void CDlgEditCountryEdit::ShowGuideText(const std::string& text) {
    Host().SetPaneText(kGuideSlot, "GUIDE_MSG_TXT", text.c_str());
}

// Starts the display afresh for the country now set, dropping an unread button press and the face
// chosen by ShowGovernorFace. ShowFace cannot produce 0xFFFFFFFF, so that value forces the picture
// to be set again. The modified mark is kept; callers clear it separately with ClearModified.
void CDlgEditCountryEdit::Reset() {
    m_pressed = -1;
    m_faceGeneral = 0xFFFF;
    m_shownFace = 0xFFFFFFFF;
    RefreshButtons();
    Refresh();
}

void CDlgEditCountryEdit::MarkModified() {
    m_modified = true;
    RefreshButtons();
}

void CDlgEditCountryEdit::ClearModified() {
    m_modified = false;
    RefreshButtons();
}

// The loop gives all items the same state, and the calls after it then narrow the ones with
// conditions of their own. The loop has to stay first, or it would overwrite them.
void CDlgEditCountryEdit::RefreshButtons() {
    for (int32_t i = 0; i < kPanelItemCount; ++i)
        EnablePanelItem(*this, kPanelIds[i].id, m_country != nullptr);
    const SCountryPanelButtons buttons = ComputeCountryPanelButtons(m_country);
    EnablePanelItem(*this, kRemoveOwner, buttons.removeOwner);
    EnablePanelItem(*this, kGovernor, m_country != nullptr && buttons.governor);
    EnablePanelItem(*this, kServing, m_country != nullptr && buttons.servingGenerals);
    EnablePanelItem(*this, kFree, m_country != nullptr && buttons.freeGenerals);
    EnablePanelItem(*this, kBattleField, m_country != nullptr);
    EnablePanelItem(*this, kOwner, m_country != nullptr && buttons.owner);
    EnablePanelItem(*this, kReset, m_country != nullptr && m_modified);
    if (m_country != nullptr)
        EnablePanelItem(*this, kDecide, CanConfirmCountry(ComputeCountryFlags(*m_country)));
}

void CDlgEditCountryEdit::Refresh() {
    if (m_country == nullptr)
        return;
    // Filling a box below may be reported as an edit. OnEditChange ignores such reports while this
    // flag is set; otherwise it would store the value and call Refresh again from within Refresh.
    m_refreshing = true;
    CEditWorkingData& data = GetEditWorkingData();
    const std::string none = Host().GetMessageText(kNoneLine);
    // Gives the "none" text for 0xFFFF, and also when the record found does not carry the number
    // asked for.
    auto nameOf = [&](uint16_t number) -> std::string {
        const SWorkingGeneral* general = number != 0xFFFF ? data.FindGeneral(number) : nullptr;
        if (general == nullptr || general->number != number)
            return none;
        return PanelText(general->name, sizeof(general->name));
    };
    char text[32];
    // Country numbers start at 0 in the data and at 1 on the panel, so country 0 is shown as 1.
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(m_country->number) + 1);
    SetPaneText("TXT_KUNI_INDEX", text);
    SetPaneText("TXT_KUNI", PanelText(m_country->name, sizeof(m_country->name)).c_str());
    const SWorkingInfluence* owner = m_country->owner != 255 ? data.FindInfluence(m_country->owner) : nullptr;
    SetPaneText("TXT_KUNSYU", owner != nullptr ? nameOf(owner->ruler).c_str() : none.c_str());
    const SWorkingGeneral* strategist =
        owner != nullptr && owner->strategist != 0xFFFF ? data.FindGeneral(owner->strategist) : nullptr;
    // The strategist is named only while he is stationed in this very country, whereas the ruler
    // above is named wherever he is.
    const bool strategistHere = strategist != nullptr && strategist->number == owner->strategist &&
                                strategist->country == m_country->number;
    SetPaneText("TXT_GUNSHI", strategistHere ? nameOf(owner->strategist).c_str() : none.c_str());
    SetPaneText("TXT_TAISYU", nameOf(m_country->governor).c_str());
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(data.SumSoldiersInCountry(m_country->number, false)));
    SetPaneText("TXT_HEISHI", text);
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(data.CountGeneralsInCountry(m_country->number, false)));
    SetPaneText("TXT_SEIRYOKU_BUSHOU", text);
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(data.CountInactiveGeneralsInCountry(m_country->number)));
    SetPaneText("TXT_HAITI_BUSHOU", text);
    SetPaneText("TXT_SENJOU", m_battleFieldName.c_str());
    for (int32_t value = 0; value < COUNTRY_VALUE_COUNT; ++value) {
        std::snprintf(text, sizeof(text), "%u",
                      static_cast<unsigned>(GetCountryValue(*m_country, static_cast<ECountryValue>(value))));
        if (CDlgItemBase* box = GetDlgItem(kFirstEdit + value))
            box->SetWindowText(text);
    }
    SetPaneText("TXT_SHOUNINN", Host().GetMessageText(HasCountryMerchant(*m_country) ? 33 : 34).c_str());
    SetPaneText("TXT_KOUSUI", Host().GetMessageText(HasCountryEvent(*m_country) ? 33 : 34).c_str());
    m_refreshing = false;
    ShowFace();
}

// The given general's face replaces the governor's until the next Reset or until 0xFFFF is passed.
void CDlgEditCountryEdit::ShowGovernorFace(uint16_t general) {
    m_faceGeneral = general;
    ShowFace();
}

void CDlgEditCountryEdit::ShowFace() {
    const uint16_t number = m_faceGeneral != 0xFFFF ? m_faceGeneral : m_country != nullptr ? m_country->governor : 0xFFFF;
    const SWorkingGeneral* general = number != 0xFFFF ? GetEditWorkingData().FindGeneral(number) : nullptr;
    if (general != nullptr && general->number != number)
        general = nullptr;
    // The key joins general and face so that a change of either redraws: general 5 with face 300
    // gives 5 x 65536 + 300 = 327980. With nobody to show it is 0xFFFFFFFE, which differs from the
    // "nothing drawn yet" value of Reset.
    const uint32_t shown = general != nullptr ? (uint32_t{general->number} << 16) | general->faceId : 0xFFFFFFFEu;
    if (shown == m_shownFace)
        return;
    // Remembered before the picture is set. A face that cannot be shown therefore falls back to
    // the blank one once and is not tried again on every frame.
    m_shownFace = shown;
    // The face cache keeps a picture per general; a face beyond the catalogue shows the blank face.
    if (general == nullptr || general->faceId >= 40000 || m_screens == nullptr ||
        !m_screens->SetPaneFaceImage(GetLayoutSlot(), "FACE_STILL", 0, general->faceId, 0, 0, general->number))
        SetPaneImage("FACE_STILL", kBlankFace);
}

void CDlgEditCountryEdit::OnFrame(SMouseSnapshot*) {
    if (m_country == nullptr)
        return;
    // Kept in a member because OnItemMouseEnter picks its guide lines from these flags. Working
    // them out each frame also keeps Decide in step with a record changed from outside the panel.
    m_flags = ComputeCountryFlags(*m_country);
    EnablePanelItem(*this, kDecide, CanConfirmCountry(m_flags));
    ShowFace();
}

void CDlgEditCountryEdit::OnCommand(int32_t id) {
    if (m_country == nullptr)
        return;
    // The two toggles leave the tip open, so they can be clicked repeatedly while it is read;
    // other commands close it.
    if (id != kMerchant && id != kEvent)
        m_tip.Hide();
    switch (id) {
    case kName: {
        // The entry works on a copy, so an abandoned entry leaves the record untouched.
        std::string name = PanelText(m_country->name, sizeof(m_country->name));
        if (RunTextEntry(CDlgEditAnyName::KIND_COUNTRY_NAME, Host().GetMessageText(2212).c_str(),
                         TEXT_FIELD_COUNTRY_NAME, name, m_screens)) {
            // At most the record's bytes less one, always terminated.
            std::memset(m_country->name, 0, sizeof(m_country->name));
            std::memcpy(m_country->name, name.data(), std::min(name.size(), sizeof(m_country->name) - 1));
            // The map beside the panel labels the country with its new name at once.
            if (m_screens != nullptr)
                m_screens->SetStateName(m_country->number, m_country->name, sizeof(m_country->name));
            Refresh();
            MarkModified();
        }
        return;
    }
    case kMerchant:
        ToggleCountryMerchant(*m_country);
        Refresh();
        MarkModified();
        return;
    case kEvent:
        ToggleCountryEvent(*m_country);
        Refresh();
        MarkModified();
        return;
    // These buttons need the view, so only the id is kept for Step. A second press before Step
    // reads it replaces the first.
    case kOwner:
    case kGovernor:
    case kServing:
    case kFree:
    case kBattleField:
    case kDecide:
    case kCancel:
    case kReset:
    case kRemoveOwner: m_pressed = id; return;
    default: break;
    }
    ECountryValue which;
    // What remains are the keypad buttons beside the value boxes. An id that belongs to no value
    // ends here, before the variable is read.
    if (!CountryValueOfKeypadItem(id, which))
        return;
    const SCountryValueRange& range = CountryValueRange(which);
    SEditorNumberAsk ask;
    ask.minimum = range.minimum;
    ask.maximum = range.maximum;
    ask.initial = GetCountryValue(*m_country, which);
    ask.owner = this;
    ask.itemId = id;
    ask.cover = m_screens;
    // An empty answer leaves both the value and the modified mark as they were.
    if (const std::optional<uint32_t> value = AskEditorNumber(ask)) {
        SetCountryValue(*m_country, which, *value);
        Refresh();
        MarkModified();
    }
}

void CDlgEditCountryEdit::OnEditChange(int32_t id) {
    // Turns the box into its value: 0x10000012 less kFirstEdit is 3. Ids of other items fall
    // outside the range and are ignored.
    const int32_t value = id - kFirstEdit;
    if (m_country == nullptr || m_refreshing || value < 0 || value >= COUNTRY_VALUE_COUNT)
        return;
    char typed[32] = {};
    GetDlgItemText(id, typed, sizeof(typed));
    const ECountryValue which = static_cast<ECountryValue>(value);
    // The text is brought into the value's range before it is stored, and the Refresh that follows
    // puts the stored number back into the box.
    SetCountryValue(*m_country, which, ClampTypedCountryValue(which, typed));
    Refresh();
}

void CDlgEditCountryEdit::OnItemMouseEnter(int32_t id) {
    for (int32_t i = 0; i < kPanelItemCount; ++i)
        if (kPanelIds[i].id == id) {
            int32_t line = kPanelTexts[i][1];
            // A special line takes the place of the table's when the button's state needs
            // explaining. The order of the tests decides which reason is given: for the serving
            // generals, a missing owner comes before having nobody to fetch elsewhere.
            if (id == kDecide)
                line = m_country != nullptr ? static_cast<int32_t>(DecideGuideLine(m_flags)) : 2059;
            else if (id == kOwner && (m_flags & COUNTRY_PANEL_NO_ACTIVE_INFLUENCE) != 0)
                line = 2230;
            else if (id == kServing && (m_flags & COUNTRY_PANEL_NO_OWNER) != 0)
                line = 2602;
            else if (id == kServing && (m_flags & COUNTRY_PANEL_NO_SERVING_ELSEWHERE) != 0)
                line = 2603;
            else if (id == kGovernor && m_country != nullptr) {
                // A refused governor button looks like the others: its help says why it does nothing.
                const EGovernorRefusal refusal = ComputeCountryPanelButtons(m_country).governorRefusal;
                if (refusal != GOVERNOR_USABLE) {
                    ShowGuideText(GetEditorString(refusal == GOVERNOR_RULER_HERE   ? EDITOR_STRING_GOVERNOR_IS_RULER
                                                  : refusal == GOVERNOR_NO_OWNER ? EDITOR_STRING_GOVERNOR_WITHOUT_OWNER
                                                                                 : EDITOR_STRING_NO_GOVERNOR_CANDIDATE));
                    return;
                }
            }
            ShowGuide(line);
            return;
        }
}

void CDlgEditCountryEdit::OnItemMouseLeave(int32_t) {
    ShowGuide(2059);
    m_tip.Hide();
}

void CDlgEditCountryEdit::OnItemMouseOver(int32_t id) {
    // The tip lines run parallel to the ids, so kName gets 3046 and the last one, 14 further on,
    // gets 3060. Items beyond that pass 0.
    m_tip.Over(*this, id, id >= kName && id <= kLastTipItem ? kFirstTipLine + (id - kName) : 0);
}

void CDlgEditCountryEdit::OnCancel() {
    m_tip.Hide();
    Host().PlaySe(1);
    // The panel does not close itself. The view receives the id from Step and decides whether to
    // ask first.
    m_pressed = kCancel;
}

int32_t CDlgEditCountryEdit::Step() {
    PumpInput(true);
    // Read after the input is pumped, so that a click handled there is returned in the same frame,
    // and cleared so that it is returned only once.
    const int32_t pressed = m_pressed;
    m_pressed = -1;
    return pressed;
}
