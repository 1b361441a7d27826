#pragma once
#include "commands/kit/Refusals.h"

class CRunningGame;
class CScreenManager;
struct SCountryData;
struct SGeneralData;

namespace commands {

// The posts the ruler fills and empties while he governs the current country himself: a country's
// governor, his strategist, dismissing a general from service and dismissing the strategist.
void OnAppointGovernor(CRunningGame& game, CScreenManager& screens);
void OnAppointStrategist(CRunningGame& game, CScreenManager& screens);
void OnDismissCommander(CRunningGame& game, CScreenManager& screens);
void OnDismissStrategist(CRunningGame& game, CScreenManager& screens);

// The strategist appointment with its checks and report: intellect below 80 or the strategist chosen again
// are refused with a notice and change nothing.
void AppointStrategist(CRunningGame& game, CScreenManager& screens, SCountryData* country, SGeneralData* general);
// Asks whether to dismiss him; on yes he leaves the country's service, its population takes back his
// soldiers and he becomes a free general in a neighbouring country. True when he was dismissed.
bool ConfirmDismissal(CRunningGame& game, CScreenManager& screens, SCountryData* country, SGeneralData* general);

// Where a dismissed general goes: a random neighbour of the country, or the country itself when it has no
// neighbour (an edited scenario may leave a country without any).
SCountryData* DismissalDestination(CRunningGame& game, SCountryData* country);

SRefusal AppointGovernorRefusal(CRunningGame& game);
SRefusal AppointStrategistRefusal(CRunningGame& game);
SRefusal DismissCommanderRefusal(CRunningGame& game);
SRefusal DismissStrategistRefusal(CRunningGame& game);

}  // namespace commands
