/*
 * Runs the general lists raised during a battle: naming a duellist, offering an enemy gold,
 * looking at units and sending reinforcements. The base dialog sets up the item ids, lets the
 * subclass fill the list through FillList, puts the header panel in place of the side panels and
 * shows the prompt line. Selection changes then go to the subclass, which asks its question, opens
 * a keypad or a card, or counts the ticks. Endings pass through Finish, so the side panels are
 * back before the dialog ends. The choice is kept in the dialog object, to be read after an IDOK
 * result.
 */
#include "commands/battle/BattleGeneralPickers.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/CHexBattle.h"
#include "commands/battle/BattleGeneralCards.h"
#include "commands/battle/BattleHeaderPanel.h"
#include "commands/kit/CommandText.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/WorkingLists.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CFixedSizeString.h"
#include "orvik_plume/DialogIds.h"

#include <algorithm>
#include <cstdio>

namespace commands {

namespace {

constexpr int kPickerMsgCaption = 1774;
constexpr int kPickerMsgCancel = 1772;
constexpr int kPickerMsgNext = 1771;
constexpr int kPickerMsgDuel = 1951;
constexpr int kPickerMsgBetray = 1901;
constexpr int kPickerMsgOffer = 1902;
constexpr int kPickerMsgInfo = 1766;
constexpr int kPickerMsgGoFront = 1900;
constexpr int kPickerMsgDuelQuestion = 1952;
constexpr int kPickerMsgSure = 68;
constexpr int32_t kPickerPlacementSafe = 26;
constexpr int32_t kPickerKeypadRow = 6;
// Cancel button id of the dialogs that do not use IDCANCEL for it. OnCommand accepts either id,
// and the dialog's result is IDCANCEL in both cases.
constexpr int32_t kPickerCancelOther = 101;
// Rows the battle lists hold, as every general list.
constexpr int32_t kBattleListRows = kGeneralListCapacity;

}  // namespace

// ---- the common list ----

CBattleGeneralListDialog::CBattleGeneralListDialog(CHexBattle& battle, CScreenManager& screens, SSpec spec)
    : CDialog(spec.dialogKey, nullptr, 0), m_battle(battle), m_screens(screens), m_list(battle.game), m_spec(spec) {
    // IsMultiple reads m_spec, set by now. The CDialog base had to take the key from the parameter
    // instead, because it is built before the members.
    m_ids = {{IsMultiple() ? "NLIST_BUSYOU_MULTI" : "NLIST_BUSYOU_SINGLE", kListId},
             {"TAB_00", CBattleColumnTabs::kFirstTabId},
             {"TAB_01", CBattleColumnTabs::kSecondTabId},
             {"BTN_CANCEL", m_spec.cancelId}};
    if (IsMultiple())
        m_ids.push_back({"BTN_WIZ_NEXT", kNextId});
    // Must come after the last push_back: the call gets a pointer into m_ids and its present size,
    // and a later push_back could move the array and would not be counted.
    SetDlgItemIdList(m_ids.data(), static_cast<int32_t>(m_ids.size()));
}

void CBattleGeneralListDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kBattleListRows);
}

bool CBattleGeneralListDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(kPickerMsgCaption));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(kPickerMsgCancel));
    if (IsMultiple())
        SetPaneText("BTN_WIZ_NEXT_TXT", GetMessageText(kPickerMsgNext));
    // Virtual, so it is called here and not in the constructor, where the subclass part does not
    // exist yet. The tabs are bound afterwards, to a list that has its columns and rows.
    FillList();
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    FillBattleHeaderPanel(m_battle, m_screens);
    ShowBattleHeaderPanel(m_screens, true);
    ShowLine(m_spec.messageLine);
    return true;
}

void CBattleGeneralListDialog::ShowLine(int message) { ShowMainMessage(m_battle.game, GetMessageText(message)); }

void CBattleGeneralListDialog::Finish(int32_t result) {
    ShowBattleHeaderPanel(m_screens, false);
    EndDialog(result);
}

void CBattleGeneralListDialog::OnCommand(int32_t id) {
    // The tabs get the id first; what they take goes no further. Next counts only in the multiple
    // layout, and an id that matches nothing is ignored.
    if (m_tabs.OnCommand(id))
        return;
    if (id == kNextId && IsMultiple())
        OnNext();
    else if (id == m_spec.cancelId || id == orvik_plume::IDCANCEL)
        OnCancel();
}

