/*
 * Builds the general lists the country editor offers by filtering the working copy, and turns
 * chosen numbers into list records.
 */
#include "editor/countries/CountryGeneralPicks.h"

#include "data/CEditWorkingData.h"
#include "data/ScenarioEditing.h"

namespace {

constexpr uint8_t kNoOwnerInfluence = 255;

}  // namespace

std::vector<uint16_t> GovernorCandidates(uint8_t countryNumber) {
    CEditWorkingData& data = GetEditWorkingData();
    std::vector<uint16_t> numbers;
    const SWorkingCountry* country = data.FindCountry(countryNumber);
    // An ownerless country gives an empty list, since there is no influence whose generals could
    // be tested.
    if (country == nullptr || country->owner == kNoOwnerInfluence)
        return numbers;
    // Records with an empty name are unused and skipped. A general who already governs is left out
    // so that nobody holds two countries.
    for (const SWorkingGeneral& g : data.Parts().generals)
        if (g.name[0] != '\0' && IsGeneralServingInfluence(g.number, country->owner) && !data.IsGovernor(g.number))
            numbers.push_back(g.number);
    return numbers;
}

std::vector<uint16_t> StationCandidates(uint8_t country, bool serving) {
    std::vector<uint16_t> numbers;
    // The comparison with serving picks one of two separate lists: true keeps serving generals,
    // false keeps those of any other status.
    for (const SWorkingGeneral& g : GetEditWorkingData().Parts().generals)
        if (g.name[0] != '\0' && g.country != country && (g.status == GENERAL_STATUS_SERVING) == serving)
            numbers.push_back(g.number);
    return numbers;
}

std::vector<SGeneralData> WorkingGeneralRows(const std::vector<uint16_t>& numbers) {
    CEditWorkingData& data = GetEditWorkingData();
    std::vector<SGeneralData> rows;
    rows.reserve(numbers.size());
    for (const uint16_t number : numbers) {
        SGeneralData record{};
        if (const SWorkingGeneral* g = data.FindGeneral(number))
            CEditWorkingData::ExportGeneral(*g, record);
        // A number without a record still adds a zeroed row, so row i belongs to numbers[i].
        rows.push_back(record);
    }
    return rows;
}
