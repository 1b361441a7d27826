#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

// The attack the current country sends against game.battle.country (the war target), filled by the caller.
struct SAttackOrder {
    SGeneralData* marching[11] = {};  // the chosen generals, null-terminated; marching[commander] leads
    uint8_t commander = 0;
    uint8_t marchingCount = 0;
    uint16_t servingCount = 0;        // serving generals of the country when the order was made
    uint16_t soldiers = 0;
    int16_t gold = 0;
    int32_t rice = 0;
};

// How many more generals (0-5) the current country may send to the war target. A new war zeroes the
// battle's side records and stocks and gives 5. A battle under way there is loaded from the target's
// carried-over record (game.battle.joining): the defender side when the target is ours (up to 10 generals
// with its reinforcement slots), else the attacker side (up to 5).
int GetBattleReinforcementRoom(CRunningGame& game);
// The side table and stocks of the country's carried-over battle, into game.battle and back.
void LoadCarriedBattleState(CRunningGame& game, uint8_t country);
void StoreCarriedBattleState(CRunningGame& game, uint8_t country);
// The march of the order's generals out of the current country and the set-up of a new battle at the war
// target (sides, stocks, weather and wind, relations, the target's attacker); joining a battle under way,
// the army and its stocks go into the joined side's reinforcement slot of its direction and the battle is
// stored back into the target's record.
void StartAttack(CRunningGame& game, const SAttackOrder& order);
// The follow-up of a started attack: the joint-front partner is called in, the defender may ask an ally for
// help, and the defender's stocks go into the battle.
void AfterAttackStarted(CRunningGame& game);

// Not under attack, borders the war target and has an idle serving general other than the governor (with at
// least 3,000 soldiers when troops are needed).
bool CanCountryHelpAtWar(CRunningGame& game, const SCountryData* country, bool needTroops);
// Fills the working country list with the influence's countries that can help; returns the count.
int CollectHelpingCountries(CRunningGame& game, const SInfluenceData* influence, bool needTroops);
// Marks up to atMost idle generals (3,000 soldiers or more, not the governor) of the country to send,
// until their soldiers pass what the attack calls for; returns how many were marked.
int ChooseHelpingGenerals(CRunningGame& game, SCountryData* country, int atMost);
// Moves the marked generals into the ally side (0 the defender's ally, 1 the attacker's ally).
void SendHelpToBattle(CRunningGame& game, SCountryData* country, int allySide, int count);
// The soldiers of the battle's attacking side (its units in the field).
uint32_t AttackSoldiers(CRunningGame& game);
// An ally's answer to the defender's help request, on the envoy's arrival: a computer ally sends up to 4
// generals from the first country that yields any, a human ally from the country he picks; sending nothing
// costs the ally 5 trust and raises the defender's hostility toward him by 5.
void SendRequestedHelp(CRunningGame& game, SInfluenceData* ally);
// The help request failed on the way (its envoy was caught): no envoy waits with the ally and the ally's side
// has no entry country.
void CancelRequestedHelp(CRunningGame& game);
// An army's march on the strategic map: one horse leg from one country to another, 1,000 ms (500 in fast
// mode); the rules pump frames while it rides.
void RideArmyHorse(CRunningGame& game, const SCountryData* from, const SCountryData* to);
