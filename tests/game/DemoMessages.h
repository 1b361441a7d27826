#pragma once
// The demo data set's message lines as written in assets/ (UTF-8), by line number.
#include "platform/files/ShiftJisText.h"
#include "tools/lib/ReadWholeFile.h"
#include "util/FormatText.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// The same lines in the game's own encoding, as the message table holds them.
inline std::map<uint32_t, std::string> ReadDemoMessagesShiftJis() {
    std::map<uint32_t, std::string> lines = ReadDemoMessages();
    for (auto& [number, text] : lines)
        text = platform::Utf8ToShiftJis(text);
    return lines;
}

// One demo line and the arguments the game formats it with.
struct SDemoLineCase {
    uint32_t id;
    std::vector<orvik_plume::SFormatArg> args;
    int conversions = -1;  // a line that leaves out trailing arguments: how many it uses (-1: all)
};

// Each line is there, not empty, and its conversions take the given arguments (all of them, unless the case
// says how many the line uses).
inline void ExpectDemoLinesTakeTheirArguments(const std::vector<SDemoLineCase>& cases) {
    const std::map<uint32_t, std::string> lines = ReadDemoMessages();
    for (const SDemoLineCase& c : cases) {
        const auto found = lines.find(c.id);
        ASSERT_NE(found, lines.end()) << "line " << c.id;
        const std::string& format = found->second;
        EXPECT_FALSE(format.empty()) << "line " << c.id;
        EXPECT_TRUE(FormatTextMatches(format.c_str(), c.args.data(), c.args.size())) << "line " << c.id;
        const size_t used = c.conversions >= 0 ? static_cast<size_t>(c.conversions) : c.args.size();
        EXPECT_EQ(static_cast<size_t>(std::count(format.begin(), format.end(), '%')), used) << "line " << c.id;
    }
}

}  // namespace kvtest
