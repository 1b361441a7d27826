#pragma once
#include "commands/minimap/CScreenMiniMap.h"
#include "commands/minimap/CWndMiniMap.h"
#include "data/GameTables.h"
#include "orvik_plume/CDialog.h"

#include <string>
#include <utility>
#include <vector>

class CRunningGame;
class CScreenManager;

namespace commands {

// The information map (layout INFO_MAP): a state's battlefield on the battle map, laid where the layout's
// IMG_MAP lies, with the entry hexes of the state and of each neighbour numbered; the state with its
// governor and his face, and its neighbour lines. Back and Cancel end it with 12323.
class CDlgInfoMap : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 166;
    static constexpr int32_t kBackId = 1000;

    static constexpr int32_t kSlot = 50;

    CDlgInfoMap(CRunningGame& game, CScreenManager& screens, const SCountryData* country);

    // The neighbour lines of a state: number + 1 ("%2d") and name of each existing neighbour, in slot order
    // and without gaps.
    static std::vector<std::pair<std::string, std::string>> NeighbourLines(CRunningGame& game,
                                                                           const SCountryData* country);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnDestroy() override;
    void SetAlpha(int alpha) override;

    // The battle map's cells as the dialog drew them (the state's battlefield terrain).
    const CWndMiniMap::Cells& Cells() const { return m_cells; }

private:
    void ShowBattleField();
    // Numbers every hex of the shown battlefield through which the country's troops enter.
    void MarkStateHexes(uint8_t country);

    CRunningGame& m_game;
    CScreenManager& m_screens;
    const SCountryData* m_country;
    const SBattleFieldData* m_field = nullptr;
    CWndMiniMap::Cells m_cells{};
    CScreenMiniMap m_screenMap;
    CWndMiniMap m_miniMap;
};

}  // namespace commands
