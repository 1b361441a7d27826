#pragma once
#include "commands/military/CReorganizationPage.h"
#include "orvik_plume/CPropertySheet.h"

#include <cstdint>

class CRunningGame;

namespace commands {

// The first page of conscription: choosing a row asks on the keypad how many hundreds to raise; the
// soldiers are raised at once. One serving general takes them straight into his unit, an amount that fills
// every unit fills them, otherwise the distribution page hands them out.
class CConscriptionGeneralPage : public orvik_plume::CPropertyPage {
public:
    CConscriptionGeneralPage(CRunningGame& game, CReorganizationPage& distribution, int32_t maximum);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnSelChange(int32_t id) override;

    // What the keypad's OK does with the amount (hundreds) for the chosen general.
    void Conscript(SGeneralData* general, int32_t amount);
    SGeneralData* GetChosen() const { return m_chosen; }
    bool ZeroAmount() const { return m_zeroAmount != 0; }
    CGeneralListCtrl& List() { return m_list; }

private:
    CRunningGame& m_game;
    CReorganizationPage& m_distribution;
    CGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
    int32_t m_zeroAmount = 0;
    int32_t m_amount = 1;
    int32_t m_minimum = 1;
    int32_t m_maximum = 0;
    SGeneralData* m_chosen = nullptr;
};

// The first page of reorganisation: the general who carries it out.
class CReorganizationGeneralPage : public orvik_plume::CPropertyPage {
public:
    CReorganizationGeneralPage(CRunningGame& game, CReorganizationPage& distribution);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnSelChange(int32_t id) override;
    SGeneralData* GetChosen() const { return m_chosen; }

private:
    CRunningGame& m_game;
    CReorganizationPage& m_distribution;
    CGeneralListCtrl m_list;
    CColumnTabs m_tabs{CColumnTabs::GeneralTabs()};
    SGeneralData* m_chosen = nullptr;
};

class CConscriptionWizard : public orvik_plume::CPropertySheet {
public:
    // maximum: the hundreds the country may raise now.
    CConscriptionWizard(CRunningGame& game, int32_t maximum);
    CConscriptionGeneralPage& GeneralPage() { return m_general; }
    CReorganizationPage& Distribution() { return m_distribution; }

private:
    CReorganizationPage m_distribution;
    CConscriptionGeneralPage m_general;
};

class CReorganizationWizard : public orvik_plume::CPropertySheet {
public:
    explicit CReorganizationWizard(CRunningGame& game);
    CReorganizationPage& Distribution() { return m_distribution; }

private:
    CReorganizationPage m_distribution;
    CReorganizationGeneralPage m_general;
};

}  // namespace commands
