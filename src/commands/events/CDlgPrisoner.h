#pragma once
#include "commands/events/CEventTalkWindow.h"
#include "commands/faces/CWndKao.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <optional>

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
    // Shows the prisoner's face in the layout's "FACE" pane when the dialog opens (general and face numbers
    // as the face cache takes them). Without it the pane keeps its own picture.
    void ShowFace(CScreenManager& screens, uint16_t general, uint16_t face);

private:
    uint8_t m_choice = kNoChoice;
    const SGeneralData* m_prisoner;
    std::optional<CWndKao> m_face;
    uint16_t m_faceGeneral = CWndKao::kNoGeneral;
    uint16_t m_faceNumber = CWndKao::kNoFace;
    bool m_rulerPrisoner;
    CEventTalkWindow m_talk;
};

}  // namespace commands
