#pragma once

class CRunningGame;
class CScreenManager;
struct SWarEndScreen;
namespace sonel {
class IGameSoundService;
}

namespace commands {

// The rules' war-end screen shown on the war result screen: a full screen on the battle result layout (the
// outcome, and when lost the sides' line under it), the short one on the event layout with its picture.
void ShowWarResult(CRunningGame& game, CScreenManager& screens, sonel::IGameSoundService& sound,
                   const SWarEndScreen& screen);

}  // namespace commands
