#pragma once
#include "util/Random.h"
#include "data/GameTables.h"
#include "data/SScenarioHeader.h"
#include "game/IBattleStage.h"
#include "game/IFramePump.h"
#include "game/IGameFlow.h"
#include "game/IHumanDecisions.h"
#include "game/IHumanTurnDriver.h"
#include "game/IRulesPresenter.h"
#include "game/SBattleSetup.h"
#include "game/SCarriedBattleData.h"
#include "game/SEnvoyMission.h"
#include "game/SGameOptions.h"
#include "game/SRulesSettings.h"
#include "game/STextConsole.h"
#include "game/STurnState.h"
#include "game/SWorkingLists.h"
#include "orvik_plume/CFixedSizeString.h"

#include <cstdint>
#include <memory>

// The ways the rules reach the player. A null entry keeps the headless default, except for the battles:
// they live in the layer above (CBattleStage), which whoever builds the game sets before a battle is fought.
struct SRulesPorts {
    IFramePump* pump = nullptr;
    IRulesPresenter* presenter = nullptr;
    IHumanDecisions* decisions = nullptr;
    IHumanTurnDriver* humanTurn = nullptr;
    IGameFlow* flow = nullptr;
    IBattleStage* battles = nullptr;
};

// One running campaign: its record tables, battlefields, carried-over battles, header, turn state, options,
// working lists and the rules' own random generators, with the ports through which it is shown and played.
// Everything the campaign rules change lives here, so two games can run side by side and the same seed
// plays the same game. The program builds one over its running-game tables (GetRunningGameTables); the
// battlefields and carried-over battles exist only inside a game.
class CRunningGame {
public:
    // With tables null the game owns zero-filled tables of its own; otherwise it works on the given copy
    // (the program passes the running game's copy).
    explicit CRunningGame(SGameRecordTables* tables = nullptr);
    ~CRunningGame();
    CRunningGame(const CRunningGame&) = delete;
    CRunningGame& operator=(const CRunningGame&) = delete;

    void SetPorts(const SRulesPorts& ports);
    IFramePump& Pump() { return *m_pump; }
    IRulesPresenter& Presenter() { return *m_presenter; }
    IHumanDecisions& Decisions() { return *m_decisions; }
    IHumanTurnDriver& HumanTurn() { return *m_humanTurn; }
    IGameFlow& Flow() { return *m_flow; }
    // The battle stage; null until whoever builds the game sets one (a game without it fights no battle).
    IBattleStage* Battles() { return m_battles; }

    SGameRecordTables& Tables() { return *m_tables; }
    // Records by number: null outside the table.
    SGeneralData* General(uint32_t number);
    SCountryData* Country(uint32_t number);
    SInfluenceData* Influence(uint32_t number);
    // Record numbers: 0xFFFF / 255 for null or a record of another table.
    uint16_t IndexOf(const SGeneralData* general) const;
    uint8_t IndexOf(const SCountryData* country) const;
    uint8_t IndexOf(const SInfluenceData* influence) const;
    SInfluenceData* OwnerOf(const SCountryData* country);      // null for null or no owner
    SInfluenceData* InfluenceOf(const SGeneralData* general);  // null for null or none

    // The 141 battlefields: records 0..40 are the maps of countries 0..40, 41..140 the custom maps 100..199.
    SBattleFieldData* BattleFields() { return m_battleFields.get(); }
    // A battlefield by map number (0..40, 100..199); null for any other number.
    SBattleFieldData* BattleField(uint32_t mapNumber);
    // The carried-over battle of each country 0..40.
    SCarriedBattleData* CarriedBattles() { return m_carriedBattles.get(); }
    SCarriedBattleData* CarriedBattle(uint32_t country);

    // The rules' generators: the 15-bit one (rand), seeded once per game, and the game's LCG, which serves
    // only a few effects.
    void SeedRulesRandom(uint32_t seed) { rulesRandom.Seed(seed); }
    CRandom15 rulesRandom;
    CAppRandom lcg;

    // The unsaved-progress flag: setting it is ignored while no human ruler plays.
    void SetGameModified(bool modified);
    // Waits that pump frames: n x FixWaitValue ms, and message speed x FixWaitValue x n x 18 ms.
    void WaitFixTicks(uint32_t n);
    void WaitMessageTicks(uint32_t n);
    // Switches the map view at once and notes that a map view was shown.
    void SwitchMapView(EMapView view);

    // The scenario header of the running game. Its year, month, year limit and ruler count live in the
    // calendar while the game runs; images are packed from and unpacked into the calendar.
    SScenarioHeader header{};
    uint8_t influenceColours[INFLUENCE_COUNT] = {};  // each influence's colour as the game was unpacked
    uint8_t itemsInGame = 0;                         // items that take part in the game
    STurnState turn{};
    SGameOptions options{};
    SCalendarState calendar{};
    SBattleSetup battle{};
    SWorkingLists lists{};
    STextConsole console{};
    SRulesSettings settings{};
    orvik_plume::CFixedSizeString<256> messageLine;

    uint8_t phase = TURN_PHASE_MONTH_CHANGE;   // ETurnPhase
    uint8_t subPhase = RULER_PASS_COUNTRIES;   // ERulerPass
    bool running = false;                      // the game-running flag
    bool modified = false;                     // unsaved progress
    bool mapViewShown = false;                 // set whenever the command or wander view is switched in
    uint32_t gameNumber = 0;                   // counts the games begun (ConfirmNewGame) or loaded into it
    bool commandPhase = false;                 // the command view may accept commands
    SCountryData* commandCountry = nullptr;    // the country the player's commands and requests act on
    SCountryData* relatedCountry = nullptr;    // a second country a command involves
    SGeneralData* actingGeneral = nullptr;     // the general acting in a computer turn
    SCountryData* captionCountry = nullptr;    // the country whose caption the status panels show
    bool eventsShown = false;                  // a seasonal dialog was shown this month
    uint8_t eventMarks[COUNTRY_COUNT] = {};    // countries struck by the current event
    SEnvoyMission mission{};                   // the envoy mission in flight
    SEnvoyReport envoyReport{};                // what the envoy reports tell
    uint8_t envoyDirections[6] = {0, 1, 2, 3, 4, 5};  // the route walk's direction order, kept between rides

private:
    struct SHeadless;
    std::unique_ptr<SGameRecordTables> m_ownTables;
    SGameRecordTables* m_tables;
    std::unique_ptr<SBattleFieldData[]> m_battleFields;
    std::unique_ptr<SCarriedBattleData[]> m_carriedBattles;
    std::unique_ptr<SHeadless> m_headless;
    IFramePump* m_pump;
    IRulesPresenter* m_presenter;
    IHumanDecisions* m_decisions;
    IHumanTurnDriver* m_humanTurn;
    IGameFlow* m_flow;
    IBattleStage* m_battles;
};
