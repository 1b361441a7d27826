#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The scenario edit menu's rules on the editor's scenario copy: whether it may be saved, what the save
// buttons' help says, and whether the influence editor may open.

// The help line of a save button for a check code (0 passes): 1 no ruler 2230, 2 a ruling influence without
// country 2572, 3 an owned country without governor 2573, 4 a serving general without country 3105, 5 a
// serving general in another influence's country 3106, 6 a governor placed elsewhere 3107; when it passes,
// 2650 (save) or 2651 (save and end).
int32_t SaveHelpLine(int32_t checkCode, bool saveAndEnd);

// The save buttons' help for the scenario copy as it stands: the line of the first failing check, for codes
// 4 and 5 formatted with the general's name (the format gets the name as its one text). Empty when a name
// was needed and none was found.
std::string SaveHelpText(bool saveAndEnd, const std::function<std::string(int32_t)>& lineText);

// The generals sub-menu's allow flags (buttons 1-6) for the scenario's named generals and the registered
// generals: edit and delete need a general, the third button more than one, registering one needs room in
// the scenario (fewer than 999) and at least one registered general. A refused button's help line says why
// (-1 empty for the buttons that are never refused).
struct SGeneralMenuAllowed {
    bool button[6];
    int32_t disabledHelp[6];
};
SGeneralMenuAllowed GeneralMenuAllowed(int32_t scenarioGenerals, int32_t registeredGenerals);

// Whether the scenario copy passes every check.
bool CanSaveScenario();
// Whether the influence editor may open: an influence is active in the working copy, or a general of the
// scenario copy is alive at the start (born in the 98 years up to the start year, status 0-2).
bool CanEditInfluences();
