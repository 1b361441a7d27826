/*
 * Builds the text of the editor's questions and shows its questions and notices as modal dialogs,
 * so each call returns only after the dialog has ended.
 */
#include "editor/kit/EditorQuestions.h"

#include "app/screen/CScreenManager.h"
#include "editor/kit/EditorIds.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/ICommonDialogs.h"
#include "orvik_plume/ShiftJis.h"

std::string JoinQuestionLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    // With 254 single-byte characters before a two-byte one, the cut falls at 254, as byte 255
    // would be half a character.
    constexpr size_t kMaxBytes = 255;
    text.resize(orvik_plume::ShiftJisPrefixLength(text.data(), text.size(), kMaxBytes));
    return text;
}

bool AskEditorQuestion(const std::string& text) {
    CCommonYesNoSafeDialog question(text.c_str(), editor_ids::kQuestionPlacement, false, false);
    return question.DoModal() == ICommonDialogs::IDYES;
}

void ShowEditorNotice(CScreenManager& screens, const std::string& text, bool autoClose) {
    // The cover goes up before the notice and comes down only after DoModal returns, so it lasts
    // as long as the notice.
    screens.ShowCover(editor_ids::kSlotCover);
    CCommonNotifyMessageDialog notice(text.c_str(), autoClose, true, 0, 0, false);
    notice.DoModal();
    screens.HideCover();
}
