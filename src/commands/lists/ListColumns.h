#pragma once
#include <cstdint>

namespace commands {

// Column kinds of the general lists: one bit each; a list holds up to 11 of them in column order.
enum EGeneralColumn : uint32_t {
    GCOL_NAME = 0x1,
    GCOL_READING = 0x2,
    GCOL_AGE = 0x4,
    GCOL_POST = 0x8,
    GCOL_SERVICE = 0x10,
    GCOL_INTELLECT = 0x20,
    GCOL_POWER = 0x40,
    GCOL_CHARM = 0x80,
    GCOL_DUTY = 0x100,
    GCOL_VIRTUE = 0x200,
    GCOL_AMBITION = 0x400,
    GCOL_LOYALTY = 0x800,
    GCOL_SOLDIERS = 0x1000,
    GCOL_ARMED = 0x2000,
    GCOL_ARMS = 0x4000,
    GCOL_TRAINING = 0x8000,
    GCOL_MOVEMENT = 0x10000,
    GCOL_IDLE = 0x20000,
    GCOL_AVAILABLE = 0x40000,
};

// Filter flags of a general list's filling; the low four bits are the candidate collector's own flags.
enum EGeneralFilter : uint32_t {
    GFILTER_COLLECT_MASK = 0x0F,
    GFILTER_OUR_SLEEPER = 0x10,     // only sleepers working for the current influence
    GFILTER_NOT_ACTED = 0x20,
    GFILTER_IDLE = 0x40,
    GFILTER_FULL_LOYALTY = 0x80,
    GFILTER_RULER = 0x100,          // only the current influence's ruler
    GFILTER_SLEEPER_FOR_US = 0x200, // only generals whose sleeper master is the current influence
};

// Column kinds of the country lists.
enum ECountryColumn : uint32_t {
    CCOL_NUMBER = 0x1,
    CCOL_NAME = 0x2,
    CCOL_EMPTY = 0x4,
    CCOL_GOVERNOR = 0x8,
    CCOL_SOLDIERS = 0x10,
    CCOL_SERVING = 0x20,
    CCOL_FREE = 0x40,
    CCOL_RICE = 0x80,
    CCOL_GOLD = 0x100,
    CCOL_HORSES = 0x200,
    CCOL_POPULATION = 0x400,
    CCOL_PEOPLE_LOYALTY = 0x800,
    CCOL_LAND_VALUE = 0x1000,
    CCOL_FLOOD_CONTROL = 0x2000,
    CCOL_FORTRESS = 0x4000,
    CCOL_RICE_PRICE = 0x8000,
    CCOL_SUPPLY_TARGET = 0x20000,
    CCOL_WAR_TARGET = 0x40000,
    CCOL_UNDER_ATTACK = 0x80000,
    CCOL_UNOWNED = 0x100000,
    CCOL_BGM = 0x200000,
    CCOL_BATTLE_BGM = 0x400000,
    CCOL_EMPTY_SECRET = 0x800000,
    CCOL_SCENARIO_NUMBER = 0x1000000,
};

// Column kinds and filter flags of the ruler lists.
enum EKingColumn : uint32_t { KCOL_RULER = 1, KCOL_HOSTILITY = 2, KCOL_TRUST = 4, KCOL_NO_ENVOY = 8 };
enum EKingFilter : uint32_t {
    KFILTER_WITH_CURRENT = 0x01,
    KFILTER_NON_ALLIES = 0x04,
    KFILTER_ALLIES = 0x08,
    KFILTER_RECEIVES_ENVOY = 0x10,
    KFILTER_JOINT_FRONT = 0x20,
    KFILTER_CAN_HELP = 0x40,
    KFILTER_WITH_WANDERING = 0x80,
};

inline constexpr int kMaxListColumns = 11;
// Rows a general list on screen holds (its rows come from the game heap); a filling beyond it stops there.
inline constexpr int32_t kGeneralListCapacity = 256;
// The text of a cell whose value the player may not see.
inline constexpr const char* kSecretCell = "---";
// Row colours of the text mark-up.
inline constexpr int kColourBusy = 26;
inline constexpr int kColourOwnSide = 26;
inline constexpr int kColourOtherSide = 27;
inline constexpr int kColourAlly = 27;
inline constexpr int kColourUsed = 23;
inline constexpr int kColourHighlight = 15;
inline constexpr int kColourDelegated = 28;

// The general pages' eleven columns and the country pages' ten.
inline constexpr uint32_t kGeneralPageColumns[] = {GCOL_NAME,     GCOL_LOYALTY, GCOL_INTELLECT, GCOL_POWER,
                                                   GCOL_CHARM,    GCOL_SOLDIERS, GCOL_SERVICE,  GCOL_TRAINING,
                                                   GCOL_ARMS,     GCOL_ARMED,    GCOL_POST};
inline constexpr uint32_t kCountryPageColumns[] = {CCOL_NUMBER,     CCOL_NAME,       CCOL_GOLD,
                                                   CCOL_RICE,       CCOL_SOLDIERS,   CCOL_SERVING,
                                                   CCOL_POPULATION, CCOL_PEOPLE_LOYALTY, CCOL_LAND_VALUE,
                                                   CCOL_FLOOD_CONTROL};

}  // namespace commands
