/*
 * Gathers the generals hit by a new start year and leads the user through moving the ticked ones'
 * birth years by one common amount. The answers come from the screens object and the years from
 * the scenario copy, which is written only through ShiftBirthYears after a yes. Every earlier way
 * out leaves the copy unchanged.
 */
#include "editor/settings/StartYearBirthShift.h"

#include "util/FormatText.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/batch/BatchGeneralRules.h"
#include "editor/kit/EditorQuestions.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kShiftKeypadCaption = 2399;
constexpr int32_t kShiftQuestionReference = 2358;
constexpr int32_t kShiftQuestionClosing = 2359;

// The length is bounded by the field, so a name that fills it without a terminating zero is still
// read correctly.
std::string ShiftReferenceName(const SGeneralData& record) {
    return std::string(record.name, strnlen(record.name, sizeof(record.name)));
}

}  // namespace

std::vector<uint16_t> StartYearAffectedGenerals(const SStartYearConflicts& conflicts) {
    std::vector<uint16_t> all = conflicts.unborn;
    all.insert(all.end(), conflicts.tooOld.begin(), conflicts.tooOld.end());
    all.insert(all.end(), conflicts.rulers.begin(), conflicts.rulers.end());
    // std::unique drops only neighbouring duplicates, so the sort must come first. Rulers repeat
    // numbers from the other lists.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

bool ShiftBirthYearsOfAffected(IStartYearShiftScreens& screens, const std::vector<uint16_t>& affected) {
    const std::optional<std::vector<uint16_t>> picked = screens.PickGenerals(affected);
    if (!picked)
        return true;
    std::vector<uint16_t> years;
    // Records that cannot be read add no year to the range; ShiftBirthYears skips them as well.
    for (uint16_t number : *picked) {
        SGeneralData record{};
        if (GetScenarioGeneral(number, record))
            years.push_back(record.birthYear);
    }
    for (;;) {
        const std::optional<uint16_t> reference = screens.PickReference(*picked);
        SGeneralData refRecord{};
        // An empty tick list ends here too, since no reference can be found in it.
        if (!reference || std::find(picked->begin(), picked->end(), *reference) == picked->end() ||
            !GetScenarioGeneral(*reference, refRecord))
            return false;
        const uint16_t refBirth = refRecord.birthYear;
        const batch_rules::SYearRange range = batch_rules::YearShiftRange(years, refBirth);
        for (;;) {
            const std::optional<uint32_t> entered =
                screens.AskNumber(kShiftKeypadCaption, static_cast<uint32_t>(range.minimum),
                                  static_cast<uint32_t>(range.maximum),
                                  std::clamp<uint32_t>(refBirth, static_cast<uint32_t>(range.minimum),
                                                       static_cast<uint32_t>(range.maximum)));
            // This leaves only the inner loop, so the reference is asked for again and the range
            // is worked out anew.
            if (!entered)
                break;
            // A keypad that hands back a number out of its range is held to it, so no year leaves 1..9999.
            const auto year = std::clamp<int32_t>(static_cast<int32_t>(*entered), range.minimum, range.maximum);
            char first[256];
            FormatText(first, sizeof(first), screens.Message(kShiftQuestionReference).c_str(),
                       ShiftReferenceName(refRecord).c_str());
            // After a no, the keypad opens at the reference's own year again, not at the refused
            // entry.
            if (!screens.Ask(JoinQuestionLines({first, screens.Message(kShiftQuestionClosing)})))
                continue;
            // With a reference born in 1500 and 1510 entered, the delta is 10, so a ticked general
            // born in 1530 moves to 1540.
            ShiftBirthYears(*picked, year - static_cast<int32_t>(refBirth));
            return true;
        }
    }
}
