/*
 * Runs the settings dialog as an embedded pane that reports clicks and does not change the
 * scenario itself. Input handlers leave an item index in m_result, and the owner collects it by
 * calling Step once per frame, then acts on it and hands back row texts, the status code and the
 * country flag. Step also refreshes the enables and the help line from that state, so a change
 * made by the owner shows at the next Step. The title picture is read straight from the scenario
 * copy.
 */
#include "editor/settings/CDlgEditScenarioConfig.h"

#include "editor/kit/EditorPaneText.h"
#include "app/screen/CScreenManager.h"
#include "data/ScenarioCopy.h"
#include "engine/gfx/CDX9Texture.h"
#include "editor/settings/ScenarioSettings.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemEdit.h"

#include <iterator>

using namespace orvik_plume;

namespace {

// The ids run in the order of EItem from kFirstId, because handlers get the item index by
// subtracting kFirstId: 0x1000000A gives 10, ITEM_DECIDE. A new item has to be added at the same
// place in both.
constexpr SDlgItemId kConfigItems[] = {
    {"BTN_START", 0x10000000},         {"BTN_END", 0x10000001},         {"BTN_NAME", 0x10000002},
    {"BTN_TITLELOGO", 0x10000003},     {"BTN_STORY", 0x10000004},       {"BTN_COUNTRY", 0x10000005},
    {"BTN_REWARD_ITEM", 0x10000006},   {"BTN_OTHER_EDIT", 0x10000007},  {"BTN_TITLELOGO_DEL", 0x10000008},
    {"BTN_COUNTRY_DEL", 0x10000009},   {"BTN_DECIDE", 0x1000000A},      {"BTN_CANCEL", 0x1000000B},
    {"BTN_INITIALIZE", 0x1000000C},    {"ED_EDIT_NAME", 0x1000000D},
};
// A scenario name holds at most 32 bytes.
constexpr int kNameBoxBytes = 32;
constexpr struct {
    const char* pane;
    int32_t line;
} kConfigCaptions[] = {
    {"CAPTION_TXT", 2012},       {"BTN_START_TXT", 2014},       {"BTN_END_TXT", 2015},
    {"BTN_NAME_TXT", 2016},      {"BTN_TITLELOGO_TXT", 2013},   {"BTN_STORY_TXT", 2524},
    {"BTN_COUNTRY_TXT", 2018},   {"BTN_REWARD_ITEM_TXT", 2197}, {"BTN_OTHER_EDIT_TXT", 2019},
    {"BTN_TITLELOGO_DEL_TXT", 2198}, {"BTN_COUNTRY_DEL_TXT", 2198}, {"BTN_DECIDE_TXT", 1771},
    {"BTN_CANCEL_TXT", 1772},    {"BTN_INITIALIZE_TXT", 1924},
};
// Indexed by the setting's item number. Entry 3 is null because the title picture has no text row,
// and SetRowText skips it.
constexpr const char* kConfigRowPanes[8] = {"LBL_EDIT_START", "LBL_EDIT_END", "ED_EDIT_NAME_TXT", nullptr,
                                            "LBL_EDIT_STORY", "LBL_EDIT_COUNTRY", "LBL_EDIT_REWARD_ITEM",
                                            "LBL_EDIT_OTHER_EDIT"};
constexpr uint32_t kEmptyTitleTexture = 194;
// Tips of the eight settings' buttons, in item order, and whether each lies left of its button.
constexpr struct {
    int32_t line;
    bool left;
} kConfigTips[8] = {{3032, false}, {3033, true},  {3034, false}, {3031, false},
                    {3035, false}, {3036, false}, {3037, false}, {3038, true}};

}  // namespace

CDlgEditScenarioConfig::CDlgEditScenarioConfig() : CEmbeddedDialog(kSlot) {
    SetDlgItemIdList(kConfigItems, static_cast<int32_t>(std::size(kConfigItems)));
}

bool CDlgEditScenarioConfig::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // Everything starts disabled; ApplyItemEnables later switches on what the current state
    // allows.
    for (const SDlgItemId& entry : kConfigItems)
        if (CDlgItemBase* item = GetDlgItem(entry.id))
            item->EnableWindow(false);
    for (const auto& caption : kConfigCaptions)
        SetPaneText(caption.pane, Message(caption.line).c_str());
    if (auto* box = dynamic_cast<CDlgItemEdit*>(GetDlgItem(kFirstId + ITEM_NAME_BOX))) {
        box->SetMaxLength(kNameBoxBytes);
        box->SetInputModeName(true);
    }
    // -2 matches no hover value, so the first Step sees a difference and writes the help line.
    m_helpShown = -2;
    m_hovered = kNoRow;
    ShowTitlePicture();
    return true;
}

