/*
 * Works out and carries out changes to many generals at once on the editor's working copy. The
 * larger operations come in two halves: a collecting or planning function reads the working copy
 * and returns the losses, and an applying function takes that result after the question has been
 * answered. The plan describes the working copy as it was when made, so nothing should change in
 * between. Applying starts with ApplyRoleLosses, then edits the generals, then passes the result
 * through the scenario tables. Generals are handled by number, and numbers that find no general
 * are skipped.
 */
#include "editor/batch/BatchGeneralRules.h"

#include "data/ScenarioEditing.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace batch_rules {

namespace {

// The "none" marks: 255 for one-byte influence and country numbers, 0xFFFF for two-byte general
// and family numbers.
constexpr uint8_t kNoNumber = 255;
constexpr uint16_t kNoGeneralNumber = 0xFFFF;

// Integer root by counting up, with no floating-point rounding. The largest argument used here is
// 255 x 20 = 5100, which takes 71 steps.
int32_t FloorSqrt(int32_t n) {
    int32_t root = 0;
    while ((root + 1) * (root + 1) <= n)
        ++root;
    return root;
}

// Takes a signed 32-bit year so that a shift below zero is clamped rather than wrapped: 5 - 10
// gives 1, not 65531.
uint16_t ClampYear(int32_t year) { return static_cast<uint16_t>(std::clamp(year, 1, 9999)); }

bool InSet(const std::vector<uint16_t>& list, uint16_t n) { return std::find(list.begin(), list.end(), n) != list.end(); }

// Joining is for the living of serving age.
bool OfJoiningAge(uint16_t startYearBase, uint16_t birthYear) {
    const int32_t age = AgeAtStart(startYearBase, birthYear);
    return age >= 0 && age < kOldAge;
}

// The order matters: the edits go out to the scenario tables first, and the working copy is then
// read again from them. The other way round, the old tables would overwrite the edits.
void WriteBack(CEditWorkingData& working) {
    working.ToScenarioTables();
    working.FromScenarioTables();
}

}  // namespace

int32_t AgeAtStart(uint16_t startYearBase, uint16_t birthYear) {
    return static_cast<int32_t>(startYearBase) - static_cast<int32_t>(birthYear);
}

// For compatibilities 40 and 90 the difference is 50, floor(sqrt(1000)) is 31 and the loyalty 69.
// The widest difference, 255, still gives 29.
uint8_t CompatibilityLoyalty(uint8_t rulerCompatibility, uint8_t compatibility) {
    const int32_t difference = std::abs(static_cast<int32_t>(rulerCompatibility) - static_cast<int32_t>(compatibility));
    return static_cast<uint8_t>(std::max(0, 100 - FloorSqrt(difference * 20)));
}

SRoleLosses CollectRoleLosses(CEditWorkingData& working, const std::vector<uint16_t>& generals) {
    SRoleLosses losses;
    std::set<uint8_t> rulerInfluences;
    // The rulers need a pass of their own: a governor may stand in the list before his ruler, and
    // whether he counts depends on the ruler being listed at all.
    for (uint16_t n : generals)
        if (working.IsRuler(n)) {
            losses.rulers.push_back(n);
            if (const SWorkingGeneral* g = working.FindGeneral(n))
                rulerInfluences.insert(g->influence);
        }
    for (uint16_t n : generals) {
        const SWorkingGeneral* g = working.FindGeneral(n);
        // Deleting a listed ruler's influence already covers its members, so they are not counted
        // a second time.
        if (g == nullptr || InSet(losses.rulers, n) || rulerInfluences.count(g->influence) != 0)
            continue;
        // A general holding both posts is listed once, as governor.
        if (working.IsGovernor(n))
            losses.governors.push_back(n);
        else if (working.IsStrategist(n))
            losses.strategists.push_back(n);
    }
    return losses;
}

// With two rulers, no governors and one strategist lost, the lines are the first line, the count
// line, kRulersLine with 2, kStrategistsLine with 1 and kQuestionEnd.
std::vector<SQuestionLine> RoleLossQuestion(int32_t firstLine, SQuestionLine countLine, const SRoleLosses& losses) {
    std::vector<SQuestionLine> lines{{firstLine, -1}};
    if (countLine.message != 0)
        lines.push_back(countLine);
    const auto add = [&](int32_t message, size_t count) {
        if (count > 0)
            lines.push_back({message, static_cast<int32_t>(count)});
    };
    add(kRulersLine, losses.rulers.size());
    add(kGovernorsLine, losses.governors.size());
    add(kStrategistsLine, losses.strategists.size());
    lines.push_back({kQuestionEnd, -1});
    return lines;
}

