#pragma once
#include "commands/lists/CGeneralListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "orvik_plume/CPropertyPage.h"

#include <vector>

namespace commands {

// The general page of the command wizards (layout MOVE_BUSYOU): the general list with its tabs; choosing a
// row goes on to the next page, Cancel ends the wizard with -1.
class CGeneralPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 281;
    static constexpr int32_t kListId = 1455;

    struct SSpec {
        uint32_t messageLine = 0;
        const SCountryData* country = nullptr;  // null: the current country
        uint32_t filter = 0x61;
        std::vector<uint32_t> highlight;
        int32_t firstTab = 0;
    };

    CGeneralPage(CRunningGame& game, SSpec spec, uint32_t pageKey = kPageKey);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    // Cancel (and a right click) ends the wizard with -1.
    void OnCancel() override;
    void OnSelChange(int32_t id) override;

    SGeneralData* GetChosen() const { return m_chosen; }
    CGeneralListCtrl& List() { return m_list; }

private:
    CRunningGame& m_game;
    SSpec m_spec;
    CGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
    SGeneralData* m_chosen = nullptr;
};

}  // namespace commands
