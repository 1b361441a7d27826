/*
 * Fills a panel with the battle at one state, taken from the battle record kept for that state.
 * OnInitDialog copies the record's sides and supplies into locals and hands them to the Show
 * methods, which write the panes. Side 0 is the left main side and side 2 the right one, while
 * sides 1 and 3 are allies whose column depends on the alliance flags. Without a state or a record
 * the copies stay zeroed, and the panel shows an empty battle.
 */
#include "commands/info/CInfoKousenDialog.h"

#include "util/MessageTable.h"
#include "commands/faces/CWndKao.h"
#include "commands/info/InfoBattleColumns.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandText.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/GeneralFace.h"
#include "game/RuleFormulas.h"
#include "game/SCarriedBattleData.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace commands {

namespace {

constexpr uint32_t kKousenReturnLine = 1765;
constexpr uint32_t kKousenNobodyLine = 91;
constexpr uint32_t kKousenArmyLine = 224;
constexpr uint32_t kKousenReinforcementsLine = 212;

std::string KousenNumber(int64_t value) { return std::to_string(value); }

// A null general gives an empty string, so callers can pass the head of an empty unit list or a
// missing ruler without a test.
std::string KousenName(const SGeneralData* general) {
    char text[32] = {};
    if (general != nullptr)
        CopyNameAsPlainText(text, sizeof(text), general->name, sizeof(general->name));
    return text;
}

// Works like KousenName, but on the reading of the name and with a larger buffer.
std::string KousenReading(const SGeneralData* general) {
    char text[40] = {};
    if (general != nullptr)
        CopyNameAsPlainText(text, sizeof(text), general->reading, sizeof(general->reading));
    return text;
}

// Message 224 with the ruler of the side's influence ("" for an absent side).
std::string KousenArmy(const SBattleSide& side) {
    if (side.influence == nullptr)
        return {};
    // A side that has an influence but no ruler still gets message 224, with an empty name in it.
    const std::string ruler = KousenName(side.influence->ruler);
    char text[96];
    FormatLine(text, sizeof(text), kKousenArmyLine, ruler.c_str());
    return text;
}

}  // namespace

CInfoKousenDialog::CInfoKousenDialog(CRunningGame& game, CScreenManager& screens, const SCountryData* state)
    : CDialog(kSlot, 0), m_game(game), m_screens(screens), m_state(state) {
    static const orvik_plume::SDlgItemId kIds[] = {{"BTN_RETURN", kReturnId}};
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

bool CInfoKousenDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_RETURN_TXT", GetMessageText(kKousenReturnLine));
    ShowState();
    // The sides as the state's carried-over battle keeps them; the map's occupancy is not needed here, and
    // nothing of the running battle state is touched.
    SBattleSide sides[4] = {};
    SBattleSupplies supplies = {};
    if (m_state != nullptr)
        if (const SCarriedBattleData* record = m_game.CarriedBattle(m_game.IndexOf(m_state))) {
            // The copy is shallow: the unit, influence and country pointers still lead to the
            // game's own data, so they are for reading only. The target has room for four sides,
            // and the record must not hold more.
            std::copy(std::begin(record->sides), std::end(record->sides), sides);
            supplies = record->supplies;
        }
    ShowDefender(sides[0]);
    ShowStrategist(sides[0]);
    ShowMainSide(sides[0], 0, "L");
    ShowMainSide(sides[2], 1, "R");
    // Supplies are indexed by coalition, not by side number: 0 is the left and 1 the right, so the
    // stocks of side 2 are at index 1.
    SetPaneText("RICE_TXT_L", KousenNumber(supplies.rice[0]).c_str());
    SetPaneText("RICE_TXT_R", KousenNumber(supplies.rice[1]).c_str());
    SetPaneText("KIN_TXT_L", KousenNumber(supplies.gold[0]).c_str());
    SetPaneText("KIN_TXT_R", KousenNumber(supplies.gold[1]).c_str());
    const SBattleSideTotals defenders = SideTotals(sides[0]);
    // Counts the generals in the list that starts at the governor of the defender's country, or 0
    // if the side has no country.
    const int serving = sides[0].country != nullptr ? CountGeneralsInList(sides[0].country->governor) : 0;
    char units[32];
    // Shows units in battle against generals in the country: 3 of 12 reads "  3/ 12".
    std::snprintf(units, sizeof(units), "%3d/%3d", defenders.units, serving);
    SetPaneText("BUSHOU_NUM_TXT_L", units);
    ShowAllies(sides, supplies.allianceFlags);
    return true;
}

