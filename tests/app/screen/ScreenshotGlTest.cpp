// Screenshots on the demo data set, headless on Mesa: Print Screen goes through SDL's key events, the
// program's window and keyboard, and the render thread writes the composed frame as a JPEG in the user's
// screenshot folder.
#include "util/AppStrings.h"
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenManager.h"
#include "data/CArchiveGameDataServices.h"
#include "data/ScreenshotFiles.h"
#include "data/UserDocuments.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"
#include "support/TempFolder.h"

#include "app/PresentedFrame.h"
#include "app/ScreensGlFixture.h"

#include <algorithm>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace {

// Pixels are packed three bytes each in R, G, B order with no row padding, so pixel (x, y) starts
// at (y * width + x) * 3. A size of 0 x 0 means the file could not be opened.
struct DecodedJpeg {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

DecodedJpeg DecodeJpeg(const std::filesystem::path& file) {
    DecodedJpeg out;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr)
        return out;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_decompress, which already reports
    // its own errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    // Reading the header sets the default output format, so the choice of RGB must come after it
    // and before decompression starts. The three bytes per pixel of the buffer below depend on it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    // Each read moves output_scanline on by the rows it delivered, so the row pointer is worked
    // out anew on every pass.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &out.rgb[static_cast<size_t>(info.output_scanline) * out.width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return out;
}

// A path that is missing, or that is a regular file, gives an empty list instead of an exception.
// The order of the entries is unspecified, so callers use the count, or the element when there is
// just one.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path());
    return files;
}

class ScreenshotGlTest : public test_support::ScreensGlFixture {
protected:
    ScreenshotGlTest()
        : ScreensGlFixture("screenshots", true),
          home("HOME", temp.Path().string()),
          config("XDG_CONFIG_HOME", (temp.Path() / ".config").string()) {}

    // If the strings do not load, the assertion returns before the base set-up runs, and gtest
    // then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(LoadAppStrings());
        ScreensGlFixture::SetUp();
    }
    // Wraps the real saver so that the tests can see when it ran. Failed saves are counted as
    // well, which lets the failure test wait for an attempt instead of for a file. The count goes
    // up only after the save has returned, so once Attempts() shows a shot its file work is over.
    void BeforeGraphics() override {
        screens->SetScreenshotSaver([this](platform::gfx::IDevice* device, std::string* path) {
            const bool saved = SaveScreenshotToFolder(device, path);
            // The saver runs on the render thread while the test thread polls, so the count and
            // the path change together under the lock. The save itself stays outside it, so a slow
            // write does not block the polling.
            std::lock_guard<std::mutex> lock(mutex);
            ++attempts;
            lastPath = *path;
            return saved;
        });
    }
    // The window's messages, then the keyboard poll of the main loop's frame pump.
    void Pump() override {
        ScreensGlFixture::Pump();
        screens->ApplyRenderThreadRequests();
        screens->TakeKeyboardSnapshot();
    }
    // Only queues the event; the key counts once a later pump has taken it in. A failed assertion
    // here ends this helper, not the test that called it.
    void PushKey(uint32_t type) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = window->PlatformWindow()->Id();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_PRINTSCREEN;
        event.key.keysym.sym = SDLK_PRINTSCREEN;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    int Attempts() {
        std::lock_guard<std::mutex> lock(mutex);
        return attempts;
    }
    std::string LastPath() {
        std::lock_guard<std::mutex> lock(mutex);
        return lastPath;
    }
    // Shows the demo background and waits until it is composed.
    void ShowBackground() {
        screens->ShowLayout(LAYOUT_MAINBG, true, false);
        screens->Redraw();
        ASSERT_TRUE(WaitFor([&] { return screens->GetSlotState(LAYOUT_ROOT_LAYOUT) == SLOT_IDLE; }));
    }

    // Members are built in the order of declaration, so temp has to stay ahead of home and config,
    // whose values are made from its path.
    test_support::TempFolder temp;
    test_support::ScopedEnvironment home;
    test_support::ScopedEnvironment config;
    std::mutex mutex;
    int attempts = 0;
    std::string lastPath;
};

