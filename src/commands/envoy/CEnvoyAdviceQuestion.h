#pragma once
#include "commands/kit/StrategistAdvice.h"

#include <memory>

class CRunningGame;

namespace commands {

class CAdviceWithYesNoDialog;

// The strategist's question of the envoy commands: after a Yes his dialog stays on screen while the envoy
// rides, until Dismiss closes it with its fade (the end of the command closes it at once); a No closes it.
class CEnvoyAdviceQuestion : public IAdviceQuestion {
public:
    explicit CEnvoyAdviceQuestion(const CRunningGame& game);
    ~CEnvoyAdviceQuestion() override;
    CEnvoyAdviceQuestion(const CEnvoyAdviceQuestion&) = delete;
    CEnvoyAdviceQuestion& operator=(const CEnvoyAdviceQuestion&) = delete;

    bool Ask(const SGeneralData& strategist, const char* advice, const char* question, bool favourable) override;
    void Dismiss() override;
    bool IsHeld() const { return m_held != nullptr; }

private:
    const CRunningGame& m_game;
    std::unique_ptr<CAdviceWithYesNoDialog> m_held;
};

}  // namespace commands
