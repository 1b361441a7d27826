#pragma once
// A whole-program test's record of what the program printed on the debug channel.
#include "platform/base/DebugOutput.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace program_user {

// While it lives, every debug line the program writes is kept, for a test to read what a run printed.
class CRecordedDebugLines {
public:
    CRecordedDebugLines()
        : m_previous(platform::SetDebugOutputSink([this](std::string_view text) {
              std::lock_guard<std::mutex> held(m_lock);
              m_lines.emplace_back(text);
          })) {}
    ~CRecordedDebugLines() { platform::SetDebugOutputSink(std::move(m_previous)); }
    CRecordedDebugLines(const CRecordedDebugLines&) = delete;
    CRecordedDebugLines& operator=(const CRecordedDebugLines&) = delete;

    // The lines holding `part`, each once, in the order first written.
    std::vector<std::string> Containing(std::string_view part) const {
        std::lock_guard<std::mutex> held(m_lock);
        std::vector<std::string> found;
        for (const std::string& line : m_lines)
            if (line.find(part) != std::string::npos && std::find(found.begin(), found.end(), line) == found.end())
                found.push_back(line);
        return found;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
    platform::DebugOutputSink m_previous;
};

}  // namespace program_user
