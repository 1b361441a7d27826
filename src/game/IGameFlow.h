#pragma once

// How the rules end the running game.
class IGameFlow {
public:
    virtual ~IGameFlow() = default;

    // After the victory ending: posts ID_CMD_ENDING and returns.
    virtual void PostEnding() = 0;
    // Posts ID_CMD_RETURN_TO_TITLE and pumps frames until the resulting unwind: never returns normally.
    virtual void ReturnToTitle() = 0;
};
