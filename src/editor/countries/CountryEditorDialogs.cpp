#include "editor/countries/CountryEditorDialogs.h"

#include "data/CEditWorkingData.h"
#include "data/ScenarioEditing.h"
#include "orvik_plume/CDlgItemBase.h"

#include <cstdio>
#include <cstring>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kCountryListIds[] = {
    {"NLIST_EDIT_KUNI", CDlgEditCountrySelect2::kListId},
    {"BTN_BACK", CDlgEditCountrySelect2::kBackId},
    {"BTN_NEXT", CDlgEditCountrySelect2::kNextId},
};
constexpr SDlgItemId kFieldInfoIds[] = {{"BTN_OUTPUT", CDlgEditSelBattleFieldInfo::kOutputId}};
constexpr SDlgItemId kFieldListIds[] = {
    {"NLIST_EDIT_KUNI", CDlgEditSelBattleFieldList::kListId},
    {"BTN_CANCEL", CDlgEditSelBattleFieldList::kCancelId},
};

std::string WorkingName(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

std::string GeneralNameOf(uint16_t number) {
    CEditWorkingData& data = GetEditWorkingData();
    const SWorkingGeneral* general = number != 0xFFFF ? data.FindGeneral(number) : nullptr;
    return general != nullptr && general->number == number ? WorkingName(general->name, sizeof(general->name)) : "";
}

void EnableDialogItem(CDialog& dialog, int32_t id, bool enable) {
    if (CDlgItemBase* item = dialog.GetDlgItem(id))
        item->EnableWindow(enable);
}

}  // namespace

// --- CDlgEditCountrySelect2

CDlgEditCountrySelect2::CDlgEditCountrySelect2() : CEmbeddedDialog(115) {
    SetDlgItemIdList(kCountryListIds, 3);
    m_list.onSelChange = [this] {
        const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
        m_chosen = row >= 0 ? static_cast<uint8_t>(m_list.GetItemData(row)) : kNoCountry;
    };
}

void CDlgEditCountrySelect2::DoDataExchange(CDataExchange* pDX) { DDX_NListCtrl(pDX, kListId, &m_list, 41); }

bool CDlgEditCountrySelect2::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", Host().GetMessageText(1863).c_str());
    SetPaneText("BTN_BACK_TXT", Host().GetMessageText(1765).c_str());
    SetPaneText("BTN_NEXT_TXT", Host().GetMessageText(1771).c_str());
    m_list.SetSelectionMode(false, 0, false);
    Reset();
    return true;
}

void CDlgEditCountrySelect2::Reset() {
    m_chosen = kNoCountry;
    m_list.SetTopIndex(0);
    Refill();
}

void CDlgEditCountrySelect2::Refill() {
    CEditWorkingData& data = GetEditWorkingData();
    m_list.DeleteAllItems();
    bool ungoverned = false;
    for (uint8_t n = 0; n < 41; ++n) {
        const SWorkingCountry* country = data.FindCountry(n);
        if (country == nullptr)
            continue;
        char number[16];
        std::snprintf(number, sizeof(number), "%d", static_cast<int>(n) + 1);
        SListItem item;
        item.mask = SListItem::kText | SListItem::kData;
        item.row = m_list.GetItemCount();
        item.text = number;
        item.data = n;
        const int32_t row = m_list.InsertItem(item, false, true, false);
        if (row < 0)
            break;
        m_list.SetItemText(row, 1, WorkingName(country->name, sizeof(country->name)).c_str());
        const SWorkingInfluence* owner = country->owner != 255 ? data.FindInfluence(country->owner) : nullptr;
        m_list.SetItemText(row, 2, owner != nullptr ? GeneralNameOf(owner->ruler).c_str() : "");
        m_list.SetItemText(row, 3, GeneralNameOf(country->governor).c_str());
        ungoverned = ungoverned || !IsCountryUnownedOrGoverned(n);
    }
    m_list.Refresh();
    EnableDialogItem(*this, kNextId, !ungoverned);
}

uint8_t CDlgEditCountrySelect2::FocusedCountry() const {
    const int32_t row = m_list.GetCurSel();
    return row >= 0 && row < m_list.GetItemCount() ? static_cast<uint8_t>(m_list.GetItemData(row)) : kNoCountry;
}

int32_t CDlgEditCountrySelect2::Step() { return PumpInput(true); }

// --- CDlgEditSelBattleFieldInfo

CDlgEditSelBattleFieldInfo::CDlgEditSelBattleFieldInfo() : CEmbeddedDialog(131) { SetDlgItemIdList(kFieldInfoIds, 1); }

bool CDlgEditSelBattleFieldInfo::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_OUTPUT_TXT", Host().GetMessageText(2223).c_str());
    return true;
}

void CDlgEditSelBattleFieldInfo::ShowField(const std::string& name) { SetPaneText("TXT_NAME", name.c_str()); }

void CDlgEditSelBattleFieldInfo::BeforeInput() {
    uint32_t slot = 0;
    EnableDialogItem(*this, kOutputId, FindFreeCustomBattleField(slot));
}

int32_t CDlgEditSelBattleFieldInfo::Step() { return PumpInput(true); }

// --- CDlgEditSelBattleFieldList

CDlgEditSelBattleFieldList::CDlgEditSelBattleFieldList() : CEmbeddedDialog(132) {
    SetDlgItemIdList(kFieldListIds, 2);
    m_list.onSelChange = [this] { m_chosen = m_list.FirstSelectedMapId(); };
}

void CDlgEditSelBattleFieldList::DoDataExchange(CDataExchange* pDX) { DDX_NListCtrl(pDX, kListId, &m_list, 182); }

bool CDlgEditSelBattleFieldList::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1765).c_str());
    m_list.SetSelectionMode(false, 0, false);
    return true;
}

void CDlgEditSelBattleFieldList::Fill(const std::vector<CEditBattleFieldListCtrl::SRow>& rows) {
    m_list.SetTopIndex(0);
    m_list.Fill(rows);
    m_chosen = -1;
}

int32_t CDlgEditSelBattleFieldList::Step() { return PumpInput(true); }
