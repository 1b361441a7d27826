#pragma once
#include "data/SCountryData.h"
#include "data/SGeneralData.h"
#include "data/SInfluenceData.h"

#include "orvik_plume/CFixedSizeString.h"

#include <cstdint>

enum EEnvoyMissionKind : uint8_t {
    ENVOY_ALLIANCE = 0,
    ENVOY_JOINT_FRONT = 1,
    ENVOY_RESERVED = 2,
    ENVOY_GIFT = 3,
    ENVOY_SURRENDER_DEMAND = 4,
    ENVOY_HELP_REQUEST = 5,
    ENVOY_TIGER = 6,
    ENVOY_TIGER_WOLF = 7,
    ENVOY_SLEEPER_CONTACT = 8,
    ENVOY_SOW_DISCORD = 9,
    ENVOY_RECRUIT = 10,
    ENVOY_FORGED_LETTER = 11,
    ENVOY_TRANSPORT = 12,
};

// Kinds up to the tiger are proposals the target ruler answers; the later kinds act on arrival.
inline constexpr bool IsProposalKind(uint8_t kind) { return kind <= ENVOY_TIGER; }

enum EEnvoyResult : uint8_t {
    ENVOY_PASSED = 0,
    ENVOY_PASSED_READ = 1,       // a ruler read the letter and let him pass
    ENVOY_TURNED_BACK = 2,       // no arrival
    ENVOY_ESCAPED = 3,           // captured but escaped
    ENVOY_RULER_RELEASED = 4,    // a captured ruler-envoy was released
    ENVOY_JOINED_CAPTOR = 5,     // a captured general joined the captor
    ENVOY_KILLED = 6,
};

// Capture outcomes; the result and a captured answer are the outcome + 3.
enum ECaptureOutcome : uint8_t {
    CAPTURE_ESCAPED = 0,
    CAPTURE_RULER_RELEASED = 1,
    CAPTURE_JOINED = 2,
    CAPTURE_KILLED = 3,
};

// Bribe kinds of a recruit letter.
enum EBribeKind : uint8_t {
    BRIBE_NONE_RULER = 0,
    BRIBE_HORSE = 1,
    BRIBE_GOLD = 2,
    BRIBE_LETTER = 3,
};

// The one mission in flight: filled by the sender, run by SendEnvoyMission, read back by the sender.
struct SEnvoyMission {
    uint8_t kind = 0;                          // EEnvoyMissionKind
    uint8_t result = 0;                        // EEnvoyResult
    uint8_t answer = 0;                        // 0 accept, 1 refuse; after a capture at the target outcome + 3
    uint8_t bribeKind = 0;                     // EBribeKind, recruit missions only
    SCountryData* targetCountry = nullptr;
    SInfluenceData* targetInfluence = nullptr;  // owner of the target country when the ride starts
    SGeneralData* envoy = nullptr;
    SCountryData* stopCountry = nullptr;
    SInfluenceData* stopInfluence = nullptr;
    SCountryData* jointTargetCountry = nullptr;
    SInfluenceData* thirdInfluence = nullptr;   // tiger: the one to turn against; surrender: who surrenders
    SGeneralData* targetGeneral = nullptr;
    int32_t gold = 0;                           // used as a 16-bit amount
    uint32_t rice = 0;
    SCountryData* countryAtHand = nullptr;      // the stop country, or the target on arrival
    SInfluenceData* facedInfluence = nullptr;   // the ruler dealing with the envoy now
    uint8_t facedIsAlly = 0;
};

// What the envoy reports read: the report text and its reporting general, the kind (1-4) and target country
// of the last mission and of one whose result is still to be told, and a stratagem's target.
struct SEnvoyReport {
    orvik_plume::CFixedSizeString<256> text;
    SGeneralData* reporter = nullptr;
    uint8_t lastKind = 0;
    SCountryData* lastCountry = nullptr;
    uint8_t pendingKind = 0;                  // 0: nothing pending
    SCountryData* pendingCountry = nullptr;
    SGeneralData* stratagemTarget = nullptr;
    SInfluenceData* stratagemInfluence = nullptr;
};
