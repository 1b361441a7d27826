/*
 * Hides the command screens on construction and brings them back once, either through an explicit
 * Restore or on destruction. The kind picks the set of layouts, and both directions must handle
 * the same set.
 */
#include "commands/kit/CCommandScope.h"

#include "app/IScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/kit/CommandPanels.h"

namespace commands {

CCommandScope::CCommandScope(IScreenManager& screens, EScopeKind kind) : m_screens(screens), m_kind(kind) {
    if (m_kind == EScopeKind::Panels) {
        HideMainCommandPanels(m_screens, true);
        return;
    }
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    m_screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
}

CCommandScope::~CCommandScope() { Restore(); }

void CCommandScope::Restore() {
    if (!m_open)
        return;
    // Cleared before anything is shown, so the destructor's later call does nothing.
    m_open = false;
    if (m_kind == EScopeKind::Panels) {
        ShowMainCommandPanels(m_screens, true);
        return;
    }
    m_screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
    m_screens.SetLayoutAlpha(LAYOUT_MAINCOMMAND_NEW, 255);
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
}

}  // namespace commands
