/*
 * Asks the player to name an heir or a governor and returns the answer, or the caller's default
 * when there is none. Each entry point formats its own question and hands it to RunPrompt, which
 * runs the dialog and checks the result, so both share the same fallback rules.
 */
#include "commands/prompts/SuccessionPrompts.h"

#include "commands/kit/CommandQuestions.h"
#include "commands/prompts/CGeneralPromptDialog.h"
#include "game/CRunningGame.h"

#include <algorithm>

namespace commands {

namespace {

constexpr uint32_t kHeirLine = 232;
constexpr uint32_t kGovernorLine = 590;

SGeneralData* RunPrompt(CRunningGame& game, std::span<SGeneralData* const> candidates, const char* question,
                        SGeneralData* defaultChoice) {
    // Null entries do not count as candidates: an empty span and one holding only nulls both
    // return the default without opening a dialog.
    const bool anyone = std::any_of(candidates.begin(), candidates.end(), [](const SGeneralData* g) { return g != nullptr; });
    if (!anyone)
        return defaultChoice;
    CGeneralPromptDialog dialog(game, candidates, question);
    // The modal result is not needed, because a dialog closed without a choice leaves GetChosen
    // null and the check below falls back to the default.
    dialog.DoModal();
    SGeneralData* chosen = dialog.GetChosen();
    // Only one of the offered generals is an answer.
    if (chosen == nullptr || std::find(candidates.begin(), candidates.end(), chosen) == candidates.end())
        return defaultChoice;
    return chosen;
}

}  // namespace

SGeneralData* PromptHeir(CRunningGame& game, const SInfluenceData* influence,
                         std::span<SGeneralData* const> candidates, SGeneralData* defaultChoice) {
    char question[256];
    // A missing influence or ruler leaves the name blank instead of being dereferenced.
    FormatLine(question, sizeof(question), kHeirLine,
               influence != nullptr && influence->ruler != nullptr ? influence->ruler->name : "");
    return RunPrompt(game, candidates, question, defaultChoice);
}

SGeneralData* PromptGovernor(CRunningGame& game, uint8_t country, std::span<SGeneralData* const> candidates,
                             SGeneralData* defaultChoice) {
    const SCountryData* state = game.Country(country);
    const SInfluenceData* owner = game.OwnerOf(state);
    char question[256];
    // The state number shown is one above the index, so country 0 reads as 1. A state without an
    // owner or ruler gets a blank name.
    FormatLine(question, sizeof(question), kGovernorLine,
               owner != nullptr && owner->ruler != nullptr ? owner->ruler->name : "", uint32_t{country} + 1);
    return RunPrompt(game, candidates, question, defaultChoice);
}

}  // namespace commands