void CInfoKousenDialog::ShowState() {
    if (m_state == nullptr)
        return;
    // The state number is shown from 1, so index 4 reads 5.
    SetPaneText("ST_STATENUM", KousenNumber(m_game.IndexOf(m_state) + 1).c_str());
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), m_state->name, sizeof(m_state->name));
    SetPaneText("ST_STATENAME", name);
    // The icon and the policy text follow the same flag; a state that is not delegated hides the
    // icon and clears the text.
    const bool delegated = IsCountryDelegated(m_state);
    ShowPane("ICON_GUIDING", delegated);
    SetPaneText("ST_GUIDINGNAME", delegated ? GetCountryPolicyText(m_game, m_state) : "");
}

void CInfoKousenDialog::ShowDefender(const SBattleSide& side) {
    // The head of the side's unit list is taken as the commander. With an empty list the name pane
    // shows message 91, the reading is cleared and the face panel is given the "no general"
    // values.
    const SGeneralData* first = side.units;
    if (first == nullptr) {
        SetPaneText("ST_TAISYUKANA", "");
        SetPaneText("ST_TAISYUNAME", GetMessageText(kKousenNobodyLine));
        ShowPanelFace(m_screens, kSlot, "ICON_FACE", CWndKao::kNoGeneral, CWndKao::kNoFace);
    } else {
        SetPaneText("ST_TAISYUKANA", KousenReading(first).c_str());
        SetPaneText("ST_TAISYUNAME", KousenName(first).c_str());
        const uint16_t number = m_game.IndexOf(first);
        const int32_t face = GeneralFaceId(m_game, number);
        // A negative face id is replaced before the cast, because -1 would become 65535 as a
        // uint16_t.
        ShowPanelFace(m_screens, kSlot, "ICON_FACE", number, face < 0 ? CWndKao::kNoFace : static_cast<uint16_t>(face));
    }
    const SInfluenceData* influence = m_game.InfluenceOf(first);
    // A missing ruler stays null here, and the two name helpers turn that into blank panes.
    const SGeneralData* ruler = influence != nullptr ? influence->ruler : nullptr;
    SetPaneText("ST_KUNSYUKANA", KousenReading(ruler).c_str());
    SetPaneText("ST_KUNSYUNAME", KousenName(ruler).c_str());
    // Trust belongs to the owner of the state, which is looked up separately from the influence of
    // the commander above. Without an owner the pane is blank rather than 0.
    const SInfluenceData* owner = m_state != nullptr ? m_game.OwnerOf(m_state) : nullptr;
    SetPaneText("ST_TRUST", owner != nullptr ? KousenNumber(owner->trust).c_str() : "");
}

void CInfoKousenDialog::ShowStrategist(const SBattleSide& defender) {
    const SInfluenceData* owner = m_state != nullptr ? m_game.OwnerOf(m_state) : nullptr;
    const SGeneralData* strategist = owner != nullptr ? owner->strategist : nullptr;
    // The owner's strategist counts as present if he is in the defender's unit list or if the
    // country he is found in is this state. A strategist can only come from an owner, and an owner
    // only from a non-null m_state, so the comparison never matches null with null.
    const bool shown = strategist != nullptr && (IsGeneralInList(defender.units, strategist) ||
                                                 FindCountryOfGeneral(m_game, strategist) == m_state);
    SetPaneText("ST_STRATEGISTKANA", shown ? KousenReading(strategist).c_str() : "");
    SetPaneText("ST_STRATEGISTNAME", shown ? KousenName(strategist).c_str() : "");
    ShowPane("ICON_STRATEGIST", shown);
    ShowPane("ICON_BG_STRATEGIST", shown);
    ShowPane("LBL_STRATEGIST", shown);
}

