#pragma once
#include "commands/lists/CCountryListCtrl.h"
#include "commands/lists/CGeneralListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "orvik_plume/CPropertyPage.h"
#include "orvik_plume/CPropertySheet.h"

#include <functional>

namespace commands {

class CCountryInfoWizard;

// The state list of the information commands (layout MOVE_KUNI_02): the ruler's own states with all their
// details, or every state as the player may see it. Choosing one finishes, or, for an unrevealed foreign
// state, goes on to the page that sends a general to look.
class CCountryInfoCListPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 280;
    static constexpr int32_t kListId = 1449;

    CCountryInfoCListPage(CRunningGame& game, CCountryInfoWizard& wizard);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;
    int32_t OnWizardNext() override;

    CCountryListCtrl& List() { return m_list; }

private:
    void Choose();

    CRunningGame& m_game;
    CCountryInfoWizard& m_wizard;
    CCountryListCtrl m_list;
    CColumnTabs m_tabs;
    bool m_shown = false;
};

// The general sent to inspect an unrevealed state (layout MOVE_BUSYOU_02): the current country's generals
// who have not acted and are idle; choosing one finishes.
class CCountryInfoGListPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 282;
    static constexpr int32_t kListId = 1455;

    CCountryInfoGListPage(CRunningGame& game, CCountryInfoWizard& wizard);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;

private:
    CRunningGame& m_game;
    CCountryInfoWizard& m_wizard;
    CGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
};

// The state list commands' wizard: the own-states list or the other-states list with its general page.
class CCountryInfoWizard : public orvik_plume::CPropertySheet {
public:
    CCountryInfoWizard(CRunningGame& game, bool otherStates, const SCountryData* defaultCountry);

    bool OtherStates() const { return m_otherStates; }
    bool GeneralPageUsed() const { return m_generalPageUsed; }
    void SetGeneralPageUsed(bool used) { m_generalPageUsed = used; }
    SCountryData* Chosen() const { return m_chosen; }
    void SetChosen(SCountryData* country) { m_chosen = country; }
    SGeneralData* ChosenGeneral() const { return m_general; }
    void SetChosenGeneral(SGeneralData* general) { m_general = general; }
    const SCountryData* DefaultCountry() const { return m_default; }
    CCountryInfoCListPage& StatePage() { return m_statePage; }

    // Selects a state on the main map (the command view gives its screen's selection).
    std::function<void(const SCountryData*)> selectOnMap;

private:
    bool m_otherStates;
    bool m_generalPageUsed = false;
    const SCountryData* m_default;
    SCountryData* m_chosen = nullptr;
    SGeneralData* m_general = nullptr;
    CCountryInfoCListPage m_statePage;
    CCountryInfoGListPage m_generalPage;
};

}  // namespace commands
