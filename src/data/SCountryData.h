#pragma once
#include <cstdint>

struct SGeneralData;

inline constexpr uint8_t COUNTRY_COUNT = 41;
inline constexpr uint8_t NO_COUNTRY = 255;
// The country grid the rules measure distances on: a country's grid column and row index a cell of it.
inline constexpr uint8_t COUNTRY_GRID_COLUMN_COUNT = 8;
inline constexpr uint8_t COUNTRY_GRID_ROW_COUNT = 9;

// One country.
struct SCountryData {
    SCountryData* nextCountry;       // next country of the owner's chain, null at the end
    SGeneralData* governor;          // head of the serving list
    SGeneralData* freeGenerals;      // head of the free list
    SGeneralData* hiddenGenerals;    // head of the hidden list
    uint16_t gold;
    int32_t rice;
    uint16_t population;             // in hundreds
    uint8_t owner;                   // owner influence, 255 none
    uint8_t attacker;                // attacking influence, 255 none
    uint8_t countryFlags;            // bits 0..1 delegation policy, then ECountryFlag bits
    uint8_t trade;                   // ECountryTrade bits, bits 4..5 the unrest shield counter
    uint8_t countryByte30;           // target of a delegated country's transports, 255 none
    uint8_t warTarget;               // 255 none
    uint8_t landValue;
    uint8_t peopleLoyalty;
    uint8_t floodControl;
    uint8_t horses;
    uint8_t countryByte36;           // fortress cells on its battlefield
    uint8_t ricePrice;
    uint16_t mapX;
    uint16_t mapY;
    uint8_t gridColumn;
    uint8_t gridRow;
    uint8_t neighbours[6];           // 255 for an empty slot
    uint16_t countryWord50;
    uint16_t bgm;
    uint16_t battleBgm;
    uint8_t countryByte56;
    uint8_t river;
    char name[12];                   // Shift-JIS, zero-terminated
    uint8_t countryByte70;
};

enum ECountryFlag : uint8_t {
    COUNTRY_FLAG_POLICY_MASK = 0x03,
    COUNTRY_FLAG_DELEGATED = 0x04,
    COUNTRY_FLAG_MONTHLY = 0x08,
    COUNTRY_FLAG_CARRIED_BATTLE = 0x10,
    COUNTRY_FLAG_DEFENDER_WEAK = 0x20,
    COUNTRY_FLAG_ATTACKER_WEAK = 0x40,
    COUNTRY_FLAG_ACTED = 0x80,
};

enum ECountryTrade : uint8_t {
    COUNTRY_TRADE_MERCHANT_STAYS = 0x01,
    COUNTRY_TRADE_MERCHANT_VISITS = 0x02,
    COUNTRY_TRADE_LEVY_TAKEN = 0x04,
    COUNTRY_TRADE_SHORT_OF_RICE = 0x08,
    COUNTRY_TRADE_SHIELD_MASK = 0x30,
    COUNTRY_TRADE_BATTLE_FOUGHT = 0x40,
};
