/*
 * Walks the user through deleting, adding, shifting years and changing influence or country for a
 * whole set of ticked generals. Each operation reads the scenario tables into the working copy,
 * takes its generals from a check list, has the batch rules work out who would be affected, puts
 * that into a yes/no question and applies the change only after a yes. Nested loops carry the way
 * back: continue asks the current step again, break falls back to the step outside it, and return
 * ends the operation. Dialogs are reached only through the screens interface, so the flow here
 * holds no display code.
 */
#include "editor/batch/CBatchGeneralOperations.h"

#include "util/FormatText.h"
#include "data/CEditWorkingData.h"
#include "data/ScenarioCopy.h"
#include "data/ScenarioEditing.h"
#include "editor/kit/EditorQuestions.h"

#include <algorithm>
#include <cstring>

using namespace batch_rules;

namespace {

// Caps the check lists of the birth, influence and country changes, and also sets the room left
// when registered generals are added.
constexpr int32_t kMostScenarioGenerals = 999;
constexpr int32_t kDeleteListChecks = 1024;
constexpr int32_t kAppearanceListChecks = 9999;
// Influence number that stands for none; it is tested before any lookup in the working copy.
constexpr uint8_t kNoInfluenceNumber = 255;

enum EBatchTitle : int32_t {
    TITLE_DELETE = 12,
    TITLE_REGISTERED = 15,
    TITLE_BIRTH = 16,
    TITLE_BIRTH_REFERENCE = 17,
    TITLE_APPEARANCE = 18,
    TITLE_APPEARANCE_REFERENCE = 19,
    TITLE_INFLUENCE = 20,
    TITLE_COUNTRY = 21,
};

// The length is bounded by the array size, so a name that fills its whole array without a
// terminating zero is still read within bounds.
std::string NameOf(const char* name, size_t size) { return std::string(name, strnlen(name, size)); }

}  // namespace

// The message line itself is the format string, so its placeholder has to suit a text argument
// here and a number in the overload below.
std::string CBatchGeneralOperations::Formatted(int32_t line, const char* text) {
    char out[256];
    FormatText(out, sizeof(out), m_screens.Message(line).c_str(), text);
    return out;
}

std::string CBatchGeneralOperations::Formatted(int32_t line, int32_t number) {
    char out[256];
    FormatText(out, sizeof(out), m_screens.Message(line).c_str(), number);
    return out;
}

// A negative count marks a line without a number, which is taken as it stands. A count of 0 is
// still formatted into its line.
std::string CBatchGeneralOperations::QuestionText(const std::vector<SQuestionLine>& lines) {
    std::vector<std::string> texts;
    for (const SQuestionLine& line : lines)
        texts.push_back(line.count < 0 ? m_screens.Message(line.message) : Formatted(line.message, line.count));
    return JoinQuestionLines(texts);
}

// A number with no general in the working copy gives an empty name, so the questions can be built
// without a separate check.
std::string CBatchGeneralOperations::GeneralName(uint16_t general) {
    const SWorkingGeneral* g = m_working.FindGeneral(general);
    return g != nullptr ? NameOf(g->name, sizeof(g->name)) : std::string();
}

// Each turn of the loop is one pass: list, confirmation, role losses, deletion. The count grows
// only after a pass has been applied, so cancelling a later list still returns what earlier passes
// deleted.
int32_t CBatchGeneralOperations::DeleteGenerals() {
    int32_t deletedInAll = 0;
    // A "no" runs the list again with the same generals ticked.
    std::vector<uint16_t> ticked;
    for (;;) {
        const IBatchGeneralScreens::SPicked picked =
            m_screens.PickGenerals(TITLE_DELETE, false, kDeleteListChecks, ticked);
        if (picked.cancelled || picked.generals.empty())
            return deletedInAll;
        // Kept before the first question, so that a no to either question reopens the list with
        // these ticks.
        ticked = picked.generals;
        if (!m_screens.Ask(m_screens.Message(2270)))
            continue;
        // The losses are collected from the working copy, so it is refreshed from the scenario
        // tables first. Doing this on each pass keeps the figures in step with the tables.
        m_working.FromScenarioTables();
        const SRoleLosses losses = CollectRoleLosses(m_working, picked.generals);
        // The second question comes up only when a ticked general holds a role that would be lost;
        // otherwise the first yes is enough.
        if (losses.Any() && !m_screens.Ask(QuestionText(RoleLossQuestion(2537, {0, -1}, losses))))
            continue;
        // The ticks are dropped once the pass goes ahead, so the next list does not open with the
        // numbers of deleted generals ticked.
        ticked.clear();
        batch_rules::DeleteGenerals(m_working, picked.generals, losses);
        deletedInAll += static_cast<int32_t>(picked.generals.size());
        m_screens.Notice(Formatted(2271, static_cast<int32_t>(picked.generals.size())));
    }
}

