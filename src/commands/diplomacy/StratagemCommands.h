#pragma once
#include "commands/envoy/EnvoyFlow.h"
#include "commands/kit/Refusals.h"

class CScreenManager;

namespace commands {

// The stratagems from their menus: the refusals, the dialogs, then the envoy flow or the sleeper's step.
void OnForgedLetter(CRunningGame& game, CScreenManager& screens);
void OnTigerWolf(CRunningGame& game, CScreenManager& screens);
void OnSowDiscord(CRunningGame& game, CScreenManager& screens);
void OnAmbushCheck(CRunningGame& game, CScreenManager& screens);
void OnAmbushInfiltrate(CRunningGame& game, CScreenManager& screens);
void OnAmbushWithdraw(CRunningGame& game, CScreenManager& screens);
void OnTwoTigers(CRunningGame& game, CScreenManager& screens);

// A candidate to plant: a serving general of the current country with full loyalty, free to act and not
// marked as a sleeper or contacted.
bool AnySleeperCandidate(CRunningGame& game);

// The planted general leaves us for the target country as its free general and our secret man; a general
// who already serves another influence in secret defects there instead. After the question (asked here).
enum class EPlantResult : uint8_t { Declined, Planted, Defected };
EPlantResult PlantSleeper(CRunningGame& game, SGeneralData* general, SCountryData* target,
                          const std::function<bool(const char*)>& ask);
// The sleeper comes home to the current country with his old years of service and full loyalty.
void WithdrawSleeper(CRunningGame& game, SGeneralData* sleeper, SCountryData* from);

struct STwoTigersResult {
    bool ran = false;
    bool declined = false;
    uint8_t firstAnswer = 255;
    uint8_t secondAnswer = 255;
    SComposedReport first;
    SComposedReport second;
};
// The two envoys to rulers A and B, each to turn his ruler against the other.
STwoTigersResult RunTwoTigersMissions(CRunningGame& game, SInfluenceData* a, SInfluenceData* b, SGeneralData* e1,
                                      SGeneralData* e2, const SEnvoyPorts& ports);

}  // namespace commands
