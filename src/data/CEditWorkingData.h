#pragma once
#include "data/GameTables.h"
#include "data/SFaceBlock.h"

#include <cstdint>
#include <memory>

// The editor's working copy of a scenario: every record carries its own number and names other records by
// number (0xFFFF for generals, 255 for influences and countries: none), so records can be edited, moved and
// snapshotted without pointers. It also holds the scenario's 1,000 custom face blocks.

struct SWorkingGeneral {
    uint16_t number;
    uint16_t faceId;
    uint16_t next;
    uint8_t flags, busy, intellect, power, charm, duty, virtue, ambition;
    uint8_t influence, loyalty, serviceYears, sleeperFor, savedServiceYears, compatibility;
    uint16_t family, soldiers, armedSoldiers;
    uint8_t training, movePoints, hexPosition;
    uint16_t birthYear;
    uint8_t lifespan;
    uint16_t reservedWord;
    uint8_t reservedByte, status;
    uint16_t appearYear, appearWith;
    uint8_t country, exFlag1, exFlag2, exFlag3;
    char name[13];
    char reading[18];
    uint8_t personalByte;
};

struct SWorkingInfluence {
    uint8_t number;
    uint8_t colour;
    uint16_t ruler;
    uint16_t strategist;
    uint8_t firstCountry;
    uint8_t trust, flags, courtedAlly, mainEnemy;
    uint16_t allianceMask, strength;
    uint8_t hostility[INFLUENCE_COUNT];
    uint8_t jointFrontPartner, jointFrontTarget, jointFrontTargetOwner, location;
    uint16_t influenceWord2;
    uint32_t influenceDword;
    uint8_t influenceByte1, influenceByte2;
};

struct SWorkingCountry {
    uint8_t number;
    uint8_t nextCountry;
    uint16_t governor;
    uint16_t freeGenerals;
    uint16_t hiddenGenerals;
    uint16_t gold;
    int32_t rice;
    uint16_t population;
    uint8_t owner, attacker, countryFlags, trade, countryByte30, warTarget, landValue, peopleLoyalty,
        floodControl, horses, countryByte36, ricePrice;
    uint16_t mapX, mapY;
    uint8_t gridColumn, gridRow;
    uint8_t neighbours[6];
    uint16_t countryWord50, bgm, battleBgm;
    uint8_t countryByte56, river;
    char name[12];
    uint8_t countryByte70;
};

class CEditWorkingData {
public:
    struct SParts {
        SWorkingGeneral generals[GENERAL_COUNT];
        SWorkingInfluence influences[INFLUENCE_COUNT];
        SWorkingCountry countries[COUNTRY_COUNT];
        SFaceBlock faceBlocks[FACE_BLOCK_COUNT];
    };

    CEditWorkingData();

    void Clear();
    // false: copies the four parts into the snapshot; true: copies the snapshot back.
    void Snapshot(bool restore);

    // Converts the scenario copy's tables into working records 0.. in order, and back (record i of the
    // scenario copy from the working record that carries number i).
    void FromScenarioTables();
    void ToScenarioTables();
    // The generals, influences and countries as records of the given tables (their links point into them),
    // for screens that show the records of the visit so far; items are left as they are.
    void ToTables(SGameRecordTables& tables);
    static void ImportGeneral(const SGeneralData& general, SWorkingGeneral& out);
    static void ExportGeneral(const SWorkingGeneral& general, SGeneralData& out);

    // Lookups by number: null for the "none" number, else the record that carries it (record i is tried
    // first); when none carries it, the first record.
    SWorkingGeneral* FindGeneral(uint16_t number);
    SWorkingGeneral* GetGeneral(uint32_t position);                 // position 0..998
    SWorkingInfluence* FindInfluence(uint8_t number);
    SWorkingInfluence* GetInfluence(uint32_t position);             // null for 41 and above
    SWorkingInfluence* FindInfluenceOfRuler(uint16_t general);
    SWorkingCountry* FindCountry(uint8_t number);
    SWorkingCountry* GetCountryAt(uint32_t position);               // position 0..40
    SFaceBlock* GetFaceBlock(uint32_t block);                       // null from 1,000 on

    bool IsRuler(uint16_t general);
    bool IsStrategist(uint16_t general);
    bool IsGovernor(uint16_t general);

    // The countries 0..40 whose owner is the influence, ascending; returns their count.
    uint32_t ListCountriesOfInfluence(uint8_t influence, uint8_t* out);
    uint32_t CountGeneralsInCountry(uint8_t country, bool viaList);
    uint32_t SumSoldiersInCountry(uint8_t country, bool viaList);
    uint32_t CountInactiveGeneralsInCountry(uint8_t country);

    // Moves a general: he first gives up his posts, then takes the country, its owner as his influence and,
    // unless status is 255, that status. Nothing when he is already in the country.
    void MoveGeneralToCountry(uint16_t general, uint8_t country, uint8_t status);
    // Every general of the country's owner in the country moves to the owner's ruler's country.
    void MoveOwnerGeneralsToRulerCountry(uint8_t country);

    SParts& Parts() { return *m_parts; }

private:
    std::unique_ptr<SParts> m_parts;
    std::unique_ptr<SParts> m_snapshot;
};

// The process-wide working copy, zeroed on first use (main thread).
CEditWorkingData& GetEditWorkingData();
uint8_t* GetWorkingFacePixels(uint32_t block);   // null from 1,000 on
bool IsWorkingCountryUnowned(uint8_t country);
bool IsInfluenceActive(const SWorkingInfluence& influence);
