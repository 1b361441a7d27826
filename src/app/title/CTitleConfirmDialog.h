#pragma once
#include "app/title/CInitGeneralCGListCtrl.h"
#include "app/title/SNewGameChoice.h"
#include "orvik_plume/CDialog.h"

#include <functional>

// The confirmation before a new game (slot 103 SCENARIO_CONFIRM): the chosen scenario and rulers, the game
// level and whether to watch battles. OK ends with 1; Scenario and Rulers end with 2 and choice 1 or 2;
// Cancel asks whether to go back to the title and, on Yes, ends with 2 and choice 0.
// The chosen rulers show as face tiles with their names (item 1629 "CGNLIST_KING"), in the order chosen.
// The level and the watch flag are changed in the choice; whoever runs the dialog reads them from the option
// data before and keeps them there after (the program's title host), and the watch toggle reaches the option
// flags at once through SetWatch.
class CTitleConfirmDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 314;
    static constexpr int32_t kOkId = 1627;
    static constexpr int32_t kCancelId = 101;
    static constexpr int32_t kScenarioId = 1628;
    static constexpr int32_t kRulersId = 1618;
    static constexpr int32_t kLevelId = 1614;
    static constexpr int32_t kWatchId = 1592;
    static constexpr int32_t kModeId = 1462;
    static constexpr int32_t kKingsId = 1629;
    static constexpr uint32_t kBackToTitleLine = 2502;
    static constexpr int32_t kBackToTitlePlacement = 38;
    static constexpr uint32_t kWatchLine = 808;
    static constexpr uint32_t kNoWatchLine = 546;
    static constexpr uint32_t kFirstLevelLine = 809;

    enum EChoice : int32_t { CHOICE_TITLE = 0, CHOICE_SCENARIO = 1, CHOICE_RULERS = 2 };

    // Asks a yes/no question (message line, placement); true for Yes.
    using Ask = std::function<bool(uint32_t line, int32_t placement)>;
    // Watch battles in the option flags.
    using SetWatch = std::function<void(bool watch)>;

    CTitleConfirmDialog(SNewGameChoice& choice, Ask ask, SetWatch setWatch);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;

    int32_t GetChoice() const { return m_choice; }
    const CInitGeneralCGListCtrl& Kings() const { return m_kings; }
    // The level after level: 1 -> 2 -> 3 -> 1.
    static int32_t NextLevel(int32_t level) { return level >= 3 || level < 1 ? 1 : level + 1; }

private:
    void ShowLevelAndWatch();
    void ShowCancelGroup(bool show);
    void FillKings();

    SNewGameChoice& m_game;
    Ask m_ask;
    SetWatch m_setWatch;
    int32_t m_choice = CHOICE_TITLE;
    CInitGeneralCGListCtrl m_kings;
};
