#pragma once
#include "commands/events/CEventTalkWindow.h"
#include "orvik_plume/CAutoDeleteDialog.h"

#include <cstdint>
#include <functional>

namespace commands {

// A letter from another ruler reaches the ruler (layout SECRET_LETTER): accept, refuse, or catch the
// messenger. Letter mode 1 offers only accepting, mode 2 nothing; watching offers nothing.
class CDlgSecretLetter : public CAutoDeleteDialog {
public:
    static constexpr uint32_t kDialogKey = 244;
    static constexpr int32_t kSlot = 35;
    enum EChoice : int32_t { kAccept = 0, kRefuse = 1, kCatch = 2 };

    explicit CDlgSecretLetter(uint32_t dialogKey = kDialogKey);

    void SetText(const char* text);
    void SetLetterMode(int32_t mode) { m_letterMode = mode; }
    void SetWatchOnly(bool watchOnly) { m_watchOnly = watchOnly; }
    // Whether a sound effect is playing; unset asks the program's sound service (none: nothing plays).
    void SetSoundCheck(std::function<bool(int)> isSePlaying) { m_isSePlaying = std::move(isSePlaying); }

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;

    int32_t GetAnswer() const { return m_answer; }

private:
    char m_text[256] = {};
    int32_t m_answer = kAccept;
    int32_t m_letterMode = 0;
    CEventTalkWindow m_talk;
    bool m_watchOnly = false;
    std::function<bool(int)> m_isSePlaying;
};

}  // namespace commands
