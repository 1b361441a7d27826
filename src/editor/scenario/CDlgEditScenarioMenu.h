#pragma once
#include "editor/kit/CEmbeddedDialog.h"

#include <string>

// The scenario edit menu (slot 130 EDIT_SCENARIO_MENU): the six area buttons, save, save and end, and end.
// The save buttons are offered only while the scenario passes its checks; hovering them names the first
// check that fails.
class CDlgEditScenarioMenu : public CEmbeddedDialog {
public:
    static constexpr int32_t kFirstId = 0x10000001;
    static constexpr int32_t kButtons = 9;
    enum EButton : int32_t {
        BUTTON_SETTINGS = 1, BUTTON_BGM, BUTTON_INFLUENCE, BUTTON_COUNTRY, BUTTON_GENERALS, BUTTON_ITEMS,
        BUTTON_SAVE, BUTTON_SAVE_END, BUTTON_END,
    };

    CDlgEditScenarioMenu();

    bool OnInitDialog() override;
    void OnRButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnRButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void SetHelpText(const std::string& text) { SetPaneText("TEXT_HELP", text.c_str()); }
    // The scenario's year and name over the menu.
    void ShowScenarioInfo(int32_t year, const char* name);
    bool IsButtonEnabled(int32_t button) const;

protected:
    void ApplyEnables(bool enable) override;

private:
    bool m_rightDown = false;
};
