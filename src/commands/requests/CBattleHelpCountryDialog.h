#pragma once
#include "commands/lists/CCountryListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "commands/requests/HelpRequestKind.h"
#include "orvik_plume/CDialog.h"

#include <span>

namespace commands {

// The first step of a request for help: which of the helper's states sends generals (layout KUNI_02). A
// chosen row ends it with IDOK; refusing (Back or a right click) is confirmed first and ends it with
// IDCANCEL, while No keeps the list open.
class CBattleHelpCountryDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 287;
    static constexpr int32_t kSlot = 81;
    static constexpr int32_t kListId = 1449;
    static constexpr int32_t kNextId = 12324;

    // offered: the states the rules allow (empty: every state of the helper that can help).
    CBattleHelpCountryDialog(CRunningGame& game, EHelpRequest request, const SInfluenceData* helper,
                             std::span<SCountryData* const> offered);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;

    SCountryData* GetChosen() const { return m_chosen; }
    CCountryListCtrl& List() { return m_list; }

private:
    CRunningGame& m_game;
    SCountryData* m_chosen = nullptr;
    const SInfluenceData* m_helper;
    CCountryListCtrl m_list;
    int32_t m_tab = -1;
    const SHelpRequestKind& m_kind;
    std::span<SCountryData* const> m_offered;
    CColumnTabs m_tabs{CColumnTabs::CountryTabs()};
};

// An ally under attack asks for protection.
class CBattleProtectCountryDialog : public CBattleHelpCountryDialog {
public:
    CBattleProtectCountryDialog(CRunningGame& game, const SInfluenceData* helper,
                                std::span<SCountryData* const> offered)
        : CBattleHelpCountryDialog(game, EHelpRequest::Protect, helper, offered) {}
};

// The joint-front partner's attack calls the ruler in.
class CBattleTogetherCountryDialog : public CBattleHelpCountryDialog {
public:
    CBattleTogetherCountryDialog(CRunningGame& game, const SInfluenceData* helper,
                                 std::span<SCountryData* const> offered)
        : CBattleHelpCountryDialog(game, EHelpRequest::Together, helper, offered) {}
};

}  // namespace commands
