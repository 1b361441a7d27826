/*
 * Shows a notice in the battle or the common text style. The constructor picks the style and the
 * matching text pane, and OnInitDialog measures the text, places the box and starts the wait
 * clock. After that the frame step or a left release ends the dialog.
 */
#include "orvik_plume/CCommonNotifyMessageDialog.h"

#include "orvik_plume/IMessageBoxServices.h"
#include "orvik_plume/MessageBoxPanes.h"

CCommonNotifyMessageDialog::CCommonNotifyMessageDialog(const char* text, bool autoClose, bool centred,
                                                       int32_t anchored, int32_t /*ignored*/, bool twitterLayer)
    : CDialog(twitterLayer ? kTwitterSlot : kSlot, 0),
      m_text(text),
      m_autoClose(autoClose),
      m_centred(centred),
      m_anchored(anchored) {
    orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices();
    // The style is fixed here for the dialog's life; without message box services it is the common
    // one.
    m_battleStyle = services != nullptr && services->IsBattleViewCurrent();
    m_textPane.Assign(m_battleStyle ? "TEXT_BATTLE" : "TEXT_COMMON");
}

bool CCommonNotifyMessageDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    if (host.IsLayoutVisible(kMessageLineSlot)) {
        host.ShowLayout(kMessageLineSlot, false, false);
        m_hidMessageLine = true;
    }
    SetMessageBoxBackground(*this, kNoticeBackground);
    // Both panes are emptied first, so text left in the layout cannot appear beside the new
    // notice.
    SetPaneText("TEXT_COMMON", "");
    SetPaneText("TEXT_BATTLE", "");
    ShowPane("TEXT_COMMON", !m_battleStyle);
    ShowPane("TEXT_BATTLE", m_battleStyle);
    SMessageBoxSize size{};
    // Must run before the placement, which needs the size and extra line count found here.
    m_extraLines = LayoutMessageBox(*this, m_textPane.c_str(), m_text.c_str(),
                                    m_battleStyle ? EMessageBoxKind::NoticeBattle : EMessageBoxKind::Notice, &size);
    m_width = size.width;
    m_height = size.height;
    const SMessagePoint at = PlaceNotice(m_centred, m_anchored != 0, m_battleStyle, size, m_extraLines);
    MoveWindow({at.x, at.y});
    m_startTicks = MessageBoxTicks();
    return true;
}

void CCommonNotifyMessageDialog::OnFrame(SMouseSnapshot* /*mouse*/) {
    if (!m_autoClose)
        return;
    if (MessageWaitPassedSince(m_startTicks))
        EndDialog(orvik_plume::IDOK);
}

void CCommonNotifyMessageDialog::OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) {
    // The release closes the notice whether or not auto-close is on.
    CDialog::OnLButtonUp(flags, point);
    EndDialog(orvik_plume::IDOK);
}
