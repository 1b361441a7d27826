#pragma once
#include "commands/pickers/CColumnTabs.h"
#include "commands/requests/CHelpGeneralListCtrl.h"
#include "commands/requests/HelpRequestKind.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <span>
#include <vector>

namespace commands {

// The second step of a request for help: the generals the chosen state sends (layout BUSYOU_02_MUL), up to
// the request's maximum. Next ends it with IDOK and the ticked candidates' positions; Back ends it with
// 12323 so that the caller asks for the state again; refusing is confirmed first and ends it with IDCANCEL.
class CBattleHelpGeneralDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 325;
    static constexpr int32_t kSlot = 83;
    static constexpr int32_t kListId = 1286;
    static constexpr int32_t kNextId = 12324;
    static constexpr int32_t kBackId = 12323;

    // candidates: the state's serving generals after the governor, in the rules' order; a row's position is
    // its candidate's place in that order.
    CBattleHelpGeneralDialog(CRunningGame& game, EHelpRequest request, const SCountryData* country,
                             std::span<SGeneralData* const> candidates);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCancel() override;
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;

    // The ticked candidates' positions, in candidate order (filled by Next).
    const std::vector<uint16_t>& GetPositions() const { return m_positions; }
    int32_t GetMaximum() const { return m_maximum; }
    const SCountryData* GetCountry() const { return m_country; }
    CHelpGeneralListCtrl& List() { return m_list; }

private:
    void Next();
    void UpdateNext();

    std::vector<uint16_t> m_positions;
    const SCountryData* m_country;
    CHelpGeneralListCtrl m_list;
    int32_t m_tab = -1;
    int32_t m_maximum = -1;
    const SHelpRequestKind& m_kind;
    std::span<SGeneralData* const> m_candidates;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
};

// The generals sent to protect an ally.
class CBattleProtectGeneralDialog : public CBattleHelpGeneralDialog {
public:
    CBattleProtectGeneralDialog(CRunningGame& game, const SCountryData* country,
                                std::span<SGeneralData* const> candidates)
        : CBattleHelpGeneralDialog(game, EHelpRequest::Protect, country, candidates) {}
};

// The generals sent to join the partner's attack.
class CBattleTogetherGeneralDialog : public CBattleHelpGeneralDialog {
public:
    CBattleTogetherGeneralDialog(CRunningGame& game, const SCountryData* country,
                                 std::span<SGeneralData* const> candidates)
        : CBattleHelpGeneralDialog(game, EHelpRequest::Together, country, candidates) {}
};

}  // namespace commands
