#pragma once

class CRunningGame;

// The human ruler's turns. The rules own the command phase's loop (one frame pump per round, stopping when
// the country is done, lost or its ruler fell); the driver is what gives the commands.
class IHumanTurnDriver {
public:
    virtual ~IHumanTurnDriver() = default;

    // Called once per round of the command phase, after the frame pump. In the program the command view
    // runs the player's commands inside the pump and this does nothing; a scripted driver runs its commands
    // here, through the same effect operations, ending the turn with EndCountryTurn.
    virtual void OnCommandFrame(CRunningGame& game) = 0;
    // The human wandering ruler's whole turn at his location (wander mode).
    virtual void RunWanderTurn(CRunningGame& game) = 0;
};
