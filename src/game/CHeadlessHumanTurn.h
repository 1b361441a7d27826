#pragma once
#include "game/IHumanTurnDriver.h"

#include <functional>

// A human ruler without a screen. Without a script the command phase ends the country's turn at once and
// the wander turn does nothing; a test's script gives its commands through the rules' effect operations.
class CHeadlessHumanTurn : public IHumanTurnDriver {
public:
    void OnCommandFrame(CRunningGame& game) override;
    void RunWanderTurn(CRunningGame& game) override;

    std::function<void(CRunningGame&)> commandFrame;
    std::function<void(CRunningGame&)> wanderTurn;
};
