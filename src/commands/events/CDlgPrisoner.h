#pragma once
#include "commands/events/CEventTalkWindow.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>

struct SGeneralData;

namespace commands {

// A captured messenger whose fate the ruler decides (layout PRISONER): employ him (free him, when he is a
// ruler) or kill him. A right click closes it with IDCANCEL and no choice.
class CDlgPrisoner : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 217;
    static constexpr int32_t kSlot = 88;
    enum EChoice : uint8_t { kNoChoice = 0, kEmployOrFree = 1, kKill = 2 };

    // rulerPrisoner: the prisoner rules an influence (he can only be freed).
    CDlgPrisoner(const SGeneralData* prisoner, bool rulerPrisoner);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;

    uint8_t GetChoice() const { return m_choice; }

private:
    uint8_t m_choice = kNoChoice;
    const SGeneralData* m_prisoner;
    // Partial: the prisoner's face (CWndKao in "FACE") waits for the screen manager to reach the prompts.
    bool m_rulerPrisoner;
    CEventTalkWindow m_talk;
};

}  // namespace commands
