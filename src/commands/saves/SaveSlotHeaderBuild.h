#pragma once
#include "commands/saves/ISaveSlots.h"

namespace commands {

// The header of a game about to be saved into the slot: the comment, the in-game date, the ruler (or the
// "none" text) and the save time, each bounded to its field and ended inside it.
SSaveSlotHeader BuildSaveSlotHeader(int32_t slot, const char* comment, ISaveSlots& slots);

}  // namespace commands