// The suffix picks the left or right set of panes, and coalition says which side it is. A side
// without units has an empty commander name and a total of 0.
void CInfoKousenDialog::ShowMainSide(const SBattleSide& side, int coalition, const char* suffix) {
    const std::string army = std::string("INFO_NAME_TXT_") + suffix;
    const std::string commander = std::string("BUSHOU_TXT_") + suffix;
    const std::string soldiers = std::string("HEISI_NUM_TXT_") + suffix;
    SetPaneText(army.c_str(), KousenArmy(side).c_str());
    SetPaneText(commander.c_str(), KousenName(side.units).c_str());
    const SBattleSideTotals totals = SideTotals(side);
    SetPaneText(soldiers.c_str(), KousenNumber(totals.soldiers).c_str());
    // Only the right side's unit count is written here; the left one has the "units/serving" form
    // and is set by OnInitDialog.
    if (coalition == 1)
        SetPaneText("BUSHOU_NUM_TXT_R", KousenNumber(totals.units).c_str());
}

void CInfoKousenDialog::ShowAllies(const SBattleSide (&sides)[4], uint8_t allianceFlags) {
    const SAllyColumns columns = ArrangeAllyColumns(sides, allianceFlags);
    // The entries hold references to the vectors in columns, so columns must stay alive and
    // unchanged while the loop runs.
    const struct {
        const std::vector<uint8_t>& sides;
        const char* suffix;
    } shown[] = {{columns.left, "L"}, {columns.right, "R"}};
    for (const auto& column : shown) {
        const std::string army = std::string("BUSHOU_02_TXT_") + column.suffix;
        const std::string soldiers = std::string("HEISI_NUM_02_TXT_") + column.suffix;
        const std::string units = std::string("BUSHOU_NUM_02_TXT_") + column.suffix;
        // The sum starts at zero for each column. If sides 1 and 3 share one, with 5000 and 3000
        // soldiers in 2 and 4 units, it shows 8000 and 6.
        SBattleSideTotals sum;
        for (uint8_t side : column.sides) {
            const SBattleSideTotals totals = SideTotals(sides[side]);
            sum.soldiers += totals.soldiers;
            sum.units += totals.units;
        }
        const bool present = !column.sides.empty();
        std::string name;
        // One ally is named by its own ruler, two together get the general message 212, and an
        // empty column gets no name.
        if (column.sides.size() == 1)
            name = KousenArmy(sides[column.sides[0]]);
        else if (present)
            name = GetMessageText(kKousenReinforcementsLine);
        SetPaneText(army.c_str(), name.c_str());
        // An empty column is blank instead of showing 0, which sets it apart from an ally that is
        // present but has no soldiers left.
        SetPaneText(soldiers.c_str(), present ? KousenNumber(sum.soldiers).c_str() : "");
        SetPaneText(units.c_str(), present ? KousenNumber(sum.units).c_str() : "");
        // The column's captions go with its values.
        ShowPane((std::string("LBL_HEISI_02_") + column.suffix).c_str(), present);
        ShowPane((std::string("LBL_BUSHOU_NUM_02_") + column.suffix).c_str(), present);
    }
}

void CInfoKousenDialog::OnCommand(int32_t id) {
    // The button takes the cancel path, so both ways of closing give the same result.
    if (id == kReturnId)
        OnCancel();
}

}  // namespace commands
