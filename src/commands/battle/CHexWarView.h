#pragma once
#include "commands/battle/IBattleLeaveQuestions.h"
#include "orvik_plume/CBaseView.h"

namespace commands {

class CBattleScreens;

// The main frame's view while a hex battle runs: the battle map with its panels. The battle's decisions
// are taken by the battle screens; the view hands them its activation, the map clicks and its frames.
class CHexWarView : public CBaseView {
public:
    explicit CHexWarView(CBattleScreens& screens) : m_screens(screens) {}

    void OnActivateView(bool activate) override;
    void OnFrame() override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t x, int32_t y) override;

    // The battle's own leave questions, for the menus over the view.
    IBattleLeaveQuestions& LeaveQuestions();

private:
    CBattleScreens& m_screens;
};

}  // namespace commands
