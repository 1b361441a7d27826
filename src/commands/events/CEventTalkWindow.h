#pragma once

namespace commands {

// The talk window (a general's words) under an event dialog: hidden while the dialog asks when it was
// shown, shown again after the choice with the letter taken away.
class CEventTalkWindow {
public:
    // Hides the talk window when it is shown; true when it was.
    bool HideWhileAsking();
    // After a choice: the talk window back, the letter gone, when it had been shown.
    void RestoreAfterChoice() const;
    bool WasShown() const { return m_wasShown; }

private:
    bool m_wasShown = false;
};

// Shows or hides the letter panes (the letter screen's layout).
void ShowLetterPanes(bool visible);

}  // namespace commands
