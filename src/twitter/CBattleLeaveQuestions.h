#pragma once
#include "commands/battle/IBattleLeaveQuestions.h"

#include <functional>

// The overlay's way to the hex battle's leave questions: passed through to the battle view on screen, so that
// the overlay's entries ask the very questions of the battle's own menu and leave the battle as it does. With
// no battle view current they do nothing.
class CBattleLeaveQuestions : public IBattleLeaveQuestions {
public:
    // The battle whose questions are asked; by default the main frame's current battle view's (null: none).
    using Finder = std::function<IBattleLeaveQuestions*()>;

    explicit CBattleLeaveQuestions(Finder current = {});

    // The main frame's current battle view's questions; null when no battle view is current.
    static IBattleLeaveQuestions* CurrentBattleView();

    void AskReturnToTitle() override;
    void AskQuitGame() override;

private:
    Finder m_current;
};
