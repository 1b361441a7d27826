#pragma once
#include "commands/pickers/CGeneralChoiceDialog.h"

namespace commands {

// The gold reward's general choice: choosing a row opens the keypad for the amount inside the dialog. An
// amount below 1 (a cancelled keypad included) ends the dialog as cancelled.
class CRewardGoldDialog : public CGeneralChoiceDialog {
public:
    static constexpr uint32_t kMessageLine = 1798;
    static constexpr uint32_t kKeypadMessageLine = 1799;
    static constexpr uint32_t kKeypadCaptionLine = 1776;

    CRewardGoldDialog(CRunningGame& game, int32_t maximum);

    bool OnInitDialog() override;
    void OnSelChange(int32_t id) override;

    int32_t GetAmount() const { return m_amount; }
    int32_t GetMaximum() const { return m_maximum; }

private:
    void ShowCancel(bool show);

    int32_t m_amount = 0;
    int32_t m_maximum = 0;
};

}  // namespace commands
