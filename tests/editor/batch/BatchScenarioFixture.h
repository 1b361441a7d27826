/*
 * Rebuilds the global scenario tables before each test and then loads the editor's working data
 * from them, so each test starts from the same records. The static helpers write into the tables;
 * S gives a general's record there and W his entry in the working data. The two are separate, so a
 * test that changes a record through S calls FromScenarioTables again before it runs an operation
 * on the working data.
 */
#pragma once
// A small scenario for the generals sub-menu's operations on many generals, in the editor's scenario copy
// and working copy.
#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace batch_test {

// The scenario's start year. General sets birth years to 1600 - 30, so everyone it places is 30
// years old, the age the shift tests count from.
constexpr uint16_t kBatchBase = 1600;
// Influence 0: ruler 10 governing country 0, strategist 11, officer 12, governor 13 of country 1.
// Influence 1: ruler 20 governing country 2, officer 21 in country 2, governor 22 of country 3, strategist
// 23. Free general 40 in country 4. Families: 30 heads 30, 31, 32; 33 heads 33, 34; 35 heads 35, 36, 37.
// General 38 enters with 34.
class BatchScenario : public ::testing::Test {
protected:
    void SetUp() override {
        SGameRecordTables& t = GetScenarioTables();
        std::memset(static_cast<void*>(&t), 0, sizeof(t));
        for (SGeneralData& g : t.generals)
            ClearGeneralRecord(g);
        for (SInfluenceData& f : t.influences) {
            f.colour = f.mainEnemy = f.courtedAlly = 255;
            f.trust = 50;
        }
        for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
            // Left at zero, the field would name influence 0 as owner. 255 means no owner, and
            // only countries 0 to 3 get one below.
            t.countries[n].owner = 255;
            std::snprintf(t.countries[n].name, sizeof(t.countries[n].name), "C%d", static_cast<int>(n));
        }
        SetScenarioStartYearBase(kBatchBase);
        Influence(0, 10, 11);
        Influence(1, 20, 23);
        Country(0, 0, 10);
        Country(1, 0, 13);
        Country(2, 1, 20);
        Country(3, 1, 22);
        for (int n : {10, 11, 12})
            General(n, 0, 0);
        General(13, 0, 1);
        General(20, 1, 2);
        General(21, 1, 2);
        General(22, 1, 3);
        General(23, 1, 2);
        General(40, 255, 4, GENERAL_STATUS_FREE);
        for (int n = 30; n <= 38; ++n)
            General(n, 255, 5, GENERAL_STATUS_FREE);
        // Families and the companion link must be set after the General calls, which reset both
        // fields to NO_GENERAL.
        for (int n : {30, 31, 32})
            t.generals[n].family = 30;
        for (int n : {33, 34})
            t.generals[n].family = 33;
        for (int n : {35, 36, 37})
            t.generals[n].family = 35;
        t.generals[38].appearWith = 34;
        // Comes last, so that the working data is loaded from the finished records.
        GetEditWorkingData().FromScenarioTables();
    }
    static void Influence(int i, int ruler, int strategist) {
        SInfluenceData& f = GetScenarioTables().influences[i];
        f.colour = static_cast<uint8_t>(i + 3);
        // Points into the table itself, so tests can compare a role with the address of S(n).
        f.ruler = &GetScenarioTables().generals[ruler];
        f.strategist = &GetScenarioTables().generals[strategist];
    }
    static void Country(int c, uint8_t owner, int governor) {
        GetScenarioTables().countries[c].owner = owner;
        GetScenarioTables().countries[c].governor = &GetScenarioTables().generals[governor];
    }
    static void General(int n, uint8_t influence, uint8_t country, uint8_t status = GENERAL_STATUS_SERVING) {
        SGeneralData& g = GetScenarioTables().generals[n];
        g.faceId = static_cast<uint16_t>(n);
        g.influence = influence;
        g.country = country;
        g.status = status;
        g.birthYear = kBatchBase - 30;
        g.appearYear = kBatchBase - 16;
        g.compatibility = 50;
        g.loyalty = 70;
        g.family = g.appearWith = NO_GENERAL;
        std::snprintf(g.name, sizeof(g.name), "G%d", n);
    }
    static SGeneralData& S(int n) { return GetScenarioTables().generals[n]; }
    // The general must be present in the working data, as the found entry is dereferenced at once.
    static SWorkingGeneral& W(int n) { return *GetEditWorkingData().FindGeneral(static_cast<uint16_t>(n)); }
    static CEditWorkingData& Working() { return GetEditWorkingData(); }
};

}  // namespace batch_test
