/*
 * Shows a general's card during a battle and asks what becomes of a captured one. A separate check
 * decides whether a unit's card may be seen and takes the gold for it, without opening the card
 * itself. Both dialogs fill the named panes of their layout from the general's data as they open,
 * sharing the helpers for names, numbers and faces. They only read the general: the card yields no
 * result, while the prisoner prompt keeps a decision that AskPrisonerFate hands back without
 * applying it.
 */
#include "commands/battle/BattleGeneralCards.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/CHexBattle.h"
#include "commands/battle/BattleHeaderPanel.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandText.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/IHumanDecisions.h"
#include "game/GeneralFace.h"
#include "game/MessageOutput.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CFixedSizeString.h"
#include "orvik_plume/DialogIds.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace commands {

namespace {

constexpr int kMsgCardArmy = 224;
constexpr int kMsgServant = 216;
constexpr int kMsgCardTitle = 1759;
constexpr int kMsgServes = 1761;
constexpr int kMsgRulerLoyalty = 1763;
constexpr int kMsgBack = 1765;
constexpr int kMsgPrisonerTitle = 1768;
constexpr int kMsgCaptorAddress = 1769;
constexpr int kMsgPrisonerQuestion = 1770;
constexpr int kMsgEmploy = 2146;
constexpr int kMsgRelease = 2147;
constexpr int kMsgBehead = 2148;
constexpr int kNoFace = 0xFFFF;

// Returns an owning string because the buffer ends with the call. Callers pass c_str() on within
// the same statement, while the temporary still lives.
std::string CardName(const char* name, size_t size) {
    char out[64];
    CopyNameAsPlainText(out, sizeof(out), name, size);
    return out;
}

// The format must take exactly one int. Its width pads on the left, so "%3d" turns 7 into two
// spaces and a 7, and the digits line up between panes.
std::string Number(const char* format, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof(text), format, static_cast<int>(value));
    return text;
}

std::string RulerName(const SInfluenceData* influence) { return PlainRulerName(influence); }

void ShowFace(CRunningGame& game, CScreenManager& screens, int32_t slot, const SGeneralData* general) {
    const uint16_t index = game.IndexOf(general);
    // A negative face number means there is no face to show; kNoFace stands in for it because the
    // panel takes an unsigned 16-bit number.
    const int32_t face = GeneralFaceId(game, index);
    ShowPanelFace(screens, slot, "IMG_FACE", index, face < 0 ? uint16_t{kNoFace} : static_cast<uint16_t>(face));
}

// The side whose ruler the general serves, in the order attacker, the defender's ally, the attacker's
// ally, defender.
const SInfluenceData* ServedSide(CRunningGame& game, const SGeneralData* general) {
    const SInfluenceData* own = game.InfluenceOf(general);
    for (uint8_t side : {BATTLE_SIDE_ATTACKER, BATTLE_SIDE_DEFENDER_ALLY, BATTLE_SIDE_ATTACKER_ALLY, BATTLE_SIDE_DEFENDER}) {
        const SInfluenceData* influence = game.battle.sides[side].influence;
        if (influence != nullptr && influence == own)
            return influence;
    }
    return own;
}

constexpr uint16_t kInfoCost = 10;
constexpr int kMsgTooLittleGold = 489;

}  // namespace

// The checks run from refused through free to paid. Missing units and units off the map are turned
// away before their positions are split into column and row, and a hidden enemy before any gold is
// looked at, so neither refusal costs anything.
bool PayForUnitDetails(CHexBattle& battle, const SGeneralData* viewer, SGeneralData* other) {
    if (viewer == nullptr || other == nullptr || other->hexPosition == HEX_OFF_MAP || viewer->hexPosition == HEX_OFF_MAP)
        return false;
    const uint8_t vc = HexColumn(viewer->hexPosition);
    const uint8_t vr = HexRow(viewer->hexPosition);
    const uint8_t oc = HexColumn(other->hexPosition);
    const uint8_t orow = HexRow(other->hexPosition);
    if (battle.IsHostileUnitOnKind1Hex(vc, vr, oc, orow))
        return false;
    if (battle.AreHexUnitsAllied(vc, vr, oc, orow, true) || IsGeneralKnown(battle.game, other))
        return true;
    // Either of the marker's two low bits selects gold store 0, neither selects store 1: a marker
    // of 2 gives store 0, a marker of 4 gives store 1.
    const uint8_t marker = battle.map.MarkerAt(vc, vr);
    // Held by reference, so the subtraction below changes the battle's supplies themselves.
    uint16_t& gold = battle.Supplies().gold[(marker & 0x03) != 0 ? 0 : 1];
    // Tested before subtracting because the amount is unsigned: 9 - 10 would be stored as 65535.
    // Exactly 10 is enough and leaves 0.
    if (gold < kInfoCost) {
        ShowMainMessage(battle.game, GetMessageText(kMsgTooLittleGold));
        return false;
    }
    gold = static_cast<uint16_t>(gold - kInfoCost);
    // This record makes the payment a single one: the next look at the same general ends at the
    // IsGeneralKnown test above.
    RememberKnownGeneral(battle.game, other);
    return true;
}

