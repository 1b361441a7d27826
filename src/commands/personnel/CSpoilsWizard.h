#pragma once
#include "commands/lists/CCountryListCtrl.h"
#include "commands/lists/CGeneralListCtrl.h"
#include "commands/pickers/CColumnTabs.h"
#include "orvik_plume/CPropertyPage.h"
#include "orvik_plume/CPropertySheet.h"

class CRunningGame;
struct SInfluenceData;

namespace commands {

// The country page of the item recipient: every country of the receiving influence. It cannot be declined:
// Cancel is hidden and a right click does nothing; choosing a row goes on.
class CSpoilsCountryPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 279;
    static constexpr int32_t kListId = 1449;

    explicit CSpoilsCountryPage(CRunningGame& game);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCancel() override {}
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;
    bool OnSetActive() override;

    // The influence whose countries are offered; the current influence when none is set.
    void SetInfluence(const SInfluenceData* influence) { m_influence = influence; }
    SCountryData* GetChosen() const { return m_chosen; }

private:
    void GoOnWhenSelected();

    CRunningGame& m_game;
    CCountryListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::CountryTabs(1450, 1451)};
    SCountryData* m_chosen = nullptr;
    const SInfluenceData* m_influence = nullptr;
};

// The general page: every serving general of the chosen country, those who acted this turn and busy ones
// too. Backing out ends the wizard without a recipient.
class CSpoilsGeneralPage : public orvik_plume::CPropertyPage {
public:
    static constexpr uint32_t kPageKey = 281;
    static constexpr int32_t kListId = 1455;

    CSpoilsGeneralPage(CRunningGame& game, const CSpoilsCountryPage& countryPage);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCancel() override;
    void OnCommand(int32_t id) override;
    void OnSelChange(int32_t id) override;
    bool OnSetActive() override;

    SGeneralData* GetChosen() const { return m_chosen; }

private:
    void FinishWhenSelected();

    CRunningGame& m_game;
    const CSpoilsCountryPage& m_countryPage;
    CGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
    SGeneralData* m_chosen = nullptr;
};

// Chooses who receives a found item: a country of the influence, then one of its generals. DoModal ends with
// ID_WIZFINISH and a chosen general, or kBackedOut when the player backed out of the general page (the
// caller asks again).
class CSpoilsWizard : public orvik_plume::CPropertySheet {
public:
    static constexpr int32_t kSheetSlot = 72;
    static constexpr int32_t kBackedOut = 12323;

    explicit CSpoilsWizard(CRunningGame& game);

    CSpoilsCountryPage& CountryPage() { return m_country; }
    SGeneralData* GetChosen() const { return m_general.GetChosen(); }

private:
    CSpoilsCountryPage m_country;
    CSpoilsGeneralPage m_general;
};

// The item-found decision on the screens: one run of the wizard; null when no general was chosen.
SGeneralData* RunSpoilsWizard(CRunningGame& game, const SInfluenceData* influence);

}  // namespace commands