void CBattleGeneralListDialog::OnCancel() {
    if (!IsSilent())
        orvik_plume::GetFrameworkHost().PlaySe(orvik_plume::kSeCancel);
    Finish(orvik_plume::IDCANCEL);
}

// ---- the duellist ----

CBattle1VS1GeneralDialog::CBattle1VS1GeneralDialog(CHexBattle& battle, CScreenManager& screens, uint8_t side,
                                                   BattleQuestion ask)
    : CBattleGeneralListDialog(battle, screens, {kSingleKey, orvik_plume::IDCANCEL, kPickerMsgDuel}), m_side(side),
      m_ask(std::move(ask)) {}

void CBattle1VS1GeneralDialog::FillList() {
    m_list.SetColumns(kBattleListColumns, 1, m_side);
    // One row at a time. The zero filter below keeps rulers in, unlike the betrayal list, which
    // passes COLLECT_NO_RULER.
    m_list.SetSelectionMode(false, 1, false);
    // The player's own side: every figure is his to see.
    m_list.FillRows(nullptr, 0, nullptr, true);
}

// Picking a row is itself the proposal: it raises the question at once. Yes ends the dialog with
// the general kept in m_chosen; no clears both the choice and the row, and the list stays open for
// another pick.
void CBattle1VS1GeneralDialog::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    m_chosen = m_list.GetSelectedGeneral();
    // Also covers a change that leaves no row selected, which must not raise a question.
    if (m_chosen == nullptr)
        return;
    orvik_plume::CFixedSizeString<256> who;
    FormatText(who, GetMessageText(kPickerMsgDuelQuestion), PlainName(m_chosen->name).c_str());
    orvik_plume::CFixedSizeString<512> text;
    FormatText(text, "%s\n%s", who.GetBuffer(), GetMessageText(kPickerMsgSure));
    // Without a question callback the answer counts as no, so the dialog can then end only by
    // Cancel.
    if (m_ask && m_ask(text.GetBuffer(), kPickerPlacementSafe)) {
        Finish(orvik_plume::IDOK);
        return;
    }
    // Cleared so that a later Cancel does not leave a refused general in GetChosen.
    m_chosen = nullptr;
    m_list.DeselectAll();
}

// ---- the betrayal ----

CBattleBetrayGeneralDialog::CBattleBetrayGeneralDialog(CHexBattle& battle, CScreenManager& screens, uint8_t flag,
                                                       int32_t maximum, BattleKeypad keypad)
    : CBattleGeneralListDialog(battle, screens, {kSingleKey, kPickerCancelOther, kPickerMsgBetray}), m_flag(flag),
      m_maximum(std::max(maximum, 0)), m_keypad(std::move(keypad)) {}

void CBattleBetrayGeneralDialog::FillList() {
    // Flag 0 lists the attackers; any other value lists the defenders.
    m_list.SetColumns(kBattleListColumns, 2, m_flag == 0 ? BATTLE_SIDE_ATTACKER : BATTLE_SIDE_DEFENDER);
    m_list.SetSelectionMode(false, 1, false);
    // The enemy's figures show only for the generals already known.
    m_list.FillRows(nullptr, COLLECT_NO_RULER, nullptr, true);
}

// Picking a row opens the keypad for the offer. IDOK stores gold and general and ends the dialog;
// any other result drops the selection and puts the first prompt line back.
void CBattleBetrayGeneralDialog::OnSelChange(int32_t id) {
    if (id != kListId || m_list.GetSelectedGeneral() == nullptr)
        return;
    ShowLine(kPickerMsgOffer);
    int32_t value = 0;
    // With no keypad callback the offer counts as cancelled.
    const int32_t result = m_keypad ? m_keypad("", 0, m_maximum, 0, kPickerKeypadRow, value) : orvik_plume::IDCANCEL;
    if (result == orvik_plume::IDOK) {
        // The constructor raised a negative maximum to 0, so the bounds are in order, as
        // std::clamp requires. With a maximum of 300, an entry of 500 becomes 300; with a maximum
        // of 0 the offer is 0 and is still accepted.
        m_gold = std::clamp(value, 0, m_maximum);
        // Read again after the keypad has run, so the general stored is the one selected now, and
        // null is checked once more.
        m_chosen = m_list.GetSelectedGeneral();
        if (m_chosen != nullptr) {
            Finish(orvik_plume::IDOK);
            return;
        }
    }
    m_list.DeselectAll();
    ShowLine(kPickerMsgBetray);
}

