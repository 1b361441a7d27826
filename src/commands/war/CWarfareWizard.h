#pragma once
#include "commands/pickers/CAmountPage.h"
#include "commands/pickers/CCountryPage.h"
#include "commands/pickers/CGeneralPage.h"
#include "commands/pickers/CMultiGeneralPage.h"
#include "orvik_plume/CPropertySheet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CScreenManager;

namespace commands {

// What the war wizard needs from outside its pages: the screens for the map and the battle summary, and the
// keypad (tests give a scripted one; null runs the program's keypad).
struct SWarfareWizardHooks {
    CScreenManager* screens = nullptr;
    std::function<int32_t(const std::string& caption, int32_t minimum, int32_t maximum, int32_t initial,
                          int32_t place, int32_t& value)>
        runKeypad;
};

// The generals who march: at most the target's reinforcement room, none of them busy or used this turn. Next
// goes to the commander page only for a new attack of two or more generals without the governor; otherwise
// the commander is settled here and the gold page follows.
class CWarfareGeneralPage : public CMultiGeneralPage {
public:
    CWarfareGeneralPage(CRunningGame& game, const CCountryPage& countryPage);

    bool OnInitDialog() override;
    // The page's own Next button moves the sheet by the choice below.
    void OnCommand(int32_t id) override;
    int32_t OnWizardNext() override;

    bool Joining() const { return m_joining; }
    int32_t Maximum() const { return m_maximum; }
    int32_t Soldiers() const { return m_soldiers; }
    // The commander the page settled when it skipped the commander page (null when it did not).
    SGeneralData* SkippedCommander() const { return m_skippedCommander; }
    // The chosen positions as their generals, in candidate order.
    std::vector<SGeneralData*> ChosenGenerals() const;

private:
    CRunningGame& m_game;
    const CCountryPage& m_countryPage;
    bool m_joining = false;
    int32_t m_maximum = -1;
    int32_t m_soldiers = 0;
    SGeneralData* m_skippedCommander = nullptr;
};

// The commander among the marching generals: the list holds exactly the general page's chosen rows; a chosen
// row goes on at once.
class CWarfareGovernorPage : public CGeneralPage {
public:
    static constexpr uint32_t kPageKey = 283;

    CWarfareGovernorPage(CRunningGame& game, const CWarfareGeneralPage& generals);

    bool OnSetActive() override;
    void OnSelChange(int32_t id) override;

    int32_t CommanderIndex() const { return m_commanderIndex; }
    SGeneralData* Commander() const { return m_commander; }
    void SetCommander(int32_t index, SGeneralData* commander) {
        m_commanderIndex = index;
        m_commander = commander;
    }

private:
    CRunningGame& m_game;
    const CWarfareGeneralPage& m_generals;
    int32_t m_commanderIndex = 0;
    SGeneralData* m_commander = nullptr;
};

// The gold and the rice the army takes: both open the keypad by themselves and fill the battle summary panel
// when they open; the rice page's prompt suggests a month's rice for the chosen army.
class CWarfareAmountPage : public CAmountPage {
public:
    CWarfareAmountPage(class CWarfareWizard& wizard, bool rice);

    bool OnInitDialog() override;

private:
    CWarfareWizard& m_wizard;
    bool m_rice;
};

// The war command's choices: the state, the generals, their commander, the gold and the rice. Finish ends it
// with ID_WIZFINISH, any page's cancel with -1; there is no way back to an earlier page.
class CWarfareWizard : public orvik_plume::CPropertySheet {
public:
    static constexpr uint32_t kSheetKey = 72;

    CWarfareWizard(CRunningGame& game, SWarfareWizardHooks hooks);

    CRunningGame& Game() { return m_game; }
    const SWarfareWizardHooks& Hooks() const { return m_hooks; }

    SCountryData* Target() const { return m_country.GetChosen(); }
    const std::vector<uint16_t>& Positions() const { return m_generals.GetPositions(); }
    bool Joining() const { return m_generals.Joining(); }
    int32_t Maximum() const { return m_generals.Maximum(); }
    int32_t Soldiers() const { return m_generals.Soldiers(); }
    int32_t CommanderIndex() const { return m_commander.CommanderIndex(); }
    SGeneralData* Commander() const { return m_commander.Commander(); }
    int32_t Gold() const { return m_gold.GetAmount(); }
    int32_t Rice() const { return m_rice.GetAmount(); }
    CWarfareGeneralPage& GeneralPage() { return m_generals; }
    CWarfareGovernorPage& CommanderPage() { return m_commander; }

    // The battle summary panel beside the amount pages: our state and flag, the target, its owner and (when
    // known) its strength, and the marching generals with the commander first.
    void FillSummary();

private:
    CRunningGame& m_game;
    SWarfareWizardHooks m_hooks;
    CCountryPage m_country;
    CWarfareGeneralPage m_generals;
    CWarfareGovernorPage m_commander;
    CWarfareAmountPage m_gold;
    CWarfareAmountPage m_rice;
};

// The rice the rice page suggests: a month of battle for the army, at least 30.
int32_t SuggestedWarRice(int32_t soldiers);

}  // namespace commands
