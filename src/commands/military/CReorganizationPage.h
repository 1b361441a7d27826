#pragma once
#include "commands/lists/CGeneralListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "data/SGeneralData.h"
#include "orvik_plume/CPropertyPage.h"

#include <cstddef>
#include <vector>

class CRunningGame;

namespace commands {

// The item ids of the soldier pages (layout MOVE_BUSYOU_02).
inline constexpr int32_t kSoldierListId = 1455;
inline constexpr int32_t kSoldierNextId = 12324;
inline constexpr int32_t kSoldierBackId = 12323;
inline constexpr int32_t kSoldierMaskId = 3041;
inline constexpr uint32_t kSoldierPageKey = 145;

// The distribution page of conscription and reorganisation: the player sets each unit's soldiers on the
// keypad, the live generals change at once, and soldiers taken out wait in the pool for another unit.
// Outside conscription the page keeps a copy of every general to restore on Cancel; in conscription the
// soldiers are already raised, so the page cannot be cancelled and keeps no copies. What is left in the pool
// on confirmation returns to the population.
class CReorganizationPage : public orvik_plume::CPropertyPage {
public:
    explicit CReorganizationPage(CRunningGame& game);
    // Conscripted soldiers still in the pool when the page goes without a confirmation (the unwinding of a
    // load) go back to the population rather than being lost.
    ~CReorganizationPage() override;

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCancel() override;
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;

    // Conscription hands the page its raised soldiers and the general who raised them.
    void StartConscription(int32_t pool, SGeneralData* acting);
    void SetActingGeneral(SGeneralData* acting) { m_acting = acting; }
    // At most this many saved copies can be made (stands in for running out of memory).
    void LimitSavedCopies(size_t count) { m_copyLimit = count; }

    int32_t Pool() const { return m_pool; }
    bool InConscription() const { return m_conscription != 0; }
    CGeneralListCtrl& List() { return m_list; }
    // One unit's soldiers set as the keypad's OK does.
    void SetUnitSoldiers(SGeneralData& general, int32_t soldiers);
    // The confirmation; true when the page ended.
    bool Confirm();

private:
    struct SSavedGeneral {
        SGeneralData* live;
        SGeneralData copy;
    };
    bool SaveCopies();
    void RestoreCopies();
    void ShowPool();
    void ReturnPoolToPopulation();

    CRunningGame& m_game;
    CGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
    int32_t m_lastValue = 0;
    int32_t m_minimum = 0;
    int32_t m_maximum = 10000;
    int32_t m_pool = 0;
    SGeneralData* m_selected = nullptr;
    SGeneralData* m_acting = nullptr;
    std::vector<SSavedGeneral> m_saved;
    size_t m_copyLimit = static_cast<size_t>(-1);
    uint8_t m_conscription = 0;
    bool m_settled = false;
};

}  // namespace commands
