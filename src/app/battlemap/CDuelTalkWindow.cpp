/*
 * Drives a duel's four talk windows by pane name in the host's talk slot. Opening looks the
 * windows up once and keeps their pointers, so it has to run before a talk can make a window
 * visible. Each talk record then fills and uncovers one window, leaving the others as they are,
 * until hiding covers all four and the slot.
 */
#include "app/battlemap/CDuelTalkWindow.h"

#include "data/SGeneralData.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"

#include <cstdio>
#include <cstring>
#include <string>

void CDuelTalkWindow::OpenDuelTalk() {
    plume::scl::CLayout* layout = m_host.GetTalkLayout();
    char name[32];
    for (int32_t w = 0; w < 4; ++w) {
        std::snprintf(name, sizeof name, "IMG_TALK%s", kWindowSuffixes[w]);
        m_windows[static_cast<size_t>(w)] = layout != nullptr ? layout->FindPane(name) : nullptr;
        if (m_windows[static_cast<size_t>(w)] != nullptr)
            m_windows[static_cast<size_t>(w)]->SetVisible(false);
    }
    m_host.ShowTalkSlot(true);
}

void CDuelTalkWindow::ShowDuelTalk(const SDuelTalk& talk) {
    // secondPair 1 with secondWindow 0 gives 2, hence suffix "10" and the panes IMG_TALK10,
    // LBL_TALK10_LINE1 and so on.
    const int32_t w = WindowOf(talk);
    const std::string suffix = kWindowSuffixes[w];
    if (talk.general != nullptr) {
        m_host.SetTalkFace(("IMG_TALK" + suffix + "_FACE").c_str(), talk.general->faceId, talk.generalNumber);
        // The record's name field is zero-terminated within its 13 bytes; a damaged one is cut there.
        const std::string general(talk.general->name, strnlen(talk.general->name, sizeof talk.general->name));
        m_host.SetTalkText(("LBL_TALK" + suffix + "_NAME").c_str(), general.c_str());
    }
    m_host.SetTalkText(("LBL_TALK" + suffix + "_LINE1").c_str(), talk.lines[0] != nullptr ? talk.lines[0] : "");
    m_host.SetTalkText(("LBL_TALK" + suffix + "_LINE2").c_str(), talk.lines[1] != nullptr ? talk.lines[1] : "");
    // The texts are set first, so the window does not appear with its former lines.
    if (plume::scl::CPaneBase* window = m_windows[static_cast<size_t>(w)]; window != nullptr)
        window->SetVisible(true);
    m_host.RedrawTalk();
}

void CDuelTalkWindow::HideDuelTalk() {
    for (plume::scl::CPaneBase* window : m_windows)
        if (window != nullptr)
            window->SetVisible(false);
    m_host.ShowTalkSlot(false);
}
