#pragma once
#include "commands/pickers/CAmountPage.h"
#include "commands/pickers/CCountryPage.h"
#include "commands/pickers/CMultiGeneralPage.h"
#include "orvik_plume/CPropertySheet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CRunningGame;
class CScreenManager;

namespace commands {

// What the move wizard needs from outside its pages: the screens for the map and the summary panel, and the
// keypad (tests give a scripted one; null runs the program's keypad).
struct SMoveWizardHooks {
    CScreenManager* screens = nullptr;
    std::function<int32_t(const std::string& caption, int32_t minimum, int32_t maximum, int32_t initial,
                          int32_t place, int32_t& value)>
        runKeypad;
};

// The most gold and rice the current country can send to target. A besieged target's room is what its
// stock and its battle's stock leave below the caps; when those already pass a cap there is no room, never a
// negative amount (the keypad's bounds are unsigned).
int32_t MoveGoldMaximum(CRunningGame& game, const SCountryData* target);
int32_t MoveRiceMaximum(CRunningGame& game, const SCountryData* target);

// The generals who go: any of the country's serving generals who can still act; the page's own Next goes on
// once at least one is ticked.
class CMoveGeneralPage : public CMultiGeneralPage {
public:
    explicit CMoveGeneralPage(CRunningGame& game);

    void OnCommand(int32_t id) override;
};

// The move command's choices: the neighbouring country (unowned or ours, not under attack), the generals who
// go, the gold and the rice they carry. Finish ends it with ID_WIZFINISH, any page's cancel with -1.
class CMoveWizard : public orvik_plume::CPropertySheet {
public:
    CMoveWizard(CRunningGame& game, SMoveWizardHooks hooks);

    SCountryData* Target() const { return m_country.GetChosen(); }
    const std::vector<uint16_t>& Positions() const { return m_generals.GetPositions(); }
    int32_t Gold() const { return m_gold.GetAmount(); }
    int32_t Rice() const { return m_rice.GetAmount(); }
    CMoveGeneralPage& GeneralPage() { return m_generals; }

    // The summary panel beside the amount pages (MAININFO_MOVE): where from, who and what goes, where to.
    void FillSummary(bool ricePage);

private:
    CRunningGame& m_game;
    SMoveWizardHooks m_hooks;
    CCountryPage m_country;
    CMoveGeneralPage m_generals;
    CAmountPage m_gold;
    CAmountPage m_rice;
};

}  // namespace commands
