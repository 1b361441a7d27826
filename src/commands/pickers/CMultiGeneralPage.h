#pragma once
#include "commands/lists/CGeneralListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "orvik_plume/CPropertyPage.h"

#include <cstdint>
#include <vector>

namespace commands {

// The page that picks several generals (layout MOVE_BUSYOU_MULTI): rows are ticked up to a maximum; Next
// is enabled while at least one is ticked and hands over the ticked candidates' positions in candidate
// order.
class CMultiGeneralPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 322;
    static constexpr int32_t kListId = 1455;
    static constexpr int32_t kNextId = 12324;

    struct SSpec {
        uint32_t captionLine = 1774;
        uint32_t messageLine = 0;
        const SCountryData* country = nullptr;  // null: the current country
        uint32_t filter = 0x61;
        int32_t maximum = 5;
    };

    CMultiGeneralPage(CRunningGame& game, SSpec spec, uint32_t pageKey = kPageKey);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    // Cancel (and a right click) ends the wizard with -1.
    void OnCancel() override;
    void OnSelChange(int32_t id) override;
    int32_t OnWizardNext() override;

    // The chosen candidates' positions, in candidate order (filled by Next).
    const std::vector<uint16_t>& GetPositions() const { return m_positions; }
    CGeneralListCtrl& List() { return m_list; }
    void SetMaximum(int32_t maximum) { m_spec.maximum = maximum; }

private:
    void UpdateNext();

    CRunningGame& m_game;
    SSpec m_spec;
    CGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
    std::vector<uint16_t> m_positions;
};

}  // namespace commands
