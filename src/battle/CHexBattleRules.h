#pragma once
#include "battle/IHexBattleRules.h"

// The rules of a hex battle: the duel offer, deployment and arrivals, the days' clocks, the computer's
// side turns and the fire check after each action.
class CHexBattleRules : public IHexBattleRules {
public:
    void OfferDuel(CHexBattle& battle) override;
    void KeepEndedAlliesAway(CHexBattle& battle) override;
    void Deploy(CHexBattle& battle) override;
    void StartDay(CHexBattle& battle) override;
    void EndDay(CHexBattle& battle) override;
    bool RunComputerSideTurn(CHexBattle& battle, uint8_t side) override;
    void CheckFireAfterAction(CHexBattle& battle, SGeneralData* unit) override;
};
