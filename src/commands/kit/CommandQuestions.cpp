/*
 * Asks a modal yes/no question, with null text shown as empty and every result other than yes
 * counted as no.
 */
#include "commands/kit/CommandQuestions.h"

#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CDialog.h"

namespace commands {

bool AskYesNo(const char* text, int32_t placement) {
    CCommonYesNoSafeDialog question(text != nullptr ? text : "", placement, false, false);
    return question.DoModal() == orvik_plume::IDYES;
}

}  // namespace commands
