// What the application does around the settings dialog: it fills the dialog from the running settings
// (volumes rounded to tenths, so that opening and accepting never lowers them), keeps what Yes chose, and
// after any other answer puts the volumes back as they were when the dialog opened.
#include "app/program/COrvikApp.h"
#include "app/util/AppTypes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The sound service's volumes as it hands them back: a gain that was 0.7 reads a hair below it.
class VolumeSound : public sonel::CUnavailableGameSoundService {
public:
    float GetBgmVolume() const override { return bgm; }
    float GetSeVolume() const override { return se; }
    bool SetBgmVolume(float volume) override {
        bgm = volume;
        return true;
    }
    bool SetSeVolume(float volume) override {
        se = volume;
        return true;
    }
    float bgm = std::nextafter(0.7f, 0.0f);
    float se = std::nextafter(0.3f, 0.0f);
};

class ScriptedSettings : public CUnavailableCommandScreens {
public:
    int RunSettingsDialog(SSettingsValues& values) override {
        opened = values;
        return script(values);
    }
    std::function<int(SSettingsValues&)> script;
    SSettingsValues opened;
};

struct SettingsApp {
    SettingsApp() {
        services.sound = &sound;
        services.commands = &screens;
        services.data = &data;
    }
    int Run() {
        test_support::TempFolder folder;
        SProgramPlatform platform;
        platform.withDisplay = false;
        COrvikApp app(std::make_shared<platform::SettingsStore>(folder.Path()), services, platform);
        return app.OnCommand(ID_CMD_SETTINGS, 0);
    }
    VolumeSound sound;
    ScriptedSettings screens;
    CUnavailableGameDataServices data;
    CShellServices services;
};

TEST(SettingsApply, OpeningAndAcceptingKeepsTheVolumes) {
    SettingsApp app;
    app.screens.script = [](ICommandScreens::SSettingsValues&) { return ICommandScreens::kSettingsAccepted; };
    for (int round = 0; round < 3; ++round)
        app.Run();
    EXPECT_EQ(app.screens.opened.bgmVolume10, 7);
    EXPECT_EQ(app.screens.opened.seVolume10, 3);
    EXPECT_FLOAT_EQ(app.sound.bgm, 0.7f);
    EXPECT_FLOAT_EQ(app.sound.se, 0.3f);
}

TEST(SettingsApply, AnyOtherAnswerRestoresTheOpeningVolumes) {
    SettingsApp app;
    app.sound.bgm = 0.5f;
    app.sound.se = 0.2f;
    app.screens.script = [&](ICommandScreens::SSettingsValues& values) {
        // The dialog changed the volumes live and the message wait, then was left with No.
        values.bgmVolume10 = 9;
        values.seVolume10 = 1;
        values.messageSpeed = 8;
        app.sound.SetBgmVolume(0.9f);
        app.sound.SetSeVolume(0.1f);
        return 7;
    };
    const uint8_t wait = app.data.GetMessageSpeed();
    app.Run();
    EXPECT_FLOAT_EQ(app.sound.bgm, 0.5f);
    EXPECT_FLOAT_EQ(app.sound.se, 0.2f);
    EXPECT_EQ(app.data.GetMessageSpeed(), wait) << "the other settings are not changed";
}

}  // namespace
