#pragma once
#include "commands/lists/CKingListCtrl.h"
#include "orvik_plume/CPropertyPage.h"

namespace commands {

// The ruler page of the diplomacy wizards (layout MOVE_KUNSYU): rulers by the list's flags; choosing a row
// goes on to the next page.
class CKingPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 297;
    static constexpr int32_t kListId = 1458;

    struct SSpec {
        uint32_t messageLine = 0;
        uint32_t flags = 0x14;
    };

    CKingPage(CRunningGame& game, SSpec spec);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    // Cancel (and a right click) ends the wizard with -1.
    void OnCancel() override;
    void OnSelChange(int32_t id) override;

    SInfluenceData* GetChosen() const { return m_chosen; }
    CKingListCtrl& List() { return m_list; }

private:
    CRunningGame& m_game;
    SSpec m_spec;
    CKingListCtrl m_list;
    SInfluenceData* m_chosen = nullptr;
};

}  // namespace commands