// ---- the information list ----

CBattleGeneralInfoDialog::CBattleGeneralInfoDialog(CHexBattle& battle, CScreenManager& screens, SGeneralData* viewer)
    : CBattleGeneralListDialog(battle, screens, {kSingleKey, kPickerCancelOther, kPickerMsgInfo}), m_viewer(viewer) {}

void CBattleGeneralInfoDialog::FillList() {
    m_list.SetColumns(kBattleListColumns, 3, 0);
    m_list.Model().SetUnitInAction(m_viewer);
    m_list.SetSelectionMode(false, 1, false);
    // A viewer who is absent or off the map hides nobody: the forest test needs a hex to look
    // from.
    const bool viewerOnMap = m_viewer != nullptr && m_viewer->hexPosition != HEX_OFF_MAP;
    for (uint8_t side = 0; side < 4; ++side) {
        SGeneralData* first = m_battle.Side(side).units;
        int32_t place = 0;
        // The place is the unit's position in its side's chain, starting at 0 for each side. A
        // hidden unit is skipped but still counted, so if the second of three is hidden, the rows
        // get places 0 and 2. The GENERAL_COUNT bound ends the walk even if the chain were to
        // loop.
        for (SGeneralData* g = first; g != nullptr && place < GENERAL_COUNT; g = g->next, ++place) {
            if (viewerOnMap && g->hexPosition != HEX_OFF_MAP &&
                m_battle.IsHostileUnitOnKind1Hex(HexColumn(m_viewer->hexPosition), HexRow(m_viewer->hexPosition),
                                                 HexColumn(g->hexPosition), HexRow(g->hexPosition)))
                continue;  // an enemy hidden in a forest is not seen
            m_list.Model().AddRow(g, true, place);
        }
    }
    // Rows coloured by side as they are written.
    m_list.Rewrite();
}

// Moves the hex cursor to the unit, charges for the look and, if that is granted, shows the card
// with the list hidden. A unit off the map gets neither cursor nor card. The list stays open
// afterwards in either case.
void CBattleGeneralInfoDialog::ShowCard(SGeneralData* general) {
    CBattleMapLayer& layer = m_screens.GetBattleMap();
    const bool onMap = general->hexPosition != HEX_OFF_MAP;
    if (onMap)
        layer.MoveHexCursor(HexColumn(general->hexPosition), HexRow(general->hexPosition));
    // Taken before the payment, so that the loop below can tell which side's gold changed and
    // rewrite that pane alone. The panel is hidden behind the header now, but shows the new sum
    // when Finish brings it back.
    const uint16_t before[2] = {m_battle.Supplies().gold[0], m_battle.Supplies().gold[1]};
    if (onMap && PayForUnitDetails(m_battle, m_viewer, general)) {
        // The side panel's gold shows what the look cost.
        const char* panes[2] = {"ST_KINL", "ST_KINR"};
        for (int c = 0; c < 2; ++c) {
            if (m_battle.Supplies().gold[c] == before[c])
                continue;
            char value[16];
            std::snprintf(value, sizeof(value), "%u", static_cast<unsigned>(m_battle.Supplies().gold[c]));
            m_screens.SetPaneText(LAYOUT_BTLINFO, panes[c], value);
        }
        ShowWindow(false);
        CDlgBtlBushouInfo card(m_battle, m_screens, general);
        if (card.DoModal() == orvik_plume::IDCANCEL) {
            // The row may show his figures now.
            const int32_t row = m_list.GetNextItem(-1, orvik_plume::kListStateSelected);
            m_list.RefreshRow(row);
        }
        // The card uses the same header panel, so it is filled and raised again before the list
        // reappears.
        FillBattleHeaderPanel(m_battle, m_screens);
        ShowBattleHeaderPanel(m_screens, true);
        ShowWindow(true);
    }
    m_list.DeselectAll();
    ShowLine(kPickerMsgInfo);
    // Returns the cursor to the viewer's hex; with no viewer on the map it stays where the look
    // left it.
    if (m_viewer != nullptr && m_viewer->hexPosition != HEX_OFF_MAP)
        layer.MoveHexCursor(HexColumn(m_viewer->hexPosition), HexRow(m_viewer->hexPosition));
}

