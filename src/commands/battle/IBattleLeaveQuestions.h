#pragma once

// The hex battle's two ways out, offered by the battle's own menu and by the overlay's small menu while the
// computer plays every ruler. Each asks first; on no nothing changes and the battle goes on.
class IBattleLeaveQuestions {
public:
    virtual ~IBattleLeaveQuestions() = default;
    // Back to the title: the game ends, unmodified, and play returns to the title screen.
    virtual void AskReturnToTitle() = 0;
    // The program closes.
    virtual void AskQuitGame() = 0;
};