TEST_F(ScreenshotGlTest, PrintScreenWritesTheComposedFrameAsANamedJpegAndFlashes) {
    ShowBackground();
    // Both reference colours are read before the key goes down, because the flash changes the
    // presented frame. The JPEG is compared with them further down.
    const uint32_t corner = test_support::ReadPresentedPixel(*screens, 10, 10, [this] { Pump(); });
    const uint32_t middle = test_support::ReadPresentedPixel(*screens, 640, 360, [this] { Pump(); });

    PushKey(SDL_KEYDOWN);
    ASSERT_TRUE(WaitFor([&] { return Attempts() == 1; }));
    // The user sees it: the frame turns white, and fades back within the flash's second.
    const auto whiter = [&](uint32_t seen) {
        // Each colour channel must have risen by 0x40 or have reached 0xC0, whichever is lower.
        // From 0x20 it needs 0x60; from 0xA0 the sum would be 0xE0, so 0xC0 is enough. A channel
        // that starts at 0xC0 or above passes unchanged.
        for (int shift : {0, 8, 16}) {
            const int before = static_cast<int>((middle >> shift) & 0xFF), now = static_cast<int>((seen >> shift) & 0xFF);
            if (now < std::min(before + 0x40, 0xC0))
                return false;
        }
        return true;
    };
    bool flashed = false;
    int reads = 0;
    while (!flashed && screens->IsScreenshotFlashRunning()) {
        flashed = whiter(test_support::ReadPresentedPixel(*screens, 640, 360, [this] { Pump(); }, 200));
        ++reads;
    }
    // On a slow machine the flash may end before the first read. Then reads is 0 and there was
    // nothing to see, which is not counted as a failure.
    EXPECT_TRUE(flashed || reads == 0) << "the flash was never drawn in " << reads << " frames";
    // Held down: no second shot.
    for (int i = 0; i < 20; ++i)
        WaitFor([] { return false; }, 5);
    // The waits above have a condition that never holds, so they just let time pass with the key
    // still down.
    EXPECT_EQ(Attempts(), 1);
    EXPECT_TRUE(screens->WasLastScreenshotSaved());

    const std::filesystem::path folder = GetScreenshotFolderPath();
    const std::vector<std::filesystem::path> files = FilesIn(folder);
    ASSERT_EQ(files.size(), 1u) << "the JPEG alone, no temporary file";
    EXPECT_EQ(files[0].string(), LastPath());
    // Going up three levels must reach Documents under the temporary HOME; the names of the
    // folders in between are not checked.
    EXPECT_EQ(folder.parent_path().parent_path().parent_path(), temp.Path() / "Documents");
    // The whole name has to match, so an extra suffix fails. The last three digits are the
    // milliseconds, which is why the second shot below sleeps first.
    EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                                 std::regex(R"(\d{4}_\d{2}_\d{2}-\d{2}-\d{2}-\d{2}-\d{3}\.jpg)")))
        << files[0].filename();

    const DecodedJpeg jpeg = DecodeJpeg(files[0]);
    ASSERT_EQ(jpeg.width, 1280);
    ASSERT_EQ(jpeg.height, 720);
    // Compares a JPEG pixel with a presented one, given as 0xAARRGGBB; alpha is ignored. JPEG is
    // lossy, so each channel may be off by 6: for 0xFF102030 the red value 16 accepts 10 to 22.
    const auto near = [&](int x, int y, uint32_t argb) {
        const uint8_t* p = &jpeg.rgb[(static_cast<size_t>(y) * jpeg.width + x) * 3];
        const int want[3] = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                             static_cast<int>(argb & 0xFF)};
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - want[c]) > 6)
                return ::testing::AssertionFailure() << "channel " << c << ": " << int(p[c]) << " vs " << want[c];
        return ::testing::AssertionSuccess();
    };
    // These are the colours from before the key press, so a shot that had caught the white flash
    // would fail here.
    EXPECT_TRUE(near(10, 10, corner));
    EXPECT_TRUE(near(640, 360, middle));

    // Released and pressed again: a second shot.
    PushKey(SDL_KEYUP);
    // The condition pumps once itself and then holds, so at least one keyboard snapshot sees the
    // key up before it is pressed again. Without that the second press could look like the first
    // one still held.
    ASSERT_TRUE(WaitFor([&] {
        Pump();
        return true;
    }));
    for (int i = 0; i < 5; ++i)
        WaitFor([] { return false; }, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a new millisecond, so a new name
    PushKey(SDL_KEYDOWN);
    ASSERT_TRUE(WaitFor([&] { return Attempts() == 2; }));
    EXPECT_TRUE(screens->WasLastScreenshotSaved());
    EXPECT_EQ(FilesIn(folder).size(), 2u);
    PushKey(SDL_KEYUP);
}

TEST_F(ScreenshotGlTest, AFolderThatCannotBeWrittenReportsTheFailureAndLeavesNothing) {
    ShowBackground();
    // A file where the screenshot folder belongs: the folder cannot be made.
    const std::filesystem::path folder = GetScreenshotFolderPath();
    // The parents are made first, so that the file put in the folder's place is the only obstacle.
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "not a folder";

    screens->RequestScreenshot();
    ASSERT_TRUE(WaitFor([&] { return Attempts() == 1; }));
    EXPECT_FALSE(screens->WasLastScreenshotSaved());
    EXPECT_FALSE(screens->IsScreenshotFlashRunning()) << "no flash for a shot that was not written";
    EXPECT_TRUE(std::filesystem::is_regular_file(folder));
    // The single entry is the blocking file itself.
    EXPECT_EQ(FilesIn(folder.parent_path()).size(), 1u) << "nothing beside it either";
    EXPECT_FALSE(screens->IsScreenshotPending());
}

}  // namespace
