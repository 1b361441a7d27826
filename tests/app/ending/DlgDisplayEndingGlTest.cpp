// The ending screen as a modal dialog on the real screen stack, driven by the headless UI driver with clicks
// through SDL's event queue, on the test clock (half a second a frame). Every kind plays to its finale: the
// won ending through its narration, its messages and its scrolling scene (one step a frame) into the
// afterglow, the lost endings through their message into their last narration. The program's services the
// dialog reaches are recording stand-ins: the campaign's scene-BGM table, the sound and the tweet button.
#include "app/ending/CEndingScreenHost.h"
#include "app/program/COrvikApp.h"
#include "app/util/Clock.h"
#include "app/screen/LayoutSlots.h"
#include "data/SFaceBlock.h"
#include "data/SGeneralData.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Scene entry n plays music 40 + n.
class SceneTableCampaign : public CUnavailableCampaignServices {
public:
    int32_t GetSceneBgm(int32_t entry) override { return entry >= 0 && entry < 7 ? 40 + entry : -1; }
};

class BgmRecordingSound : public test_support::RecordingSoundService {
public:
    bool PlayBgm(int index, bool loop, bool) override {
        played.emplace_back(index, loop);
        return true;
    }
    bool StopBgm(int fadeMs) override {
        stops.push_back(fadeMs);
        return true;
    }
    std::vector<std::pair<int, bool>> played;
    std::vector<int> stops;
};

class TweetButtonRecorder : public CUnavailableTwitterServices {
public:
    void ShowTweetButton(bool show) override { shown.push_back(show); }
    std::vector<bool> shown;
};