int32_t CBatchGeneralOperations::AddRegisteredGenerals() {
    // The room left also limits the ticks: with 990 generals in the scenario, at most 9 registered
    // ones can be chosen. At 999 or more the list is not opened at all.
    const int32_t room = kMostScenarioGenerals - static_cast<int32_t>(CountScenarioGenerals());
    if (room <= 0)
        return 0;
    const IBatchGeneralScreens::SPicked picked = m_screens.PickGenerals(TITLE_REGISTERED, true, room);
    if (picked.cancelled || picked.generals.empty())
        return 0;
    const uint8_t important = GetScenarioImportantCountry();
    int32_t added = 0;
    for (uint16_t slot : picked.generals) {
        SGeneralData registered{};
        // A registered slot that cannot be read is passed over without using up room, and the rest
        // of the selection is still tried.
        if (added >= room || !GetRegisteredGeneral(slot, registered))
            continue;
        uint16_t number = 0;
        // Only additions that succeed are counted, so the returned number can be smaller than the
        // number of ticks.
        if (AddScenarioGeneral(RegisteredGeneralForScenario(registered, m_base, important), number))
            ++added;
    }
    // The generals went into the scenario copy, so the working copy is read anew to include them.
    m_working.FromScenarioTables();
    // The number shown is the scenario's new total, not how many were added.
    m_screens.Notice(JoinQuestionLines(
        {m_screens.Message(2564), Formatted(2565, static_cast<int32_t>(CountScenarioGenerals()))}));
    return added;
}

// The two year shifts are repeated until they report that they are finished, and then the menu
// opens again. The influence and country changes work the other way round: true leaves the menu
// altogether, while false returns to it.
void CBatchGeneralOperations::RunBatchMenu() {
    for (;;) {
        switch (m_screens.PickBatchOperation()) {
        case 0:
            while (!ShiftBirthYears()) {
            }
            break;
        case 1:
            while (!ShiftAppearanceYears()) {
            }
            break;
        case 2:
            if (ChangeInfluence())
                return;
            break;
        case 3:
            if (ChangeCountry())
                return;
            break;
        default: return;
        }
    }
}

// Three steps are nested here: the check list, the reference general and the year. Cancelling the
// keypad goes back to the reference list, and cancelling that returns false, so the menu loop
// starts again at the check list.
bool CBatchGeneralOperations::ShiftBirthYears() {
    m_working.FromScenarioTables();
    const IBatchGeneralScreens::SPicked picked = m_screens.PickGenerals(TITLE_BIRTH, false, kMostScenarioGenerals);
    if (picked.cancelled)
        return true;
    // Confirming with nothing ticked is not a cancel; false makes the caller open the list again.
    if (picked.generals.empty())
        return false;
    std::vector<uint16_t> years;
    // The birth years of the whole selection are gathered, because one offset moves them together
    // and the permitted range has to take account of each of them.
    for (uint16_t n : picked.generals)
        if (const SWorkingGeneral* g = m_working.FindGeneral(n))
            years.push_back(g->birthYear);
    for (;;) {
        const std::optional<uint16_t> reference = m_screens.PickOneOf(picked.generals, TITLE_BIRTH_REFERENCE);
        const SWorkingGeneral* ref = reference ? m_working.FindGeneral(*reference) : nullptr;
        if (ref == nullptr)
            return false;
        const uint16_t refBirth = ref->birthYear;
        // The limits are expressed as years for the reference general, since that is the year the
        // user types.
        const SYearRange range = YearShiftRange(years, refBirth);
        for (;;) {
            const std::optional<uint32_t> entered = m_screens.AskNumber(
                2399, static_cast<uint32_t>(range.minimum), static_cast<uint32_t>(range.maximum), refBirth);
            if (!entered)
                break;
            // The year typed for the reference becomes an offset for the whole selection: 165
            // against a birth year of 160 gives 5, and 150 gives -10. The cast to a signed type
            // comes before the subtraction so that a shift backwards stays negative.
            const int32_t offset = static_cast<int32_t>(*entered) - refBirth;
            const std::vector<uint16_t> affected = AffectedByBirthShift(m_working, picked.generals, offset, m_base);
            const SRoleLosses losses = CollectRoleLosses(m_working, affected);
            // When the shift affects generals, the question gives their number and the roles lost;
            // otherwise it is a plain confirmation naming the reference general.
            const std::string question =
                !affected.empty()
                    ? QuestionText(RoleLossQuestion(2620, {2621, static_cast<int32_t>(affected.size())}, losses))
                    : JoinQuestionLines({Formatted(2358, GeneralName(*reference).c_str()), m_screens.Message(2359)});
            // A no returns to the keypad, which starts again from the reference's present birth
            // year.
            if (!m_screens.Ask(question))
                continue;
            ApplyBirthShift(m_working, picked.generals, offset, m_base, losses);
            return true;
        }
    }
}

