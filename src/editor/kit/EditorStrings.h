#pragma once
#include <cstdint>
#include <string>

// The editor's own texts that no message line gives (Shift-JIS): what a full data set's message file
// holds on its own lines stays there, these are the program's.
enum EEditorString : int32_t {
    EDITOR_STRING_NOT_BUILT = 0,      // an editor screen that is not in the program yet
    EDITOR_STRING_SAVE_FAILED,        // the scenario file could not be written
    EDITOR_STRING_LOAD_FAILED,        // the chosen scenario could not be read
    EDITOR_STRING_DELETE_FAILED,      // some chosen scenario files could not be deleted
    EDITOR_STRING_REGISTER_FAILED,    // the registered generals could not be written
    EDITOR_STRING_FACE_STORE_FAILED,  // a face could not be stored (its old file could not be kept first)
    EDITOR_STRING_FACE_RESTORE_FAILED,  // an old face could not be put back; it stays in the backup folder
    EDITOR_STRING_BATTLE_FIELD_SAVE_FAILED,  // the custom battlefields' file could not be written
    EDITOR_STRING_FAMILIES_LEFT_OUT,  // %d families found no slot in the family editor; the scenario keeps them
    EDITOR_STRING_PICTURE_PATH_TOO_LONG,  // the chosen picture's path is too long to be read
    EDITOR_STRING_NO_FILE_CHOOSER,  // no file chooser can be shown (no desktop portal, zenity or kdialog)
    EDITOR_STRING_PICK_COUNTRY_MUSIC,  // the title chooser's help for a country's own music
    EDITOR_STRING_PICK_BATTLE_MUSIC,   // the same for its battle music
    EDITOR_STRING_NO_STRATEGIST,       // no general of the scenario can be an influence's strategist
    EDITOR_STRING_STORY_ENTRY_HELP,    // the story entry's help line: what the story is and how to finish
    EDITOR_STRING_GOVERNOR_IS_RULER,   // the governor button refused: the owner's ruler governs the country
    EDITOR_STRING_GOVERNOR_WITHOUT_OWNER,  // the governor button refused: the country has no owner
    EDITOR_STRING_NO_GOVERNOR_CANDIDATE,   // the governor button refused: no general of the owner can govern
    EDITOR_STRING_COUNT,
};

std::string GetEditorString(EEditorString text);
