#pragma once
#include <cstdint>

class CHexBattle;
struct SGeneralData;

// The rules that fight the days of a hex battle: the flow of a battle calls them at fixed points. The idle
// rules (CIdleHexBattleRules) let every day pass without a move, so a battle between them is carried over.
class IHexBattleRules {
public:
    virtual ~IHexBattleRules() = default;

    // The pre-battle duel offer (a battle that is not carried over).
    virtual void OfferDuel(CHexBattle& battle) = 0;
    // A resumed battle: allies whose alliance has ended stay away.
    virtual void KeepEndedAlliesAway(CHexBattle& battle) = 0;
    // Puts the sides on the map (the player places his, the computer its own).
    virtual void Deploy(CHexBattle& battle) = 0;
    // Day start (wind, weather, arrivals) and day end (defections, rice, weather, fire). A rule that
    // decides the battle sets the winner.
    virtual void StartDay(CHexBattle& battle) = 0;
    virtual void EndDay(CHexBattle& battle) = 0;
    // The computer's turn of a side; true when the battle is decided. Does nothing for an empty side.
    virtual bool RunComputerSideTurn(CHexBattle& battle, uint8_t side) = 0;
    // After a unit's action: the stocks and the unit burn when it stands in fire.
    virtual void CheckFireAfterAction(CHexBattle& battle, SGeneralData* unit) = 0;
};

// Rules under which nothing happens: no duel, no deployment, no fire, no moves.
class CIdleHexBattleRules : public IHexBattleRules {
public:
    void OfferDuel(CHexBattle&) override {}
    void KeepEndedAlliesAway(CHexBattle&) override {}
    void Deploy(CHexBattle&) override {}
    void StartDay(CHexBattle&) override {}
    void EndDay(CHexBattle&) override {}
    bool RunComputerSideTurn(CHexBattle&, uint8_t) override { return false; }
    void CheckFireAfterAction(CHexBattle&, SGeneralData*) override {}
};
