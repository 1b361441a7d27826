#pragma once
// What the program asks of the desktop when a test runs it whole: a 1920 x 1080 desktop (the offscreen video
// driver reports none the program accepts) and the warnings it would show, collected; and the main thread's
// turn, which the test's user takes to read the running game between two frames.
#include "app/program/CMainThreadTurn.h"
#include "app/program/COrvikApp.h"

#include <string>
#include <vector>

namespace test_support {

struct HeadlessProgramPlatform {
    HeadlessProgramPlatform() {
        platform.getDesktopSize = [](int32_t* width, int32_t* height) {
            *width = 1920;
            *height = 1080;
            return true;
        };
        platform.showWarning = [this](const std::string& text, const std::string&) { warnings.push_back(text); };
        platform.turn = &turn;
    }
    HeadlessProgramPlatform(const HeadlessProgramPlatform&) = delete;
    HeadlessProgramPlatform& operator=(const HeadlessProgramPlatform&) = delete;

    CMainThreadTurn turn;
    SProgramPlatform platform;
    std::vector<std::string> warnings;
};

}  // namespace test_support
