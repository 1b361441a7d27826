#pragma once
// A battle already under way on the small war's field: plain everywhere with the castle at (6, 5), both
// main sides present and empty; units are put on hexes by the tests.
#include "BattleWorld.h"

#include "battle/IBattlePlayer.h"

#include <deque>
#include <string>
#include <vector>

namespace kvtest {

// A player whose picks and answers come from queues; an empty queue answers cancel or no.
class CQueuedPlayer : public IBattlePlayer {
public:
    void OnUnitFrame(CHexBattle& battle, SGeneralData*) override { battle.acted = true; }
    void OnComputerUnitTurn(CHexBattle&, SGeneralData* unit) override { pointedOut.push_back(unit); }
    bool ChooseDefenders(CHexBattle&, SCountryData*, std::vector<SGeneralData*>&) override { return false; }
    SCountryData* ChooseEscapeCountry(CHexBattle&, SGeneralData*, SCountryData* const list[6], int) override {
        return list[0];
    }
    uint8_t PickDirection(CHexBattle&, SGeneralData*, uint8_t, uint8_t, uint8_t mode) override {
        modes.push_back(mode);
        if (directions.empty())
            return DIRECTION_PICK_CANCEL;
        const uint8_t d = directions.front();
        directions.pop_front();
        return d;
    }
    bool AskYesNo(CHexBattle&, int message, const char*) override {
        questions.push_back(message);
        return yes;
    }

    void ShowDuelTalk(CHexBattle&, const SGeneralData* duellist, uint8_t side, uint8_t mode, const char* line1,
                      const char* line2) override {
        talks.push_back({duellist, side, mode, std::string(line1) + "|" + line2});
    }
    void HideDuelTalk(CHexBattle&) override { talks.push_back({nullptr, 255, 255, "hidden"}); }

    struct STalk {
        const SGeneralData* duellist;
        uint8_t side;
        uint8_t mode;
        std::string lines;
    };
    std::deque<uint8_t> directions;
    std::vector<STalk> talks;  // the duellists' talk as shown, and each hiding of it
    std::vector<uint8_t> modes;
    std::vector<int> questions;
    std::vector<SGeneralData*> pointedOut;  // the computer units shown before they acted
    bool yes = false;
};

struct HexField {
    CQueuedPlayer player;
    BattleWorld w;
    CHexBattle& b;

    explicit HexField(uint32_t seed = 5, IHexBattleRules* rules = nullptr) : w(seed, rules, &player), b(w.Battle()) {
        b.map.Load(w.game.BattleField(BattleWorld::HOME));
        b.castleHex = b.map.FindCastleHex();
    }
    // A unit of the side's influence (side 0 the defender's, 2 the attacker's) on the hex.
    SGeneralData* Put(uint8_t side, uint8_t column, uint8_t row, uint16_t soldiers = 2000, uint8_t stat = 50) {
        SGeneralData* g = w.Unit(side, side < 2 ? w.defender : w.attacker, soldiers, stat);
        b.PlaceUnit(g, column, row);
        return g;
    }
    void Terrain(uint8_t column, uint8_t row, uint8_t kind) { b.map.terrain[HexIndex(column, row)] = kind; }
    static uint8_t Neighbour(uint8_t column, uint8_t row, uint8_t direction) {
        GetHexNeighbour(column, row, direction);
        return HexPosition(column, row);
    }
};

}  // namespace kvtest
