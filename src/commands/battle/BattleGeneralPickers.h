#pragma once
#include "commands/battle/BattleMenus.h"
#include "commands/battle/CBattleColumnTabs.h"
#include "commands/lists/CGeneralListCtrl.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CHexBattle;
class CScreenManager;

namespace commands {

// The columns of the battle's general lists.
inline constexpr uint32_t kBattleListColumns[] = {GCOL_NAME,     GCOL_INTELLECT, GCOL_POWER,    GCOL_CHARM,
                                                  GCOL_SOLDIERS, GCOL_LOYALTY,   GCOL_TRAINING, GCOL_ARMS};

// What the betrayal's gold offer asks: (caption, minimum, maximum, initial, placement row, value out) -> the
// keypad's result.
using BattleKeypad = std::function<int32_t(const std::string& caption, int32_t minimum, int32_t maximum,
                                           int32_t initial, int32_t place, int32_t& value)>;

// A general list raised inside a battle: the list with its two column tabs, Cancel (and Next where there is
// one) and the battle's header panel in place of the side panels while it runs.
class CBattleGeneralListDialog : public orvik_plume::CDialog {
public:
    static constexpr int32_t kListId = 1286;
    static constexpr int32_t kNextId = 12324;
    static constexpr uint32_t kSingleKey = 302;
    static constexpr uint32_t kMultipleKey = 327;

    struct SSpec {
        uint32_t dialogKey = kSingleKey;
        int32_t cancelId = orvik_plume::IDCANCEL;
        int messageLine = 0;  // the main message line while the list is open
    };

    CBattleGeneralListDialog(CHexBattle& battle, CScreenManager& screens, SSpec spec);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;

    CGeneralListCtrl& List() { return m_list; }
    int32_t GetTab() const { return m_tabs.Current(); }

protected:
    bool IsMultiple() const { return m_spec.dialogKey == kMultipleKey; }
    // Sets the columns and fills the rows.
    virtual void FillList() = 0;
    virtual void OnNext() {}
    // Ends with the result and puts the side panels back.
    void Finish(int32_t result);
    void ShowLine(int message);

    CHexBattle& m_battle;
    CScreenManager& m_screens;
    CGeneralListCtrl m_list;

private:
    SSpec m_spec;
    std::vector<orvik_plume::SDlgItemId> m_ids;
    CBattleColumnTabs m_tabs;
};

// The duellist, picked among the units of side 0 or 2 (rulers too) and confirmed by a question.
class CBattle1VS1GeneralDialog final : public CBattleGeneralListDialog {
public:
    CBattle1VS1GeneralDialog(CHexBattle& battle, CScreenManager& screens, uint8_t side, BattleQuestion ask);
    void OnSelChange(int32_t id) override;
    SGeneralData* GetChosen() const { return m_chosen; }

private:
    void FillList() override;

    uint8_t m_side;
    BattleQuestion m_ask;
    SGeneralData* m_chosen = nullptr;
};

// The enemy general offered gold to change sides: the units of side 2 (flag 0) or side 0 (flag 1) but their
// rulers; the gold offered comes from the keypad, 0 up to the maximum.
class CBattleBetrayGeneralDialog final : public CBattleGeneralListDialog {
public:
    CBattleBetrayGeneralDialog(CHexBattle& battle, CScreenManager& screens, uint8_t flag, int32_t maximum,
                               BattleKeypad keypad);
    void OnSelChange(int32_t id) override;
    SGeneralData* GetChosen() const { return m_chosen; }
    int32_t GetGold() const { return m_gold; }

private:
    void FillList() override;

    uint8_t m_flag;
    int32_t m_maximum;
    BattleKeypad m_keypad;
    SGeneralData* m_chosen = nullptr;
    int32_t m_gold = 0;
};

// The units of all four sides (an enemy hidden in a forest from the viewer left out), coloured by whether
// they fight on the viewer's side; choosing one shows his card when the viewer may see it.
class CBattleGeneralInfoDialog final : public CBattleGeneralListDialog {
public:
    CBattleGeneralInfoDialog(CHexBattle& battle, CScreenManager& screens, SGeneralData* viewer);
    void OnSelChange(int32_t id) override;

private:
    void FillList() override;
    void ShowCard(SGeneralData* general);

    SGeneralData* m_viewer;
};

// The battle state's idle generals sent to the front as reinforcements, ticked up to the room left on the
// defending side (10 units with the castle flag, else 9 generals besides the governor).
class CBattleGoFrontGeneralDialog final : public CBattleGeneralListDialog {
public:
    static constexpr int32_t kSideRoom = 10;
    static constexpr int32_t kRoomWithoutCastle = 9;

    CBattleGoFrontGeneralDialog(CHexBattle& battle, CScreenManager& screens, SCountryData* country, bool castle);
    void OnSelChange(int32_t id) override;

    // The ticked candidates' positions and generals, in candidate order (filled by Next).
    const std::vector<uint16_t>& GetPositions() const { return m_positions; }
    const std::vector<SGeneralData*>& GetChosen() const { return m_chosen; }
    int32_t GetMaximum() const { return m_maximum; }

private:
    void FillList() override;
    void OnNext() override;
    int32_t ComputeMaximum() const;
    void UpdateCount();

    SCountryData* m_country;
    bool m_castle;
    int32_t m_maximum = -1;
    std::vector<uint16_t> m_positions;
    std::vector<SGeneralData*> m_chosen;
};

}  // namespace commands
