#pragma once
// The demo data set's message lines as written in assets/ (UTF-8), by line number.
#include "tools/lib/ReadWholeFile.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kvtest {

inline std::map<uint32_t, std::string> ReadDemoMessages() {
    std::vector<uint8_t> bytes;
    std::map<uint32_t, std::string> lines;
    if (!kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/messages.txt", bytes))
        return lines;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        lines[static_cast<uint32_t>(std::stoul(line.substr(0, tab)))] = line.substr(tab + 1);
    }
    return lines;
}

}  // namespace kvtest
