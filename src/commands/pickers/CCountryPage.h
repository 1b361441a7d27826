#pragma once
#include "commands/lists/CCountryListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "orvik_plume/CPropertyPage.h"

#include <functional>

namespace commands {

// The country page of the command wizards (layout MOVE_KUNI): the countries of a filter mode; choosing a
// row selects the country on the map and goes on to the next page.
class CCountryPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 279;
    static constexpr int32_t kListId = 1449;

    struct SSpec {
        uint32_t captionLine = 1773;
        uint32_t messageLine = 0;
        int32_t mode = 0;
        const SCountryData* reference = nullptr;  // null: the current country
        bool wanderTabs = false;                  // the wander page's second tab pictures
        std::function<void(const SCountryData*)> selectOnMap;
    };

    CCountryPage(CRunningGame& game, SSpec spec, uint32_t pageKey = kPageKey);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    // Cancel (and a right click) ends the wizard with -1.
    void OnCancel() override;
    void OnSelChange(int32_t id) override;

    SCountryData* GetChosen() const { return m_chosen; }
    CCountryListCtrl& List() { return m_list; }

private:
    CRunningGame& m_game;
    SSpec m_spec;
    CCountryListCtrl m_list;
    CColumnTabs m_tabs;
    SCountryData* m_chosen = nullptr;
};

}  // namespace commands
