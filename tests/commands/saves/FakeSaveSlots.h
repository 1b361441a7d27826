/*
 * Keeps the slots' state in public fields that a test sets before or during a dialog and reads
 * afterwards. A slot's texts start zeroed, so it looks empty until Use fills it. SetSlotHeader
 * stores its argument in taken and leaves headers alone, so an entry there changes only through
 * Use, direct access or the reference that Header returns. That lets a test tell a header handed
 * over for writing from one the list shows.
 */
#pragma once
// The save dialogs' outside as the tests set it: 100 headers in memory, file jobs that succeed or fail on
// request, and a record of what the dialogs asked for.
#include "commands/saves/ISaveSlots.h"

#include <cstring>
#include <string>
#include <vector>

namespace savestest {

class FakeSaveSlots : public commands::ISaveSlots {
public:
    FakeSaveSlots() {
        for (uint32_t i = 0; i < commands::kGameSlotCount; ++i)
            headers[i].slot = static_cast<uint8_t>(i);
    }

    // Fills a slot as a save would.
    void Use(uint32_t slot, const char* comment, const char* date = "200年1月", const char* ruler = "Ruler",
             const char* time = "2026/01/01 10:00") {
        SSaveSlotHeader& h = headers[slot];
        CopySlotHeaderText(h.comment, sizeof(h.comment), comment);
        CopySlotHeaderText(h.date, sizeof(h.date), date);
        CopySlotHeaderText(h.rulerName, sizeof(h.rulerName), ruler);
        CopySlotHeaderText(h.savedTime, sizeof(h.savedTime), time);
    }

    // The remainder keeps a number past the end inside the array: with 100 slots, 102 reaches
    // entry 2. Use indexes directly and needs a valid slot.
    SSaveSlotHeader& Header(uint32_t slot) override { return headers[slot % commands::kGameSlotCount]; }
    void SetSlotNumber(int32_t slot) override { slotNumber = slot; }
    std::string LoadedGameName() override { return loadedName; }
    void SetLoadedGameName(const char* name) override { loadedName = name; }
    bool SetSlotHeader(const SSaveSlotHeader& header, uint32_t& error) override {
        // A refusal sets the error code and leaves taken as it was.
        if (refuseHeader) {
            error = 8;
            return false;
        }
        taken = header;
        return true;
    }
    bool WriteGameSlot() override {
        ++writes;
        return writeSucceeds;
    }
    bool ReadGameSlot() override {
        ++reads;
        // Records the number set last, so SetSlotNumber has to come before the read for the entry
        // to mean anything.
        readSlots.push_back(slotNumber);
        return readSucceeds;
    }
    void ShowSaveLoadError(uint32_t code) override { errors.push_back(code); }
    void SetGameModified(bool value) override { modified = value; }
    void ReleaseFaceTextures() override { ++faceReleases; }
    void ShowCommentMask(bool show) override { maskShown = show; }
    void ShowCover(int32_t slot) override { coverSlot = slot; }
    void HideCover() override { coverSlot = -1; }
    int32_t GameYear() override { return year; }
    int32_t GameMonth() override { return month; }
    std::string RulerName() override { return ruler; }
    std::string ScenarioName() override { return scenario; }
    commands::SSaveTime Now() override { return now; }

    SSaveSlotHeader headers[commands::kGameSlotCount]{};
    SSaveSlotHeader taken{};
    int32_t slotNumber = -1;
    std::string loadedName;
    bool refuseHeader = false;
    bool writeSucceeds = true;
    bool readSucceeds = true;
    int writes = 0;
    int reads = 0;
    std::vector<int32_t> readSlots;
    std::vector<uint32_t> errors;
    // Starts true so that a save clearing it can be seen.
    bool modified = true;
    int faceReleases = 0;
    bool maskShown = false;
    int32_t coverSlot = -1;  // the slot the cover lies under; -1 when hidden
    int32_t year = 200;
    int32_t month = 3;
    std::string ruler = "Ruler";
    std::string scenario = "Demo";
    commands::SSaveTime now{2026, 12, 15, 10, 30};
};

}  // namespace savestest
