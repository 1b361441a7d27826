#pragma once
#include "orvik_plume/CDialog.h"

#include <cstdint>

// A dialog that an editor view keeps open beside itself and steps once a frame: the view asks PumpInput
// with whether the dialog may be used now; the items' enables are applied when that changes (and on the
// first step after opening), then one input step runs and the clicked item's id comes back once (else -1).
class CEmbeddedDialog : public orvik_plume::CDialog {
public:
    explicit CEmbeddedDialog(int32_t layoutSlot) : CDialog(layoutSlot, 0) {}

    // Opens the dialog without a modal loop; false when its layout cannot be shown.
    bool Open();
    // Closes it at once, without a fade.
    void Close();
    bool IsOpen() const { return IsRunning(); }

    int32_t PumpInput(bool enable);
    // Makes the next PumpInput apply the enables again.
    void ForgetEnables() { m_applied = -1; }

    void OnCommand(int32_t id) override { m_result = id; }
    // An embedded dialog stays open: neither OK nor the right click ends it.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // Enables the items for the view's state; the default enables or disables every item.
    virtual void ApplyEnables(bool enable);
    // Runs once a step before the input, for dialogs that animate.
    virtual void BeforeInput() {}

    int32_t m_result = -1;

private:
    int32_t m_applied = -1;
};
