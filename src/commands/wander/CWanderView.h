#pragma once
#include "commands/kit/CMenuDispatcher.h"
#include "commands/view/CDlgMainCommand.h"
#include "commands/wander/WanderRules.h"
#include "commands/view/COrvikViewBase.h"

#include <cstdint>
#include <functional>
#include <string>

namespace commands {

// What the wander view asks of the screens; tests give scripted stand-ins, null runs the program's dialogs.
struct SWanderHooks {
    // A placed yes/no question (message line, placement); true for yes.
    std::function<bool(uint32_t line, int32_t placement)> ask;
    // The move's country choice: the destination, or null when cancelled.
    std::function<SCountryData*()> chooseDestination;
};

// The wandering ruler's view: the map with his panel (slot 38) and his location's panel (39), and his menu
// (37). While his turn waits for a command each frame polls the menu; wait, move, raising the banner and
// handing him to the computer end the turn.
class CWanderView : public COrvikViewBase {
public:
    CWanderView(CRunningGame& game, CScreenManager& screens, SWanderHooks hooks = {});
    ~CWanderView() override;

    void OnActivateView(bool activate) override;
    void OnAfterEnterView() override;
    void OnFrame() override;

    // The wandering ruler's command phase: the panels and the turn's line, then frames until a command ends
    // the turn.
    void RunTurn();
    bool IsTurnOpen() const { return m_turnOpen; }
    void EndTurn() { m_turnOpen = false; }

    void ShowWanderPanels(const SWanderSummary& summary);
    // The base's, then both faces and every text of the ruler's and the location's panels.
    void ClearInfoPanels() override;
    void ShowTurnMessage();

    // The commands of the menu, also run by tests.
    void OnWait();
    void OnMove();
    void OnRaiseBanner();
    void OnGeneralList();
    int32_t OnCountryInfo();
    void OnAppExit();
    // Hands rulers to the computer (the ruler choice); the turn ends when the wanderer is among them.
    void OnExitWithDelegation();
    void RunCommand(int32_t id);

    CDlgMainCommand& Menu() { return m_menu; }

private:
    bool Ask(uint32_t line, int32_t placement);
    SCountryData* ChooseDestination();
    void RunSubMenu(int32_t slot);
    void RestoreMenu();
    void UpdateWanderPanels();

    SWanderHooks m_hooks;
    CDlgMainCommand m_menu{true};
    CMenuDispatcher m_dispatch;
    bool m_turnOpen = true;
};

// The view that plays a human wandering ruler's turn, when the main frame shows one.
CWanderView* CurrentWanderView();

}  // namespace commands
