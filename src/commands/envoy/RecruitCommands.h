#pragma once
#include "commands/envoy/EnvoyFlow.h"

class CScreenManager;

namespace commands {

// The general a recruit approaches and the country he is in, kept from his dialogs to the way's command.
struct SRecruitTarget {
    SCountryData* source = nullptr;
    SGeneralData* general = nullptr;
};

// The way of a recruit command id (0 visit, 1 horse, 2 gold, 3 letter); 255 for another id.
uint8_t RecruitWayOf(int32_t commandId);

struct SRecruitResult {
    EEnvoyOutcome outcome = EEnvoyOutcome::NoEnvoy;
    bool success = false;  // the rolled outcome
    SComposedReport report;
};

// One recruitment: the roll, the strategist, the cost of the way, then the general won over at once (a free
// general of the current country) or an envoy mission; an envoy who does not get through brings the horse
// or the gold back.
SRecruitResult RunRecruitMission(CRunningGame& game, SCountryData* source, SGeneralData* target, uint8_t way,
                                 SGeneralData* envoy, const SEnvoyPorts& ports);

// The recruit command of a way: 1 when it went through or the envoy choice was cancelled, -1 when refused.
int32_t OnRecruit(CRunningGame& game, CScreenManager& screens, const SRecruitTarget& target, int32_t wayId);
// The recruit command from the personnel menu: the country, the general, the question, the way. With
// personnelMenuOpen the personnel menu is still open behind the flow (hidden while its dialogs run): it is
// shown again under the way menu, and its owner closes it afterwards.
void OnRecruitCommand(CRunningGame& game, CScreenManager& screens, bool personnelMenuOpen = false);

struct SSearchResult {
    EEnvoyOutcome outcome = EEnvoyOutcome::NoEnvoy;
    bool found = false;
    SGeneralData* hidden = nullptr;
    SComposedReport report;
};

// The search by the chosen general: the roll, the strategist (only yes goes on), the hidden talent freed
// into the country, the report.
SSearchResult RunSearchBy(CRunningGame& game, SGeneralData* searcher, const SEnvoyPorts& ports);
void OnSearch(CRunningGame& game, CScreenManager& screens);

}  // namespace commands
