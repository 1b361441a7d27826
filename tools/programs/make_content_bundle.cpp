// Writes a content bundle and the content files it serves into a RES folder.
//
//   make_content_bundle RES_FOLDER NUMBER ITEM...
//
// ITEM is one of
//   music:N:TITLE:SUBTITLE:FILE   music number 66..1,065 (texts in Shift-JIS or ASCII), its data from FILE
//   scenario:N:FILE               scenario 128..255, its image from FILE
//   category:ID:CATEGORY:NAME     category name content 20,001..20,200
// The bundle becomes RES_FOLDER/NNNNNJ.bin, each data file RES_FOLDER/DNNNNNJ.bin (archive index - 475).
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/ContentBundleWriter.h"
#include "tools/lib/ReadWholeFile.h"

#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Cuts an item at each colon. An empty field in the middle is kept, so "music:70:Rain::f" has five
// parts, but an empty last field is dropped, because getline finds nothing more to read. Shift-JIS
// texts are not cut inside a character: second bytes start at 0x40, above the colon's 0x3A.
std::vector<std::string> Split(const std::string& item) {
    std::vector<std::string> parts;
    std::stringstream stream(item);
    for (std::string part; std::getline(stream, part, ':');)
        parts.push_back(part);
    return parts;
}

// Copies one item's data into the folder under the name made from its archive index. An empty
// source counts as unreadable, like a missing one.
bool CopyContentFile(const std::string& folder, uint32_t index, const std::string& source) {
    std::vector<uint8_t> bytes;
    if (!kvtools::ReadWholeFile(source, bytes) || bytes.empty()) {
        std::fprintf(stderr, "make_content_bundle: cannot read %s\n", source.c_str());
        return false;
    }
    return kvtools::WriteWholeFile(folder + "/" + kvtools::BundleContentFileName(index), bytes);
}

}  // namespace

// Handles the items in argument order: each one's data file is written at once, while its pack is
// only collected. The bundle is written last, so an item that fails leaves no new bundle, though
// data files of earlier items stay in the folder.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_content_bundle RES_FOLDER NUMBER ITEM...\n");
        return 2;
    }
    const std::string folder = argv[1];
    try {
        const auto number = static_cast<uint32_t>(std::stoul(argv[2]));
        if (number < 1 || number > 99999)
            throw std::invalid_argument("bundle numbers are 1..99,999");
        std::vector<std::vector<uint8_t>> packs;
        for (int i = 3; i < argc; ++i) {
            const std::vector<std::string> parts = Split(argv[i]);
            // The number of parts must match as well as the kind, so a music item without its
            // subtitle field, or with a colon in its file path, ends up as an unknown item.
            if (parts.size() == 5 && parts[0] == "music") {
                const auto music = static_cast<uint32_t>(std::stoul(parts[1]));
                const kvtools::ContentPackSpec spec = kvtools::MusicContent(music, parts[2], parts[3]);
                if (!CopyContentFile(folder, spec.archiveIndices[0], parts[4]))
                    return 1;
                packs.push_back(kvtools::BuildContentPack(spec));
            } else if (parts.size() == 3 && parts[0] == "scenario") {
                const kvtools::ContentPackSpec spec = kvtools::ScenarioContent(static_cast<uint32_t>(std::stoul(parts[1])));
                if (!CopyContentFile(folder, spec.archiveIndices[0], parts[2]))
                    return 1;
                packs.push_back(kvtools::BuildContentPack(spec));
            } else if (parts.size() == 4 && parts[0] == "category") {
                // A category name has no data file, so nothing is copied and the pack alone
                // carries it.
                packs.push_back(kvtools::BuildContentPack(kvtools::CategoryContent(
                    static_cast<uint32_t>(std::stoul(parts[1])), static_cast<uint32_t>(std::stoul(parts[2])), parts[3])));
            } else {
                std::fprintf(stderr, "make_content_bundle: unknown item %s\n", argv[i]);
                return 2;
            }
        }
        if (!kvtools::WriteWholeFile(folder + "/" + kvtools::BundleFileName(number), kvtools::BuildContentBundle(packs))) {
            std::fprintf(stderr, "make_content_bundle: cannot write the bundle into %s\n", folder.c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        // Text that is no number, as in "scenario:x:file", arrives here too, since std::stoul
        // throws on it.
        std::fprintf(stderr, "make_content_bundle: %s\n", error.what());
        return 1;
    }
    return 0;
}
