#pragma once
#include "platform/settings/SettingsStore.h"

#include <cstdint>
#include <memory>
#include <string>

// The main window's normal rectangle as the settings keep it.
struct SWindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The application object: its settings (kept in the user's settings store under
// "VARN\<title>\1.0\<section>") and the user's save-data folder.
class COrvikApp {
public:
    static constexpr const char* kCompanyKey = "VARN";
    static constexpr const char* kProductFolder = "Kavrel Vornet";
    static constexpr const char* kProductVersion = "1.0";
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr int32_t kDefaultFixWaitValue = 15;
    static constexpr int32_t kDefaultMessageWaitValue = 1000;
    // Waits outside 0..10 s would stall the game for hours; such values are taken as absent.
    static constexpr int32_t kMaxWaitValue = 10000;
    static constexpr uint32_t kRegistryTextSize = 256;

    // Uses the user's settings store ($XDG_CONFIG_HOME/VARN/Kavrel Vornet/settings.ini).
    COrvikApp();
    // Uses the given store (tests, or a store shared with other parts of the program).
    explicit COrvikApp(std::shared_ptr<platform::SettingsStore> settings);

    platform::SettingsStore& GetSettingsStore() { return *m_settings; }

    // The product's key path, "VARN\<application string 0>\1.0"; empty when the title is not available.
    std::string OpenAppKey() const;

    int32_t ReadRegistryInt(const char* section, const char* name, int32_t defaultValue) const;
    // Writes the value, or the default (the empty text for null), into out (256 bytes). A stored text of
    // more than 255 bytes counts as absent. Returns out.
    char* ReadRegistryString(char* out, const char* section, const char* name, const char* defaultText) const;
    bool WriteRegistryInt(const char* section, const char* name, int32_t value);
    bool WriteRegistryString(const char* section, const char* name, const char* text);

    // Start-up read and exit write of "MainWndPos", "FixWaitValue" and "MessageWaitValue".
    void ReadSettings();
    void WriteSettings();

    // Makes <Documents>/Halvane/Dellmoor/Savedata (each folder in turn) and gives its path with a trailing
    // separator. False, with out unchanged, when there is no Documents folder.
    bool GetSaveDataFolder(std::string& out) const;

    SWindowRect& MainWindowRect() { return m_mainWindowRect; }
    int32_t GetFixWaitValue() const { return m_fixWaitValue; }
    void SetFixWaitValue(int32_t value) { m_fixWaitValue = value; }
    int32_t GetMessageWaitValue() const { return m_messageWaitValue; }
    void SetMessageWaitValue(int32_t value) { m_messageWaitValue = value; }

    // "%d,%d,%d,%d": the rectangle when all four numbers are there, else all zero.
    static SWindowRect ParseWindowRect(const char* text);

private:
    std::string SectionPath(const char* section) const;

    std::shared_ptr<platform::SettingsStore> m_settings;
    SWindowRect m_mainWindowRect;
    int32_t m_fixWaitValue = kDefaultFixWaitValue;
    int32_t m_messageWaitValue = kDefaultMessageWaitValue;
};
