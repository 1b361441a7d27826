#pragma once
#include <cstdint>

// The application-string table built into the program: the window title, the names of the user's folders
// and files, and a few labels (Shift-JIS).
inline constexpr uint32_t kAppStringRows = 50;

enum EAppString : uint32_t {
    APP_STRING_TITLE = 0,
    APP_STRING_COMPANY_FOLDER = 5,
    APP_STRING_PRODUCT_FOLDER = 6,
    APP_STRING_PLAY_FOLDER = 7,
    APP_STRING_SCENARIO_FOLDER = 8,
    APP_STRING_PLAY_FILE = 9,
    APP_STRING_SCENARIO_FILE = 10,
    APP_STRING_SYSTEM_SAVE_FILE = 11,
    APP_STRING_GENERALS_FILE = 12,
    APP_STRING_BATTLE_FIELDS_FILE = 13,
};

// Makes the table available (a second call returns true at once). The table is part of the program, so
// loading cannot fail.
bool LoadAppStrings();
void FreeAppStrings();
// The row's text; "" when the table is not loaded or the row is 50 or more.
const char* GetAppString(uint32_t row);
