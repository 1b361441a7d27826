#pragma once
// The demo data's message lines as the source file holds them (UTF-8), for screen tests that read the
// captions an author really meets; keyed the way the screens' message tables are.
#include "game/DemoMessages.h"

#include <cstdint>
#include <map>
#include <string>

namespace editor_test {

inline std::map<int32_t, std::string> ReadDemoMessageLines() {
    std::map<int32_t, std::string> lines;
    for (const auto& [number, text] : kvtest::ReadDemoMessages())
        lines[static_cast<int32_t>(number)] = text;
    return lines;
}

}  // namespace editor_test
