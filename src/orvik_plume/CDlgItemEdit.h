#pragma once
#include "orvik_plume/CDlgItemBase.h"

namespace orvik_plume {

// A text field ("ED_" pane with its "_TXT" text child). A press on it opens the text input over the text
// pane, in name, reading or direct mode, and puts the entered text back.
class CDlgItemEdit : public CDlgItemBase {
public:
    CDlgItemEdit() : CDlgItemBase(DLGITEM_EDIT) {}

    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    bool EnableWindow(bool enable) override;
    void SetWindowText(const char* text) override;
    int GetWindowText(char* buffer, int size) const override;
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;

    void SetMaxLength(int32_t length) { m_maxLength = length; }
    int32_t GetMaxLength() const { return m_maxLength; }
    void SetInputModeName(bool on);
    void SetInputModeReading(bool on);
    void SetInputModeDirect(bool on);
    bool IsReadingMode() const { return m_reading; }
    bool IsDirectMode() const { return m_direct; }

    // The lines of a text-entry window over a text pane of the given height.
    static int32_t LinesForHeight(int32_t height);
    // The input method mode the window opens in: 2 reading, 0 direct, 1 otherwise.
    int32_t InputMode() const { return m_reading ? 2 : m_direct ? 0 : 1; }
    // Opens the text input over the text pane, runs it and takes its text (what a press does).
    void BeginTextEntry() override { RunTextEntry(nullptr); }
    void RunTextEntry(CDialog* dialog);
    // Whether the last text input was cancelled (a right click) rather than ended with its text.
    bool WasTextEntryCancelled() const { return m_cancelled; }

private:
    std::string m_text;
    int32_t m_maxLength = 0;
    bool m_reading = false;
    bool m_direct = true;
    bool m_name = false;
    bool m_cancelled = false;
};

}  // namespace orvik_plume
