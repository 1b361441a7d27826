#pragma once
#include "twitter/IBattleLeaveQuestions.h"

#include <cstdint>
#include <functional>

// The battle's leave questions as the program asks them from the overlay: the battle's own placed yes/no
// question with the battle's own lines, then the application's command, so that the frame pump unwinds the
// battle exactly as when the battle's menu leaves (the application stops the music and sound effects, clears
// the game-running flag and the turn phases, and hides the battle's layouts on its way to the title).
class CBattleLeaveQuestions : public IBattleLeaveQuestions {
public:
    static constexpr uint32_t kMsgReturnToTitle = 2422;
    static constexpr uint32_t kMsgQuitGame = 1984;
    static constexpr int32_t kPlacement = 26;  // the battle's safe question

    // The question (true for yes) and the command queue; by default the command screens' question and the
    // main loop's queue.
    using Ask = std::function<bool(const char* text, int32_t placement)>;
    using Post = std::function<void(uint32_t command)>;

    explicit CBattleLeaveQuestions(Ask ask = {}, Post post = {});

    void AskReturnToTitle() override;
    void AskQuitGame() override;

private:
    void AskThenPost(uint32_t line, uint32_t command);

    Ask m_ask;
    Post m_post;
};
