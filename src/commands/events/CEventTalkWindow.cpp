/*
 * Takes the talk window away while an event dialog asks and brings it back afterwards, from the
 * state remembered in m_wasShown.
 */
#include "commands/events/CEventTalkWindow.h"

#include "app/screen/LayoutSlots.h"
#include "orvik_plume/IFrameworkHost.h"

namespace commands {

bool CEventTalkWindow::HideWhileAsking() {
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    // Read before hiding: a second call while the window is hidden would store false, and
    // RestoreAfterChoice would then do nothing.
    m_wasShown = host.IsLayoutVisible(LAYOUT_TALK);
    if (m_wasShown)
        host.ShowLayout(LAYOUT_TALK, false, false);
    return m_wasShown;
}

void CEventTalkWindow::RestoreAfterChoice() const {
    if (!m_wasShown)
        return;
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    host.ShowLayout(LAYOUT_TALK, true, false);
    host.ShowLayout(LAYOUT_INFO_LETTER, false, false);
}

void ShowLetterPanes(bool visible) { orvik_plume::GetFrameworkHost().ShowLayout(LAYOUT_INFO_LETTER, visible, false); }

}  // namespace commands
