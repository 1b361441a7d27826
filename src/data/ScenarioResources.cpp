/*
 * Maps scenario numbers to archive resources and reads them as whole scenario images. Lower
 * numbers map directly, higher ones depend on installed content, and both loading by name and
 * copying generals go through the same numbered load. The list of playable scenarios applies the
 * same content test, so a listed content scenario resolves to its own resource.
 */
#include "data/ScenarioResources.h"

#include "data/CScenarioImage.h"
#include "data/ResourceArchive.h"

#include <memory>

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t FIRST_CONTENT_SCENARIO = 128;
constexpr uint32_t LAST_SCENARIO = 255;
constexpr uint32_t SCENARIO_CONTENT_ID_OFFSET = 21073;
constexpr uint32_t SCENARIO_CONTENT_RESOURCE_OFFSET = 1347;

bool ContentScenarioInstalled(uint32_t n, const IContentPresence* content) {
    return content != nullptr && content->IsPresent(n + SCENARIO_CONTENT_ID_OFFSET);
}

}  // namespace

// Scenario 1 gives 151. Scenario 130 asks for content 21,203 and gives 1,477 when that is
// installed. The fallback is the resource of scenario 0, so an absent scenario is not reported as
// an error here.
uint32_t GetScenarioResourceIndex(uint32_t n, const IContentPresence* content) {
    if (n < FIRST_CONTENT_SCENARIO)
        return SCENARIO_RESOURCE_BASE + n;
    if (n <= LAST_SCENARIO && ContentScenarioInstalled(n, content))
        return n + SCENARIO_CONTENT_RESOURCE_OFFSET;
    return SCENARIO_RESOURCE_BASE;
}

bool LoadScenarioResource(uint32_t n, CScenarioImage& image, const IContentPresence* content) {
    const uint32_t index = GetScenarioResourceIndex(n, content);
    // A resource of any other size is not a scenario: reading it whole would overrun or leave the image
    // partly filled.
    if (GetArchiveResourceSize(index) != CScenarioImage::SIZE)
        return false;
    return LoadArchiveResource(index, image.bytes, 0, CScenarioImage::SIZE, nullptr) != nullptr;
}

bool LoadScenarioResourceByName(const char* name, CScenarioImage& image, const IContentPresence* content) {
    if (name == nullptr)
        return false;
    char candidate[16];
    for (uint32_t n = 0; n <= LAST_SCENARIO; ++n) {
        // The number is padded to three digits and compared exactly: "SnData001.bin" finds
        // scenario 1, "SnData1.bin" finds none. The longest result takes 14 bytes with its
        // terminator.
        std::snprintf(candidate, sizeof(candidate), "SnData%03u.bin", n);
        if (std::strcmp(candidate, name) == 0)
            return LoadScenarioResource(n, image, content);
    }
    return false;
}

std::vector<uint32_t> ListPlayableScenarios(const IContentPresence* content) {
    // Of the numbers below 128 only the base scenario is listed, though the others can still be
    // loaded by number.
    std::vector<uint32_t> scenarios{BASE_SCENARIO};
    for (uint32_t n = FIRST_CONTENT_SCENARIO; n <= LAST_SCENARIO; ++n)
        if (ContentScenarioInstalled(n, content))
            scenarios.push_back(n);
    return scenarios;
}

uint32_t CountPlayableScenarios(const IContentPresence* content) {
    return static_cast<uint32_t>(ListPlayableScenarios(content).size());
}

bool CopyGeneralsFromBuiltinScenario(SGeneralData* records, uint32_t count) {
    auto image = std::make_unique<CScenarioImage>();
    if (records == nullptr || !LoadScenarioResource(BASE_SCENARIO, *image))
        return false;
    // Links are not carried over: each record stands alone.
    for (uint32_t i = 0; i < count && i < GENERAL_COUNT; ++i) {
        // Records from GENERAL_COUNT on keep their contents even though the call succeeds; when
        // the load fails, no record is touched.
        SGeneralData& g = records[i];
        UnpackGeneralAlone(image->PackedGeneral(i), g);
        g.flags = 0;
        g.busy = 0;
        g.influence = NO_INFLUENCE;
        g.loyalty = 0;
        g.serviceYears = 0;
        g.sleeperFor = NO_INFLUENCE;
        g.savedServiceYears = 0;
        g.family = NO_GENERAL;
        g.soldiers = 0;
        g.armedSoldiers = 0;
        g.training = 0;
        g.movePoints = 0;
        g.hexPosition = 0;
        g.status = GENERAL_STATUS_HIDDEN;
        g.appearYear = 0xFFFF;
        g.appearWith = NO_GENERAL;
    }
    return true;
}