void ApplyRoleLosses(CEditWorkingData& working, const SRoleLosses& losses) {
    // Every listed ruler is looked at: one who rules nothing (any more) is skipped, never the end of the
    // list, so no later ruler keeps his influence.
    for (uint16_t n : losses.rulers)
        if (SWorkingInfluence* influence = working.FindInfluenceOfRuler(n))
            DeleteInfluence(*influence);
    for (uint16_t n : losses.governors)
        if (SWorkingGeneral* g = working.FindGeneral(n))
            DetachWorkingGeneral(*g);
    for (uint16_t n : losses.strategists)
        if (SWorkingGeneral* g = working.FindGeneral(n))
            DetachWorkingGeneral(*g);
}

// The losses must have been collected from the same generals before this call, while their posts
// can still be found.
void DeleteGenerals(CEditWorkingData& working, const std::vector<uint16_t>& deleted, const SRoleLosses& losses) {
    ApplyRoleLosses(working, losses);
    SWorkingGeneral* generals = working.Parts().generals;
    for (int32_t i = 0; i < GENERAL_COUNT; ++i) {
        SWorkingGeneral& g = generals[i];
        if (InSet(deleted, g.number))
            continue;
        if (g.appearWith != kNoGeneralNumber && InSet(deleted, g.appearWith))
            g.appearWith = kNoGeneralNumber;
    }
    // A family lives on with two remaining members and its head.
    for (int32_t i = 0; i < GENERAL_COUNT; ++i) {
        const uint16_t family = generals[i].family;
        if (family == kNoGeneralNumber)
            continue;
        // Counted afresh from the general table. If generals 12, 30 and 41 carry family 12,
        // deleting 30 leaves two and the family stays; deleting 12 removes the head and dissolves
        // it. Members cleared here are skipped when the outer loop reaches them.
        int32_t remaining = 0;
        for (int32_t k = 0; k < GENERAL_COUNT; ++k)
            remaining += generals[k].family == family && !InSet(deleted, generals[k].number) ? 1 : 0;
        if (remaining >= 2 && !InSet(deleted, family))
            continue;
        for (int32_t k = 0; k < GENERAL_COUNT; ++k)
            if (generals[k].family == family)
                generals[k].family = kNoGeneralNumber;
    }
    // The records are cleared between the two transfers. Cleared earlier, they would be filled
    // again from the working copy; without the second transfer, the working copy would still hold
    // the deleted generals.
    working.ToScenarioTables();
    for (uint16_t n : deleted) {
        SGeneralData record{};
        ClearGeneralRecord(record);
        SetScenarioGeneral(n, record);
    }
    working.FromScenarioTables();
}

SGeneralData RegisteredGeneralForScenario(const SGeneralData& registered, uint16_t startYearBase,
                                          uint8_t importantCountry) {
    SGeneralData g = registered;
    // The copy must not carry the link that belongs to the registered record.
    g.next = nullptr;
    // Someone born in 180 appears in 194; a birth year near the top of the range is held at 9999.
    g.appearYear = ClampYear(static_cast<int32_t>(g.birthYear) + 14);
    g.soldiers = g.armedSoldiers = 0;
    g.training = 0;
    g.family = g.appearWith = kNoGeneralNumber;
    g.influence = kNoNumber;
    g.loyalty = 0;
    const int32_t age = AgeAtStart(startYearBase, g.birthYear);
    // With a start year of 200, a birth year of 180 gives age 20 and a free general, while 102
    // gives age 98 and the dead status.
    g.status = age <= 0 ? GENERAL_STATUS_PENDING : age >= kOldAge ? GENERAL_STATUS_DEAD : GENERAL_STATUS_FREE;
    g.country = importantCountry < COUNTRY_COUNT ? importantCountry : 1;
    return g;
}

// The range is for the new value of the reference year, not for the offset. For years 180 and 200
// with reference 190 it is 11..9989: choosing 11 shifts by -179, which takes 180 to 1. An empty
// list leaves the full 1..9999 for a reference within that range.
SYearRange YearShiftRange(const std::vector<uint16_t>& years, uint16_t reference) {
    int32_t smallest = 9999;
    int32_t largest = 1;
    for (uint16_t year : years) {
        smallest = std::min<int32_t>(smallest, year);
        largest = std::max<int32_t>(largest, year);
    }
    return {ClampYear(reference + 1 - smallest), ClampYear(reference + 9999 - largest)};
}

