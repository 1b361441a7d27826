#pragma once
#include "data/SGeneralData.h"

#include <cstdint>
#include <functional>

class CEditWorkingData;

// The rules that keep a scenario whole while the general editor moves one general between countries,
// influences, states and families: each rule says whether the change may go ahead, asks the user where
// the change breaks a post (a ruler, a governor, a strategist, a family head) and reshapes the working copy
// when he agrees. The rules work on the editor's record and the working-copy general of the edit index
// (0xFFFF: a general not yet in the scenario, who holds no post). The caller then writes the changed value.
//
// A question is asked by kind (the lines of BuildMembershipQuestion) with a general index or -1; only a yes
// counts as consent.
class CGeneralMembershipRules {
public:
    using Ask = std::function<bool(int32_t kind, int32_t general)>;
    static constexpr int32_t kFamilyPairQuestion = 27;
    static constexpr int32_t kFamilyHeadQuestion = 28;

    CGeneralMembershipRules(CEditWorkingData& working, SGeneralData& record, Ask ask)
        : m_working(working), m_record(record), m_ask(std::move(ask)) {}

    void SetEditIndex(uint16_t index) { m_editIndex = index; }
    uint16_t EditIndex() const { return m_editIndex; }
    // Only the scenario's generals reach the working copy.
    void SetScenarioMode(bool scenario) { m_scenario = scenario; }
    void SetStartYearBase(int32_t base) { m_base = base; }

    bool ChangeCountry(uint8_t country);
    bool ChangeInfluence(uint8_t influence);
    bool LeaveInfluence();
    bool ChangeStatus(uint8_t status);
    bool ChangeBirthYear(uint16_t year);
    bool ChangeFamily(uint16_t family);
    bool RemoveFromFamily();
    // Every named serving general of the old country (of that influence unless 255) moves to the new one.
    void MoveCountryGenerals(uint8_t from, uint8_t to, uint8_t influence);

    bool IsRuler() const;
    bool IsGovernor() const;
    bool IsStrategist() const;

    // The record's fields, written to the working-copy general too where he is one.
    void SetStatus(uint8_t status);
    void SetInfluence(uint8_t influence);
    void SetCountry(uint8_t country);

private:
    bool WritesWorking() const { return m_scenario && m_editIndex != NO_GENERAL; }
    void Detach(bool alsoWorking);
    void Reload();
    void DeleteOwnInfluence();
    void DeleteInfluenceNumber(uint8_t influence);
    void TakeCountry(uint8_t from, uint8_t to, uint8_t influence);
    void DropStrategistOf(uint8_t influence);
    bool FamilySteps(uint16_t family);

    CEditWorkingData& m_working;
    SGeneralData& m_record;
    Ask m_ask;
    uint16_t m_editIndex = NO_GENERAL;
    bool m_scenario = true;
    int32_t m_base = 0;
};
