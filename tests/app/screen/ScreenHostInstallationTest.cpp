// The program's screen services installed for an object's life: what the framework, the text fields and the
// message boxes find while it lives, and what they find again once it is gone.
#include "app/screen/CScreenHostInstallation.h"
#include "data/IGameDataServices.h"
#include "orvik_plume/CIdleFrameworkHost.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "orvik_plume/IPaneScreen.h"
#include "platform/ime/ITextInputService.h"
#include "sound/IGameSoundService.h"

#include <gtest/gtest.h>

namespace {

// A host that answers nothing, standing for whatever was installed before.
class EarlierHost : public orvik_plume::CIdleFrameworkHost {};

TEST(ScreenHostInstallationTest, InstallsTheScreenServicesForItsLifeAndPutsBackWhatWasThere) {
    CScreenManager screens([](uint32_t, std::vector<uint8_t>&) { return false; });
    sonel::CUnavailableGameSoundService sound;
    CUnavailableGameDataServices data;
    EarlierHost earlier;
    orvik_plume::SetFrameworkHost(&earlier);
    {
        CScreenHostInstallation installation(screens, &sound, &data, nullptr);
        EXPECT_EQ(&orvik_plume::GetFrameworkHost(), &installation.Host());
        EXPECT_EQ(orvik_plume::GetListPaneRects(), &installation.Host());
        ASSERT_EQ(orvik_plume::GetMessageBoxServices(), &installation.Host());
        EXPECT_NE(orvik_plume::GetPaneScreen(), nullptr);
        EXPECT_NE(platform::ime::GetTextInputService(), nullptr);

        // The message boxes see the program's sound and the data's music option as it is now; with no
        // application running there is no message wait and no fast mode.
        orvik_plume::IMessageBoxServices& box = *orvik_plume::GetMessageBoxServices();
        EXPECT_EQ(box.GetSound(), &sound);
        data.SetOptionFlags(0x01);
        EXPECT_FALSE(box.IsMusicOptionOn());
        data.SetOptionFlags(0x03);
        EXPECT_TRUE(box.IsMusicOptionOn());
        EXPECT_EQ(box.GetMessageWaitMs(), 0u);
        EXPECT_FALSE(box.IsFastMode());
        // Message lines come from the message table, which holds nothing here; a negative line is none.
        EXPECT_EQ(installation.Host().GetMessageText(-1), "");
        EXPECT_EQ(installation.Host().GetMessageText(5), "");
        // No main window, so no message was waiting.
        EXPECT_FALSE(installation.Host().PumpOneMessage());
    }
    EXPECT_EQ(&orvik_plume::GetFrameworkHost(), &earlier);
    EXPECT_EQ(orvik_plume::GetPaneScreen(), nullptr);
    EXPECT_EQ(platform::ime::GetTextInputService(), nullptr);
    orvik_plume::SetFrameworkHost(nullptr);
}

}  // namespace
