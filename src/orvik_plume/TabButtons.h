#pragma once
#include <cstdint>
#include <vector>

namespace orvik_plume {

class CDialog;

// The colour of the tab that is shown, bright against the dark colours the layouts give the others.
inline constexpr uint32_t kCurrentTabColour = 0xFF8A6A2Eu;

// Tab buttons over one view, each drawn in its pane's own colours: the current tab is disabled (pressing
// it again changes nothing) and drawn in kCurrentTabColour, the others are enabled in idleColour (their
// layout's colour). A disabled button shows no look of its own here, so without the colour the current
// tab could not be told from the others. Labels inside the tabs keep their text colour; ids the dialog
// does not hold are skipped.
void ShowCurrentTab(CDialog& dialog, const std::vector<int32_t>& tabIds, int32_t currentId, uint32_t idleColour);

}  // namespace orvik_plume
