/*
 * Holds the country panel's number ranges, conversions and checks, without any drawing. Typed text
 * goes through ClampTypedCountryValue into the range and then through SetCountryValue into the
 * record, while GetCountryValue gives the number to show. ComputeCountryFlags gathers the findings
 * as bits, from which CanConfirmCountry and DecideGuideLine decide about confirming and the line
 * to show. The view buttons are worked out separately by ComputeCountryPanelButtons, straight from
 * the working copy.
 */
#include "editor/countries/CountryPanelRules.h"

#include "data/NameRules.h"
#include "data/ScenarioEditing.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>

namespace {

// Indexed by ECountryValue, so the rows must keep the enum's order. Each holds keypad item id,
// minimum and maximum. The maxima also keep the casts in SetCountryValue from losing digits:
// 3000000 people are stored as 30000, which fits 16 bits.
constexpr SCountryValueRange kCountryValueRanges[COUNTRY_VALUE_COUNT] = {
    {0x10000003, 50000, 3000000}, {0x10000007, 0, 30000}, {0x10000008, 0, 3000000}, {0x10000009, 0, 100},
    {0x1000000b, 0, 100},         {0x1000000c, 0, 100},   {0x1000000d, 0, 100},
};

constexpr uint8_t kNoOwner = 255;
constexpr uint16_t kNoGovernor = 0xFFFF;

// Whether some serving (status 0) or some other general of the working copy is stationed outside the
// country.
bool AnyGeneralElsewhere(uint8_t country, bool serving) {
    // Unused records and generals whose country number is no real country do not count as
    // stationed elsewhere.
    for (const SWorkingGeneral& general : GetEditWorkingData().Parts().generals) {
        if (general.name[0] == '\0' || general.country == country || general.country >= COUNTRY_COUNT)
            continue;
        if ((general.status == GENERAL_STATUS_SERVING) == serving)
            return true;
    }
    return false;
}

}  // namespace

// There is no range check: value must be below COUNTRY_VALUE_COUNT.
const SCountryValueRange& CountryValueRange(ECountryValue value) { return kCountryValueRanges[value]; }

// On false the caller's value is left untouched.
bool CountryValueOfKeypadItem(int32_t itemId, ECountryValue& value) {
    for (int32_t v = 0; v < COUNTRY_VALUE_COUNT; ++v)
        if (kCountryValueRanges[v].keypadItem == itemId) {
            value = static_cast<ECountryValue>(v);
            return true;
        }
    return false;
}

uint32_t GetCountryValue(const SWorkingCountry& country, ECountryValue value) {
    switch (value) {
    case COUNTRY_VALUE_PEOPLE: return country.population * 100u;
    case COUNTRY_VALUE_GOLD: return country.gold;
    // Rice is stored signed. A negative amount is shown as 0, since the cast would turn it into a
    // huge number.
    case COUNTRY_VALUE_RICE: return country.rice < 0 ? 0u : static_cast<uint32_t>(country.rice);
    case COUNTRY_VALUE_HORSES: return country.horses;
    case COUNTRY_VALUE_LOYALTY: return country.peopleLoyalty;
    case COUNTRY_VALUE_LAND: return country.landValue;
    case COUNTRY_VALUE_FLOOD: return country.floodControl;
    default: return 0;
    }
}

void SetCountryValue(SWorkingCountry& country, ECountryValue value, uint32_t shown) {
    switch (value) {
    // The last two digits are lost: 123456 is stored as 1234 and shown again as 123400.
    case COUNTRY_VALUE_PEOPLE: country.population = static_cast<uint16_t>(shown / 100); break;
    case COUNTRY_VALUE_GOLD: country.gold = static_cast<uint16_t>(shown); break;
    case COUNTRY_VALUE_RICE: country.rice = static_cast<int32_t>(shown); break;
    case COUNTRY_VALUE_HORSES: country.horses = static_cast<uint8_t>(shown); break;
    case COUNTRY_VALUE_LOYALTY: country.peopleLoyalty = static_cast<uint8_t>(shown); break;
    case COUNTRY_VALUE_LAND: country.landValue = static_cast<uint8_t>(shown); break;
    case COUNTRY_VALUE_FLOOD: country.floodControl = static_cast<uint8_t>(shown); break;
    default: break;
    }
}

// For people (50000 to 3000000), "1200" gives 50000, "-5" gives 3000000, and "abc" counts as 0 and
// so gives 50000.
uint32_t ClampTypedCountryValue(ECountryValue value, std::string_view typed) {
    const SCountryValueRange& range = kCountryValueRanges[value];
    while (!typed.empty() && typed.front() == ' ')
        typed.remove_prefix(1);
    bool negative = false;
    // The sign is taken off by hand, because from_chars accepts no plus sign and no minus for an
    // unsigned type.
    if (!typed.empty() && (typed.front() == '-' || typed.front() == '+')) {
        negative = typed.front() == '-';
        typed.remove_prefix(1);
    }
    uint64_t number = 0;
    // Parsing stops at the first character that is no digit, so "700x" counts as 700.
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
    (void)end;
    // More digits than 64 bits hold is still a number, only too large, so it must not fall into
    // the 0 case below.
    if (error == std::errc::result_out_of_range)
        return range.maximum;
    if (error != std::errc{})
        number = 0;
    // "-0" is not treated as negative and goes on to the minimum check.
    if ((negative && number != 0) || number > range.maximum)
        return range.maximum;
    if (number < range.minimum)
        return range.minimum;
    return static_cast<uint32_t>(number);
}

