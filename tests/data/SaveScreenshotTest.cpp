// Screenshots: the back buffer written as a JPEG file; what cannot be written is refused.
#include "data/SaveScreenshot.h"

#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/SaveSurface.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace platform::gfx;

// Three arguments decide the outcome here besides the path: the device, the front buffer flag and
// the format. The first call has valid ones, and the later calls spoil one thing each.
TEST(SaveScreenshotTest, BackBufferBecomesAJpegFile) {
    PresentParameters parameters;
    parameters.backBufferWidth = 64;
    parameters.backBufferHeight = 32;
    parameters.backBufferCount = 1;
    RecordingDevice* device = RecordingDevice::Create(parameters, 64, 32);
    ASSERT_NE(device, nullptr);
    test_support::TempFolder temp;
    const std::string path = (temp.Path() / "Shot.jpg").string();

    ASSERT_EQ(SaveScreenshot(device, path, false, IFF_JPG), D3D_OK);
    std::ifstream in(path, std::ios::binary);
    unsigned char head[2] = {};
    in.read(reinterpret_cast<char*>(head), 2);
    // FF D8 is the marker that opens a JPEG stream, so two bytes show the format without decoding
    // the picture.
    EXPECT_EQ(head[0], 0xFF);
    EXPECT_EQ(head[1], 0xD8);

    const std::string other = (temp.Path() / "Other.jpg").string();
    // These three refusals share one path, so the single exists check below covers them together.
    EXPECT_EQ(SaveScreenshot(device, other, true, IFF_JPG), D3DERR_INVALIDCALL) << "no front buffer to read";
    EXPECT_EQ(SaveScreenshot(device, other, false, IFF_PNG), D3DERR_INVALIDCALL);
    EXPECT_EQ(SaveScreenshot(nullptr, other, false, IFF_JPG), D3DERR_INVALIDCALL);
    EXPECT_NE(SaveScreenshot(device, (temp.Path() / "missing" / "Shot.jpg").string(), false, IFF_JPG), D3D_OK);
    EXPECT_FALSE(std::filesystem::exists(other));
    // Release returns the references left; 0 shows that no save, done or refused, kept one on the
    // device.
    EXPECT_EQ(device->Release(), 0u);
}

}  // namespace
