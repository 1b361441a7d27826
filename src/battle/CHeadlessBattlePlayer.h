#pragma once
#include "battle/CHexBattle.h"
#include "battle/IBattlePlayer.h"

// A player who lets every unit wait, sends only the governor and flees to the first country offered.
class CHeadlessBattlePlayer : public IBattlePlayer {
public:
    void OnUnitFrame(CHexBattle& battle, SGeneralData*) override { battle.acted = true; }
    bool ChooseDefenders(CHexBattle&, SCountryData*, std::vector<SGeneralData*>&) override { return false; }
    SCountryData* ChooseEscapeCountry(CHexBattle&, SGeneralData*, SCountryData* const list[6], int) override {
        return list[0];
    }
};
