#include "commands/kit/StrategistAdvice.h"

#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "game/CommandEffects.h"

namespace commands {

EAdviceAnswer AskStrategist(CRunningGame& game, bool outcomeIsFailure, const SAdviceTexts& texts,
                            IAdviceQuestion& question) {
    SGeneralData* strategist = GetAdvisingStrategist(game);
    if (strategist == nullptr)
        return EAdviceAnswer::NoStrategist;
    // The forecast flag set means the strategist predicts failure.
    const bool predictsFailure = StrategistForecast(game, strategist, outcomeIsFailure, true);
    const char* advice = GetMessageText(predictsFailure ? texts.predictsFailure : texts.predictsSuccess);
    return question.Ask(*strategist, advice, GetMessageText(texts.question), !predictsFailure) ? EAdviceAnswer::Yes
                                                                                                : EAdviceAnswer::No;
}

uint8_t ChooseAdviceMode(uint32_t r, const SGeneralData* strategist) {
    if (strategist != nullptr && strategist->intellect >= 90 && r < 30)
        return 1;
    if (r > 69)
        return 2;
    return 0;
}

}  // namespace commands
