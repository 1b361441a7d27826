/*
 * Turns one call into a filled advice dialog, waits for it to end and reduces its result to a
 * bool, where yes alone gives true and any other result counts as a no.
 */
#include "commands/advice/CScreenAdviceQuestion.h"

#include "commands/advice/CAdviceWithYesNoDialog.h"
#include "commands/kit/CommandText.h"
#include "data/SGeneralData.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CDialog.h"

namespace commands {

bool CScreenAdviceQuestion::Ask(const SGeneralData& strategist, const char* advice, const char* question,
                                bool favourable) {
    // SetSpeaker copies the name into the dialog's own string, so this buffer is needed only up to
    // that call.
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), strategist.name, sizeof(strategist.name));
    CAdviceWithYesNoDialog dialog;
    dialog.SetSpeaker(m_game.IndexOf(&strategist), strategist.faceId, name);
    dialog.SetAdvice(advice);
    dialog.SetQuestion(question);
    dialog.SetFavourable(favourable);
    return dialog.DoModal() == orvik_plume::IDYES;
}

}  // namespace commands
