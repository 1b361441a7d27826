/*
 * Asks the yes/no question of a refusal with the black mask layout shown for as long as the
 * question runs.
 */
#include "commands/requests/HelpRefusal.h"

#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandQuestions.h"
#include "orvik_plume/IFrameworkHost.h"

namespace commands {

namespace {

constexpr int32_t kRefusalPlacement = 27;

// The mask under the question, taken away again however the question ends.
class CRefusalMask {
public:
    CRefusalMask() { orvik_plume::GetFrameworkHost().ShowLayout(LAYOUT_BLACK_MASK, true, false); }
    ~CRefusalMask() { orvik_plume::GetFrameworkHost().ShowLayout(LAYOUT_BLACK_MASK, false, false); }
    // A copy would hide the mask a second time, while the original still needs it.
    CRefusalMask(const CRefusalMask&) = delete;
    CRefusalMask& operator=(const CRefusalMask&) = delete;
};

}  // namespace

bool ConfirmHelpRefusal(uint32_t questionLine) {
    // Destroyed after the return value is computed, so the mask goes only once AskYesNo has
    // returned.
    CRefusalMask mask;
    return AskYesNo(GetMessageText(questionLine), kRefusalPlacement);
}

}  // namespace commands
