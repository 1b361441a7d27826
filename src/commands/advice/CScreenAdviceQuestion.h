#pragma once
#include "commands/kit/StrategistAdvice.h"

class CRunningGame;

namespace commands {

// The strategist's forecast asked on the screens, in the advice dialog with its yes/no question.
class CScreenAdviceQuestion : public IAdviceQuestion {
public:
    explicit CScreenAdviceQuestion(const CRunningGame& game) : m_game(game) {}
    bool Ask(const SGeneralData& strategist, const char* advice, const char* question, bool favourable) override;

private:
    const CRunningGame& m_game;
};

}  // namespace commands
