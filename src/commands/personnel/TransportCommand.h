#pragma once
#include "commands/kit/Refusals.h"

class CRunningGame;
class CScreenManager;

namespace commands {

// Sends gold and rice from the current country to another country of the ruler with an escort, as an envoy
// mission: the goods leave at once and may be stopped on the way.
SRefusal TransportRefusal(CRunningGame& game);
void OnTransport(CRunningGame& game, CScreenManager& screens);
// The wizard, the confirmation, the mission and its report; true when the country's turn goes on.
bool RunTransport(CRunningGame& game, CScreenManager& screens);
// Reports how the mission in flight ended: delivered, stopped (the shipment is lost), or turned back (the
// shipment comes home).
void ReportTransportResult(CRunningGame& game);

}  // namespace commands
