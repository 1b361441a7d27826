/*
 * Sets up the advice window first and asks its question later from the frame handler, so that the
 * nested yes/no dialog opens over a face and words already in place and its answer becomes this
 * dialog's result.
 */
#include "commands/advice/CAdviceWithYesNoDialog.h"

#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/IMessageBoxServices.h"

namespace commands {

bool CAdviceWithYesNoDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    Host().PlaySe(m_favourable ? kFavourableSe : kUnfavourableSe);
    if (orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices())
        services->ShowFace(GetLayoutSlot(), "FACE_STILL", m_general, m_face);
    SetPaneTextPlain("TALKER_NAME", m_name.c_str());
    SetPaneTextPlain("TALK_CONTENT", m_advice.c_str());
    m_frames = 0;
    return true;
}

void CAdviceWithYesNoDialog::OnFrame(SMouseSnapshot*) {
    ++m_frames;
    // The test is for equality, so frame 5 alone opens the question and frames counted from 6 on
    // return here.
    if (m_frames != kQuestionFrame)
        return;
    CCommonYesNoSafeDialog question(m_question.c_str(), kQuestionPlacement, false, false);
    const int32_t answer = question.DoModal();
    EndDialog(answer);
    StopRunning(answer);
}

}  // namespace commands
