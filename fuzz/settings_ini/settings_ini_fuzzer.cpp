// Reads the input as the settings file: looks up the game's values, parses them as the start-up does, sets
// them again and checks that the rewritten file still gives back what was set.
#include "app/program/COrvikApp.h"
#include "platform/settings/IniDocument.h"
#include "platform/settings/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::IniDocument document = platform::IniDocument::Parse(text);
    const char* section = "VARN\\Kavrel Vornet\\1.0\\Settings";
    size_t sink = 0;
    if (auto position = document.Get(section, "MainWndPos")) {
        if (position->find('\0') == std::string::npos)
            sink += static_cast<size_t>(COrvikApp::ParseWindowRect(position->c_str()).left);
    }
    for (const char* name : {"FixWaitValue", "MessageWaitValue"}) {
        if (auto value = document.Get(section, name))
            sink += static_cast<size_t>(platform::SettingsStore::ParseInt(*value).value_or(0));
    }

    if (!document.Set(section, "FixWaitValue", "15") || !document.Set("Halvane\\Dellmoor\\Sound Setting", "Sound", "1"))
        std::abort();
    const platform::IniDocument again = platform::IniDocument::Parse(document.Serialize());
    if (again.Get(section, "FixWaitValue") != "15" || again.Get("Halvane\\Dellmoor\\Sound Setting", "Sound") != "1")
        std::abort();
    return sink == 0xFFFFFFFF ? 1 : 0;
}
