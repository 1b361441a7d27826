#include "twitter/CBattleLeaveQuestions.h"

#include "app/program/MainLoop.h"
#include "app/util/AppTypes.h"
#include "commands/kit/CommandQuestions.h"
#include "orvik_plume/IFrameworkHost.h"

#include <string>

#include <utility>

CBattleLeaveQuestions::CBattleLeaveQuestions(Ask ask, Post post) : m_ask(std::move(ask)), m_post(std::move(post)) {
    if (!m_ask)
        m_ask = [](const char* text, int32_t placement) { return commands::AskYesNo(text, placement); };
    if (!m_post)
        m_post = [](uint32_t command) { PostCommand(command, 0); };
}

void CBattleLeaveQuestions::AskThenPost(uint32_t line, uint32_t command) {
    const std::string text = orvik_plume::GetFrameworkHost().GetMessageText(static_cast<int32_t>(line));
    if (m_ask(text.c_str(), kPlacement))
        m_post(command);
}

// The menu runs inside a frame of the battle's own waits: the posted command is taken by the next frame,
// which unwinds the battle to the main loop.
void CBattleLeaveQuestions::AskReturnToTitle() { AskThenPost(kMsgReturnToTitle, ID_CMD_RETURN_TO_TITLE); }

void CBattleLeaveQuestions::AskQuitGame() { AskThenPost(kMsgQuitGame, ID_CMD_QUIT_GAME); }
