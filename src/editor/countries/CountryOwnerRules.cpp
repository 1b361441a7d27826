/*
 * Changes who owns a country and who is stationed there, directly on the shared working copy. The
 * functions that ask follow one order: look up the records, work out the consequences, ask through
 * ICountryQuestions, and write only after a yes. The lookup helpers compare the number of the
 * record found, so a missing number ends in null and not in a change to some other record. Owner,
 * governor, ruler and the generals' countries refer to each other by number, so a change to one is
 * followed by changes to the others.
 */
#include "editor/countries/CountryOwnerRules.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "data/CEditWorkingData.h"
#include "data/ScenarioEditing.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr uint8_t kNoCountryOrInfluence = 255;
constexpr uint16_t kNoGeneral = 0xFFFF;

// A missing message becomes an empty text, because building a std::string from a null pointer is
// undefined.
std::string MessageLine(uint32_t line) {
    const char* text = GetMessageText(line);
    return text != nullptr ? text : "";
}

// A message line formatted with the arguments, then a line break and the "is that right?" line.
template <class... Args>
std::string ConfirmText(uint32_t line, const Args&... args) {
    char out[512] = {};
    // Both lines are joined before formatting, so one argument list serves the whole text. The
    // joined string is kept in a local because FormatText reads it through c_str().
    const std::string format = MessageLine(line) + "\n" + MessageLine(2143);
    FormatText(out, sizeof(out), format.c_str(), args...);
    return out;
}

// The result points into the general's record. Callers use it at once to build the question,
// before any record changes.
const char* RulerName(CEditWorkingData& data, const SWorkingInfluence* influence) {
    const SWorkingGeneral* ruler = influence != nullptr ? data.FindGeneral(influence->ruler) : nullptr;
    return ruler != nullptr ? ruler->name : "";
}

// The general with that number, or null when no record carries it (the working copy's lookup falls back to
// the first record).
SWorkingGeneral* GeneralNumbered(CEditWorkingData& data, uint16_t number) {
    SWorkingGeneral* general = data.FindGeneral(number);
    return general != nullptr && general->number == number ? general : nullptr;
}

// The number check also turns 255, the mark for no country, into null as long as no record carries
// that number.
SWorkingCountry* CountryNumbered(CEditWorkingData& data, uint8_t number) {
    SWorkingCountry* country = data.FindCountry(number);
    return country != nullptr && country->number == number ? country : nullptr;
}

// An owner of 255 likewise gives null here, which RemoveCountryOwner relies on to recognise a
// country without owner.
SWorkingInfluence* InfluenceNumbered(CEditWorkingData& data, uint8_t number) {
    SWorkingInfluence* influence = data.FindInfluence(number);
    return influence != nullptr && influence->number == number ? influence : nullptr;
}

// Used when the new owner held no country before. The country becomes its head country, with the
// ruler as governor.
void MoveInfluenceInto(CEditWorkingData& data, SWorkingInfluence& influence, SWorkingCountry& country) {
    SWorkingGeneral* ruler = GeneralNumbered(data, influence.ruler);
    if (ruler != nullptr)
        ruler->country = country.number;
    influence.firstCountry = country.number;
    // Without a ruler record the governor is cleared, so that the former owner's governor does not
    // stay in office.
    country.governor = ruler != nullptr ? ruler->number : kNoGeneral;
    if (SWorkingGeneral* strategist = GeneralNumbered(data, influence.strategist))
        strategist->country = country.number;
    // Here status does not matter: the influence's generals who are not serving move too.
    for (SWorkingGeneral& general : data.Parts().generals)
        if (general.influence == influence.number)
            general.country = country.number;
}

}  // namespace

