#pragma once
#include <cstdint>

class CBaseView;

// What the application shell uses of the command screens: the command view and the wanderer's view, the
// load, save and settings dialogs and the map recolouring. CUnavailableCommandScreens stands in while
// those screens are not built: no view can be made and no dialog runs.
class ICommandScreens {
public:
    // The settings dialog's fields, filled before it runs and read after it returns.
    struct SSettingsValues {
        bool bgmOn = false;
        int32_t bgmVolume10 = 0;
        bool seOn = false;
        int32_t seVolume10 = 0;
        uint8_t messageSpeed = 0;
        uint8_t horseSpeed = 0;
        bool horseSpeedNonZero = false;
        bool displaySwitch = false;
    };
    static constexpr int kSettingsAccepted = 6;
    static constexpr int kNotAvailable = -1;

    virtual ~ICommandScreens() = default;
    // The command view (wanderer = false) or the wanderer's view; null when it cannot be made.
    virtual CBaseView* CreateMainMapView(bool wanderer) = 0;
    // 1 when a game was loaded.
    virtual int RunLoadGameDialog() = 0;
    virtual int RunSaveGameDialog() = 0;
    virtual int RunSettingsDialog(SSettingsValues& values) = 0;
    virtual void RefreshMapStateColours() = 0;
};

class CUnavailableCommandScreens : public ICommandScreens {
public:
    CBaseView* CreateMainMapView(bool) override { return nullptr; }
    int RunLoadGameDialog() override { return kNotAvailable; }
    int RunSaveGameDialog() override { return kNotAvailable; }
    int RunSettingsDialog(SSettingsValues&) override { return kNotAvailable; }
    void RefreshMapStateColours() override {}
};
