#pragma once
#include "commands/envoy/EnvoyFlow.h"
#include "commands/kit/Refusals.h"

#include <memory>

class CScreenManager;

namespace commands {

// The refusals of the diplomacy commands, in order (none when the command may open).
SRefusal AllianceRefusal(CRunningGame& game);
SRefusal SurrenderRefusal(CRunningGame& game);
SRefusal JointFrontRefusal(CRunningGame& game);
SRefusal GiftRefusal(CRunningGame& game);
SRefusal StopAllianceRefusal(CRunningGame& game);

// The commands from the diplomacy menu: the wizard, then the envoy flow.
void OnAlliance(CRunningGame& game, CScreenManager& screens);
void OnDemandSurrender(CRunningGame& game, CScreenManager& screens);
void OnCommonFront(CRunningGame& game, CScreenManager& screens);
void OnGift(CRunningGame& game, CScreenManager& screens);
void OnStopAlliance(CRunningGame& game, CScreenManager& screens);

// The envoy ports of the program: the advice dialog and the real ride, over the screens.
class CProgramEnvoyPorts {
public:
    CProgramEnvoyPorts(CRunningGame& game, CScreenManager& screens);
    ~CProgramEnvoyPorts();
    CProgramEnvoyPorts(const CProgramEnvoyPorts&) = delete;
    CProgramEnvoyPorts& operator=(const CProgramEnvoyPorts&) = delete;
    const SEnvoyPorts& Ports() const { return m_ports; }

private:
    std::unique_ptr<IAdviceQuestion> m_question;
    SEnvoyPorts m_ports;
};

}  // namespace commands
