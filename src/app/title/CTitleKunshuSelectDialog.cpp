/*
 * Lets the player tick rulers of the chosen scenario and hands them back through the shared
 * SNewGameChoice. OnInitDialog copies the rulers into m_rulers, and from then on a list row
 * carries its index into that vector as item data. Sorting moves rows only, so m_rulers must keep
 * its order while the list is filled. A change of selection runs OnTicksChanged, which renews the
 * count and the info panel. The choice is read when Fill restores the ticks and written only in
 * OnOK, so cancelling leaves it as it was.
 */
#include "app/title/CTitleKunshuSelectDialog.h"
#include "app/util/ProgramTexts.h"

#include "app/util/ListSortCompare.h"
#include "orvik_plume/CDlgItemBase.h"

#include <algorithm>
#include <cstdio>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kKunshuIds[] = {
    {"NLIST_SCENARIO_KUNSYU", CTitleKunshuSelectDialog::kListId},
    {"BTN_OK", CTitleKunshuSelectDialog::kOkId},
    {"BTN_CANCEL", IDCANCEL},
};
// ShowRulerInfo blanks these panes when there is no ruler to show. A text pane added to the panel
// belongs here too, or it would keep the last ruler's value.
constexpr const char* kInfoTexts[] = {"KUN_RUBI_TXT", "KUN_NAME_TXT", "AGE_TXT", "COUNTRY_NAME_TXT", "GENERAL_TXT",
                                      "KUNI_TXT"};
constexpr int32_t kRulerRows = 48;

}  // namespace

CTitleKunshuSelectDialog::CTitleKunshuSelectDialog(ITitleScenarios& data, SNewGameChoice& choice, bool cameBack)
    : CDialog(kDialogKey, nullptr, 0), m_data(data), m_choice(choice), m_cameBack(cameBack) {
    SetDlgItemIdList(kKunshuIds, static_cast<int32_t>(std::size(kKunshuIds)));
    // The list is a member, so these hooks, which hold this, do not outlive the dialog.
    m_list.onSelChange = [this] { OnTicksChanged(); };
    m_list.onHeaderClick = [this](int32_t column) { return SortByHeader(column); };
}

std::string CTitleKunshuSelectDialog::CountText(int32_t ticked, int32_t maximum) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", static_cast<int>(ticked), static_cast<int>(maximum));
    return text;
}

void CTitleKunshuSelectDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_NListCtrl(pDX, kListId, &m_list, kRulerRows);
}

bool CTitleKunshuSelectDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    m_rulers = m_data.ListRulers();
    m_maximum = m_data.GetMaxHumanRulers();
    SetPaneText("SELECT_NUM_TXT", CountText(0, m_maximum).c_str());
    SetPaneText("BTN_OK_TXT", Host().GetMessageText(kOkLine).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(kCancelLine).c_str());
    // The hint's "%s" takes an empty text; the line is never used as a format.
    std::string hint = Host().GetMessageText(kHintLine);
    if (const size_t at = hint.find("%s"); at != std::string::npos)
        hint.erase(at, 2);
    SetPaneText("MSG_BOX_TXT", hint.c_str());
    SetPaneImage("MSG_BOX_BASE", 0);
    for (int32_t column = 0; column < kColumns; ++column) {
        char pane[16];
        std::snprintf(pane, sizeof pane, "HEAD_TXT_%02d", static_cast<int>(column));
        const uint32_t line = kHeaderLines[column];
        SetPaneText(pane, line != 0 ? Host().GetMessageText(static_cast<int32_t>(line)).c_str()
                                    : GetProgramText(PROGRAM_TEXT_GENERALS_HEADER));
    }
    ShowRulerInfo(-1);
    // The limit given to the list is at least 1, even when m_maximum is 0, while the count text
    // still shows the real maximum. The mode is set before Fill, which inserts rows already
    // ticked.
    m_list.SetSelectionMode(true, std::max(m_maximum, 1), false);
    m_list.SetCheckSelect(true);
    Fill();
    return true;
}