// The captor is the side that won: a winner of 1 means the attacker, any other value the defender.
// The return value of DoModal is not used, since every button ends the prompt with the same code;
// the answer is in Decision().
ECaptiveFate AskPrisonerFate(CRunningGame& game, CScreenManager& screens, const SGeneralData* captive, uint8_t mode) {
    const uint8_t captorSide = game.battle.winner == 1 ? BATTLE_SIDE_ATTACKER : BATTLE_SIDE_DEFENDER;
    CDlgBtlDealPrisoner dialog(game, screens, mode, game.battle.sides[captorSide].influence, captive);
    dialog.DoModal();
    return static_cast<ECaptiveFate>(dialog.Decision());
}

// Someone born in 170 is 31 in the year 200, and 1 in the year of his birth. The years are widened
// to signed values first, so a birth year of 205 gives -4, which is raised to 0 instead of
// wrapping.
int32_t CardAge(uint16_t currentYear, uint16_t birthYear) {
    const int32_t age = static_cast<int32_t>(currentYear) - static_cast<int32_t>(birthYear) + 1;
    return std::clamp(age, 0, 99);
}

CDlgBtlBushouInfo::CDlgBtlBushouInfo(CHexBattle& battle, CScreenManager& screens, const SGeneralData* general)
    : CDialog(static_cast<int32_t>(LAYOUT_BTLBUSHOUINFO), 0), m_battle(battle), m_game(battle.game), m_screens(screens),
      m_general(general) {
    // The list is filled before its address is handed over and is not resized afterwards, since
    // growing a vector can move its storage.
    m_ids.push_back({"BTN_MODORU", kBackId});
    SetDlgItemIdList(m_ids.data(), static_cast<int32_t>(m_ids.size()));
}

bool CDlgBtlBushouInfo::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // The header panel is filled before its layout is shown, so it appears with current values.
    FillBattleHeaderPanel(m_battle, m_screens);
    m_screens.ShowLayout(LAYOUT_BTLINFO2, true, false);
    const SGeneralData* g = m_general;
    SetPaneText("LBL_TITLE", GetMessageText(kMsgCardTitle));
    // Without a general only the title and the closing text are set.
    if (g != nullptr) {
        ShowFace(m_game, m_screens, GetLayoutSlot(), g);
        SetPaneText("LBL_BUSHOU", CardName(g->name, sizeof(g->name)).c_str());
        SetPaneText("LBL_BUSHOU_RUBI", CardName(g->reading, sizeof(g->reading)).c_str());
        const SInfluenceData* served = ServedSide(m_game, g);
        // Decides two panes: the wording of the army line, and whether the loyalty pane shows a
        // fixed text or the number.
        const bool ruler = IsRuler(m_game, g);
        orvik_plume::CFixedSizeString<256> army;
        FormatText(army, GetMessageText(ruler ? kMsgCardArmy : kMsgServes), RulerName(served).c_str());
        SetPaneText("LBL_GUN", army.GetBuffer());
        SetPaneText("LBL_HEISHI", Number("%5d", g->soldiers).c_str());
        SetPaneText("LBL_NENREI", Number("%3d", CardAge(m_game.calendar.year, g->birthYear)).c_str());
        SetPaneText("LBL_TYUSEI", ruler ? GetMessageText(kMsgRulerLoyalty) : Number("%3d", g->loyalty).c_str());
        SetPaneText("LBL_KUNREN", Number("%3d", g->training).c_str());
        SetPaneText("LBL_BUSOU", Number("%3d", static_cast<int32_t>(GetGeneralArmsPercent(g))).c_str());
        SetPaneText("LBL_TIRYOKU", Number("%3d", g->intellect).c_str());
        SetPaneText("LBL_BURYOKU", Number("%3d", g->power).c_str());
        SetPaneText("LBL_MIRYOKU", Number("%3d", g->charm).c_str());
    }
    SetPaneText("TextBox", GetMessageText(kMsgBack));
    // The card lies over the middle of the map, clear of the header panel it fills.
    SPaneRect map;
    orvik_plume::SSlotRect own;
    // Centres the card by its own size: on a map from 0 to 800 a card 300 wide starts at (0 + 800
    // - 300) / 2 = 250. If either rectangle cannot be read, the card stays where it is.
    if (m_screens.GetPaneRect(LAYOUT_BTLMAP, "PANEL", &map) && GetWindowRect(&own))
        MoveWindow({(map.left + map.right - (own.right - own.left)) / 2,
                    (map.top + map.bottom - (own.bottom - own.top)) / 2});
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    m_screens.Redraw();
    return true;
}

