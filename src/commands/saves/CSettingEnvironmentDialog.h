#pragma once
#include "commands/ICommandScreens.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>

class CScreenManager;

namespace commands {

// What the settings dialog changes at once while it is open: the music and the effects, each a switch and a
// volume in tenths.
class ILiveVolumes {
public:
    virtual ~ILiveVolumes() = default;
    virtual void ApplyMusic(bool on, int32_t volume10) = 0;
    virtual void ApplyEffects(bool on, int32_t volume10) = 0;
};

// The settings dialog: music and effect volumes (heard at once), the message wait, the horse speed and
// whether battles between computer rulers are shown. Yes (6) keeps the choices in the values, No (7)
// leaves the caller to restore the volumes. While a country is under attack the battles setting is locked.
// Given the screens, it lays the cover under itself while it is open, so that nothing behind takes a click.
class CSettingEnvironmentDialog : public orvik_plume::CDialog {
public:
    static constexpr uint32_t kDialogKey = 306;
    enum EItem : int32_t {
        ID_REDUCE_BGM = 1602,
        ID_ADD_BGM = 1603,
        ID_REDUCE_SE = 1604,
        ID_ADD_SE = 1605,
        ID_WAIT_SHORT = 1606,
        ID_WAIT_COMMON = 1607,
        ID_WAIT_LONG = 1608,
        ID_SPEED_COMMON = 1609,
        ID_SPEED_FAST = 1610,
        ID_SPEED_OFF = 1611,
        ID_HEX_ON = 1612,
        ID_HEX_OFF = 1613,
        ID_HINT_BGM = 1637,
        ID_HINT_SE = 1638,
        ID_HINT_WAIT = 1639,
        ID_HINT_SPEED = 1640,
        ID_HINT_HEX = 1641,
    };
    static constexpr int32_t kMaxVolume = 10;
    // A volume bar is this many pixels long per tenth of volume, and this high.
    static constexpr int32_t kBarStep = 26;
    static constexpr int32_t kBarHeight = 16;

    CSettingEnvironmentDialog(ICommandScreens::SSettingsValues& values, bool underAttack, ILiveVolumes& live,
                              CScreenManager* screens = nullptr);

    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void OnAfterModal() override;

    const ICommandScreens::SSettingsValues& Values() const { return m_values; }

private:
    void RefreshAll();
    void RefreshMusic();
    void RefreshEffects();
    void RefreshWait();
    void RefreshSpeed();
    void RefreshHex();
    // A disabled button is the current choice, unless told otherwise.
    void SetButton(int32_t id, const char* pane, uint32_t line, bool enabled);
    void SetButton(int32_t id, const char* pane, uint32_t line, bool enabled, bool chosen);
    void ShowBar(const char* pane, bool on, int32_t volume);

    ICommandScreens::SSettingsValues& m_values;
    ILiveVolumes& m_live;
    CScreenManager* m_screens;
    int32_t m_hint = -1;
    bool m_underAttack;
    bool m_coverShown = false;
};

}  // namespace commands
