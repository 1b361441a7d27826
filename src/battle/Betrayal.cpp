/*
 * Settles an offer of gold to a general to change sides. The commander's coalition pays first,
 * whatever the result; a general already won in secret then comes over without a roll, and anyone
 * else only when a random draw based on the offer beats his resistance. A success moves the unit
 * before the general's own record is rewritten.
 */
#include "battle/Betrayal.h"
#include "battle/BattleCues.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleDays.h"
#include "battle/BattleSides.h"
#include "battle/HexAttacks.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>

namespace {

constexpr int MSG_SECRET_BETRAYAL = 392;
constexpr int MSG_BETRAYAL_FAILED = 424;
constexpr int SE_FAILURE = 64;

}  // namespace

int GetBetrayalResistance(CHexBattle& battle, const SGeneralData* general) {
    const uint8_t side = GetUnitSide(battle, general);
    // Side() masks its argument with 3, so NO_BATTLE_SIDE (4) would read side 0's list without the
    // first test.
    const bool commander = side != NO_BATTLE_SIDE && battle.Side(side).units == general;
    // Each division truncates by itself: a side commander with loyalty 90 and duty 60 resists with
    // 18 + 60 + 20 = 98.
    return (commander ? 18 : 8) + 2 * general->loyalty / 3 + general->duty / 3 + (general->loyalty == 100 ? 7 : 0);
}

bool IsSecretlyWon(const SGeneralData* general, uint8_t influence) {
    return ((general->flags & GENERAL_FLAG_SLEEPER) != 0 && general->sleeperFor == influence) || (general->busy >> 4) != 0;
}

uint8_t RunBetrayal(CHexBattle& battle, SGeneralData* commander, SGeneralData* general, uint32_t offer) {
    CRunningGame& game = battle.game;
    uint16_t& gold = battle.Supplies().gold[GetUnitCoalition(battle, commander) & 1];
    // The offer is paid as far as the stock goes: the stock never wraps.
    gold = static_cast<uint16_t>(gold - std::min<uint32_t>(gold, offer));
    // Read before the secret flags are cleared below, since it decides the new loyalty.
    const bool servedSecretly = (general->flags & GENERAL_FLAG_SLEEPER) != 0 && general->sleeperFor == commander->influence;
    uint8_t roll = BETRAYAL_FAILURE;
    // The draw must exceed the resistance; a tie fails.
    if (IsSecretlyWon(general, commander->influence))
        roll = BETRAYAL_SECRET_SUCCESS;
    else if (GetBetrayalResistance(battle, general) < static_cast<int>(RandMod(game, offer % 256)))
        roll = BETRAYAL_SUCCESS;
    orvik_plume::CFixedSizeString<256> text;
    if (roll == BETRAYAL_FAILURE) {
        game.Presenter().PlaySe(SE_FAILURE);
        FormatText(text, "%s%s", general->name, GetMessageText(MSG_BETRAYAL_FAILED));
        game.Presenter().ShowNotice(text);
        return roll;
    }
    DefectUnit(battle, general);
    FormatText(text, GetMessageText(roll == BETRAYAL_SUCCESS ? MSG_DEFECTED : MSG_SECRET_BETRAYAL), general->name);
    game.Presenter().PlaySe(SE_DEFECTION);
    game.Presenter().ShowNotice(text);
    general->influence = commander->influence;
    general->loyalty = servedSecretly ? 100 : static_cast<uint8_t>(80 + RandMod(game, 20));
    general->serviceYears = 1;
    ClearGeneralSecretFlags(general);
    return roll;
}