void CDlgEditScenarioConfig::ShowTitlePicture() {
    // The picture is made from the scenario copy's pixels each time it changes: the pane shows exactly
    // what the scenario will carry.
    if (m_screens != nullptr && GetScenarioHasTitleImage() != 0) {
        if (plume::CDX9Texture* texture = m_screens->CreateTextureFromPixels24(
                GetScenarioTitleImage(), TITLE_IMAGE_WIDTH, TITLE_IMAGE_HEIGHT, false, false)) {
            m_screens->SetPaneTexture(kSlot, "IMG_TITLELOGO", texture, "IMG_TITLELOGO", true);
            texture->Release();
            return;
        }
    }
    // Reached without screens, without a title image, or when the texture could not be created.
    Host().SetPaneTextureById(kSlot, "IMG_TITLELOGO", kEmptyTitleTexture, false);
}

void CDlgEditScenarioConfig::OnCommand(int32_t id) {
    m_tip.Hide();
    m_result = id - kFirstId;
}

void CDlgEditScenarioConfig::OnCancel() {
    m_tip.Hide();
    Host().PlaySe(1);
    m_result = ITEM_CANCEL;
}

void CDlgEditScenarioConfig::OnEditChange(int32_t id) {
    if (id != kFirstId + ITEM_NAME_BOX)
        return;
    auto* box = dynamic_cast<CDlgItemEdit*>(GetDlgItem(id));
    if (box == nullptr)
        return;
    // A right click while typing drops the typed text: the box shows the name it had.
    if (box->WasTextEntryCancelled()) {
        box->SetWindowText(m_name.c_str());
        return;
    }
    // One byte more than the box limit leaves room for the terminator. The text is written back so
    // that the box shows exactly what is kept in m_name.
    char text[kNameBoxBytes + 1];
    box->GetWindowText(text, sizeof(text));
    box->SetWindowText(text);
    m_name = text;
    m_result = ITEM_NAME_BOX;
}

void CDlgEditScenarioConfig::OnItemMouseEnter(int32_t id) {
    const int32_t index = id - kFirstId;
    // Items 0 to 9 show their own help. Decide is recorded as -1, which makes Step show the status
    // code's help instead. Entering another item leaves m_hovered as it is.
    if (index >= 0 && index <= ITEM_COUNTRY_DELETE)
        m_hovered = index;
    else if (index == ITEM_DECIDE)
        m_hovered = -1;
}

void CDlgEditScenarioConfig::OnItemMouseLeave(int32_t) {
    m_hovered = kNoRow;
    m_tip.Hide();
}

void CDlgEditScenarioConfig::OnItemMouseOver(int32_t id) {
    const int32_t index = id - kFirstId;
    if (index >= 0 && index < static_cast<int32_t>(std::size(kConfigTips)))
        m_tip.Over(*this, id, kConfigTips[index].line, kConfigTips[index].left);
    else
        m_tip.Hide();
}

void CDlgEditScenarioConfig::ApplyEnables(bool enable) {
    // Disabling is left to the base class, but enabling goes item by item, so that a refused
    // decide or an empty delete button does not come on with the rest.
    if (!enable) {
        CEmbeddedDialog::ApplyEnables(false);
        return;
    }
    ApplyItemEnables();
}

void CDlgEditScenarioConfig::ApplyItemEnables() {
    for (int32_t i = 0; i < ITEM_COUNT; ++i) {
        bool on = true;
        if (i == ITEM_TITLE_PICTURE_DELETE)
            on = GetScenarioHasTitleImage() != 0;
        else if (i == ITEM_COUNTRY_DELETE)
            on = m_hasCountry;
        else if (i == ITEM_DECIDE)
            on = m_status != 10 && m_status != 11 && m_status != 12;
        else if (i == ITEM_INITIALIZE)
            on = m_modified;
        // EnableWindow is called on a change only, since this runs on every Step while the dialog
        // is running.
        if (CDlgItemBase* item = GetDlgItem(kFirstId + i))
            if (item->IsWindowEnabled() != on)
                item->EnableWindow(on);
    }
}

int32_t CDlgEditScenarioConfig::Step(bool modified) {
    // Stored before the enables are applied, because the reset button's state depends on it.
    m_modified = modified;
    if (IsRunning())
        ApplyItemEnables();
    // Hover indexes and status codes share one number range for the help lookup: 0 to 9 are items,
    // 10 to 12 the states that refuse decide, and 13 is both kNoRow and the initial status.
    const int32_t help = m_hovered == -1 ? m_status : m_hovered;
    if (help != m_helpShown) {
        SetPaneText("TXT_HELP", Message(static_cast<int32_t>(SettingsHelpMessage(help))).c_str());
        m_helpShown = help;
    }
    return PumpInput(true);
}

void CDlgEditScenarioConfig::SetRowText(int32_t row, const std::string& text) {
    if (row < 0 || row >= 8 || kConfigRowPanes[row] == nullptr)
        return;
    // The name is kept here too, so that a cancelled entry in the name box can put it back.
    if (row == ITEM_NAME)
        m_name = text;
    // The story is prose: its lines break between words, as a reader expects.
    const std::string shown = row == ITEM_STORY ? WrappedPaneText(kSlot, kConfigRowPanes[row], text) : text;
    SetPaneText(kConfigRowPanes[row], shown.c_str());
}
