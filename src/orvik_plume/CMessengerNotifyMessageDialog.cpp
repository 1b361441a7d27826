/*
 * Shows a talker's face, name and words, then waits for one of two endings. OnInitDialog fills the
 * panes and stamps the start time; OnFrame compares that stamp with the message wait, and
 * OnLButtonUp ends it early. Both lead to Close.
 */
#include "orvik_plume/CMessengerNotifyMessageDialog.h"

#include "orvik_plume/IMessageBoxServices.h"
#include "orvik_plume/MessageBoxPanes.h"

CMessengerNotifyMessageDialog::CMessengerNotifyMessageDialog(bool hideMessageLine, int32_t xOffset, int32_t yOffset)
    : CDialog(kDialogKey, nullptr, 0), m_xOffset(xOffset), m_yOffset(yOffset), m_hideMessageLine(hideMessageLine) {}

bool CMessengerNotifyMessageDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // Without message box services the face is skipped and the text still appears.
    if (orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices())
        services->ShowFace(GetLayoutSlot(), "FACE_STILL", m_faceCacheSlot, m_faceId);
    SetPaneText("TALKER_NAME", m_talkerName.c_str());
    SetPaneText("TALK_CONTENT", m_talkContent.c_str());
    m_startTicks = MessageBoxTicks();
    // Hidden only after the base setup succeeds; Close tests the same flag to undo it.
    if (m_hideMessageLine)
        Host().ShowLayout(kMessageLineSlot, false, false);
    orvik_plume::SSlotRect rect;
    // The offsets are relative to the dialog's current position, which stays unchanged if it
    // cannot be read.
    if (GetWindowRect(&rect))
        MoveWindow({rect.left + m_xOffset, rect.top + m_yOffset});
    return true;
}

void CMessengerNotifyMessageDialog::OnFrame(SMouseSnapshot* /*mouse*/) {
    if (MessageWaitPassedSince(m_startTicks))
        Close();
}

void CMessengerNotifyMessageDialog::OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) {
    CDialog::OnLButtonUp(flags, point);
    Close();
}

void CMessengerNotifyMessageDialog::Close() {
    // The message line comes back however the report closes, so that a click does not leave it hidden.
    if (m_hideMessageLine)
        Host().ShowLayout(kMessageLineSlot, true, false);
    EndDialog(orvik_plume::IDOK);
}
