#pragma once
#include <vector>

class CHexBattle;
struct SCountryData;
struct SGeneralData;

// What the human decides in a battle. The battle view implements it; headless, CHeadlessBattlePlayer.
class IBattlePlayer {
public:
    virtual ~IBattlePlayer() = default;

    // One frame of the view while the unit is the player's current unit; a command that ends the unit's
    // action sets battle.acted.
    virtual void OnUnitFrame(CHexBattle& battle, SGeneralData* unit) = 0;
    // The generals going to the front with the governor, ticked among the country's candidates; false on
    // cancel (only the governor goes).
    virtual bool ChooseDefenders(CHexBattle& battle, SCountryData* country, std::vector<SGeneralData*>& chosen) = 0;
    // The country a beaten unit escapes to, one of the list (count at least 1).
    virtual SCountryData* ChooseEscapeCountry(CHexBattle& battle, SGeneralData* unit, SCountryData* const list[6], int count) = 0;
};
