#pragma once
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <vector>

class CHexBattle;
class CRunningGame;
class CScreenManager;
enum ECaptiveFate : uint8_t;
struct SGeneralData;
struct SInfluenceData;

namespace commands {

// Whether the viewer (the unit whose turn it is) may see the other unit's card: not an enemy hidden in a
// forest; an allied unit or a general already known is free; any other costs the viewer's coalition 10 gold
// once, after which he is known. With too little gold the message line says so and nothing is shown.
bool PayForUnitDetails(CHexBattle& battle, const SGeneralData* viewer, SGeneralData* other);
// The prisoner dialog for a general captured by the winning coalition (mode 1: a ruler, not employed).
ECaptiveFate AskPrisonerFate(CRunningGame& game, CScreenManager& screens, const SGeneralData* captive, uint8_t mode);

// The age a general's card shows: years since his birth, counting the first, and never above 99.
int32_t CardAge(uint16_t currentYear, uint16_t birthYear);

// One general's card during a battle (layout 19) under the battle's header panel: face, army, soldiers, age,
// loyalty (a ruler's shows a dash), training, arms, intellect, power and charm. Any button closes it with
// IDCANCEL.
class CDlgBtlBushouInfo : public orvik_plume::CDialog {
public:
    static constexpr int32_t kBackId = 101;

    CDlgBtlBushouInfo(CHexBattle& battle, CScreenManager& screens, const SGeneralData* general);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;

private:
    std::vector<orvik_plume::SDlgItemId> m_ids;
    CHexBattle& m_battle;
    CRunningGame& m_game;
    CScreenManager& m_screens;
    const SGeneralData* m_general;
};

// What to do with a general captured in a battle (layout 20): employ (1), release (2) or behead (3). In
// mode 1 employing is not offered. It ends only through a button; the caller reads the decision.
class CDlgBtlDealPrisoner : public orvik_plume::CDialog {
public:
    static constexpr int32_t kEmployId = 1598;
    static constexpr int32_t kReleaseId = 1599;
    static constexpr int32_t kBeheadId = 1600;

    CDlgBtlDealPrisoner(CRunningGame& game, CScreenManager& screens, int32_t mode, const SInfluenceData* captor,
                        const SGeneralData* general);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnRButtonUp(uint32_t, orvik_plume::SPoint) override {}
    void OnCancel() override;

    uint8_t Decision() const { return m_decision; }

private:
    std::vector<orvik_plume::SDlgItemId> m_ids;
    CRunningGame& m_game;
    CScreenManager& m_screens;
    uint8_t m_decision = 0;
    int32_t m_mode;
    const SInfluenceData* m_captor;
    const SGeneralData* m_general;
};

}  // namespace commands
