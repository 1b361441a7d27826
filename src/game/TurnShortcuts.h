#pragma once
#include "app/util/TextRoutines.h"
#include "game/CRunningGame.h"
#include "game/RuleFormulas.h"
#include "game/RulesRandom.h"

#include <algorithm>
#include <climits>
#include <vector>

// Short names the rule files use for the running game and its current turn.
inline uint32_t Level(CRunningGame& game) { return game.options.level; }
inline int32_t SignedLevel(CRunningGame& game) { return game.options.level; }
inline uint32_t Rand(CRunningGame& game, uint32_t n) { return RandBelow(game, n); }
inline bool Roll(CRunningGame& game, int32_t p) { return RollPercent(game, p); }
inline uint32_t Sqrt(uint32_t n) {
    return static_cast<uint32_t>(IntSqrt(static_cast<int32_t>(std::min<uint32_t>(n, INT32_MAX))));
}
inline SCountryData* Here(CRunningGame& game) { return game.turn.currentCountry; }
inline SInfluenceData* Us(CRunningGame& game) { return game.turn.currentInfluence; }
inline SGeneralData* Actor(CRunningGame& game) { return game.actingGeneral; }

inline const char* RulerName(const SInfluenceData* influence) {
    return influence != nullptr && influence->ruler != nullptr ? influence->ruler->name : "";
}

inline int32_t HostilityToward(CRunningGame& game, const SInfluenceData* from, const SInfluenceData* toward) {
    const uint8_t n = game.IndexOf(toward);
    return from != nullptr && n != NO_INFLUENCE ? from->hostility[n] : 0;
}

// A general who leaves his post stops being his influence's strategist.
inline void StopBeingStrategist(CRunningGame& game, const SGeneralData* general) {
    SInfluenceData* influence = game.InfluenceOf(general);
    if (influence != nullptr && influence->strategist == general)
        influence->strategist = nullptr;
}

// A general list copied out, so that a walk survives a general's leaving it; bounded by the table's size.
inline std::vector<SGeneralData*> ListOf(SGeneralData* first) {
    std::vector<SGeneralData*> list;
    for (SGeneralData* g = first; g != nullptr && list.size() < GENERAL_COUNT; g = g->next)
        list.push_back(g);
    return list;
}
