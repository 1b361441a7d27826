#pragma once
#include "commands/events/CEventTalkWindow.h"
#include "orvik_plume/CAutoDeleteDialog.h"

#include <cstdint>

namespace commands {

// Another ruler's messenger stopped in one of the ruler's states (layout FOUND_MESSENGER). He may let him
// pass at once, or read the letter first and then let him pass, take the letter or catch him: rob and catch
// exist only once the letter was read. Watching (a game without human rulers) shows the letter at once and
// offers nothing.
class CDlgFoundMessanger : public CAutoDeleteDialog {
public:
    static constexpr uint32_t kDialogKey = 245;
    static constexpr int32_t kSlot = 45;
    enum EChoice : int32_t { kLetPass = 0, kRobLetter = 1, kCatch = 2 };

    CDlgFoundMessanger();

    void SetText(const char* text);
    void SetWatchOnly(bool watchOnly) { m_watchOnly = watchOnly ? 1 : 0; }

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;

    int32_t GetChoice() const { return m_choice; }
    bool WasLetterRead() const { return m_letterRead != 0; }

private:
    void ReadLetter();
    void Choose(int32_t choice);

    char m_text[256] = {};
    int32_t m_watchOnly = 0;
    int32_t m_choice = kLetPass;
    uint8_t m_letterRead = 0;
    CEventTalkWindow m_talk;
};

}  // namespace commands
