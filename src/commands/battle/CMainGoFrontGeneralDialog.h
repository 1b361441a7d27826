#pragma once
#include "commands/pickers/CColumnTabs.h"
#include "commands/requests/CHelpGeneralListCtrl.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <vector>

namespace commands {

// The generals who take the field beside the governor when the player's state is attacked (layout
// BUSYOU_02_MUL): the state's serving generals but the governor, a busy one listed in the busy colour and
// never ticked, up to eight ticked. It cannot be cancelled: Next ends it with IDOK and the ticked rows,
// none at all included; the governor goes in any case.
class CMainGoFrontGeneralDialog final : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 325;
    static constexpr int32_t kListId = 1286;
    static constexpr int32_t kNextId = 12324;
    static constexpr int32_t kMaximum = 8;

    CMainGoFrontGeneralDialog(CRunningGame& game, const SCountryData* country, const SGeneralData* governor);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override {}

    // The ticked candidates' positions in the state's list (the governor is 0) and their generals, in
    // candidate order (filled by Next).
    const std::vector<uint16_t>& GetPositions() const { return m_positions; }
    const std::vector<SGeneralData*>& GetChosen() const { return m_chosen; }
    CHelpGeneralListCtrl& List() { return m_list; }

private:
    void Next();

    CRunningGame& m_game;
    const SCountryData* m_country;
    const SGeneralData* m_governor;
    CHelpGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
    std::vector<uint16_t> m_positions;
    std::vector<SGeneralData*> m_chosen;
};

}  // namespace commands