bool ChangeCountryOwner(uint8_t countryNumber, uint8_t newOwner, ICountryQuestions& questions) {
    CEditWorkingData& data = GetEditWorkingData();
    SWorkingCountry* country = CountryNumbered(data, countryNumber);
    SWorkingInfluence* target = InfluenceNumbered(data, newOwner);
    if (country == nullptr || target == nullptr || !IsInfluenceActive(*target) || country->owner == newOwner)
        return false;
    // Counted before any owner changes, because afterwards the new country itself would be
    // included and the test for 0 below would fail.
    const uint32_t ownedBefore = CountWorkingCountriesOfInfluence(newOwner);
    SWorkingInfluence* owner = InfluenceNumbered(data, country->owner);
    // An owner number without an influence record is treated like no owner: the country is taken
    // without a question.
    if (country->owner == kNoCountryOrInfluence || owner == nullptr) {
        country->owner = newOwner;
    } else if (owner->firstCountry == countryNumber) {
        if (!questions.Confirm(ConfirmText(2598, RulerName(data, owner), RulerName(data, target))))
            return false;
        // The whole influence goes over, not just this country, so the owner is left to
        // MergeInfluence instead of being set here.
        MergeInfluence(*target, *owner);
    } else {
        if (!questions.Confirm(ConfirmText(2601, static_cast<int32_t>(countryNumber) + 1, RulerName(data, target))))
            return false;
        country->owner = newOwner;
        // The generals follow their country to the new owner; otherwise they would serve an
        // influence that no longer holds it.
        SetInfluenceOfCountryGenerals(countryNumber, newOwner);
    }
    if (ownedBefore == 0)
        MoveInfluenceInto(data, *target, *country);
    return true;
}

bool RemoveCountryOwner(uint8_t countryNumber, ICountryQuestions& questions) {
    CEditWorkingData& data = GetEditWorkingData();
    SWorkingCountry* country = CountryNumbered(data, countryNumber);
    if (country == nullptr)
        return false;
    SWorkingInfluence* owner = InfluenceNumbered(data, country->owner);
    if (owner == nullptr)
        return false;
    // Room for all countries, so the list fits whatever the owner holds. Only the first count
    // entries are read.
    std::array<uint8_t, COUNTRY_COUNT> owned{};
    const uint32_t count = data.ListCountriesOfInfluence(owner->number, owned.data());
    // The last country cannot be given up alone, because its generals would have nowhere to go.
    // The influence ends with it.
    if (count <= 1) {
        if (!questions.Confirm(ConfirmText(2599, RulerName(data, owner))))
            return false;
        DeleteInfluence(*owner);
        return true;
    }
    SWorkingGeneral* ruler = GeneralNumbered(data, owner->ruler);
    const bool rulerGoverns = ruler != nullptr && country->governor == ruler->number;
    // Picks where the generals go. If the owner holds 3, 7 and 9 and loses 3, a ruler in 9 who
    // does not govern 3 draws them to 9; if he governs 3, the loop below takes 7, the first other
    // country.
    uint8_t destination = kNoCountryOrInfluence;
    if (!rulerGoverns && ruler != nullptr && ruler->country != countryNumber &&
        CountryNumbered(data, ruler->country) != nullptr)
        destination = ruler->country;
    // Without a ruler elsewhere the generals go to the first other country of the owner.
    for (uint32_t i = 0; i < count && destination == kNoCountryOrInfluence; ++i)
        if (owned[i] != countryNumber)
            destination = owned[i];
    if (destination == kNoCountryOrInfluence)
        return false;
    // Countries are numbered from 0 but shown from 1, so number 4 appears as 5.
    if (!questions.Confirm(ConfirmText(2600, static_cast<int32_t>(countryNumber) + 1,
                                       static_cast<int32_t>(destination) + 1)))
        return false;
    // Generals who are not serving, or who belong to another influence, stay where they are.
    for (SWorkingGeneral& general : data.Parts().generals)
        if (general.country == countryNumber && general.influence == owner->number &&
            general.status == GENERAL_STATUS_SERVING)
            general.country = destination;
    // The ruler replaces whoever governed the destination, since he takes his post along.
    if (rulerGoverns)
        if (SWorkingCountry* there = CountryNumbered(data, destination))
            there->governor = ruler->number;
    // Owner and governor are cleared together; a governor without owner would set
    // COUNTRY_PANEL_GOVERNOR_WITHOUT_OWNER and block the panel's decide button.
    country->owner = kNoCountryOrInfluence;
    country->governor = kNoGeneral;
    return true;
}