void CTitleKunshuSelectDialog::Fill() {
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_rulers.size(); ++i) {
        const STitleRulerRow& ruler = m_rulers[i];
        SListItem item;
        item.mask = SListItem::kText | SListItem::kData;
        item.row = m_list.GetItemCount();
        item.text = ruler.name.c_str();
        // The index into m_rulers, not the row number: after a sort the two differ, and OnOK,
        // OnTicksChanged and CompareRows all find the ruler through it.
        item.data = static_cast<uint32_t>(i);
        // The choice stores influence + 1, so influence 4 is looked up as 5. OnOK writes the same
        // form, and the two must change together or earlier ticks are lost when the dialog opens
        // again.
        const bool ticked = std::find(m_choice.humanRulers.begin(), m_choice.humanRulers.end(),
                                      static_cast<uint8_t>(ruler.influence + 1)) != m_choice.humanRulers.end();
        const int32_t row = m_list.InsertItem(item, ticked, true, false);
        // A refused row ends the filling; the rulers after it stay in m_rulers without a row.
        if (row < 0)
            break;
        m_list.SetItemText(row, 1, ruler.country.c_str());
        m_list.SetItemText(row, 2, std::to_string(ruler.generals).c_str());
        m_list.SetItemText(row, 3, std::to_string(ruler.countries).c_str());
    }
    m_list.Refresh();
    SetPaneText("SELECT_NUM_TXT", CountText(m_list.GetSelectedCount(), m_maximum).c_str());
}

void CTitleKunshuSelectDialog::SetInfoText(const char* pane, const char* text) {
    Host().SetPaneText(kInfoSlot, pane, text);
}

void CTitleKunshuSelectDialog::ShowRulerInfo(int32_t rulerIndex) {
    const STitleRulerRow* ruler =
        rulerIndex >= 0 && static_cast<size_t>(rulerIndex) < m_rulers.size() ? &m_rulers[rulerIndex] : nullptr;
    const int32_t influence = ruler != nullptr ? ruler->influence : -1;
    // The same ruler again needs no redraw. The -1 case is let through on purpose: the first call
    // comes while m_shown is already -1 and must still hide the panel and clear the highlight.
    if (influence == m_shown && influence != -1)
        return;
    m_shown = influence;
    if (m_highlight)
        m_highlight(ruler != nullptr ? ruler->colour : -1);
    // The panel stands beside the list only while it has a ruler to tell of: labels without values and the
    // blank face told the player nothing before his first choice.
    Host().ShowLayout(kInfoSlot, ruler != nullptr, false);
    // The panel is a layout of its own in slot 102, so its texts and face are emptied as well as
    // hidden and nothing of the last ruler is left for the next showing.
    if (ruler == nullptr) {
        for (const char* pane : kInfoTexts)
            SetInfoText(pane, "");
        Host().SetPaneTextureById(kInfoSlot, "cmn_face_still", kNoFacePicture, false);
        return;
    }
    SetInfoText("KUN_RUBI_TXT", ruler->reading.c_str());
    SetInfoText("KUN_NAME_TXT", ruler->name.c_str());
    // Ages above 99 show as 99, so the text never needs three digits.
    SetInfoText("AGE_TXT", std::to_string(std::min(ruler->age, 99)).c_str());
    SetInfoText("COUNTRY_NAME_TXT", ruler->country.c_str());
    SetInfoText("GENERAL_TXT", std::to_string(ruler->generals).c_str());
    SetInfoText("KUNI_TXT", std::to_string(ruler->countries).c_str());
    // The empty face stands in both when no face shower was set and when it reports failure.
    if (!m_showFace || !m_showFace(kInfoSlot, "cmn_face_still", *ruler))
        Host().SetPaneTextureById(kInfoSlot, "cmn_face_still", kNoFacePicture, false);
}

void CTitleKunshuSelectDialog::OnTicksChanged() {
    SetPaneText("SELECT_NUM_TXT", CountText(m_list.GetSelectedCount(), m_maximum).c_str());
    // The panel follows the current row, whether or not that row is ticked; with no current row it
    // is hidden.
    const int32_t row = m_list.GetCurSel();
    ShowRulerInfo(row >= 0 ? static_cast<int32_t>(m_list.GetItemData(row)) : -1);
}

void CTitleKunshuSelectDialog::OnCommand(int32_t id) {
    if (id == kOkId)
        OnOK();
}

