#pragma once
#include "data/CEditWorkingData.h"

#include <cstdint>
#include <string_view>

// The country panel's values and checks, apart from its screen.

// The seven numbers the panel edits, in the order of their edit boxes.
enum ECountryValue : int32_t {
    COUNTRY_VALUE_PEOPLE = 0,
    COUNTRY_VALUE_GOLD,
    COUNTRY_VALUE_RICE,
    COUNTRY_VALUE_HORSES,
    COUNTRY_VALUE_LOYALTY,
    COUNTRY_VALUE_LAND,
    COUNTRY_VALUE_FLOOD,
    COUNTRY_VALUE_COUNT,
};

struct SCountryValueRange {
    int32_t keypadItem;   // the keypad button's item id
    uint32_t minimum;
    uint32_t maximum;
};
const SCountryValueRange& CountryValueRange(ECountryValue value);
// The value by its keypad button's id; false for another id.
bool CountryValueOfKeypadItem(int32_t itemId, ECountryValue& value);

// The value as shown (people in full, not in hundreds).
uint32_t GetCountryValue(const SWorkingCountry& country, ECountryValue value);
// Stores a value already within its range (people divided by 100, rounded down).
void SetCountryValue(SWorkingCountry& country, ECountryValue value, uint32_t shown);
// A number typed into an edit box: compared unsigned, so a negative one counts as above the maximum; below
// the minimum gives the minimum. Text that is no number counts as 0.
uint32_t ClampTypedCountryValue(ECountryValue value, std::string_view typed);

// The panel's validity bits.
enum ECountryPanelFlag : uint32_t {
    COUNTRY_PANEL_BAD_NAME = 0x01,
    COUNTRY_PANEL_GOVERNOR_WITHOUT_OWNER = 0x02,
    COUNTRY_PANEL_OWNER_WITHOUT_GOVERNOR = 0x04,
    COUNTRY_PANEL_NO_ACTIVE_INFLUENCE = 0x08,
    COUNTRY_PANEL_NO_SERVING_ELSEWHERE = 0x20,
    COUNTRY_PANEL_NO_OWNER = 0x80,
};
uint32_t ComputeCountryFlags(const SWorkingCountry& country);
// Decide is possible while the name is valid and owner and governor go together.
bool CanConfirmCountry(uint32_t flags);
// The guide line of the decide button: the first failing check.
uint32_t DecideGuideLine(uint32_t flags);

// Why the governor button cannot be used, so that its help can say so.
enum EGovernorRefusal : uint8_t {
    GOVERNOR_USABLE = 0,
    GOVERNOR_NO_OWNER,      // the country has no owner influence
    GOVERNOR_RULER_HERE,    // the owner's ruler is stationed in the country and governs it
    GOVERNOR_NO_CANDIDATE,  // the owner has no ruler or no general who could govern
};

// Which of the panel's view buttons are usable for the country.
struct SCountryPanelButtons {
    bool removeOwner = false;
    bool servingGenerals = false;
    bool freeGenerals = false;
    bool governor = false;
    bool owner = false;
    EGovernorRefusal governorRefusal = GOVERNOR_NO_OWNER;
};
SCountryPanelButtons ComputeCountryPanelButtons(const SWorkingCountry* country);

// The merchant and the event flag.
void ToggleCountryMerchant(SWorkingCountry& country);
void ToggleCountryEvent(SWorkingCountry& country);
bool HasCountryMerchant(const SWorkingCountry& country);
bool HasCountryEvent(const SWorkingCountry& country);