std::vector<uint16_t> AffectedByBirthShift(CEditWorkingData& working, const std::vector<uint16_t>& ticked,
                                           int32_t offset, uint16_t startYearBase) {
    std::vector<uint16_t> affected;
    for (uint16_t n : ticked)
        if (const SWorkingGeneral* g = working.FindGeneral(n)) {
            // Uses the same clamping and age limits as ApplyBirthShift, so the generals named here
            // are those whose status it will set.
            const int32_t age = AgeAtStart(startYearBase, ClampYear(g->birthYear + offset));
            if (age < 0 || age >= kOldAge)
                affected.push_back(n);
        }
    return affected;
}

void ApplyBirthShift(CEditWorkingData& working, const std::vector<uint16_t>& ticked, int32_t offset,
                     uint16_t startYearBase, const SRoleLosses& losses) {
    ApplyRoleLosses(working, losses);
    for (uint16_t n : ticked)
        if (SWorkingGeneral* g = working.FindGeneral(n)) {
            g->birthYear = ClampYear(g->birthYear + offset);
            // The age comes from the clamped year actually stored. Ages 0 to 97 leave the status
            // as it was.
            const int32_t age = AgeAtStart(startYearBase, g->birthYear);
            if (age < 0)
                g->status = GENERAL_STATUS_PENDING;
            else if (age >= kOldAge)
                g->status = GENERAL_STATUS_DEAD;
        }
    WriteBack(working);
}

void ApplyAppearanceShift(CEditWorkingData& working, const std::vector<uint16_t>& ticked, int32_t offset) {
    for (uint16_t n : ticked)
        if (SWorkingGeneral* g = working.FindGeneral(n))
            g->appearYear = ClampYear(g->appearYear + offset);
    WriteBack(working);
}

SInfluenceMove PlanInfluenceMove(CEditWorkingData& working, const std::vector<uint16_t>& ticked, uint8_t influence) {
    SInfluenceMove plan;
    // Generals without an influence leave nothing behind, so they are not movers, though
    // ApplyInfluenceMove still takes them in.
    for (uint16_t n : ticked)
        if (const SWorkingGeneral* g = working.FindGeneral(n); g != nullptr && g->influence != influence &&
                                                                 g->influence != kNoNumber)
            plan.moving.push_back(n);
    plan.losses = CollectRoleLosses(working, plan.moving);
    return plan;
}

void ApplyInfluenceMove(CEditWorkingData& working, const std::vector<uint16_t>& ticked, uint8_t influence,
                        const SInfluenceMove& plan) {
    ApplyRoleLosses(working, plan.losses);
    const SWorkingInfluence* target = working.FindInfluence(influence);
    const SWorkingGeneral* ruler = target != nullptr ? working.FindGeneral(target->ruler) : nullptr;
    if (ruler == nullptr)
        return;
    const uint8_t rulerCompatibility = ruler->compatibility;
    const uint8_t rulerCountry = ruler->country;
    // Goes through all the ticked generals, not just plan.moving, so that those without an
    // influence join too.
    for (uint16_t n : ticked) {
        SWorkingGeneral* g = working.FindGeneral(n);
        if (g == nullptr)
            continue;
        // Only newcomers to service get a loyalty worked out; a general already serving keeps the
        // one he has.
        if (g->status != GENERAL_STATUS_SERVING) {
            g->loyalty = CompatibilityLoyalty(rulerCompatibility, g->compatibility);
            g->status = GENERAL_STATUS_SERVING;
        }
        // He may stay where he is only if his country's governor belongs to the target influence;
        // otherwise he goes to the ruler's country.
        const SWorkingCountry* country = working.FindCountry(g->country);
        const SWorkingGeneral* first = country != nullptr ? working.FindGeneral(country->governor) : nullptr;
        if (first == nullptr || first->influence != influence)
            g->country = rulerCountry;
        g->influence = influence;
    }
    WriteBack(working);
}

