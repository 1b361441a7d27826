/*
 * Packs downloadable-style content descriptions into nested resource packs. The Content functions
 * each fill a ContentPackSpec with an id, archive indices and table payloads; BuildContentPack
 * serialises one spec, and BuildContentBundle joins finished packs under a size limit. Archive
 * indices stay absolute in the spec and become relative to 475 only when written or put in a file
 * name.
 */
#include "tools/lib/ContentBundleWriter.h"

#include "tools/lib/ResourcePackWriter.h"
#include "tools/lib/XlTableWriter.h"

#include <cstdio>
#include <stdexcept>

namespace kvtools {

namespace {

void AppendLe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// The first blob is the id, the number of indices, then eight bytes per index: the index less 475
// and a zero. Index 475 is thus written as 0.
std::vector<uint8_t> BuildContentPack(const ContentPackSpec& spec) {
    std::vector<uint8_t> record;
    AppendLe32(record, spec.contentId);
    AppendLe32(record, static_cast<uint32_t>(spec.archiveIndices.size()));
    for (uint32_t index : spec.archiveIndices) {
        if (index < 475 || index > 65474)
            throw std::invalid_argument("content archive index outside 475..65,474");
        AppendLe32(record, index - 475);
        AppendLe32(record, 0);
    }
    std::vector<std::vector<uint8_t>> blobs{record};
    // Blobs are told apart by position, so a lone payload2 needs four zero bytes in second place
    // to stay third. With both payloads empty the pack holds the record alone.
    if (!spec.payload1.empty() || !spec.payload2.empty())
        blobs.push_back(spec.payload1.empty() ? std::vector<uint8_t>(4, 0) : spec.payload1);
    if (!spec.payload2.empty())
        blobs.push_back(spec.payload2);
    return WriteResourcePack(blobs);
}

std::vector<uint8_t> BuildContentBundle(const std::vector<std::vector<uint8_t>>& contentPacks) {
    const std::vector<uint8_t> bundle = WriteResourcePack(contentPacks);
    if (bundle.size() >= 1048576)
        throw std::length_error("a content bundle must stay below 1 MiB");
    return bundle;
}

ContentPackSpec MusicContent(uint32_t music, const std::string& title, const std::string& subtitle) {
    if (music < 66 || music > 1065)
        throw std::invalid_argument("content music numbers are 66..1,065");
    XlTableWriter table({0, 0});
    table.AddRow({title, subtitle});
    ContentPackSpec spec;
    // Music 66 to 1065 gives ids 20201 to 21200 and archive indices 475 to 1474; the scenario
    // numbers continue directly after both.
    spec.contentId = music + 20135;
    spec.archiveIndices = {music + 409};
    spec.payload2 = WriteResourcePack({table.Build()});
    return spec;
}

ContentPackSpec ScenarioContent(uint32_t scenario) {
    if (scenario < 128 || scenario > 255)
        throw std::invalid_argument("content scenario numbers are 128..255");
    ContentPackSpec spec;
    // Scenario 128 gives id 21201 and index 1475, and 255 gives 21328 and 1602.
    spec.contentId = scenario + 21073;
    spec.archiveIndices = {scenario + 1347};
    return spec;
}

ContentPackSpec CategoryContent(uint32_t contentId, uint32_t category, const std::string& name) {
    XlTableWriter table({4, 0});
    table.AddRow({category, name});
    ContentPackSpec spec;
    spec.contentId = contentId;
    spec.payload1 = WriteResourcePack({table.Build()});
    return spec;
}

// Each row becomes a table of its own. The tables form an inner pack, which is the single blob of
// the outer one. A pictureIndex of 0 means no archive file.
ContentPackSpec FaceContent(uint32_t contentId, const std::vector<ContentFaceRow>& rows, uint32_t pictureIndex) {
    std::vector<std::vector<uint8_t>> tables;
    for (const ContentFaceRow& row : rows) {
        XlTableWriter table({1, 4, 4, 1, 0, 0});
        table.AddRow({row.row, row.value, row.category, row.picture, row.name, row.reading});
        tables.push_back(table.Build());
    }
    ContentPackSpec spec;
    spec.contentId = contentId;
    if (pictureIndex != 0)
        spec.archiveIndices = {pictureIndex};
    spec.payload2 = WriteResourcePack({WriteResourcePack(tables)});
    return spec;
}

// Index 475 gives "D00000J.bin". The index must be at least 475, or the unsigned subtraction wraps
// round to a huge number.
std::string BundleContentFileName(uint32_t archiveIndex) {
    char name[32];
    std::snprintf(name, sizeof(name), "D%05uJ.bin", archiveIndex - 475);
    return name;
}

std::string BundleFileName(uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof(name), "%05uJ.bin", number);
    return name;
}

}  // namespace kvtools
