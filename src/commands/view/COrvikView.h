#pragma once
#include "commands/delegation/DelegationCommand.h"
#include "commands/kit/CMenuDispatcher.h"
#include "commands/view/CDlgMainCommand.h"
#include "commands/view/COrvikViewBase.h"

#include <cstdint>

struct SCountryData;

namespace commands {

// The command view: the strategic map with the date and country panels and the ruler's command menu. While
// the rules' command phase waits for the current country's commands, each frame polls the menu, opens the
// sub-menus and runs the chosen command's handler, which runs its own dialogs and returns.
class COrvikView : public COrvikViewBase {
public:
    COrvikView(CRunningGame& game, CScreenManager& screens);
    ~COrvikView() override;

    void OnActivateView(bool activate) override;
    // After the switch: the date, the map's colours and the current country's panels.
    void OnAfterEnterView() override;
    void OnFrame() override;
    // The base's, then the faces and every figure of both country panels.
    void ClearInfoPanels() override;
    // Fills both country panels with a country's figures and notes it as the country shown (null: nothing).
    void ShowCountryPanels(SCountryData* country);

    // Message 61 (ruler, country number, country name) on the message line.
    void ShowTurnMessage();
    // One command of the tables, run as the dispatch would after its menu closed.
    void RunCommand(int32_t id);

    CDlgMainCommand& Menu() { return m_menu; }
    // What the menu was last polled with (the command phase), cleared when the view is activated.
    bool MenuEnabled() const { return m_menuEnabled; }
    CMenuDispatcher& Dispatcher() { return m_dispatch; }

private:
    void ActOnChosen(int32_t id);
    // Opens the sub-menu of a group (its check already passed) and acts on its result.
    void RunSubMenu(int32_t slot);
    void AfterSubMenuCancelled();
    bool SubMenuButtonEnabled(int32_t slot, int32_t id);
    void OnAdvice();
    void OnSave();
    // The misc menu's new game: back to the title after the question.
    void OnBackToTitle();

    CDlgMainCommand m_menu{false};
    CMenuDispatcher m_dispatch;
    uint8_t m_otherCountryInfo = 0;
    bool m_menuEnabled = false;
    CDelegationCommand m_delegation;
};

}  // namespace commands
