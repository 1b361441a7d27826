#pragma once
#include "data/SScenarioListEntry.h"
#include "editor/faces/FaceListRules.h"

#include <cstdint>
#include <string>

class IEditorData;

// What outlives the editor's views between visits: the scenario modified flag and the general sub-menu's
// reopen flag. Owned by the editor's view maker, handed to each view it makes.
struct SEditorFlags {
    // Set when the scenario edit menu opens an area; cleared when a scenario is loaded or a save reached the disk.
    bool scenarioModified = false;
    // 1: the scenario edit menu opens the general sub-menu again on its next activation; -1 clear.
    int32_t generalMenuReopen = -1;
};

// The scenario being edited: loading a listed scenario into the editor's copy, saving it as a user
// scenario, deleting user scenario files. Every result is the real one: a read that failed leaves the
// edited scenario and its file name as they were, a write or delete that failed says so.
class CScenarioEditSession {
public:
    enum ESaveState : int32_t { SAVE_IDLE = 0, SAVE_RUNNING = 1, SAVE_SUCCEEDED = 2, SAVE_FAILED = 3 };

    explicit CScenarioEditSession(IEditorData& data) : m_data(data) {}

    // Loads the entry into the editor's scenario copy and rebuilds the working copy. With newName the
    // scenario will be saved under a new date-and-time name, else under the entry's own file name. False
    // when it could not be read: nothing changes then.
    bool LoadScenario(const SScenarioListEntry& entry, bool newName);
    // Starts the write of the edited scenario; false (and the state SAVE_FAILED) when it cannot start.
    bool StartSave();
    // Polls the write once; SAVE_RUNNING while it goes on, then its outcome (kept until the next start).
    ESaveState PollSave();
    ESaveState GetSaveState() const { return m_saveState; }
    // Deletes a user scenario's file; false when the entry is no user scenario or the file was not deleted.
    bool DeleteScenario(const SScenarioListEntry& entry);

    // The music editor's working values, taken from the scenario when it is loaded: the seven scenes'
    // music widened to 16 bits, then each country's music and battle music.
    struct SMusicValues {
        uint16_t scenes[7] = {};
        uint16_t countries[41][2] = {};
    };
    const SMusicValues& Music() const { return m_music; }
    SMusicValues& Music() { return m_music; }

    IEditorData& Data() { return m_data; }
    SEditorFlags& Flags() { return m_flags; }
    // The face list's filters, kept from one run of the list to the next.
    SFaceListFilter& FaceFilter() { return m_faceFilter; }

private:
    IEditorData& m_data;
    SEditorFlags m_flags;
    ESaveState m_saveState = SAVE_IDLE;
    SMusicValues m_music;
    SFaceListFilter m_faceFilter;
};
