/*
 * Leads from activation through the content scan to the opening command. OnRenderFrame moves the
 * atomic step through 1, 2, 3, 4, 7 and 8, while OnFrame reads it and runs the scan's main-thread
 * work from step 3 on.
 */
#include "app/program/CStartupDLCFrame.h"

#include "app/util/AppTypes.h"
#include "services/IContentScan.h"

#include <utility>

CStartupDLCFrame::CStartupDLCFrame(IContentScan* scan, CommandPoster post, QuitRequest quit)
    : m_scan(scan), m_post(std::move(post)), m_quit(std::move(quit)) {}

void CStartupDLCFrame::OnActivateView(bool activate) {
    if (activate)
        m_step.store(1);
}

void CStartupDLCFrame::OnRenderFrame() {
    const bool registry = m_scan != nullptr && m_scan->HasRegistry();
    switch (m_step.load()) {
    case 1:
        if (registry)
            m_scan->Wake();
        m_step.store(2);
        break;
    case 2:
        if (!registry || m_scan->IsIdle())
            m_step.store(3);
        break;
    case 3: m_step.store(4); break;
    case 4: m_step.store(7); break;
    case 7:
        // Step 8 has no case, so later frames post nothing more; another activation starts again
        // from 1.
        m_step.store(8);
        if (m_post)
            m_post(ID_CMD_OPENING, 0);
        break;
    default: break;
    }
}

void CStartupDLCFrame::OnFrame() {
    if (m_step.load() >= 3 && m_scan != nullptr && m_scan->HasRegistry() && m_scan->IsIdle())
        m_scan->RunMainThreadWork();
}

bool CStartupDLCFrame::CanCloseFrame() { return !m_quit || m_quit(); }
