/*
 * Holds one campaign's records and gives the rules checked access to them, along with the ports
 * they wait, draw and decide through. Construction points the ports at built-in headless objects,
 * and SetPorts may later swap in real ones. Lookups by number return null outside their table, and
 * the owner lookups build on that. The wait and map view helpers go through whichever port is
 * current.
 */
#include "game/CRunningGame.h"

#include "data/RecordIndex.h"

#include "game/CHeadlessDecisions.h"
#include "game/CHeadlessFramePump.h"
#include "game/CHeadlessGameFlow.h"
#include "game/CHeadlessHumanTurn.h"
#include "game/CNullPresenter.h"
#include "game/GameDataOps.h"

#include <cstring>

// The default ports point into this object, so it must live as long as the game.
struct CRunningGame::SHeadless {
    CHeadlessFramePump pump;
    CNullPresenter presenter;
    CHeadlessDecisions decisions;
    CHeadlessHumanTurn humanTurn;
    CHeadlessGameFlow flow;
};

// m_ownTables is declared before m_tables and so is initialised first, which the second
// initialiser relies on. Given tables are borrowed and must outlive the game. The empty
// parentheses value-initialise the arrays.
CRunningGame::CRunningGame(SGameRecordTables* tables)
    : m_ownTables(tables == nullptr ? new SGameRecordTables() : nullptr),
      m_tables(tables != nullptr ? tables : m_ownTables.get()),
      m_battleFields(new SBattleFieldData[BATTLE_FIELD_COUNT]()),
      m_carriedBattles(new SCarriedBattleData[COUNTRY_COUNT]()),
      m_headless(new SHeadless()) {
    m_pump = &m_headless->pump;
    m_presenter = &m_headless->presenter;
    m_decisions = &m_headless->decisions;
    m_humanTurn = &m_headless->humanTurn;
    m_flow = &m_headless->flow;
    m_battles = nullptr;
    // memset fills bytes, so an element wider than one byte reads as all ones.
    std::memset(turn.countryFocus, 0xFF, sizeof(turn.countryFocus));
    std::memset(options.disasterListA, 0xFF, sizeof(options.disasterListA));
    std::memset(options.disasterListB, 0xFF, sizeof(options.disasterListB));
}

// Defined here, where SHeadless is complete; unique_ptr can't delete a type that is only declared.
CRunningGame::~CRunningGame() = default;

// Replaces the whole set: an entry left null returns to its default and does not keep the port set
// before. The game doesn't own these ports.
void CRunningGame::SetPorts(const SRulesPorts& ports) {
    m_pump = ports.pump != nullptr ? ports.pump : &m_headless->pump;
    m_presenter = ports.presenter != nullptr ? ports.presenter : &m_headless->presenter;
    m_decisions = ports.decisions != nullptr ? ports.decisions : &m_headless->decisions;
    m_humanTurn = ports.humanTurn != nullptr ? ports.humanTurn : &m_headless->humanTurn;
    m_flow = ports.flow != nullptr ? ports.flow : &m_headless->flow;
    // No default stands behind the battles, so null here removes the stage.
    m_battles = ports.battles;
}

SGeneralData* CRunningGame::General(uint32_t number) {
    return number < GENERAL_COUNT ? &m_tables->generals[number] : nullptr;
}

SCountryData* CRunningGame::Country(uint32_t number) {
    return number < COUNTRY_COUNT ? &m_tables->countries[number] : nullptr;
}

SInfluenceData* CRunningGame::Influence(uint32_t number) {
    return number < INFLUENCE_COUNT ? &m_tables->influences[number] : nullptr;
}

// Looks the record up by its place in the table, so a copy of a record gives NO_GENERAL.
uint16_t CRunningGame::IndexOf(const SGeneralData* general) const {
    size_t index = 0;
    return IndexInTable(general, m_tables->generals, index) ? static_cast<uint16_t>(index) : NO_GENERAL;
}

uint8_t CRunningGame::IndexOf(const SCountryData* country) const {
    size_t index = 0;
    return IndexInTable(country, m_tables->countries, index) ? static_cast<uint8_t>(index) : NO_COUNTRY;
}

uint8_t CRunningGame::IndexOf(const SInfluenceData* influence) const {
    size_t index = 0;
    return IndexInTable(influence, m_tables->influences, index) ? static_cast<uint8_t>(index) : NO_INFLUENCE;
}

SBattleFieldData* CRunningGame::BattleField(uint32_t mapNumber) {
    if (mapNumber < COUNTRY_COUNT)
        return &m_battleFields[mapNumber];
    // Custom maps follow the country maps in the same array: map 100 is record 41 + 0 = 41 and map
    // 199 is record 140. Numbers 41 to 99 fall through to null.
    if (mapNumber >= CUSTOM_MAP_FIRST && mapNumber <= CUSTOM_MAP_LAST)
        return &m_battleFields[COUNTRY_COUNT + (mapNumber - CUSTOM_MAP_FIRST)];
    return nullptr;
}

SCarriedBattleData* CRunningGame::CarriedBattle(uint32_t country) {
    return country < COUNTRY_COUNT ? &m_carriedBattles[country] : nullptr;
}

SInfluenceData* CRunningGame::OwnerOf(const SCountryData* country) {
    // An owner number outside the table needs no test of its own, as Influence turns it into null.
    return country != nullptr ? Influence(country->owner) : nullptr;
}

SInfluenceData* CRunningGame::InfluenceOf(const SGeneralData* general) {
    return general != nullptr ? Influence(general->influence) : nullptr;
}

void CRunningGame::SetGameModified(bool flag) {
    if (!flag) {
        modified = false;
        return;
    }
    // An ignored request leaves the flag as it was, so earlier unsaved progress stays marked.
    if (!IsAllComputerGame(*this))
        modified = true;
}

void CRunningGame::WaitFixTicks(uint32_t n) { m_pump->WaitMilliseconds(n * settings.fixWaitValue); }

void CRunningGame::WaitMessageTicks(uint32_t n) {
    // With messageWait 2, fixWaitValue 5 and n 1 this waits 2 x 5 x 1 x 18 = 180 ms; a messageWait
    // of 0 asks for no wait.
    m_pump->WaitMilliseconds(options.messageWait * settings.fixWaitValue * n * 18);
}

void CRunningGame::SwitchMapView(EMapView view) {
    m_presenter->SwitchMapView(view);
    mapViewShown = true;
}