uint32_t ComputeCountryFlags(const SWorkingCountry& country) {
    uint32_t flags = 0;
    // The length is limited to the array, because a name that fills it need not end with a zero.
    const std::string name(country.name, strnlen(country.name, sizeof(country.name)));
    if (!IsValidGeneralName(name))
        flags |= COUNTRY_PANEL_BAD_NAME;
    // This check and the next receive only the country's number, so changes in a detached copy of
    // the record would not reach them.
    if (!IsCountryFreeOrOwned(country.number))
        flags |= COUNTRY_PANEL_GOVERNOR_WITHOUT_OWNER;
    if (!IsCountryUnownedOrGoverned(country.number))
        flags |= COUNTRY_PANEL_OWNER_WITHOUT_GOVERNOR;
    if (CountActiveInfluences() == 0)
        flags |= COUNTRY_PANEL_NO_ACTIVE_INFLUENCE;
    // A country without owner gets this bit too, as stationing serving generals needs an owner. It
    // then carries 0x20 and 0x80 together, 0xA0.
    if (country.owner == kNoOwner || !AnyGeneralElsewhere(country.number, true))
        flags |= COUNTRY_PANEL_NO_SERVING_ELSEWHERE;
    if (country.owner == kNoOwner)
        flags |= COUNTRY_PANEL_NO_OWNER;
    return flags;
}

// Only the three low bits block confirming: 0xA0 passes, 0x05 does not.
bool CanConfirmCountry(uint32_t flags) {
    return (flags & (COUNTRY_PANEL_BAD_NAME | COUNTRY_PANEL_GOVERNOR_WITHOUT_OWNER | COUNTRY_PANEL_OWNER_WITHOUT_GOVERNOR)) == 0;
}

// The order sets the priority: 0x05 reports the bad name (1478) and not the missing governor. The
// last line is reached exactly when CanConfirmCountry is true.
uint32_t DecideGuideLine(uint32_t flags) {
    if (flags & COUNTRY_PANEL_BAD_NAME)
        return 1478;
    if (flags & COUNTRY_PANEL_GOVERNOR_WITHOUT_OWNER)
        return 2089;
    if (flags & COUNTRY_PANEL_OWNER_WITHOUT_GOVERNOR)
        return 2090;
    return 2059;
}

SCountryPanelButtons ComputeCountryPanelButtons(const SWorkingCountry* country) {
    SCountryPanelButtons buttons;
    buttons.owner = CountActiveInfluences() != 0;
    // Without a country only the owner button can be usable; the rest keep their false defaults.
    if (country == nullptr)
        return buttons;
    CEditWorkingData& data = GetEditWorkingData();
    const bool owned = country->owner != kNoOwner;
    buttons.removeOwner = owned;
    buttons.servingGenerals = owned && AnyGeneralElsewhere(country->number, true);
    buttons.freeGenerals = AnyGeneralElsewhere(country->number, false);
    if (owned) {
        // The ruler number is compared with 0xFFFF first, so that no lookup is made for an
        // influence without ruler.
        const SWorkingInfluence* influence = data.FindInfluence(country->owner);
        const SWorkingGeneral* ruler = influence != nullptr && influence->ruler != kNoGovernor
                                           ? data.FindGeneral(influence->ruler)
                                           : nullptr;
        uint32_t count = 0;
        std::array<uint16_t, GENERAL_COUNT> numbers{};
        // The ruler's presence is tested before the candidates, since it rules out another
        // governor however many generals there are.
        if (ruler != nullptr && ruler->country == country->number)
            buttons.governorRefusal = GOVERNOR_RULER_HERE;
        else if (ruler == nullptr || !ListInfluenceGenerals(country->owner, count, numbers.data()))
            buttons.governorRefusal = GOVERNOR_NO_CANDIDATE;
        else
            buttons.governorRefusal = GOVERNOR_USABLE;
        buttons.governor = buttons.governorRefusal == GOVERNOR_USABLE;
    }
    return buttons;
}

// Flips the lowest bit and keeps the others of trade: 6 becomes 7, then 6 again.
void ToggleCountryMerchant(SWorkingCountry& country) { country.trade ^= 1u; }
// Any value other than 0 counts as set, so 2 goes to 0 and the next toggle gives 1.
void ToggleCountryEvent(SWorkingCountry& country) { country.river = country.river == 0 ? 1 : 0; }
bool HasCountryMerchant(const SWorkingCountry& country) { return (country.trade & 1u) != 0; }
bool HasCountryEvent(const SWorkingCountry& country) { return country.river != 0; }
