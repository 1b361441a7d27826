#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

// Writes content bundles ("RES/%05dJ.bin"): a pack of content packs, each a pack of a registration record
// (content id, the count of archive indices, then per index the value index - 475 and an unread word), and
// for some content ids a payload: sub-blob 1 (a category name) or sub-blob 2 (a music title or face rows).
struct ContentPackSpec {
    uint32_t contentId = 0;
    std::vector<uint32_t> archiveIndices;   // 475..65,474
    std::vector<uint8_t> payload1;          // empty: no sub-blob 1
    std::vector<uint8_t> payload2;          // empty: no sub-blob 2 (and no sub-blob 1 either when both are)
};

// One face row of a face payload (the face catalogue's columns).
struct ContentFaceRow {
    uint32_t row = 0;
    uint32_t value = 0;       // the picture's sub-blob
    uint32_t category = 0;
    uint32_t picture = 0;     // the picture's resource
    std::string name;         // Shift-JIS
    std::string reading;
};

std::vector<uint8_t> BuildContentPack(const ContentPackSpec& spec);
std::vector<uint8_t> BuildContentBundle(const std::vector<std::vector<uint8_t>>& contentPacks);

// The content packs of the kinds the program knows.
// Music number 66..1,065: content id number + 20,135, its data at archive index number + 409.
ContentPackSpec MusicContent(uint32_t music, const std::string& title, const std::string& subtitle);
// Scenario 128..255: content id number + 21,073, its image at archive index number + 1,347.
ContentPackSpec ScenarioContent(uint32_t scenario);
// Category name: content id 20,001..20,200 naming category `category`.
ContentPackSpec CategoryContent(uint32_t contentId, uint32_t category, const std::string& name);
// Face rows: content id 1..20,000, the pictures' pack at `pictureIndex` (listed when not 0).
ContentPackSpec FaceContent(uint32_t contentId, const std::vector<ContentFaceRow>& rows, uint32_t pictureIndex);

// The content file of an index served from the bundle: "D%05dJ.bin" with index - 475.
std::string BundleContentFileName(uint32_t archiveIndex);
std::string BundleFileName(uint32_t number);  // "%05dJ.bin"

}  // namespace kvtools
