#pragma once
#include "data/SSaveSlotHeader.h"

#include <cstdint>
#include <string>

namespace commands {

inline constexpr uint32_t kGameSlotCount = 100;

// The local time a save is stamped with.
struct SSaveTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
};

// What the save and load dialogs use outside themselves: the save-data manager's 100 slot headers, slot
// number and loaded game's name, the game-slot file jobs, the running game's texts for a new header, the
// save/load error notice and the program's unsaved-progress flag.
class ISaveSlots {
public:
    virtual ~ISaveSlots() = default;

    // The header of slot 0..99 as the manager holds it.
    virtual SSaveSlotHeader& Header(uint32_t slot) = 0;
    virtual void SetSlotNumber(int32_t slot) = 0;
    virtual std::string LoadedGameName() = 0;
    virtual void SetLoadedGameName(const char* name) = 0;
    // Takes the header of the game to be saved; false with the save/load error code when it is refused.
    virtual bool SetSlotHeader(const SSaveSlotHeader& header, uint32_t& error) = 0;
    // Writes (true) or reads the game slot of the slot number or header set before, and waits for it;
    // whether the job succeeded.
    virtual bool WriteGameSlot() = 0;
    virtual bool ReadGameSlot() = 0;
    virtual void ShowSaveLoadError(uint32_t code) = 0;
    virtual void SetGameModified(bool modified) = 0;
    virtual void ReleaseFaceTextures() = 0;
    // The dark mask shown behind the comment dialog.
    virtual void ShowCommentMask(bool show) = 0;
    // The cover that dims what lies under a dialog's layout slot, and its removal.
    virtual void ShowCover(int32_t slot) = 0;
    virtual void HideCover() = 0;

    // The running game's texts for a header: its date (year, month 1..12), its ruler's name (empty: none)
    // and its scenario's name; the local time now.
    virtual int32_t GameYear() = 0;
    virtual int32_t GameMonth() = 0;
    virtual std::string RulerName() = 0;
    virtual std::string ScenarioName() = 0;
    virtual SSaveTime Now() = 0;
};

}  // namespace commands
