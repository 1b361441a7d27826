#pragma once
// The screen manager on the demo data set over the program's window, for the GL tests (headless on Mesa):
// the engine system, the demo archive, the video subsystem, the window and the started graphics.
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenManager.h"
#include "PresentedFrame.h"
#include "data/CArchiveGameDataServices.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace test_support {

class ScreensGlFixture : public ::testing::Test {
protected:
    // `title` names the window; with `startupLayouts` the start-up slots are loaded after the graphics.
    ScreensGlFixture(const char* title, bool startupLayouts) : m_title(title), m_startupLayouts(startupLayouts) {}

    void SetUp() override {
        ASSERT_TRUE(data.StartResourceArchive()) << "the demo archive beside the test program";
        video = platform::window::VideoSubsystem::Start();
        ASSERT_TRUE(video) << platform::window::VideoSubsystem::Error();
        CMainWindow::Options options;
        options.title = m_title;
        window = CMainWindow::Create(options);
        ASSERT_NE(window, nullptr);
        screens = std::make_unique<CScreenManager>(
            [this](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); });
        BeforeGraphics();
        startup.window = window.get();
        ASSERT_EQ(screens->StartGraphics(startup, "", ""), IScreenManager::EStart::Started);
        if (m_startupLayouts) {
            ASSERT_EQ(screens->LoadStartupLayouts(), IScreenManager::EStart::Started);
        }
    }
    void TearDown() override {
        if (screens != nullptr)
            screens->Shutdown();
        screens.reset();
        window.reset();
        video.reset();
        data.ShutdownResourceArchive();
    }
    // What a test installs on the screen manager before its graphics start (drawers, savers).
    virtual void BeforeGraphics() {}

    // The window's messages, answered as the program's window procedure does (device loss recovers).
    virtual void Pump() {
        platform::window::Message message{};
        while (window->PeekMessage(&message, true)) {
            if (message.message == CScreenManager::WM_APP) {
                ++recoveries;
                screens->RecoverDevice();
            }
        }
    }
    // Waits (real time: the render thread draws on its own) until the condition holds, pumping meanwhile.
    template <class Condition>
    bool WaitFor(Condition condition, int milliseconds = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition())
                return true;
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }
    // A pixel of the frame presented once the root layout's composition (and `slot`'s drawing, when given)
    // is done.
    uint32_t SettledPixel(int x, int y, int32_t slot = -1) {
        WaitFor([&] {
            return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE &&
                   (slot < 0 || screens->GetSlotState(slot) == SLOT_IDLE);
        });
        return test_support::ReadPresentedPixel(*screens, x, y, [this] { Pump(); });
    }
    // Whether two 0xRRGGBB colours are within 2 of each other in each channel.
    static bool Near(uint32_t got, uint32_t want) { return test_support::ColourNear(got, want, 2); }

    test_support::ScopedEngineSystem system{64u << 20};
    CArchiveGameDataServices data;
    std::unique_ptr<platform::window::VideoSubsystem> video;
    std::unique_ptr<CMainWindow> window;
    std::unique_ptr<CScreenManager> screens;
    SGraphicsStartup startup;
    int recoveries = 0;  // device recoveries the pump ran

private:
    const char* m_title;
    bool m_startupLayouts;
};

}  // namespace test_support
