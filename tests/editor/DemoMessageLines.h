#pragma once
// The demo data's message lines as the source file holds them (UTF-8), for screen tests that read the
// captions an author really meets.
#include "tools/lib/ReadWholeFile.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace editor_test {

inline std::map<int32_t, std::string> ReadDemoMessageLines() {
    std::vector<uint8_t> bytes;
    std::map<int32_t, std::string> lines;
    if (!kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/messages.txt", bytes))
        return lines;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos || tab == 0)
            continue;
        lines[static_cast<int32_t>(std::stol(line.substr(0, tab)))] = line.substr(tab + 1);
    }
    return lines;
}

}  // namespace editor_test