SCountryMove PlanCountryMove(CEditWorkingData& working, const std::vector<uint16_t>& ticked, uint8_t country,
                             uint16_t startYearBase) {
    SCountryMove plan;
    const SWorkingCountry* chosen = working.FindCountry(country);
    const SWorkingGeneral* first = chosen != nullptr ? working.FindGeneral(chosen->governor) : nullptr;
    // A country without a governor gives target 255, and then nobody is counted as joining.
    plan.target = first != nullptr ? first->influence : kNoNumber;
    const bool targetExists = working.FindInfluence(plan.target) != nullptr;
    for (uint16_t n : ticked) {
        const SWorkingGeneral* g = working.FindGeneral(n);
        if (g == nullptr)
            continue;
        if (g->status == GENERAL_STATUS_SERVING) {
            // A ruler of another influence is left out here, because his whole influence goes
            // through plan.losses. The target's own ruler keeps his influence, so he counts only
            // when he really changes country.
            if (working.IsGovernor(n) && !working.IsRuler(n))
                plan.movingGovernors.push_back(n);
            else if (g->influence == plan.target && working.IsRuler(n) && g->country != country)
                plan.movingGovernors.push_back(n);
        }
        // Also passes over generals without an influence when the target is 255: they neither join
        // nor leave.
        if (g->influence == plan.target)
            continue;
        if (targetExists && OfJoiningAge(startYearBase, g->birthYear))
            ++plan.joining;
        if (g->influence != kNoNumber) {
            ++plan.leaving;
            // A leaving governor is not entered in the losses, since movingGovernors already holds
            // him.
            if (working.IsRuler(n))
                plan.losses.rulers.push_back(n);
            else if (working.IsStrategist(n))
                plan.losses.strategists.push_back(n);
        }
    }
    return plan;
}

std::vector<SQuestionLine> CountryMoveQuestion(const SCountryMove& plan) {
    if (plan.leaving == 0)
        return {{2365, -1}, {kQuestionEnd, -1}};
    // The governors are put in a copy for counting only. In the plan itself they stay out of the
    // losses, because ApplyRoleLosses would detach them, while ApplyCountryMove takes their
    // country out of its influence instead. Three leaving with two moving governors shows 2623
    // with 3 and kGovernorsLine with 2.
    SRoleLosses shown = plan.losses;
    shown.governors = plan.movingGovernors;
    return RoleLossQuestion(2620, {2623, plan.leaving}, shown);
}

void ApplyCountryMove(CEditWorkingData& working, const std::vector<uint16_t>& ticked, uint8_t country,
                      uint16_t startYearBase, const SCountryMove& plan, bool join) {
    ApplyRoleLosses(working, plan.losses);
    // A governor moving away takes his country out of its influence. Its generals go to their own ruler's
    // country: sent to the chosen one, their ruler would be made governor of a country he may not own.
    for (uint16_t n : plan.movingGovernors) {
        const SWorkingGeneral* g = working.FindGeneral(n);
        if (g == nullptr || g->country == country)
            continue;
        RemoveCountryFromInfluence(g->country, kNoNumber);
    }
    working.ToScenarioTables();

    const SWorkingInfluence* target = working.FindInfluence(plan.target);
    const SWorkingGeneral* ruler = target != nullptr ? working.FindGeneral(target->ruler) : nullptr;
    // The 0 is never used, as joining below requires a ruler.
    const uint8_t rulerCompatibility = ruler != nullptr ? ruler->compatibility : 0;
    for (uint16_t n : ticked) {
        SWorkingGeneral* g = working.FindGeneral(n);
        if (g == nullptr)
            continue;
        const SWorkingCountry* chosen = working.FindCountry(country);
        const bool unowned = chosen == nullptr || chosen->owner == kNoNumber;
        // Service ends when the user chose not to join or the chosen country has no owner. This
        // runs before the country is set, and leaves him free in the new country.
        if ((unowned || !join) && g->status == GENERAL_STATUS_SERVING) {
            g->status = GENERAL_STATUS_FREE;
            DetachWorkingGeneral(*g);
        }
        g->country = country;
        // A general already in the target influence changes only his country and keeps his
        // loyalty. The status test keeps out pending and dead generals, who are moved but never
        // join.
        if (join && ruler != nullptr && OfJoiningAge(startYearBase, g->birthYear) && g->influence != plan.target &&
            (g->status == GENERAL_STATUS_SERVING || g->status == GENERAL_STATUS_FREE)) {
            g->influence = plan.target;
            g->status = GENERAL_STATUS_SERVING;
            g->loyalty = CompatibilityLoyalty(rulerCompatibility, g->compatibility);
        }
    }
    WriteBack(working);
}

}  // namespace batch_rules
