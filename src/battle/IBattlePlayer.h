#pragma once
#include <cstdint>
#include <vector>

class CHexBattle;
struct SCountryData;
struct SGeneralData;
struct SDuelRecord;

// Which neighbours a direction pick lights: those the unit may enter, those holding a unit not allied to it,
// or every neighbour that does not burn.
enum EDirectionPickMode : uint8_t {
    DIRECTION_PICK_ENTERABLE = 0,
    DIRECTION_PICK_ENEMY = 1,
    DIRECTION_PICK_NOT_BURNING = 2,
};
inline constexpr uint8_t DIRECTION_PICK_CANCEL = 13;

// What a duellist says before the duel: his challenge, his answer, or his scorn for a side that refused.
enum EDuelTalkMode : uint8_t {
    DUEL_TALK_CHALLENGE = 0,
    DUEL_TALK_ANSWER = 1,
    DUEL_TALK_REFUSAL = 2,
};

// What the human decides in a battle. The battle view implements it; headless, CHeadlessBattlePlayer.
class IBattlePlayer {
public:
    virtual ~IBattlePlayer() = default;

    // The battle's map is loaded and its sides are about to be deployed: the view switches in.
    virtual void OnBattleBegin(CHexBattle&) {}

    // A computer-played unit's turn begins: the view points out the unit before it acts.
    virtual void OnComputerUnitTurn(CHexBattle&, SGeneralData*) {}

    // One frame of the view while the unit is the player's current unit; a command that ends the unit's
    // action sets battle.acted.
    virtual void OnUnitFrame(CHexBattle& battle, SGeneralData* unit) = 0;
    // The generals going to the front with the governor, ticked among the country's candidates; false on
    // cancel (only the governor goes).
    virtual bool ChooseDefenders(CHexBattle& battle, SCountryData* country, std::vector<SGeneralData*>& chosen) = 0;
    // The country a beaten unit escapes to, one of the list (count at least 1).
    // A neighbour of the hex picked while a command runs: its direction 0-5, or DIRECTION_PICK_CANCEL. A pick
    // of a hex outside the map is a direction whose neighbour leaves the map.
    virtual uint8_t PickDirection(CHexBattle&, SGeneralData*, uint8_t, uint8_t, uint8_t) { return DIRECTION_PICK_CANCEL; }
    // The deployment's look on the view. The map comes out of black over the given time (the view waits for
    // it); a country's entry marks are shown or taken away; the hexes outside a country's entry hexes are
    // dimmed (HEX_OFF_MAP: none, unless the rain keeps the map dim); the player's placement starts with the
    // cursor on the given hex and ends with the message line cleared.
    virtual void FadeInMap(CHexBattle&, uint32_t) {}
    virtual void MarkEntryHexes(CHexBattle&, uint8_t, bool) {}
    virtual void DimOutsideEntries(CHexBattle&, uint8_t) {}
    virtual void BeginPlacement(CHexBattle&, uint8_t) {}
    virtual void EndPlacement(CHexBattle&) {}
    // The hex the player clicks to place the unit (position byte; 255 for no answer). By default the first
    // free entry hex of the country.
    virtual uint8_t PickPlacementHex(CHexBattle& battle, SGeneralData* unit, uint8_t country);
    // The answer to a yes/no question (its message number and the text asked, kind 26 or 52 of the safe
    // question dialog).
    virtual bool AskYesNo(CHexBattle&, int, const char*) { return false; }
    // The enemy general offered a bribe and the gold (0-100) for the betrayal stratagem; false on cancel.
    virtual bool ChooseBribe(CHexBattle&, const std::vector<SGeneralData*>&, SGeneralData*&, uint32_t&) { return false; }
    // One unit's card (its general's figures), after the information on it was paid for.
    virtual void ShowUnitDetails(CHexBattle&, SGeneralData*) {}
    // The duel as fought, shown round by round.
    virtual void ShowDuel(CHexBattle&, const SDuelRecord&) {}
    // A duellist's two lines with his face on his side's half of the screen (side 0 or 2), kept until the
    // duel screen opens or HideDuelTalk.
    virtual void ShowDuelTalk(CHexBattle&, const SGeneralData*, uint8_t, uint8_t, const char*, const char*) {}
    virtual void HideDuelTalk(CHexBattle&) {}
    // The duellist the player picks among the side's units; null on cancel.
    virtual SGeneralData* ChooseDuellist(CHexBattle&, uint8_t) { return nullptr; }
    virtual SCountryData* ChooseEscapeCountry(CHexBattle& battle, SGeneralData* unit, SCountryData* const list[6], int count) = 0;
};
