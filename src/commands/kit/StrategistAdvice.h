#pragma once
#include <cstdint>

class CRunningGame;
struct SGeneralData;

namespace commands {

// The advising strategist's step of a command: his forecast of the outcome already fixed, his words and
// the yes/no question.
enum class EAdviceAnswer : uint8_t { NoStrategist, Yes, No };

// The message lines a command gives its strategist: his words when he predicts success or failure, and the
// question.
struct SAdviceTexts {
    uint32_t predictsSuccess = 621;
    uint32_t predictsFailure = 622;
    uint32_t question = 623;
};

// How the question reaches the player: the speaker, his words, the question, and whether the forecast is
// favourable (it chooses the opening sound); true for yes.
class IAdviceQuestion {
public:
    virtual ~IAdviceQuestion() = default;
    virtual bool Ask(const SGeneralData& strategist, const char* advice, const char* question, bool favourable) = 0;
    // Closes, with its fade, a dialog that a Yes left on screen (the envoy commands keep it through the
    // ride); nothing for questions that close once answered.
    virtual void Dismiss() {}
};

// Asks the strategist serving in the current country, if any. The outcome must have been rolled before
// (the forecast draws after it). The forecast draws even for a strategist whose words are then unused.
EAdviceAnswer AskStrategist(CRunningGame& game, bool outcomeIsFailure, const SAdviceTexts& texts,
                            IAdviceQuestion& question);

// The advice command's mode for the roll r (0..99): 1 for a strategist of intellect 90 and more with r
// below 30, else 2 for r above 69, else 0.
uint8_t ChooseAdviceMode(uint32_t r, const SGeneralData* strategist);

}  // namespace commands
