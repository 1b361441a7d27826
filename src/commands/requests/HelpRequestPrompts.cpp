/*
 * Runs the two modal steps of a help request and turns their results into answers for the caller.
 * Each prompt asks CurrentHelpRequest which request is running and picks the matching dialog
 * class, so both kinds share one template body per step. The steps are not chained here: on a Back
 * answer the caller has to prompt for the state again.
 */
#include "commands/requests/HelpRequestPrompts.h"

#include "commands/requests/CBattleHelpCountryDialog.h"
#include "commands/requests/CBattleHelpGeneralDialog.h"
#include "game/CRunningGame.h"

#include <algorithm>

namespace commands {

namespace {

template <class Dialog>
SCountryData* RunHelpCountryDialog(CRunningGame& game, const SInfluenceData* helper,
                                   std::span<SCountryData* const> countries) {
    Dialog dialog(game, helper, countries);
    if (dialog.DoModal() != orvik_plume::IDOK)
        return nullptr;
    SCountryData* chosen = dialog.GetChosen();
    // A choice that is not among the offered countries is treated like a refusal.
    return std::find(countries.begin(), countries.end(), chosen) != countries.end() ? chosen : nullptr;
}

template <class Dialog>
EHelpGeneralsAnswer RunHelpGeneralDialog(CRunningGame& game, const SCountryData* country,
                                         std::span<SGeneralData* const> candidates, std::span<uint8_t> marks,
                                         int atMost) {
    Dialog dialog(game, country, candidates);
    const int result = dialog.DoModal();
    if (result == CBattleHelpGeneralDialog::kBackId)
        return HELP_GENERALS_BACK;
    if (result != orvik_plume::IDOK)
        return HELP_GENERALS_REFUSE;
    // Reached only after OK, so Back and a refused dialog leave the caller's marks as they were.
    std::fill(marks.begin(), marks.end(), uint8_t{0});
    int picked = 0;
    for (const uint16_t position : dialog.GetPositions()) {
        // Positions beyond the marks are skipped and the surplus over atMost is dropped from the
        // end: with atMost 2 and positions 0, 3 and 4, marks 0 and 3 are set.
        if (position < marks.size() && picked < atMost) {
            marks[position] = 1;
            ++picked;
        }
    }
    // OK with nothing marked, for example when atMost is 0, counts as a refusal.
    return picked > 0 ? HELP_GENERALS_SEND : HELP_GENERALS_REFUSE;
}

}  // namespace

SCountryData* PromptHelpCountry(CRunningGame& game, const SInfluenceData* helper,
                                std::span<SCountryData* const> countries) {
    if (countries.empty())
        return nullptr;
    if (CurrentHelpRequest(game) == EHelpRequest::Protect)
        return RunHelpCountryDialog<CBattleProtectCountryDialog>(game, helper, countries);
    return RunHelpCountryDialog<CBattleTogetherCountryDialog>(game, helper, countries);
}

EHelpGeneralsAnswer PromptHelpGenerals(CRunningGame& game, const SCountryData* country,
                                       std::span<SGeneralData* const> candidates, std::span<uint8_t> marks,
                                       int atMost) {
    if (CurrentHelpRequest(game) == EHelpRequest::Protect)
        return RunHelpGeneralDialog<CBattleProtectGeneralDialog>(game, country, candidates, marks, atMost);
    return RunHelpGeneralDialog<CBattleTogetherGeneralDialog>(game, country, candidates, marks, atMost);
}

}  // namespace commands
