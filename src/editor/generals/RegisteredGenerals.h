#pragma once
#include "data/SGeneralData.h"

#include <cstdint>
#include <vector>

class IEditorData;

// The registered generals as the new-general view keeps them: the list's record table, and a general
// stored (new into the first free slot, an old one into his slot) and the store written at once.
enum class ERegisterResult { Stored, NoFreeSlot, WriteFailed };

inline constexpr int32_t kNewRegisteredGeneral = -1;

// The 9,999 registered generals by slot; an unused slot is an empty record (no face, no name).
std::vector<SGeneralData> LoadRegisteredGeneralsToList();
// Stores the general in slot (kNewRegisteredGeneral: the first free one) and writes the store. A write that
// did not reach the disk is told as such; the general stays stored in the program.
ERegisterResult StoreRegisteredGeneral(const SGeneralData& record, int32_t slot, IEditorData& files);
// Frees the slots and writes the store.
ERegisterResult DeleteRegisteredGenerals(const std::vector<int32_t>& slots, IEditorData& files);
// Every chosen general's birth year moves by the same years, kept in 1..9,999; then the store is written.
ERegisterResult ShiftRegisteredBirthYears(const std::vector<int32_t>& slots, int32_t years, IEditorData& files);