void CBattleGeneralInfoDialog::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    if (SGeneralData* general = m_list.GetSelectedGeneral())
        ShowCard(general);
}

// ---- the reinforcements ----

CBattleGoFrontGeneralDialog::CBattleGoFrontGeneralDialog(CHexBattle& battle, CScreenManager& screens,
                                                         SCountryData* country, bool castle)
    : CBattleGeneralListDialog(battle, screens, {kMultipleKey, kPickerCancelOther, kPickerMsgGoFront}),
      m_country(country), m_castle(castle) {}

// With the castle flag, the room is ten less the units in the defenders' chain, and not below
// zero: 7 units leave 3, 12 leave 0. Without it the room is a fixed nine.
int32_t CBattleGoFrontGeneralDialog::ComputeMaximum() const {
    if (!m_castle)
        return kRoomWithoutCastle;
    int32_t units = 0;
    for (const SGeneralData* g = m_battle.Side(BATTLE_SIDE_DEFENDER).units; g != nullptr && units < GENERAL_COUNT;
         g = g->next)
        ++units;
    return std::max(kSideRoom - units, 0);
}

void CBattleGoFrontGeneralDialog::FillList() {
    m_maximum = ComputeMaximum();
    m_list.SetColumns(kBattleListColumns, 0, 0);
    m_list.SetSelectionMode(true, m_maximum, false);
    m_list.SetCheckSelect(true);
    // The governor is a candidate only with the castle flag. The casts are there because the flags
    // are combined as plain unsigned bits.
    const uint32_t filter = static_cast<uint32_t>(COLLECT_SERVING) | static_cast<uint32_t>(GFILTER_IDLE) |
                           (m_castle ? 0u : static_cast<uint32_t>(COLLECT_NO_GOVERNOR));
    // The state's own generals: every figure shows.
    m_list.FillRows(m_country, filter, nullptr, true);
    UpdateCount();
}

// Shows ticked over listed, such as "2/7", and lets Next be pressed only while something is
// ticked. An unbound list counts as nothing ticked.
void CBattleGoFrontGeneralDialog::UpdateCount() {
    const int32_t ticked = m_list.IsBound() ? m_list.GetSelectedCount() : 0;
    char count[32];
    std::snprintf(count, sizeof(count), "%d/%d", static_cast<int>(ticked), static_cast<int>(m_list.GetItemCount()));
    SetPaneText("LBL_LIST_NUM", count);
    if (orvik_plume::CDlgItemBase* next = GetDlgItem(kNextId))
        next->EnableWindow(ticked > 0);
}

void CBattleGoFrontGeneralDialog::OnSelChange(int32_t id) {
    if (id == kListId)
        UpdateCount();
}

// Gathers the ticked rows and ends with IDOK. If none is ticked or there are more than the room
// allows, it returns and the dialog stays open. The two result vectors are filled only here, so
// they stay empty after a Cancel.
void CBattleGoFrontGeneralDialog::OnNext() {
    m_maximum = ComputeMaximum();
    std::vector<const CGeneralListModel::SRow*> ticked;
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemState(row, orvik_plume::kListStateSelected) != 0)
            if (const CGeneralListModel::SRow* data = m_list.GetRowData(row))
                ticked.push_back(data);
    if (ticked.empty() || static_cast<int32_t>(ticked.size()) > m_maximum)
        return;
    // Puts the choice in candidate order, whatever order the rows are shown in: rows with indexes
    // 5, 2 and 9 give positions 2, 5, 9. Both vectors are filled in one pass, so entry n of each
    // belongs to the same general.
    std::sort(ticked.begin(), ticked.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
    m_positions.clear();
    m_chosen.clear();
    for (const CGeneralListModel::SRow* data : ticked) {
        m_positions.push_back(static_cast<uint16_t>(data->index));
        m_chosen.push_back(data->general);
    }
    Finish(orvik_plume::IDOK);
}

}  // namespace commands
