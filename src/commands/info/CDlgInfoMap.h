#pragma once
#include "data/GameTables.h"
#include "orvik_plume/CDialog.h"

#include <string>
#include <utility>
#include <vector>

class CRunningGame;

namespace commands {

// The information map (layout INFO_MAP): a state with its governor and its neighbours. Back and Cancel end
// it with 12323.
// Partial: the state's battle-map terrain, the mini-map, the marked entry hexes and the governor's face are
// not drawn yet; the dialog shows the texts only.
class CDlgInfoMap : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 166;
    static constexpr int32_t kBackId = 1000;

    CDlgInfoMap(CRunningGame& game, const SCountryData* country);

    // The neighbour lines of a state: number + 1 ("%2d") and name of each existing neighbour, in slot order
    // and without gaps.
    static std::vector<std::pair<std::string, std::string>> NeighbourLines(CRunningGame& game,
                                                                           const SCountryData* country);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;

private:
    CRunningGame& m_game;
    const SCountryData* m_country;
};

}  // namespace commands
