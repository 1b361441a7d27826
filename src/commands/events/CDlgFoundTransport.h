#pragma once
#include "commands/events/CEventTalkWindow.h"
#include "orvik_plume/CAutoDeleteDialog.h"

#include <cstdint>

namespace commands {

// Another ruler's transport found on the road through one of the ruler's states (layout FOUND_TRANSPORT):
// let it pass, rob it or catch its leader. Watching offers nothing.
class CDlgFoundTransport : public CAutoDeleteDialog {
public:
    static constexpr uint32_t kDialogKey = 246;
    static constexpr int32_t kSlot = 46;
    enum EChoice : int32_t { kLetPass = 0, kRob = 1, kCatch = 2 };

    CDlgFoundTransport();

    void SetText(const char* text);
    // A game without human rulers only shows the transport.
    void SetWatchOnly(bool watchOnly) { m_watchOnly = watchOnly; }

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;

    int32_t GetChoice() const { return m_choice; }

private:
    int32_t m_choice = kLetPass;
    char m_text[256] = {};
    CEventTalkWindow m_talk;
    bool m_watchOnly = false;
};

}  // namespace commands