void CTitleKunshuSelectDialog::OnOK() {
    // Cleared first, because the loop appends and the rulers of an earlier visit would otherwise
    // stay in the choice.
    m_choice.ClearRulers();
    for (int32_t row = m_list.GetNextItem(-1, kListStateSelected); row >= 0;
         row = m_list.GetNextItem(row, kListStateSelected)) {
        const uint32_t index = m_list.GetItemData(row);
        if (index >= m_rulers.size())
            continue;
        // The three vectors grow together, so one position describes the same ruler in each. The
        // order is that of the list's rows at this moment, so a header sort before OK changes it.
        m_choice.humanRulers.push_back(static_cast<uint8_t>(m_rulers[index].influence + 1));
        m_choice.rulerNames.push_back(m_rulers[index].name);
        m_choice.rulerGenerals.push_back(m_rulers[index].general);
    }
    // The panel and the map highlight lie outside this dialog's own layout, so they are taken down
    // here before it ends. OnCancel does the same.
    ShowRulerInfo(-1);
    CDialog::OnOK();
}

void CTitleKunshuSelectDialog::OnCancel() {
    ShowRulerInfo(-1);
    CDialog::OnCancel();
}

int CTitleKunshuSelectDialog::Compare(const STitleRulerRow& first, bool firstTicked, const STitleRulerRow& second,
                                      bool secondTicked, int32_t kind, bool descending) {
    switch (kind) {
    // Names sort by their reading, not by the text shown in the column.
    case KIND_NAME: return CompareTextForSort(first.reading.c_str(), second.reading.c_str(), descending);
    case KIND_COUNTRY: return CompareTextForSort(first.country.c_str(), second.country.c_str(), descending);
    case KIND_GENERALS: return CompareNumbersForSort(first.generals, second.generals, false, descending);
    case KIND_COUNTRIES: return CompareNumbersForSort(first.countries, second.countries, false, descending);
    case KIND_MARK: return CompareNumbersForSort(firstTicked ? 1 : 0, secondTicked ? 1 : 0, true, descending);
    default: return 0;
    }
}

int CTitleKunshuSelectDialog::CompareRows(uint32_t first, uint32_t second, intptr_t context) {
    const auto& sort = *reinterpret_cast<const SSortContext*>(context);
    // An index outside m_rulers counts as equal, which keeps the lookups below within both
    // vectors.
    if (first >= sort.rulers->size() || second >= sort.rulers->size())
        return 0;
    return Compare((*sort.rulers)[first], (*sort.ticked)[first], (*sort.rulers)[second], (*sort.ticked)[second],
                   sort.kind, s_descending);
}

bool CTitleKunshuSelectDialog::SortByHeader(int32_t column) {
    if (column != kMarkColumn && (column < 0 || column >= kColumns))
        return false;
    // A new column starts ascending and the same column again turns round: clicking 1, 1, 2 gives
    // ascending, descending, ascending. The direction is shared by all dialogs of this class but
    // m_sortColumn starts at -1 in each, so the first click in a new dialog is ascending.
    s_descending = column == m_sortColumn ? !s_descending : false;
    m_sortColumn = column;
    // The ticks are the rows' selection: read once by ruler before the rows move.
    std::vector<bool> ticked(m_rulers.size(), false);
    for (int32_t row = m_list.GetNextItem(-1, kListStateSelected); row >= 0;
         row = m_list.GetNextItem(row, kListStateSelected))
        if (const uint32_t index = m_list.GetItemData(row); index < ticked.size())
            ticked[index] = true;
    // Columns 0 to 3 become the kinds 1, 2, 4 and 8; column 2, for example, gives 1 << 2 = 4,
    // KIND_GENERALS. The context lives on the stack and points at the local ticks, so it is valid
    // only during this call.
    SSortContext context{&m_rulers, &ticked, column == kMarkColumn ? KIND_MARK : 1 << column};
    m_list.SortItems(&CTitleKunshuSelectDialog::CompareRows, reinterpret_cast<intptr_t>(&context));
    // The mark column's number, 999, is not one of the four text columns, so no sort mark is set
    // for it.
    if (column != kMarkColumn)
        m_list.SetSortMark(column, s_descending);
    m_list.Refresh();
    return true;
}
