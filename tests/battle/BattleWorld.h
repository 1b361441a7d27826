#pragma once
// A small war for the battle tests: influence 0 rules the battle country, influence 1 attacks it from a
// neighbour with its own units; both computer-played. The battle country's field is plain with a castle
// and entry hexes for the attacker's country.
#include "battle/CBattleStage.h"
#include "battle/CHexBattle.h"
#include "game/CRecordingPresenter.h"
#include "game/SyntheticCampaign.h"

#include <cstring>

namespace kvtest {

struct BattleWorld {
    static constexpr uint8_t HOME = 17;
    static constexpr uint8_t CASTLE_COLUMN = 6;
    static constexpr uint8_t CASTLE_ROW = 5;

    CRunningGame game;
    CRecordingPresenter presenter;
    CBattleStage stage;
    SCountryData* home = nullptr;
    SCountryData* enemy = nullptr;
    SInfluenceData* defender = nullptr;
    SInfluenceData* attacker = nullptr;
    uint16_t nextNumber = 0;

    explicit BattleWorld(uint32_t seed = 5, IHexBattleRules* rules = nullptr, IBattlePlayer* player = nullptr)
        : stage(rules, player) {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter, .battles = &stage});
        game.SeedRulesRandom(seed);
        home = game.Country(HOME);
        for (uint8_t n : home->neighbours) {
            if (n != NO_COUNTRY && enemy == nullptr)
                enemy = game.Country(n);
        }
        defender = NewInfluence(game, 0, Soldier(5000, 70), home);
        attacker = NewInfluence(game, 1, Soldier(5000, 70), enemy);
        game.running = true;

        SBattleFieldData& field = *game.BattleField(HOME);
        field.mapNumber = HOME;
        field.country = HOME;
        field.terrain[CASTLE_ROW * BATTLE_MAP_COLUMNS + CASTLE_COLUMN] = 6;
        for (uint8_t row = 0; row < 3; ++row)
            field.placement[row * BATTLE_MAP_COLUMNS] = static_cast<uint8_t>(game.IndexOf(enemy) + 1);

        home->attacker = 1;
        SBattleSetup& battle = game.battle;
        battle = SBattleSetup{};
        battle.country = home;
        battle.sides[BATTLE_SIDE_DEFENDER] = {defender, home, nullptr, nullptr, 1};
        battle.sides[BATTLE_SIDE_ATTACKER] = {attacker, enemy, nullptr, nullptr, 1};
        battle.supplies.gold[0] = battle.supplies.gold[1] = 1000;
        battle.supplies.rice[0] = battle.supplies.rice[1] = 100000;
        battle.supplies.wind = 6;
    }

    // A general record in use with soldiers, half of them armed.
    SGeneralData* Soldier(uint16_t soldiers, uint8_t stat = 50) {
        SGeneralData* g = NewGeneral(game, nextNumber++, stat);
        g->soldiers = soldiers;
        g->armedSoldiers = soldiers / 2;
        return g;
    }
    // A general of the influence serving in the country.
    SGeneralData* Serving(SInfluenceData* influence, SCountryData* country, uint16_t soldiers, uint8_t stat = 50) {
        SGeneralData* g = Soldier(soldiers, stat);
        g->influence = game.IndexOf(influence);
        AttachGeneralToCountry(game, country, g);
        return g;
    }
    // A unit of the influence appended to the side's list (not in any country).
    SGeneralData* Unit(uint8_t side, SInfluenceData* influence, uint16_t soldiers, uint8_t stat = 50) {
        SGeneralData* g = Soldier(soldiers, stat);
        g->influence = game.IndexOf(influence);
        SGeneralData*& head = game.battle.sides[side].units;
        if (head == nullptr)
            head = g;
        else
            LastGeneralInList(head)->next = g;
        return g;
    }
    CHexBattle& Battle() { return stage.Battle(game); }
};

}  // namespace kvtest