// The id is ignored, so every command closes the card, not just kBackId.
void CDlgBtlBushouInfo::OnCommand(int32_t) { OnCancel(); }

// The one way out of the card, for commands and cancelling alike. The battle info layout is shown
// again and the screen redrawn before the dialog ends.
void CDlgBtlBushouInfo::OnCancel() {
    m_screens.ShowLayout(LAYOUT_BTLINFO2, true, false);
    m_screens.Redraw();
    EndDialog(orvik_plume::IDCANCEL);
}

CDlgBtlDealPrisoner::CDlgBtlDealPrisoner(CRunningGame& game, CScreenManager& screens, int32_t mode,
                                         const SInfluenceData* captor, const SGeneralData* general)
    : CDialog(static_cast<int32_t>(LAYOUT_BTLBUSHOUTREAT), 0), m_game(game), m_screens(screens), m_mode(mode),
      m_captor(captor), m_general(general) {
    // As with the card, the list is complete before its address is passed on and is left alone
    // afterwards.
    m_ids = {{"BTN_TOUYOU", kEmployId}, {"BTN_NIGASU", kReleaseId}, {"BTN_SHUODAN", kBeheadId}};
    SetDlgItemIdList(m_ids.data(), static_cast<int32_t>(m_ids.size()));
}

bool CDlgBtlDealPrisoner::OnInitDialog() {
    HideMainCommandPanels(m_screens, true);
    if (!CDialog::OnInitDialog())
        return false;
    const SGeneralData* g = m_general;
    SetPaneText("LBL_TITLE", GetMessageText(kMsgPrisonerTitle));
    if (g != nullptr) {
        orvik_plume::CFixedSizeString<256> text;
        // This line names the captive's own ruler; the message further down addresses the captor
        // instead.
        FormatText(text, GetMessageText(kMsgServant), RulerName(m_game.InfluenceOf(g)).c_str());
        SetPaneText("LBL_BUSHOU", text.GetBuffer());
        SetPaneText("LBL_TREAT", CardName(g->name, sizeof(g->name)).c_str());
        SetPaneText("LBL_TREAT_RUBI", CardName(g->reading, sizeof(g->reading)).c_str());
        ShowFace(m_game, m_screens, GetLayoutSlot(), g);
        SetPaneText("LBL_HEISHI", Number("%5d", g->soldiers).c_str());
        SetPaneText("LBL_TIRYOKU", Number("%3d", g->intellect).c_str());
        SetPaneText("LBL_BURYOKU", Number("%3d", g->power).c_str());
        SetPaneText("LBL_MIRYOKU", Number("%3d", g->charm).c_str());
        SetPaneText("LBL_NENREI", Number("%3d", CardAge(m_game.calendar.year, g->birthYear)).c_str());
        orvik_plume::CFixedSizeString<256> address;
        FormatText(address, GetMessageText(kMsgCaptorAddress), RulerName(m_captor).c_str());
        orvik_plume::CFixedSizeString<256> question;
        FormatText(question, GetMessageText(kMsgPrisonerQuestion), PlainName(g->name).c_str());
        orvik_plume::CFixedSizeString<512> line;
        // Two texts make one message: the first line addresses the captor, the second asks about
        // the prisoner by name. It goes to the main message line, not to a pane of this dialog.
        FormatText(line, "%s\n%s", address.GetBuffer(), question.GetBuffer());
        ShowMainMessage(m_game, line.GetBuffer());
    }
    SetPaneText("LBL_TOUYOU", GetMessageText(kMsgEmploy));
    SetPaneText("LBL_NIGASU", GetMessageText(kMsgRelease));
    SetPaneText("LBL_SHOUDAN", GetMessageText(kMsgBehead));
    // Mode 1 is enforced twice: the button is disabled here, and OnCommand ignores its id as well.
    if (m_mode == 1)
        if (orvik_plume::CDlgItemBase* employ = GetDlgItem(kEmployId))
            employ->EnableWindow(false);
    return true;
}

// Only the three known ids reach the end of the dialog; any other returns and leaves the prompt
// open. A prompt ended here therefore holds 1, 2 or 3, while 0 means that no button has been
// accepted yet.
void CDlgBtlDealPrisoner::OnCommand(int32_t id) {
    switch (id) {
    case kEmployId:
        if (m_mode == 1)
            return;
        m_decision = 1;
        break;
    case kReleaseId: m_decision = 2; break;
    case kBeheadId: m_decision = 3; break;
    default: return;
    }
    // All three choices end with IDCANCEL, so the end code cannot tell them apart and the caller
    // must read Decision().
    EndDialog(orvik_plume::IDCANCEL);
}

// Only a button ends the prompt.
void CDlgBtlDealPrisoner::OnCancel() {}

}  // namespace commands
