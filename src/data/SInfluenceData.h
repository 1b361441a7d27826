#pragma once
#include <cstdint>

struct SGeneralData;
struct SCountryData;

inline constexpr uint8_t INFLUENCE_COUNT = 41;

// One influence (a ruler's faction).
struct SInfluenceData {
    uint8_t colour;                  // flag colour; 255 marks an empty record
    SGeneralData* ruler;             // null: no ruler (an empty slot in the running game)
    SGeneralData* strategist;        // null: none
    SCountryData* firstCountry;      // head of the chain of its countries, the ruler's first
    uint8_t trust;
    uint8_t flags;                   // EInfluenceFlag bits
    uint8_t courtedAlly;             // 255 none
    uint8_t mainEnemy;               // 255 none
    uint16_t allianceMask;           // bit n: allied with influence n (0..15 only)
    uint16_t strength;
    uint8_t hostility[INFLUENCE_COUNT];
    uint8_t jointFrontPartner;       // 255 none
    uint8_t jointFrontTarget;
    uint8_t jointFrontTargetOwner;
    uint8_t location;                // where a ruler without countries stays, 255 none
    uint16_t influenceWord2;         // gold carried without countries
    uint32_t influenceDword;         // rice carried without countries
    uint8_t influenceByte1;          // 1: gold income at 125 percent
    uint8_t influenceByte2;          // strong-ruler base mark from the scenario
    uint8_t strongMarkThisTurn;

    // The alliance mask has a bit for influences 0..15 only: any other number is never allied, and
    // setting its bit changes nothing.
    bool IsAllied(uint8_t influence) const {
        return influence < 16 && (allianceMask & (1u << influence)) != 0;
    }
    void SetAllied(uint8_t influence, bool allied) {
        if (influence >= 16)
            return;
        const uint16_t bit = static_cast<uint16_t>(1u << influence);
        allianceMask = allied ? static_cast<uint16_t>(allianceMask | bit) : static_cast<uint16_t>(allianceMask & ~bit);
    }
};

enum EInfluenceFlag : uint8_t {
    INFLUENCE_FLAG_TURN_INTERRUPTED = 0x01,
    INFLUENCE_FLAG_GAVE_UP_COUNTRIES = 0x04,
    INFLUENCE_FLAG_JOINT_FRONT_STARTED = 0x08,
    INFLUENCE_FLAG_COUNTRIES_CHANGED = 0x10,
    INFLUENCE_FLAG_ADVICE_GIVEN = 0x20,
    INFLUENCE_FLAG_CLEAR_BUSY = 0x40,
    INFLUENCE_FLAG_RULER_STRUCK_DOWN = 0x80,
};

inline constexpr uint8_t NO_INFLUENCE = 255;
