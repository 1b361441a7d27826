/*
 * Keeps the application's settings in a key-and-value store and finds the save-data folder. Every
 * read and write builds its path from the company key, the title string, the version and a
 * section; when the title is empty the path is empty too, so reads give their defaults and writes
 * return false. ReadSettings checks what it loads before the members take it, and WriteSettings
 * stores them in the form ReadSettings expects.
 */
#include "app/program/COrvikApp.h"

#include "util/AppStrings.h"
#include "util/FormatText.h"
#include "orvik_plume/ShiftJis.h"
#include "platform/settings/UserFolders.h"

#include <charconv>
#include <cstring>

COrvikApp::COrvikApp()
    : COrvikApp(std::make_shared<platform::SettingsStore>(
          platform::SettingsStore::DefaultFolder(kCompanyKey, kProductFolder))) {}

COrvikApp::COrvikApp(std::shared_ptr<platform::SettingsStore> settings)
    : COrvikApp(std::move(settings), CShellServices(), SProgramPlatform()) {}

// The backslash after the title comes from the format, so a title of "T" gives VARN\T\1.0. The
// title is looked up at each call, so settings can be reached only once the string is available.
std::string COrvikApp::OpenAppKey() const {
    const char* title = GetAppString(APP_STRING_TITLE);
    if (title[0] == '\0')
        return {};
    char product[kRegistryTextSize];
    FormatText(product, sizeof(product), "%s\\", title);
    return std::string(kCompanyKey) + "\\" + product + kProductVersion;
}

std::string COrvikApp::SectionPath(const char* section) const {
    const std::string key = OpenAppKey();
    if (key.empty() || section == nullptr || section[0] == '\0')
        return {};
    return key + "\\" + section;
}

int32_t COrvikApp::ReadRegistryInt(const char* section, const char* name, int32_t defaultValue) const {
    const std::string path = SectionPath(section);
    if (path.empty() || name == nullptr)
        return defaultValue;
    return m_settings->ReadInt(path, name).value_or(defaultValue);
}

char* COrvikApp::ReadRegistryString(char* out, const char* section, const char* name, const char* defaultText) const {
    const std::string path = SectionPath(section);
    if (!path.empty() && name != nullptr) {
        const std::optional<std::string> value = m_settings->ReadString(path, name);
        if (value && value->size() < kRegistryTextSize) {
            // The extra byte copies the terminator; a text of 255 bytes fills the buffer exactly.
            std::memcpy(out, value->c_str(), value->size() + 1);
            return out;
        }
    }
    orvik_plume::CopyShiftJisText(out, kRegistryTextSize, defaultText);
    return out;
}

bool COrvikApp::WriteRegistryInt(const char* section, const char* name, int32_t value) {
    const std::string path = SectionPath(section);
    return !path.empty() && name != nullptr && m_settings->WriteInt(path, name, value);
}

bool COrvikApp::WriteRegistryString(const char* section, const char* name, const char* text) {
    const std::string path = SectionPath(section);
    return !path.empty() && name != nullptr && text != nullptr && m_settings->WriteString(path, name, text);
}

// Reads four numbers parted by commas; text must not be null. Blanks may follow a comma but not
// precede one: "10, 20,+30,-5" gives 10, 20, 30, -5, while "10 ,20,30,40" gives all zero. Anything
// after the fourth number is ignored.
SWindowRect COrvikApp::ParseWindowRect(const char* text) {
    int32_t values[4] = {};
    const char* p = text;
    const char* end = text + std::strlen(text);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*p != ',')
                return {};
            ++p;
        }
        while (*p == ' ' || *p == '\t')
            ++p;
        // std::from_chars takes a minus sign but not a plus, so a plus is stepped over here.
        const char* start = (*p == '+') ? p + 1 : p;
        const auto result = std::from_chars(start, end, values[i]);
        // Covers a missing number and one too large for 32 bits; the numbers already read are
        // dropped with it.
        if (result.ec != std::errc())
            return {};
        p = result.ptr;
    }
    return {values[0], values[1], values[2], values[3]};
}

void COrvikApp::ReadSettings() {
    char text[kRegistryTextSize];
    ReadRegistryString(text, kSettingsSection, "MainWndPos", nullptr);
    m_mainWindowRect = text[0] != '\0' ? ParseWindowRect(text) : SWindowRect{};

    // A value out of range is replaced by the default, not moved to the nearest limit: a stored
    // FixWaitValue of 20000 becomes 15, not 10000.
    const auto inRange = [](int32_t value, int32_t fallback) {
        return (value >= 0 && value <= kMaxWaitValue) ? value : fallback;
    };
    m_fixWaitValue =
        inRange(ReadRegistryInt(kSettingsSection, "FixWaitValue", kDefaultFixWaitValue), kDefaultFixWaitValue);
    m_messageWaitValue = inRange(ReadRegistryInt(kSettingsSection, "MessageWaitValue", kDefaultMessageWaitValue),
                                 kDefaultMessageWaitValue);
}

void COrvikApp::WriteSettings() {
    char text[kRegistryTextSize];
    // The order must match ParseWindowRect. Four numbers of up to 11 characters and three commas
    // come to 47, well within the buffer.
    FormatText(text, sizeof(text), "%d,%d,%d,%d", m_mainWindowRect.left, m_mainWindowRect.top, m_mainWindowRect.right,
               m_mainWindowRect.bottom);
    WriteRegistryString(kSettingsSection, "MainWndPos", text);
    WriteRegistryInt(kSettingsSection, "FixWaitValue", m_fixWaitValue);
    WriteRegistryInt(kSettingsSection, "MessageWaitValue", m_messageWaitValue);
}

bool COrvikApp::GetSaveDataFolder(std::string& out) const {
    const std::filesystem::path documents = platform::GetDocumentsFolder(true);
    if (documents.empty())
        return false;
    // The folder words are literals of their own (equal to application strings 5 and 6), so the path does
    // not depend on the table being loaded. Errors are ignored as each folder is made; the caller finds out
    // when it writes there.
    const std::filesystem::path company = documents / "Halvane";
    const std::filesystem::path product = company / "Dellmoor";
    const std::filesystem::path saveData = product / "Savedata";
    // Made from the outside in, because each folder lies inside the one before it.
    platform::CreateFolder(company);
    platform::CreateFolder(product);
    platform::CreateFolder(saveData);
    out = saveData.string() + "/";
    return true;
}
