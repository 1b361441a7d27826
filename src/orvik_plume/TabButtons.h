#pragma once
#include <cstdint>
#include <initializer_list>

namespace orvik_plume {

class CDialog;

// The colour of the tab that is shown: a warm gold against the slate of the others, with their labels
// kept as they are.
inline constexpr uint32_t kCurrentTabColour = 0xFF8A6A2Eu;

// Tab buttons over one view, each drawn in its pane's own colours: the current tab is disabled (pressing
// it again changes nothing) and drawn in kCurrentTabColour, the others are enabled in idleColour (their
// layout's colour). A disabled button shows no look of its own here, so without the colour the current
// tab could not be told from the others. Labels inside the tabs keep their text colour; ids the dialog
// does not hold are skipped.
void ShowCurrentTab(CDialog& dialog, std::initializer_list<int32_t> tabIds, int32_t currentId, uint32_t idleColour);

}  // namespace orvik_plume