bool StationServingGenerals(uint8_t countryNumber, const std::vector<uint16_t>& generals,
                            ICountryQuestions& questions) {
    CEditWorkingData& data = GetEditWorkingData();
    SWorkingCountry* country = CountryNumbered(data, countryNumber);
    if (country == nullptr)
        return false;
    const uint8_t owner = country->owner;
    // Numbers without a record drop out here, so the loops below work on valid pointers.
    std::vector<SWorkingGeneral*> chosen;
    for (uint16_t number : generals)
        if (SWorkingGeneral* general = GeneralNumbered(data, number))
            chosen.push_back(general);
    // Marks influences that end because their ruler was chosen. It must be filled before the next
    // two loops, which pass over generals whose home country belongs to such an influence: their
    // posts end with it and are not counted again.
    bool leaving[256] = {};
    auto ownerOf = [&](const SWorkingGeneral& general) -> uint8_t {
        const SWorkingCountry* home = CountryNumbered(data, general.country);
        return home != nullptr ? home->owner : kNoCountryOrInfluence;
    };
    std::vector<SWorkingGeneral*> rulers, governors, strategists;
    for (SWorkingGeneral* general : chosen)
        if (data.IsRuler(general->number) && general->influence != owner) {
            rulers.push_back(general);
            leaving[general->influence] = true;
        }
    for (SWorkingGeneral* general : chosen) {
        const uint8_t homeOwner = ownerOf(*general);
        if (homeOwner != kNoCountryOrInfluence && leaving[homeOwner])
            continue;
        const bool ruler = data.IsRuler(general->number);
        // Two cases share this list: a governor who is no ruler, and this owner's own ruler
        // arriving from another country. The loop that carries out the changes tells them apart
        // again with IsRuler.
        if ((data.IsGovernor(general->number) && !ruler) ||
            (ruler && general->country != countryNumber && general->influence == owner))
            governors.push_back(general);
    }
    for (SWorkingGeneral* general : chosen) {
        const uint8_t homeOwner = ownerOf(*general);
        if (data.IsStrategist(general->number) && (homeOwner == kNoCountryOrInfluence || !leaving[homeOwner]) &&
            general->influence != owner)
            strategists.push_back(general);
    }
    // Only lists with entries add a line, each with its count. Without rulers, governors or
    // strategists the move needs no question.
    if (!rulers.empty() || !governors.empty() || !strategists.empty()) {
        std::string text = MessageLine(2537);
        const std::pair<const std::vector<SWorkingGeneral*>*, uint32_t> parts[] = {
            {&rulers, 2605}, {&governors, 2606}, {&strategists, 2607}};
        for (const auto& [list, line] : parts)
            if (!list->empty()) {
                char out[256] = {};
                FormatText(out, sizeof(out), MessageLine(line).c_str(), static_cast<int32_t>(list->size()));
                text += "\n";
                text += out;
            }
        if (!questions.Confirm(text))
            return false;
    }
    // Influences end first, before governors and strategists are handled one by one.
    for (SWorkingGeneral* general : rulers)
        if (SWorkingInfluence* influence = data.FindInfluenceOfRuler(general->number))
            DeleteInfluence(*influence);
    for (SWorkingGeneral* general : governors) {
        // The own ruler brings his country's forces here and governs this country. A governor hands his
        // country back: its serving generals go to his ruler's country, which stays the ruler's only post
        // (made governor of this country too, the ruler would govern two countries, or another
        // influence's ruler would govern a country of this owner).
        const uint8_t home = general->country;
        if (data.IsRuler(general->number)) {
            RemoveCountryFromInfluence(home, countryNumber);
            continue;
        }
        RemoveCountryFromInfluence(home, kNoCountryOrInfluence);
        if (SWorkingCountry* left = CountryNumbered(data, home); left != nullptr && left->governor == general->number)
            left->governor = kNoGeneral;
    }
    for (SWorkingGeneral* general : strategists)
        DetachWorkingGeneral(*general);
    // Comes last, because the steps above still need each general's old country and influence.
    for (SWorkingGeneral* general : chosen) {
        general->country = countryNumber;
        general->influence = owner;
        general->status = GENERAL_STATUS_SERVING;
    }
    return true;
}

// Needs no question, as neither influence nor status changes. Unknown numbers are skipped.
void StationFreeGenerals(uint8_t countryNumber, const std::vector<uint16_t>& generals) {
    CEditWorkingData& data = GetEditWorkingData();
    if (CountryNumbered(data, countryNumber) == nullptr)
        return;
    for (uint16_t number : generals)
        if (SWorkingGeneral* general = GeneralNumbered(data, number))
            general->country = countryNumber;
}
