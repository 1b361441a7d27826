#pragma once
#include "commands/lists/CGeneralListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "orvik_plume/CPropertyPage.h"
#include "orvik_plume/CPropertySheet.h"

namespace commands {

// The general list of the information commands (layout MOVE_BUSYOU_02): the generals of the default
// country, or in wander mode the ruler and his followers; Next shows the selected general's details.
class CGeneralInfoListPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 282;
    static constexpr int32_t kListId = 1455;

    CGeneralInfoListPage(CRunningGame& game, const SCountryData* country, bool wander);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    int32_t OnWizardNext() override;

    SGeneralData* GetSelected() const { return m_list.GetSelectedGeneral(); }
    CGeneralListCtrl& List() { return m_list; }
    const CGeneralListCtrl& List() const { return m_list; }

private:
    CRunningGame& m_game;
    const SCountryData* m_country;
    bool m_wander;
    CGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
};

// One general's details (layout MOVE_INFO_BUSHOU); Back returns to the list.
class CGeneralInfoDetailPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 278;

    CGeneralInfoDetailPage(CRunningGame& game, const CGeneralInfoListPage& list);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnCommand(int32_t id) override;

private:
    CRunningGame& m_game;
    const CGeneralInfoListPage& m_list;
};

// The general list command's wizard: the list page, then the detail page.
class CGeneralInfoWizard : public orvik_plume::CPropertySheet {
public:
    CGeneralInfoWizard(CRunningGame& game, const SCountryData* country, bool wander);

    CGeneralInfoListPage& ListPage() { return m_listPage; }

private:
    CGeneralInfoListPage m_listPage;
    CGeneralInfoDetailPage m_detailPage;
};

}  // namespace commands
