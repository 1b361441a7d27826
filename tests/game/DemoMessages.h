#pragma once
// The demo data set's message lines as written in assets/ (UTF-8), by line number.
#include "tools/lib/ReadWholeFile.h"
#include "util/FormatText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// A line of the demo messages and the arguments the rules pass it.
struct SDemoLineCase {
    uint32_t id;
    std::vector<orvik_plume::SFormatArg> args;
};

// Each line is there, not empty, and its conversions take its arguments; it has as many conversions as
// `conversions` says (by default one for each argument).
inline void ExpectDemoLinesTakeTheirArguments(
    const std::vector<SDemoLineCase>& cases,
    const std::function<size_t(const SDemoLineCase&)>& conversions = [](const SDemoLineCase& c) { return c.args.size(); }) {
    const std::map<uint32_t, std::string> lines = ReadDemoMessages();
    for (const SDemoLineCase& c : cases) {
        const auto found = lines.find(c.id);
        ASSERT_NE(found, lines.end()) << "line " << c.id;
        const std::string& format = found->second;
        EXPECT_FALSE(format.empty()) << "line " << c.id;
        EXPECT_TRUE(FormatTextMatches(format.c_str(), c.args.data(), c.args.size())) << "line " << c.id;
        EXPECT_EQ(static_cast<size_t>(std::count(format.begin(), format.end(), '%')), conversions(c)) << "line " << c.id;
    }
}

}  // namespace kvtest
