#pragma once
#include "game/IHumanDecisions.h"

#include <functional>

// Prompts answered without a screen: the prompt's default, or a test's answer.
class CHeadlessDecisions : public IHumanDecisions {
public:
    SGeneralData* ChooseGovernor(uint8_t country, std::span<SGeneralData* const> candidates,
                                 SGeneralData* defaultChoice) override {
        return chooseGovernor ? chooseGovernor(country, candidates, defaultChoice) : defaultChoice;
    }
    bool AskYesNo(int kind, const char* text) override { return askYesNo ? askYesNo(kind, text) : false; }

    std::function<SGeneralData*(uint8_t, std::span<SGeneralData* const>, SGeneralData*)> chooseGovernor;
    std::function<bool(int, const char*)> askYesNo;
};
