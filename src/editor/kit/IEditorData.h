#pragma once
#include "data/SScenarioListEntry.h"

#include <cstdint>
#include <string>
#include <vector>

// What the editor's views need of the game data's files: the scenario list, scenarios loaded into the
// editor's scenario copy, the user scenario written and deleted. Tests answer it with a fake.
class IEditorData {
public:
    virtual ~IEditorData() = default;
    // The built-in scenarios, then the user scenario files; false when the list could not be made.
    virtual bool ListScenarios(std::vector<SScenarioListEntry>& list) = 0;
    // Built-in scenario n into the editor's scenario copy, with the default battlefields; false (the copy
    // unchanged) when it cannot be read.
    virtual bool LoadBuiltInScenario(int32_t number) = 0;
    // A user scenario file into the editor's scenario copy; false (the copy unchanged) when it cannot be read.
    virtual bool LoadUserScenario(const std::string& fileName) = 0;
    // Starts writing the editor's scenario as the user scenario file; false when the write cannot start.
    virtual bool StartScenarioSave(const std::string& fileName) = 0;
    // Starts writing the custom battlefields' file from the store; false when the write cannot start. The
    // running write is polled with IsSaveBusy.
    virtual bool StartBattleFieldSave() { return false; }
    // One step of the running write; true while it runs.
    virtual bool IsSaveBusy() = 0;
    // Whether the finished write reached the disk.
    virtual bool GetSaveResult() = 0;
    // Deletes a user scenario file; false when it was not deleted.
    virtual bool DeleteUserScenario(const std::string& fileName) = 0;
    // The id the user's saves carry as their author.
    virtual uint64_t CurrentUserId() = 0;
    // The name of a scenario started from a base: from the local time now.
    virtual std::string NewScenarioFileName() = 0;
    // Puts built-in scenario 1 into the running game's records, which the views outside a scenario show
    // (new generals), and the built-in country maps into the scenario copy's; false, the records unchanged
    // (the maps reset all the same), when scenario 1 cannot be read.
    virtual bool ResetRunningGameTables() = 0;
    // Writes the registered generals and waits for it; false when the file was not written.
    virtual bool WriteRegisteredGenerals() { return false; }
    // The game's option byte (sound effects 0x01, music 0x02), which the music editor's preview switches on.
    virtual uint8_t GetOptionFlags() { return 0; }
    virtual void SetOptionFlags(uint8_t /*flags*/) {}
};
