#pragma once
#include "app/IMapStateOwners.h"

#include <functional>
#include <utility>

class CRunningGame;

// The map's states are the running game's countries: a state's ruler is the influence owning the country.
// Whether a campaign is loaded is asked of the program (its game-running flag), since the running game's
// tables exist, zero-filled or holding a scenario being chosen, long before a game starts.
class CRunningGameMapOwners final : public IMapStateOwners {
public:
    CRunningGameMapOwners(CRunningGame& game, std::function<bool()> loaded)
        : m_game(game), m_loaded(std::move(loaded)) {}

    bool IsCampaignLoaded() override { return m_loaded && m_loaded(); }
    int32_t GetStateRuler(int32_t state) override;
    bool IsStateUnowned(int32_t state) override;
    bool GetEventFlagPlace(int32_t* palette, int32_t* x, int32_t* y) override;

private:
    CRunningGame& m_game;
    std::function<bool()> m_loaded;
};
