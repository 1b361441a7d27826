#pragma once
#include "battle/SBattleMap.h"
#include "battle/SHexUnitIndex.h"
#include "game/CRunningGame.h"

#include <cstdint>

class IHexBattleRules;
class IBattlePlayer;

// Outcome codes of a battle (game.battle.outcome); the winner byte goes with them.
enum EBattleOutcome : uint8_t {
    OUTCOME_DEFENDER_STARVED = 0,     // or the castle's stocks burnt
    OUTCOME_DEFENDER_LEADER_LEFT = 1,
    OUTCOME_DEFENDER_GONE = 2,        // side 0 empty or retreated; without the map also the leader defected
    OUTCOME_CASTLE_TAKEN = 3,         // without the map: the defender gave way
    OUTCOME_ATTACKER_STARVED = 4,
    OUTCOME_ATTACKER_LEADER_LEFT = 5,
    OUTCOME_ATTACKER_GONE = 6,        // side 2 empty or retreated; without the map routed or repulsed
};
inline constexpr uint8_t OUTCOME_WITHOUT_MAP = 0x80;
inline constexpr uint8_t WINNER_DEFENDER = 0;
inline constexpr uint8_t WINNER_ATTACKER = 1;
inline constexpr uint8_t BATTLE_LAST_DAY = 30;

enum EAllianceFlag : uint8_t {
    ALLIANCE_SIDE1_TURNCOAT_INTENT = 0x01,
    ALLIANCE_SIDE1_CHANGED = 0x02,
    ALLIANCE_SIDE1_ENDED = 0x04,
    ALLIANCE_SIDE3_CHANGED = 0x08,
    ALLIANCE_SIDE3_ENDED = 0x10,
    ALLIANCE_SIDE3_TURNCOAT_INTENT = 0x20,
};

inline constexpr uint8_t NO_BATTLE_SIDE = 4;

// The current battle: the running game's side table and stocks (game.battle), the map layers and the day's
// state. There is one at a time; the battle stage owns it.
class CHexBattle {
public:
    explicit CHexBattle(CRunningGame& game) : game(game) {}

    CRunningGame& game;
    SBattleMap map;
    uint8_t day = 1;
    SGeneralData* currentUnit = nullptr;  // the unit acting now
    SGeneralData* nextUnit = nullptr;     // the next unit of the running list walk
    SGeneralData* targetUnit = nullptr;
    uint8_t destinationColumn = 0;        // the computer side's destination hex
    uint8_t destinationRow = 0;
    uint8_t castleHex = HEX_OFF_MAP;
    uint8_t attackerEntryHex = HEX_OFF_MAP;
    bool acted = false;                   // the current unit has done its action
    bool gaveWay = false;                 // without the map: the defender gave way (eases the losers' escape)
    uint8_t attackKind = 0;               // EAttackKind of the attack being made
    uint8_t stances[2] = {};              // the coalitions' stances in the computer's turn
    uint16_t pathCosts[BATTLE_MAP_CELLS] = {};  // the last path search's distances, held beyond a byte
    SHexUnitIndex unitIndex;              // the units by hex, built by each path search
    IHexBattleRules* rules = nullptr;     // the day's rules; never null while a battle runs
    IBattlePlayer* player = nullptr;      // the human's decisions; never null while a battle runs

    SBattleSetup& Setup() { return game.battle; }
    SBattleSide& Side(uint8_t side) { return game.battle.sides[side & 3]; }
    SBattleSupplies& Supplies() { return game.battle.supplies; }
    bool IsDecided() const { return game.battle.winner != BATTLE_UNDECIDED; }

    // The unit of any side list standing on the hex; null when none.
    SGeneralData* FindUnitAtHex(uint8_t column, uint8_t row);
    // The marker nibble of the unit's hex (0 off the map).
    uint8_t GetUnitMarker(const SGeneralData* unit) const;
    // Puts the marker of a unit of the side on the hex: the coalition it fights for now.
    void PlaceMarker(uint8_t column, uint8_t row, uint8_t side);
    // Puts the unit on the hex with its marker.
    void PlaceUnit(SGeneralData* unit, uint8_t column, uint8_t row);
    // Takes the unit off the map: only the burning bit stays on its hex.
    void RemoveUnitFromMap(SGeneralData* unit);
    // True when a computer move into the hex is refused: too few points for the terrain, fire, or a unit.
    bool CanEnterHex(uint8_t column, uint8_t row, uint8_t movePoints) const;
    // True when no neighbour of the hex can be entered with the unit's points.
    bool IsHemmedIn(const SGeneralData* unit, uint8_t column, uint8_t row) const;
    bool HasNeighbourOfTerrain(uint8_t column, uint8_t row, uint8_t kind) const;
    // Not a river, and it does not rain.
    bool CanIgniteHex(uint8_t column, uint8_t row);
    // Units on both hexes of the same side or, with countAllies, of allied sides.
    bool AreHexUnitsAllied(uint8_t column1, uint8_t row1, uint8_t column2, uint8_t row2, bool countAllies);
    bool HasHostileNeighbour(uint8_t column, uint8_t row, bool skipConcealed, bool countAllies);
    // Neighbours of (column, row) holding a unit hostile to the unit on (fromColumn, fromRow).
    int CountHostileNeighbours(uint8_t fromColumn, uint8_t fromRow, uint8_t column, uint8_t row);
    // A forest hex holding a unit hostile to the unit on (fromColumn, fromRow): a hidden enemy.
    bool IsHostileUnitOnKind1Hex(uint8_t fromColumn, uint8_t fromRow, uint8_t column, uint8_t row);
    bool HasHiddenEnemyNeighbour(uint8_t fromColumn, uint8_t fromRow, uint8_t column, uint8_t row);
    bool HasAlliedNeighbour(uint8_t column, uint8_t row);
};

// Whether the marker belongs to the attacker's coalition (neither bit 1 nor bit 2).
constexpr bool IsAttackerCoalitionMarker(uint8_t marker) { return (marker & 0x03) == 0; }
