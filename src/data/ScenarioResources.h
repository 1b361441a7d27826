#pragma once
#include "data/SGeneralData.h"

#include <cstdint>
#include <vector>

class CScenarioImage;

// Whether an installed content bundle provides a content id (the content registry answers this once the
// bundles are scanned; without it no content is installed).
class IContentPresence {
public:
    virtual ~IContentPresence() = default;
    virtual bool IsPresent(uint32_t contentId) const = 0;
};

inline constexpr uint32_t SCENARIO_RESOURCE_BASE = 150;
inline constexpr uint32_t BASE_SCENARIO = 1;  // the editor's base scenario and the first of the list

// The archive resource of scenario n: 150 + n below 128; for 128..255 the content resource n + 1,347 when
// content n + 21,073 is installed, else 150; 150 for any other n.
uint32_t GetScenarioResourceIndex(uint32_t n, const IContentPresence* content);
// Reads scenario n into the image. False when the resource cannot be read or is not exactly one image.
bool LoadScenarioResource(uint32_t n, CScenarioImage& image, const IContentPresence* content = nullptr);
// Loads the scenario n in 0..255 whose name "SnData%03d.bin" equals the given name; false when none does.
bool LoadScenarioResourceByName(const char* name, CScenarioImage& image, const IContentPresence* content = nullptr);
// Scenario 1, then each installed content scenario 128..255 in ascending order.
std::vector<uint32_t> ListPlayableScenarios(const IContentPresence* content = nullptr);
uint32_t CountPlayableScenarios(const IContentPresence* content = nullptr);
// Unpacks the first count generals of scenario 1, each reset to an unattached hidden general. False when
// the scenario cannot be read.
bool CopyGeneralsFromBuiltinScenario(SGeneralData* records, uint32_t count);
