#pragma once
#include "commands/minimap/CScreenMiniMap.h"
#include "commands/minimap/CWndMiniMap.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>

class CRunningGame;
class CScreenManager;
struct SBattleFieldData;
struct SCountryData;

namespace commands {

// The fortress site picker (layout BUILD_FORTRESS): the current state's battlefield on the battle map; the
// player clicks a hex and confirms. Plain, forest and low mountain take a fort; any other hex is refused
// and the dialog stays open. IDOK leaves the working map with the fort for the command to store.
class CDlgBuildFortress : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 183;
    static constexpr int32_t kSlot = 42;
    static constexpr uint8_t kFortTerrain = 5;

    CDlgBuildFortress(CRunningGame& game, CScreenManager& screens, const SCountryData& country,
                      const SBattleFieldData& field);

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnOK() override;
    void OnCommand(int32_t id) override;
    void SetAlpha(int alpha) override;

    // Picks the hex (as a click on it does) and answers the confirmation.
    void PickHex(int32_t column, int32_t row, bool confirm);
    const CWndMiniMap::Cells& WorkingMap() const { return m_working; }

private:
    void ShowPrompt(uint32_t line);
    // The entry hexes of each neighbouring state, numbered with its state number.
    void MarkNeighbourEntries();

    CRunningGame& m_game;
    CScreenManager& m_screens;
    const SCountryData& m_country;
    const SBattleFieldData& m_field;
    CWndMiniMap::Cells m_working{};
    CScreenMiniMap m_screenMap;
    CWndMiniMap m_miniMap;
    uint64_t m_openedAt = 0;
};

// Stores the fortress site picker's working map into the country's battlefield terrain.
void StoreFortressMap(SBattleFieldData& field, const CWndMiniMap::Cells& cells);

}  // namespace commands