// Follows the same steps as the birth shift, but with a fixed keypad range and without collecting
// role losses, so the question is the same for any year entered.
bool CBatchGeneralOperations::ShiftAppearanceYears() {
    m_working.FromScenarioTables();
    const IBatchGeneralScreens::SPicked picked =
        m_screens.PickGenerals(TITLE_APPEARANCE, false, kAppearanceListChecks);
    if (picked.cancelled)
        return true;
    if (picked.generals.empty())
        return false;
    for (;;) {
        const std::optional<uint16_t> reference = m_screens.PickOneOf(picked.generals, TITLE_APPEARANCE_REFERENCE);
        const SWorkingGeneral* ref = reference ? m_working.FindGeneral(*reference) : nullptr;
        if (ref == nullptr)
            return false;
        const uint16_t refAppearance = ref->appearYear;
        for (;;) {
            const std::optional<uint32_t> entered = m_screens.AskNumber(2402, 1, 9999, refAppearance);
            if (!entered)
                break;
            const std::string question =
                JoinQuestionLines({Formatted(2360, GeneralName(*reference).c_str()), m_screens.Message(2361)});
            if (!m_screens.Ask(question))
                continue;
            // The offset comes from the reference general: entering 195 for one who appears in 190
            // passes 5 for the whole selection.
            ApplyAppearanceShift(m_working, picked.generals, static_cast<int32_t>(*entered) - refAppearance);
            return true;
        }
    }
}

// A cancelled list and an empty one both return false here, which leads back to the batch menu
// instead of reopening the list.
bool CBatchGeneralOperations::ChangeInfluence() {
    m_working.FromScenarioTables();
    const IBatchGeneralScreens::SPicked picked =
        m_screens.PickGenerals(TITLE_INFLUENCE, false, kMostScenarioGenerals);
    if (picked.cancelled || picked.generals.empty())
        return false;
    for (;;) {
        const std::optional<uint8_t> chosen = m_screens.PickInfluence();
        // Looked up after the picker has returned, so it belongs to the current choice. No choice,
        // the number for none and an unknown influence all end up as null and stop the change.
        const SWorkingInfluence* influence =
            chosen && *chosen != kNoInfluenceNumber ? m_working.FindInfluence(*chosen) : nullptr;
        if (influence == nullptr) {
            m_screens.CloseInfluencePicker();
            return false;
        }
        // Planned anew for each choice, before the question, because the question shows the plan's
        // count and losses. The same plan is then handed to the apply step, so what is carried out
        // matches what was confirmed.
        const SInfluenceMove plan = PlanInfluenceMove(m_working, picked.generals, *chosen);
        const std::string question =
            !plan.moving.empty()
                ? QuestionText(RoleLossQuestion(2620, {2622, static_cast<int32_t>(plan.moving.size())}, plan.losses))
                : JoinQuestionLines({Formatted(2363, GeneralName(influence->ruler).c_str()), m_screens.Message(2143)});
        if (!m_screens.Ask(question))
            continue;
        ApplyInfluenceMove(m_working, picked.generals, *chosen, plan);
        // The picker stays open through a no, so both ways out of the loop have to close it.
        m_screens.CloseInfluencePicker();
        return true;
    }
}

// Up to two questions are asked, and only the first can lead back to the picker.
bool CBatchGeneralOperations::ChangeCountry() {
    m_working.FromScenarioTables();
    const IBatchGeneralScreens::SPicked picked = m_screens.PickGenerals(TITLE_COUNTRY, false, kMostScenarioGenerals);
    if (picked.cancelled || picked.generals.empty())
        return false;
    // The countries are picked on the map, which stays until the change ends whichever way.
    struct SMapShown {
        IBatchGeneralScreens& screens;
        explicit SMapShown(IBatchGeneralScreens& s) : screens(s) { screens.ShowCountryMap(true); }
        ~SMapShown() { screens.ShowCountryMap(false); }
        // Copying is ruled out because a copy's destructor would hide the map while the change was
        // still running.
        SMapShown(const SMapShown&) = delete;
        SMapShown& operator=(const SMapShown&) = delete;
    } map(m_screens);
    for (;;) {
        const std::optional<uint8_t> chosen = m_screens.PickCountry();
        const SWorkingCountry* country = chosen ? m_working.FindCountry(*chosen) : nullptr;
        if (country == nullptr)
            return false;
        const SCountryMove plan = PlanCountryMove(m_working, picked.generals, *chosen, m_base);
        std::vector<SQuestionLine> lines = CountryMoveQuestion(plan);
        std::string question;
        // With nobody leaving, the plan's lines are not used and the question just names the
        // chosen country.
        if (plan.leaving == 0)
            question = JoinQuestionLines({Formatted(2365, NameOf(country->name, sizeof(country->name)).c_str()),
                                          m_screens.Message(2143)});
        else
            question = QuestionText(lines);
        if (!m_screens.Ask(question))
            continue;
        // Asked only when the plan has generals who could join, and after the move itself was
        // confirmed. A no here does not go back a step: the move is still applied, with join
        // false.
        bool join = false;
        if (plan.joining > 0)
            join = m_screens.Ask(
                JoinQuestionLines({m_screens.Message(2624), Formatted(2625, GeneralName(country->governor).c_str())}));
        ApplyCountryMove(m_working, picked.generals, *chosen, m_base, plan, join);
        return true;
    }
}