TEST(DlgDisplayEndingGlTest, EveryEndingPlaysToItsFinaleWithItsSceneMusic) {
    test_support::UiDriver ui(500);
    ASSERT_TRUE(ui.Started()) << ui.Error();
    SGeneralData generals[3] = {};
    const char* names[3] = {"Ruler", "Aide", "Guard"};
    for (int i = 0; i < 3; ++i) {
        generals[i].faceId = static_cast<uint16_t>(10 + i);
        generals[i].influence = 2;
        std::strncpy(generals[i].name, names[i], sizeof generals[i].name - 1);
    }
    SEndingRuler ruler;
    ruler.ruler = &generals[0];
    ruler.generals = {&generals[0], &generals[1], &generals[2]};
    std::vector<uint16_t> facesRead;
    ui.Screens().SetFacePictureReader([&facesRead](uint16_t face, uint8_t* pixels) {
        facesRead.push_back(face);
        std::memset(pixels, 0x80, FACE_PIXEL_BYTES);
        return true;
    });

    const struct {
        int32_t kind;
        bool clickToEnd;  // a click in the last stage ends it at once
        int music;        // scene entry 6 for the won ending, 1 for the others
        const char* marker;
        int32_t waitStep;       // the step that waits for the player's click
        int framesToEndAtLeast; // two seconds a frame in the last stage: 35 s for the won, 40 s for the lost
    } cases[] = {{CDlgDisplayEnding::WON, false, 46, "NARATION_END_MRK", 3, 17},
                 {CDlgDisplayEnding::DESTROYED, true, 41, "MASSAGE_END_MRK", 15, 0},
                 {CDlgDisplayEnding::YEAR_LIMIT, false, 41, "MASSAGE_END_MRK", 15, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.clickToEnd ? " ended by a click" : ""));
        auto campaign = std::make_unique<SceneTableCampaign>();
        auto sound = std::make_unique<BgmRecordingSound>();
        auto twitter = std::make_unique<TweetButtonRecorder>();
        CShellServices services;
        services.campaign = campaign.get();
        services.sound = sound.get();
        services.twitter = twitter.get();
        SProgramPlatform platform;
        platform.withDisplay = false;
        COrvikApp app(std::make_shared<platform::SettingsStore>(std::filesystem::path()), services, platform);

        CEndingScreenHost screen;
        CDlgDisplayEnding dialog(screen, GetTickMilliseconds());
        const bool won = c.kind == CDlgDisplayEnding::WON;
        bool waitedForClick = false;
        int waitFrames = 0;
        int lastStageFrame = -1;
        bool messagesSeen = false;
        ui.onFrame = [&](int frame) {
            if (frame > 4000) {
                ADD_FAILURE() << "the ending did not end";
                orvik_plume::ThrowUserException();
            }
            const CDlgDisplayEnding& ending = dialog;
            const int32_t step = ending.GetCurrentStep();
            // A right click does not cancel the ending; the left click passes the waiting window.
            if (step == c.waitStep && !waitedForClick && ui.IsPaneVisible(LAYOUT_ENDING, c.marker) &&
                ++waitFrames == 1)
                ui.RightClickAt(640, 360);
            if (step == c.waitStep && waitFrames == 4 && !waitedForClick) {
                waitedForClick = true;
                ui.ClickAt(640, 360);
                // The scene scrolls one step a frame (some 700 frames): they run without waiting for drawn
                // frames until the last stage.
                ui.waitForRenderEveryFrame = false;
            }
            if (won && step >= 5 && step <= 9 && ui.IsPaneVisible(LAYOUT_ENDING, "MASSAGE_WIN")) {
                messagesSeen = true;
                EXPECT_FALSE(ui.IsPaneVisible(LAYOUT_ENDING, "NARATION_WIN"));
            }
            const bool last = won ? ending.GetStage() == CDlgDisplayEnding::STAGE_FINALE : step == 18;
            if (last && lastStageFrame < 0) {
                lastStageFrame = frame;
                ui.waitForRenderEveryFrame = true;
                EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_ENDING));
                if (won) {
                    // The scene has come to rest; the windows are gone over the picture.
                    EXPECT_EQ(ending.GetBackgroundY(), -270.0f);
                    EXPECT_FALSE(ending.IsSceneMoving());
                    EXPECT_TRUE(ui.IsPaneVisible(LAYOUT_ENDING, "IMG_ENDING_BG"));
                    EXPECT_FALSE(ui.IsPaneVisible(LAYOUT_ENDING, "MASSAGE_WIN"));
                    EXPECT_FALSE(ui.IsPaneVisible(LAYOUT_ENDING, "NARATION_WIN"));
                } else {
                    EXPECT_TRUE(ui.IsPaneVisible(LAYOUT_ENDING, "NARATION_WIN"));
                    EXPECT_FALSE(ui.IsPaneVisible(LAYOUT_ENDING, "MASSAGE_WIN"));
                    // The lost ending's picture is a still of the still pack (464 wide), not a button face.
                    const plume::scl::CPaneBase* still = ui.Screens().FindPane(LAYOUT_ENDING, "IMG_LOSE_STILL");
                    ASSERT_NE(still, nullptr);
                    const plume::scl::S_TEXTURE_LAYER* layer = still->GetTextureList(0, 0);
                    ASSERT_NE(layer, nullptr);
                    const plume::S_DX9_TEX_BINDING* drawn = nullptr;
                    ASSERT_TRUE(still->GetLayout()->FindTextureBinding(&drawn, layer->currentSlot));
                    EXPECT_EQ(drawn->width, 464);
                }
                if (c.clickToEnd)
                    ui.ClickAt(640, 360);
            }
            // The last stage's wait runs two seconds a frame.
            if (last && !c.clickToEnd)
                ui.Advance(1500);
        };
        EXPECT_EQ(dialog.Run(c.kind, ruler, 1600), orvik_plume::IDOK);
        ui.onFrame = nullptr;
        EXPECT_TRUE(waitedForClick);
        EXPECT_EQ(messagesSeen, won);
        ASSERT_GE(lastStageFrame, 0);
        EXPECT_TRUE(dialog.IsDone());
        EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_ENDING));
        if (won) {
            EXPECT_GT(dialog.GetLensFlareFrame(), 0);
        }
        // Ended by a click within a few frames, or after its wait.
        const int framesInLastStage = ui.Frames() - lastStageFrame;
        if (c.clickToEnd) {
            EXPECT_LT(framesInLastStage, 6);
        } else {
            EXPECT_GE(framesInLastStage, c.framesToEndAtLeast);
            EXPECT_LE(framesInLastStage, c.framesToEndAtLeast + 2);
        }
        // The scene's music plays looping from the campaign's table and stops with the screen.
        EXPECT_EQ(sound->played, (std::vector<std::pair<int, bool>>{{c.music, true}}));
        EXPECT_EQ(sound->stops, (std::vector<int>{1000, 2000}));
        EXPECT_EQ(twitter->shown, std::vector<bool>{false});
        // The speakers' faces are on the face pane, made once per general (the won ending's three speakers
        // first, in the drawn order; the ruler's face is kept for the lost endings).
        std::vector<uint16_t> faces = facesRead;
        std::sort(faces.begin(), faces.end());
        EXPECT_EQ(faces, (std::vector<uint16_t>{10, 11, 12}));
        EXPECT_EQ(facesRead.back(), 10);
        for (int32_t general = 0; general < 3; ++general)
            EXPECT_NE(ui.Screens().GetCachedFace(general), nullptr) << general;
        // The last click's release passes before the next ending starts.
        while (ui.InputPending())
            ui.Frame();
        ui.Frame();
    }
}

}  // namespace
