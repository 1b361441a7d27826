/*
 * Reads and changes the registered generals held in the program and writes them to file after a
 * change. The three editing functions alter the slots first and finish in WriteStore, so a batch
 * costs one write. A failed write does not undo the change in memory.
 */
#include "editor/generals/RegisteredGenerals.h"

#include "data/CRegisteredGeneralStore.h"
#include "data/ScenarioEditing.h"
#include "editor/kit/IEditorData.h"

#include <algorithm>

std::vector<SGeneralData> LoadRegisteredGeneralsToList() {
    std::vector<SGeneralData> list(REGISTERED_GENERAL_SLOTS);
    const CRegisteredGeneralStore& store = GetRegisteredGeneralStore();
    for (uint32_t slot = 0; slot < REGISTERED_GENERAL_SLOTS; ++slot) {
        SGeneralData& record = list[slot];
        // A slot that is marked used but cannot be read is listed as empty too.
        if (!store.IsSlotUsed(slot) || !GetRegisteredGeneral(slot, record))
            ClearGeneralRecord(record);
        record.next = nullptr;
    }
    return list;
}

namespace {

ERegisterResult WriteStore(IEditorData& files) {
    CountRegisteredGenerals(false);
    return files.WriteRegisteredGenerals() ? ERegisterResult::Stored : ERegisterResult::WriteFailed;
}

}  // namespace

ERegisterResult StoreRegisteredGeneral(const SGeneralData& record, int32_t slot, IEditorData& files) {
    // The new-general mark is -1 and has to be caught before the cast below, which would turn it
    // into a huge slot number.
    if (slot == kNewRegisteredGeneral) {
        if (!AddRegisteredGeneral(record))
            return ERegisterResult::NoFreeSlot;
    } else if (!SetRegisteredGeneral(static_cast<uint32_t>(slot), record)) {
        return ERegisterResult::NoFreeSlot;
    }
    return WriteStore(files);
}

ERegisterResult DeleteRegisteredGenerals(const std::vector<int32_t>& slots, IEditorData& files) {
    for (const int32_t slot : slots) {
        SGeneralData empty;
        ClearGeneralRecord(empty);
        SetRegisteredGeneral(static_cast<uint32_t>(slot), empty);
        // The flag is cleared last, so the slot ends up free whatever storing the empty record
        // does to it.
        SetRegisteredGeneralUsed(static_cast<uint32_t>(slot), false);
    }
    return WriteStore(files);
}

ERegisterResult ShiftRegisteredBirthYears(const std::vector<int32_t>& slots, int32_t years, IEditorData& files) {
    for (const int32_t slot : slots) {
        SGeneralData record;
        if (!GetRegisteredGeneral(static_cast<uint32_t>(slot), record))
            continue;
        // The sum is made in 32 signed bits so it cannot wrap: year 3 moved by -10 gives -7 and is
        // kept at 1.
        record.birthYear = static_cast<uint16_t>(std::clamp(static_cast<int32_t>(record.birthYear) + years, 1, 9999));
        SetRegisteredGeneral(static_cast<uint32_t>(slot), record);
    }
    return WriteStore(files);
}
