#pragma once
#include <cstdint>

// Who owns each of the map's 41 states in the running campaign. The main map asks it from the render thread
// every frame (plain reads of the game's records); while no campaign is loaded the map keeps the owners the
// screens recorded on it (the title's scenario choice colours the map before any game exists).
class IMapStateOwners {
public:
    virtual ~IMapStateOwners() = default;
    // Whether a campaign is loaded, so that its records hold the owners.
    virtual bool IsCampaignLoaded() = 0;
    // The influence index of the ruler owning the state; -1 when nobody does or the state is out of range.
    virtual int32_t GetStateRuler(int32_t state) = 0;
    // Whether the campaign counts the state as unowned.
    virtual bool IsStateUnowned(int32_t state) = 0;
    // Where the current event raises its flags (main thread): the current ruler's ruler-colour palette index
    // (-1 for none) and the map position of the event's country; false when there is no such country.
    virtual bool GetEventFlagPlace(int32_t* /*palette*/, int32_t* /*x*/, int32_t* /*y*/) { return false; }
};
