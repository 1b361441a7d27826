#pragma once
#include "data/CEditWorkingData.h"

#include <cstdint>
#include <vector>

// The general sub-menu's operations on many generals at once, apart from their lists and questions:
// deleting generals, adding registered ones, shifting birth and appearance years, moving generals into an
// influence or a country. Each works on the editor's working copy (generals by number) and writes the
// scenario copy back from it; the caller asks the question the plan describes before applying it.
//
// CBatchGeneralOperations runs them as the user goes through the screens.
//
// A general aged 98 or more at the start must be of status 3 for the scenario to pass its check, so the
// operations give status 3 from that age on and let nobody of that age join an influence.
namespace batch_rules {

inline constexpr int32_t kOldAge = 98;
inline constexpr int32_t kQuestionEnd = 2143;
inline constexpr int32_t kRulersLine = 2605;
inline constexpr int32_t kGovernorsLine = 2606;
inline constexpr int32_t kStrategistsLine = 2607;

// The posts an operation takes away: rulers (their influences are deleted), and governors and strategists
// outside those influences (they are detached).
struct SRoleLosses {
    std::vector<uint16_t> rulers;
    std::vector<uint16_t> governors;
    std::vector<uint16_t> strategists;
    bool Any() const { return !rulers.empty() || !governors.empty() || !strategists.empty(); }
};

// One line of a question: a message, formatted with the count unless the count is negative.
struct SQuestionLine {
    int32_t message = 0;
    int32_t count = -1;
    bool operator==(const SQuestionLine&) const = default;
};

// The rulers among the generals, and the governors and strategists among the others whose influence's
// ruler is not one of them.
SRoleLosses CollectRoleLosses(CEditWorkingData& working, const std::vector<uint16_t>& generals);
// The summary question: the first line, the operation's count line (unless its message is 0), the count
// lines of the losses that are above 0, and the closing line.
std::vector<SQuestionLine> RoleLossQuestion(int32_t firstLine, SQuestionLine countLine, const SRoleLosses& losses);
// Deletes each ruler's influence (a ruler who no longer rules one is passed over), then detaches the
// governors and the strategists.
void ApplyRoleLosses(CEditWorkingData& working, const SRoleLosses& losses);

// A general's loyalty on joining an influence: 100 - floor(sqrt(|ruler's compatibility - his| x 20)).
uint8_t CompatibilityLoyalty(uint8_t rulerCompatibility, uint8_t compatibility);
int32_t AgeAtStart(uint16_t startYearBase, uint16_t birthYear);

// Deleting generals: the survivors' companion links to them are cut, families left with fewer than two
// members or without their head are dissolved, the working copy is written back and the deleted generals'
// scenario records are cleared. The role losses are applied first.
void DeleteGenerals(CEditWorkingData& working, const std::vector<uint16_t>& deleted, const SRoleLosses& losses);

// A registered general as the scenario takes him: appearing at 14, no troops, family, companion or
// influence, status by his age at the start, in the important country (country 1 without one).
SGeneralData RegisteredGeneralForScenario(const SGeneralData& registered, uint16_t startYearBase,
                                          uint8_t importantCountry);

// The keypad's range for a year shift that keeps every ticked year within 1..9999.
struct SYearRange {
    int32_t minimum = 1;
    int32_t maximum = 9999;
};
SYearRange YearShiftRange(const std::vector<uint16_t>& years, uint16_t reference);

// The ticked generals whose shifted birth year makes them unborn or of age kOldAge at the start.
std::vector<uint16_t> AffectedByBirthShift(CEditWorkingData& working, const std::vector<uint16_t>& ticked,
                                           int32_t offset, uint16_t startYearBase);
// Applies the losses, then shifts each ticked birth year (within 1..9999), giving status 4 to the unborn
// and 3 to the old; the scenario copy is written back.
void ApplyBirthShift(CEditWorkingData& working, const std::vector<uint16_t>& ticked, int32_t offset,
                     uint16_t startYearBase, const SRoleLosses& losses);
void ApplyAppearanceShift(CEditWorkingData& working, const std::vector<uint16_t>& ticked, int32_t offset);

// Moving generals into an influence: the movers are the ticked generals of another influence.
struct SInfluenceMove {
    std::vector<uint16_t> moving;
    SRoleLosses losses;
};
SInfluenceMove PlanInfluenceMove(CEditWorkingData& working, const std::vector<uint16_t>& ticked, uint8_t influence);
void ApplyInfluenceMove(CEditWorkingData& working, const std::vector<uint16_t>& ticked, uint8_t influence,
                        const SInfluenceMove& plan);

// Moving generals into a country: its first general's influence is the target; governors leaving their
// country take it out of its influence.
struct SCountryMove {
    uint8_t target = 255;
    std::vector<uint16_t> movingGovernors;
    int32_t joining = 0;
    int32_t leaving = 0;
    SRoleLosses losses;  // rulers and strategists among those leaving
};
SCountryMove PlanCountryMove(CEditWorkingData& working, const std::vector<uint16_t>& ticked, uint8_t country,
                             uint16_t startYearBase);
// The question's lines: the summary when someone leaves, else the plain question.
std::vector<SQuestionLine> CountryMoveQuestion(const SCountryMove& plan);
void ApplyCountryMove(CEditWorkingData& working, const std::vector<uint16_t>& ticked, uint8_t country,
                      uint16_t startYearBase, const SCountryMove& plan, bool join);

}  // namespace batch_rules
