/*
 * Turns the state of the scenario copy into what the edit menu allows and says. The save help and
 * the save permission both rest on CheckScenario, so a refused save and its help line agree. The
 * generals menu depends on two counts passed in, while the influence check reads the working data
 * first and then the scenario's generals.
 */
#include "editor/scenario/ScenarioMenuRules.h"

#include "data/ScenarioCheck.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "orvik_plume/CheckedPrintf.h"

int32_t SaveHelpLine(int32_t checkCode, bool saveAndEnd) {
    switch (checkCode) {
    case 0: return saveAndEnd ? 2651 : 2650;
    case 1: return 2230;
    case 2: return 2572;
    case 3: return 2573;
    case 4: return 3105;
    case 5: return 3106;
    case 6: return 3107;
    default: return -1;
    }
}

std::string SaveHelpText(bool saveAndEnd, const std::function<std::string(int32_t)>& lineText) {
    const SGeneralData* general = nullptr;
    const int32_t code = CheckScenario(&general);
    const std::string line = lineText(SaveHelpLine(code, saveAndEnd));
    // Codes 4 and 5 have a line with a place for the general's name; other lines are returned
    // unformatted.
    if (code != 4 && code != 5)
        return line;
    if (general == nullptr)
        return {};
    char text[512];
    orvik_plume::CheckedPrintf(text, sizeof(text), line.c_str(), static_cast<const char*>(general->name));
    return text;
}

SGeneralMenuAllowed GeneralMenuAllowed(int32_t scenarioGenerals, int32_t registeredGenerals) {
    // No general (2335), too few for a family (2595); registering: none registered (2237), else the
    // default help while there is room (2328), else the scenario is full (2336).
    const int32_t registerHelp = registeredGenerals <= 0 ? 2237 : scenarioGenerals < 999 ? 2328 : 2336;
    // Both arrays run in button order. With 1 scenario general and 0 registered, buttons 4 and 5
    // are refused with 2595 and 2237.
    SGeneralMenuAllowed allowed{{true, scenarioGenerals > 0, scenarioGenerals > 0, scenarioGenerals > 1,
                                 scenarioGenerals < 999 && registeredGenerals > 0, true},
                                {-1, 2335, 2335, 2595, registerHelp, -1}};
    return allowed;
}

bool CanSaveScenario() { return CheckScenario() == 0; }

bool CanEditInfluences() {
    if (CountActiveInfluences() > 0)
        return true;
    const int32_t start = GetScenarioStartYear();
    for (uint32_t number = 0; number < 999; ++number) {
        SGeneralData general{};
        if (!GetScenarioGeneral(number, general))
            break;
        // With a start year of 200, birth years 102 to 200 pass, both ends included.
        if (general.birthYear <= start && general.birthYear >= start - 98 && general.status <= 2)
            return true;
    }
    return false;
}
