#pragma once
#include "orvik_plume/CDialog.h"

#include <cstdint>

class CRunningGame;
class CScreenManager;
struct SCountryData;
struct SGeneralData;
struct SBattleSide;

namespace commands {

// The battle situation at a state under attack (layout MAININFO_CITY_03): the state, the defender's
// commander with his face and ruler, the strategist when he fights there, the two main sides with their
// stocks and the allies, read from the state's carried-over battle. Only the return button (or a right
// click) closes it, as a cancel.
class CInfoKousenDialog : public orvik_plume::CDialog {
public:
    static constexpr int32_t kSlot = 11;
    static constexpr int32_t kReturnId = 2;

    CInfoKousenDialog(CRunningGame& game, CScreenManager& screens, const SCountryData* state);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;

private:
    void ShowState();
    void ShowDefender(const SBattleSide& side);
    void ShowStrategist(const SBattleSide& defender);
    void ShowMainSide(const SBattleSide& side, int coalition, const char* suffix);
    void ShowAllies(const SBattleSide (&sides)[4], uint8_t allianceFlags);

    CRunningGame& m_game;
    CScreenManager& m_screens;
    const SCountryData* m_state;
};

}  // namespace commands
