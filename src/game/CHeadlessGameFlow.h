#pragma once
#include "game/CGameUnwind.h"
#include "game/IGameFlow.h"

// The end of a headless game: the ending is counted, the return to the title unwinds at once.
class CHeadlessGameFlow : public IGameFlow {
public:
    void PostEnding() override { ++endingsPosted; }
    void ReturnToTitle() override {
        ++returnsToTitle;
        throw CGameEnded();
    }

    // Thrown by ReturnToTitle: the game has ended and the rules were unwound.
    class CGameEnded : public CGameUnwind {
    public:
        const char* what() const noexcept override { return "game ended"; }
    };

    int endingsPosted = 0;
    int returnsToTitle = 0;
};
