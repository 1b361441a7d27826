#pragma once
#include "orvik_plume/CDialog.h"

#include <cstdint>

class CRunningGame;
struct SGeneralData;

namespace commands {

// The strategist's advice asked for with the advice command: his face, name and words (composed when the
// dialog opens, which marks the month as advised) and a close button, on its own window (STRATEGIST_HELP).
// DoModal gives 1601 (close) or 2.
class CAdviceStrategistDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 303;
    static constexpr int32_t kSlot = 92;
    static constexpr int32_t kCloseId = 1601;
    static constexpr uint32_t kCloseTextLine = 151;
    static constexpr int kOpenSe = 27;

    CAdviceStrategistDialog(CRunningGame& game, SGeneralData* strategist);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;

    uint8_t Mode() const { return m_mode; }

private:
    CRunningGame& m_game;
    SGeneralData* m_strategist;
    uint8_t m_mode = 0;
};

}  // namespace commands
