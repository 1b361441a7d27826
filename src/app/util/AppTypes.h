#pragma once
#include <cstdint>

// The screen the layouts are made for.
inline constexpr int32_t kScreenWidth = 1280;
inline constexpr int32_t kScreenHeight = 720;

// The application's state: how the running flow is to be unwound.
enum EAppState : int32_t {
    APP_STATE_TO_TITLE = 0,
    APP_STATE_UNWIND = 1,
    APP_STATE_RUNNING = 2,
    APP_STATE_QUIT = 3,
};

// The screens the main frame switches among.
enum EViewType : int32_t {
    VIEW_NONE = -1,
    VIEW_START_END = 0,
    VIEW_COMMAND = 1,
    VIEW_WANDER = 2,
    VIEW_HEX_WAR = 3,
    VIEW_TITLE = 4,
    VIEW_EDIT_MAIN = 5,
    VIEW_EDIT_NEW_GENERAL = 6,
    VIEW_EDIT_FACE = 7,
    VIEW_EDIT_BATTLEFIELD = 8,
    VIEW_EDIT_SCENARIO = 9,
    VIEW_EDIT_SCENARIO_CONFIG = 10,
    VIEW_EDIT_BGM = 11,
    VIEW_EDIT_INFLUENCE = 12,
    VIEW_EDIT_COUNTRY = 13,
    VIEW_EDIT_GENERAL = 14,
    VIEW_EDIT_FAMILY = 15,
    VIEW_EDIT_ITEM = 16,
    VIEW_EDIT_SCENARIO_MENU = 17,
    VIEW_STARTUP = 18,
};
inline constexpr int32_t kViewTypeCount = 19;

// Command ids handled by the main frame and the application (compared on their low 16 bits).
enum ECommandId : uint32_t {
    ID_CMD_EDIT_SCENARIO_MENU = 32617,
    ID_CMD_SETTINGS = 32817,
    ID_CMD_VIEW_COMMAND = 32832,
    ID_CMD_VIEW_HEX_WAR = 32833,
    ID_CMD_VIEW_WANDER = 32834,
    ID_CMD_OPENING = 32835,
    ID_CMD_CLOSING = 32837,
    ID_CMD_PLAY_OPENING = 32838,
    ID_CMD_START_END_WAIT = 32839,
    ID_CMD_PLAY_CLOSING = 32840,
    ID_CMD_SAVE = 32858,
    ID_CMD_PLAY_ENDING = 32861,
    ID_CMD_ENDING = 32862,
    ID_CMD_QUIT_GAME = 32894,
    ID_CMD_VIEW_START_END = 32897,
    ID_CMD_TITLE = 32903,
    ID_CMD_EDITOR = 32905,
    ID_CMD_EDIT_NEW_GENERAL = 32906,
    ID_CMD_EDIT_ITEM = 32916,
    ID_CMD_VIEW_TITLE = 32932,
    ID_CMD_STARTUP = 33000,
    ID_CMD_NEW_GAME = 57600,
    ID_CMD_LOAD_GAME = 57601,
    ID_CMD_RETURN_TO_TITLE = 57604,
    ID_CMD_EXIT = 57665,
};
