// The program's screen services installed for an object's life: what the framework, the text fields and the
// message boxes find while it lives, and what they find again once it is gone.
#include "app/CScreenHostInstallation.h"
#include "data/IGameDataServices.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IMessageBoxServices.h"
#include "orvik_plume/IPaneScreen.h"
#include "platform/ime/ITextInputService.h"
#include "sound/IGameSoundService.h"

#include <gtest/gtest.h>

namespace {

// A host that answers nothing, standing for whatever was installed before.
class EarlierHost : public orvik_plume::IFrameworkHost {
public:
    void PumpFrame() override {}
    bool PumpOneMessage() override { return false; }
    void PlaySe(int) override {}
    SMouseSnapshot GetMouseState() override { return {}; }
    std::string GetMessageText(int32_t) override { return {}; }
    bool GetPanes(int32_t, std::vector<orvik_plume::SPaneInfo>&) override { return false; }
    bool GetPaneGroups(int32_t, std::vector<orvik_plume::SPaneGroupInfo>&) override { return false; }
    void ShowLayout(int32_t, bool, bool) override {}
    bool IsLayoutVisible(int32_t) override { return false; }
    void SetLayoutAlpha(int32_t, uint8_t) override {}
    void Redraw() override {}
    bool HasTitleBar(int32_t) override { return false; }
    bool GetLayoutRect(int32_t, orvik_plume::SSlotRect*) override { return false; }
    void SetLayoutPosition(int32_t, int32_t, int32_t) override {}
    void ScreenToSlotRect(int32_t, orvik_plume::SSlotRect*) override {}
    bool HitTestPane(int32_t, const char*, int32_t, int32_t, int32_t*, int32_t*) override { return false; }
    bool IsPaneVisible(int32_t, const char*) override { return false; }
    void ShowPane(int32_t, const char*, bool, bool) override {}
    void SetPaneText(int32_t, const char*, const char*) override {}
    void SetPaneTextPlain(int32_t, const char*, const char*) override {}
    std::string GetPaneText(int32_t, const char*) override { return {}; }
    void SetPaneTextureById(int32_t, const char*, uint32_t, bool) override {}
    int32_t FindLayoutTextureIndex(int32_t, uint32_t) override { return 0; }
    void SetPaneAlpha(int32_t, const char*, uint8_t, bool) override {}
    void SetPaneColour(int32_t, const char*, uint32_t) override {}
    void MovePaneTranslation(int32_t, const char*, float, float) override {}
    void SetPaneShadow(int32_t, const char*, bool) override {}
};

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
