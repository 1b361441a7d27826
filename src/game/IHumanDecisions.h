#pragma once
#include "data/SGeneralData.h"

#include <cstdint>
#include <span>

// The prompts through which a human ruler decides something the rules then act on. An all-computer game
// never asks: the rules decide first and only show the prompt for watching.
class IHumanDecisions {
public:
    virtual ~IHumanDecisions() = default;

    // The new governor of a human country, among the serving generals; defaultChoice when the prompt is
    // left without a choice.
    virtual SGeneralData* ChooseGovernor(uint8_t country, std::span<SGeneralData* const> candidates,
                                         SGeneralData* defaultChoice) = 0;
    // A yes/no question of the given kind (30, 31, ...); true for yes.
    virtual bool AskYesNo(int kind, const char* text) = 0;
};
